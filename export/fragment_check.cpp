// A small reader of XML content, enough to tell whether a template can stand inside a figure
// of a score document without breaking it.
#include "export/fragment_check.h"
#include "export/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace {

// A template is at most 299 characters, so it cannot open more elements or give one more
// attributes than this.
constexpr int kMostNames = 160;

struct Name {
    const char* start;
    size_t length;
};

struct Reader {
    const unsigned char* p;
    Name open[kMostNames];  // the elements open, innermost last
    int depth;
};

bool IsSpace(unsigned c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void SkipSpace(Reader& r) {
    while (IsSpace(*r.p)) ++r.p;
}

bool StartsWith(const Reader& r, const char* text) {
    return strncmp((const char*)r.p, text, strlen(text)) == 0;
}

bool IsNameStart(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(unsigned c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// One code point of well-formed UTF-8 at `p` (the text was checked first), its length in
// `length`.
uint32_t CodePoint(const unsigned char* p, int* length) {
    if (*p < 0x80) {
        *length = 1;
        return *p;
    }
    int follow = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : 1;
    uint32_t code = *p & (0x3F >> follow);
    for (int k = 1; k <= follow; ++k) code = (code << 6) | (p[k] & 0x3F);
    *length = follow + 1;
    return code;
}

bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A name, with "xml:" as the only prefix.
bool ReadName(Reader& r, Name* name) {
    name->start = (const char*)r.p;
    if (StartsWith(r, "xml:")) r.p += 4;
    if (!IsNameStart(*r.p)) return false;
    while (IsNameChar(*r.p)) ++r.p;
    name->length = (size_t)((const char*)r.p - name->start);
    return true;
}

bool SameName(const Name& a, const Name& b) {
    return a.length == b.length && memcmp(a.start, b.start, a.length) == 0;
}

// The five entities every document knows, and character references to allowed characters.
bool ReadReference(Reader& r) {
    static constexpr const char* kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (const char* entity : kEntities) {
        if (StartsWith(r, entity)) {
            r.p += strlen(entity);
            return true;
        }
    }
    if (!StartsWith(r, "&#")) return false;
    r.p += 2;
    bool hex = *r.p == 'x';
    if (hex) ++r.p;
    uint32_t code = 0;
    int digits = 0;
    for (;; ++r.p, ++digits) {
        unsigned c = *r.p;
        int value = c >= '0' && c <= '9'          ? (int)(c - '0')
                    : hex && c >= 'a' && c <= 'f' ? (int)(c - 'a' + 10)
                    : hex && c >= 'A' && c <= 'F' ? (int)(c - 'A' + 10)
                                                  : -1;
        if (value < 0) break;
        code = code * (hex ? 16 : 10) + (uint32_t)value;
        if (code > 0x10FFFF) return false;
    }
    if (digits == 0 || *r.p != ';') return false;
    ++r.p;
    return IsXmlChar(code);
}

// Characters up to `end` (not included), all allowed, none of them `refused`; the reader
// then stands after `end`.
bool ReadUntil(Reader& r, const char* end, const char* refused) {
    while (!StartsWith(r, end)) {
        if (*r.p == '\0' || strchr(refused, *r.p) != nullptr) return false;
        int length = 0;
        if (!IsXmlChar(CodePoint(r.p, &length))) return false;
        r.p += length;
    }
    r.p += strlen(end);
    return true;
}

bool ReadAttributeValue(Reader& r) {
    unsigned char quote = *r.p;
    if (quote != '"' && quote != '\'') return false;
    ++r.p;
    while (*r.p != quote) {
        if (*r.p == '\0' || *r.p == '<') return false;
        if (*r.p == '&') {
            if (!ReadReference(r)) return false;
            continue;
        }
        int length = 0;
        if (!IsXmlChar(CodePoint(r.p, &length))) return false;
        r.p += length;
    }
    ++r.p;
    return true;
}

// A start tag after its "<": name, attributes, then ">" (the element stays open) or "/>".
bool ReadStartTag(Reader& r) {
    Name element;
    if (!ReadName(r, &element)) return false;
    Name attributes[kMostNames];
    int count = 0;
    for (;;) {
        bool spaced = IsSpace(*r.p);
        SkipSpace(r);
        if (StartsWith(r, "/>")) {
            r.p += 2;
            return true;
        }
        if (*r.p == '>') {
            ++r.p;
            if (r.depth >= kMostNames) return false;
            r.open[r.depth++] = element;
            return true;
        }
        if (!spaced || count >= kMostNames) return false;
        Name attribute;
        if (!ReadName(r, &attribute)) return false;
        for (int i = 0; i < count; ++i)
            if (SameName(attributes[i], attribute)) return false;
        attributes[count++] = attribute;
        SkipSpace(r);
        if (*r.p != '=') return false;
        ++r.p;
        SkipSpace(r);
        if (!ReadAttributeValue(r)) return false;
    }
}

// An end tag after its "</": it closes the innermost open element.
bool ReadEndTag(Reader& r) {
    Name element;
    if (!ReadName(r, &element)) return false;
    SkipSpace(r);
    if (*r.p != '>' || r.depth == 0 || !SameName(r.open[r.depth - 1], element)) return false;
    ++r.p;
    --r.depth;
    return true;
}

bool ReadMarkup(Reader& r) {
    if (StartsWith(r, "<!--")) {
        r.p += 4;
        // "--" may not stand inside a comment.
        const char* end = strstr((const char*)r.p, "--");
        return end != nullptr && end[2] == '>' && ReadUntil(r, "-->", "");
    }
    if (StartsWith(r, "<![CDATA[")) {
        r.p += 9;
        return ReadUntil(r, "]]>", "");
    }
    if (StartsWith(r, "</")) {
        r.p += 2;
        return ReadEndTag(r);
    }
    ++r.p;
    return ReadStartTag(r);
}

}  // namespace

bool IsWellFormedFragment(const char* text) {
    if (text == nullptr || !IsUtf8(text)) return false;
    Reader r;
    r.p = (const unsigned char*)text;
    r.depth = 0;
    while (*r.p != '\0') {
        if (*r.p == '<') {
            if (!ReadMarkup(r)) return false;
        } else if (*r.p == '&') {
            if (!ReadReference(r)) return false;
        } else {
            if (StartsWith(r, "]]>")) return false;
            int length = 0;
            if (!IsXmlChar(CodePoint(r.p, &length))) return false;
            r.p += length;
        }
    }
    return r.depth == 0;
}
