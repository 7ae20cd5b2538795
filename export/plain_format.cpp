#include "export/plain_format.h"

#include <cstring>

namespace {

// Appends the digits of `value` in `base` (10 or 16, lower case); false when they do not fit
// before `end`.
bool PutUnsigned(char** out, char* end, unsigned long value, unsigned base) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    if (end - *out < count) return false;
    while (count > 0) *(*out)++ = digits[--count];
    return true;
}

}  // namespace

// The formats are short runs of markup between conversions, so the literal text is copied
// byte by byte as it is scanned: cheaper than finding the next '%' and copying afterwards.
int PlainFormat(char* out, size_t size, const char* format, va_list args) {
    if (size == 0) return -1;
    char* o = out;
    char* end = out + size - 1;  // room for the NUL
    for (const char* p = format;; ++p) {
        char c = *p;
        if (c == '\0') break;
        if (c != '%') {
            if (o == end) return -1;
            *o++ = c;
            continue;
        }
        bool ok = true;
        switch (*++p) {
            case 'd': {
                int value = va_arg(args, int);
                unsigned long magnitude = value < 0 ? 0ul - (unsigned long)(long)value : (unsigned long)value;
                if (value < 0) {
                    if (o == end) return -1;
                    *o++ = '-';
                }
                ok = PutUnsigned(&o, end, magnitude, 10);
                break;
            }
            case 'u': ok = PutUnsigned(&o, end, va_arg(args, unsigned), 10); break;
            case 'x': ok = PutUnsigned(&o, end, va_arg(args, unsigned), 16); break;
            case 'c':
                if (o == end) return -1;
                *o++ = (char)va_arg(args, int);
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "(null)";  // as the C library writes it
                while (*text != '\0' && o != end) *o++ = *text++;
                ok = *text == '\0';
                break;
            }
            case '%':
                if (o == end) return -1;
                *o++ = '%';
                break;
            default: return -1;  // a flag, width, precision, length or other conversion
        }
        if (!ok) return -1;
    }
    *o = '\0';
    return (int)(o - out);
}
