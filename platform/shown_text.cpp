#include "platform/shown_text.h"

namespace zhost {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 character at text[at], or 0 when there is none.
size_t CharacterLength(std::string_view text, size_t at) {
    const unsigned char c = (unsigned char)text[at];
    if (c < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else
        return 0;
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = (unsigned char)text[at + i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// Walks `text` as characters, handing each well-formed one (or the replacement for a bad
// byte) to `put`.
template <typename Put>
void EachCharacter(std::string_view text, Put put) {
    for (size_t at = 0; at < text.size();) {
        size_t length = CharacterLength(text, at);
        if (length == 0) {
            put(std::string_view(kReplacement));
            at += 1;
        } else {
            put(text.substr(at, length));
            at += length;
        }
    }
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    EachCharacter(text, [&](std::string_view c) { out += c; });
    return out;
}

std::string TerminalText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    EachCharacter(text, [&](std::string_view c) {
        const unsigned char first = (unsigned char)c[0];
        if (c.size() > 1 || (first >= 0x20 && first != 0x7F))
            out += c;
        else if (first == '\n')
            out += "\\n";
        else if (first == '\t')
            out += "\\t";
        else {
            out += "\\x";
            out += kHex[first >> 4];
            out += kHex[first & 0x0F];
        }
    });
    return out;
}

std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    EachCharacter(text, [&](std::string_view c) {
        const unsigned char first = (unsigned char)c[0];
        if (c.size() > 1 || first >= 0x20 || first == '\t' || first == '\n' || first == '\r')
            out += c;
    });
    return out;
}

}  // namespace zhost
