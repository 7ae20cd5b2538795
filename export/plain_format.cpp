
/*
 * Walks the format once, appending plain runs and converted arguments straight into the caller's
 * buffer. Both helpers advance the same `used` offset and refuse a piece that would leave no byte
 * for the NUL, so the terminator at the end has room. The first refusal or unknown conversion ends
 * the call, leaving `out` without a NUL.
 */
#include "export/plain_format.h"

#include <cstring>

namespace {

// Appends the digits of `value` in `base` (10 or 16, lower case); false when they do not fit.
bool PutUnsigned(char* out, size_t size, size_t* used, unsigned long value, unsigned base) {
    char digits[24];
    int count = 0;
    do {
        // Digits come lowest first: 120 is stored as 0, 2, 1 and copied out backwards below.
        // Testing after the division gives 0 its one digit.
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    if (*used + (size_t)count >= size) return false;
    while (count > 0) out[(*used)++] = digits[--count];
    return true;
}

bool PutText(char* out, size_t size, size_t* used, const char* text, size_t length) {
    if (*used + length >= size) return false;
    memcpy(out + *used, text, length);
    *used += length;
    return true;
}

}  // namespace

int PlainFormat(char* out, size_t size, const char* format, va_list args) {
    if (size == 0) return -1;
    size_t used = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            // Copy the run of plain text up to the next conversion in one go.
            const char* next = strchr(p, '%');
            size_t length = next != nullptr ? (size_t)(next - p) : strlen(p);
            if (!PutText(out, size, &used, p, length)) return -1;
            // Stays on the run's last character, since the loop's ++p steps past it.
            p += length - 1;
            continue;
        }
        bool ok = true;
        // A lone % at the end meets the NUL here and returns through default, before ++p could
        // pass the end.
        switch (*++p) {
            case 'd': {
                int value = va_arg(args, int);
                // Negated as unsigned because -value would overflow for INT_MIN: -2147483648 gives
                // 2147483648.
                unsigned long magnitude =
                    value < 0 ? 0ul - (unsigned long)(long)value : (unsigned long)value;
                if (value < 0) ok = PutText(out, size, &used, "-", 1);
                ok = ok && PutUnsigned(out, size, &used, magnitude, 10);
                break;
            }
            case 'u': ok = PutUnsigned(out, size, &used, va_arg(args, unsigned), 10); break;
            case 'x': ok = PutUnsigned(out, size, &used, va_arg(args, unsigned), 16); break;
            case 'c': {
                char c = (char)va_arg(args, int);
                ok = PutText(out, size, &used, &c, 1);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "(null)";  // as the C library writes it
                ok = PutText(out, size, &used, text, strlen(text));
                break;
            }
            case '%': ok = PutText(out, size, &used, "%", 1); break;
            default: return -1;  // a flag, width, precision, length or other conversion
        }
        if (!ok) return -1;
    }
    out[used] = '\0';
    return (int)used;
}
