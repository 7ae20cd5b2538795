/*
 * Builds the printable form of a string by appending each byte's one, two or four output bytes to
 * the caller's buffer.
 */
#include "import/shown_text.h"

namespace {

// Writes character `c` as it is shown into `out` (room for 4); returns the bytes written.
size_t ShowCharacter(unsigned char c, char* out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (c >= 0x20 && c != 0x7F) {
        out[0] = (char)c;
        return 1;
    }
    out[0] = '\\';
    if (c == '\n' || c == '\t') {
        out[1] = c == '\n' ? 'n' : 't';
        return 2;
    }
    out[1] = 'x';
    // Byte 0x1B splits into digits 1 and B, giving \x1B.
    out[2] = kHex[c >> 4];
    out[3] = kHex[c & 0x0F];
    return 4;
}

}  // namespace

const char* ShownText(const char* text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return "";
    size_t length = 0;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        char shown[4];
        size_t n = ShowCharacter((unsigned char)*p, shown);
        // Equality also stops, keeping a byte for the terminator: at size 5 and length 1, a
        // four-byte escape is refused.
        if (length + n >= size) break;
        for (size_t i = 0; i < n; ++i) buffer[length++] = shown[i];
    }
    buffer[length] = '\0';
    return buffer;
}
