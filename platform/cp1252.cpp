// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the table holds those 32 characters.
#include "platform/cp1252.h"

namespace zhost {
namespace {

// Converts text between single bytes and UTF-8, with a code point as the step between. One
// direction widens each byte and encodes it; the other decodes a sequence and searches for its
// byte. Both read the same table, where index i stands for byte 0x80 + i, so the order of its
// entries matters.
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

uint32_t ByteToCodePoint(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

// The byte for a code point, or '?' when Windows-1252 has none.
uint8_t CodePointToByte(uint32_t cp) {
    // Code points 0x80..0x9F must go through the table: 0x81 is found there, but 0x80 is not and
    // becomes '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return static_cast<uint8_t>(0x80 + i);
    return '?';
}

// Three bytes are enough, since no code point from ByteToCodePoint exceeds 0x2122.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Cp1252ToUtf8(const uint8_t* bytes, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) AppendUtf8(out, ByteToCodePoint(bytes[i]));
    return out;
}

std::string Utf8ToCp1252(const std::string& utf8) {
    std::string out;
    // Each output byte uses up at least one input byte, so this room suffices.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        int follow = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3;
            cp = lead & 0x07;
        } else {
            out += '?';  // a stray continuation byte or an invalid lead byte
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < follow; ++k, ++j) {
            // The bounds test comes first, so a sequence cut off by the end is not read past it.
            if (j >= n || (static_cast<uint8_t>(utf8[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // For E2 82 AC, cp goes 0x02, 0x82, 0x20AC, which is written as byte 0x80.
            cp = (cp << 6) | (static_cast<uint8_t>(utf8[j]) & 0x3F);
        }
        out += ok ? static_cast<char>(CodePointToByte(cp)) : '?';
        // After a failure j is at the byte that broke the sequence, which is then read afresh: E2
        // 82 41 gives "?A".
        i = ok ? j : (j > i + 1 ? j : i + 1);
    }
    return out;
}

}  // namespace zhost
