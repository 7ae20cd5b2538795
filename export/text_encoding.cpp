// Windows-1252 to UTF-8, and the test for well-formed UTF-8.

#include "export/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace {

// Windows-1252 bytes 0x80..0x9F as Unicode code points (0 where the code page has none).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead bytes of each sequence length, the smallest code point it may carry (anything
// smaller is an overlong form) and the bits the lead byte contributes.
struct Utf8Form {
    unsigned char mask, lead;
    int follow;
    uint32_t smallest;
};
constexpr Utf8Form kForms[] = {
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
};

}  // namespace

int Cp1252CharToUtf8(unsigned char c, char* out) {
    unsigned code = c;
    if (c >= 0x80 && c < 0xA0) code = kCp1252High[c - 0x80];
    if (code == 0) {
        out[0] = '?';
        return 1;
    }
    if (code < 0x80) {
        out[0] = (char)code;
        return 1;
    }
    if (code < 0x800) {
        out[0] = (char)(0xC0 | (code >> 6));
        out[1] = (char)(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = (char)(0xE0 | (code >> 12));
    out[1] = (char)(0x80 | ((code >> 6) & 0x3F));
    out[2] = (char)(0x80 | (code & 0x3F));
    return 3;
}

void Cp1252ToUtf8(const char* text, char* out, size_t size) {
    if (size == 0) return;
    size_t used = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        char bytes[3];
        int n = Cp1252CharToUtf8(*p, bytes);
        if (used + (size_t)n >= size) break;
        memcpy(out + used, bytes, (size_t)n);
        used += (size_t)n;
    }
    out[used] = '\0';
}

bool IsUtf8(const char* text) {
    for (const unsigned char* p = (const unsigned char*)text; *p;) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Utf8Form* form = nullptr;
        for (const Utf8Form& f : kForms)
            if ((*p & f.mask) == f.lead) form = &f;
        if (form == nullptr) return false;
        uint32_t code = *p & (unsigned char)~form->mask;
        for (int k = 1; k <= form->follow; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;  // also stops at the NUL
            code = (code << 6) | (p[k] & 0x3F);
        }
        if (code < form->smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += form->follow + 1;
    }
    return true;
}

size_t Utf8PrefixLength(const char* text, size_t length, int characters) {
    size_t at = 0;
    for (int counted = 0; at < length; ++at) {
        // Each character begins with a byte that is no continuation byte.
        if (((unsigned char)text[at] & 0xC0) != 0x80 && counted++ == characters) break;
    }
    return at;
}
