// The exporter's own formatter must write exactly what the C library writes for the
// conversions it takes on, and hand everything else back.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "export/plain_format.h"

namespace {

// PlainFormat takes a va_list, so this turns a plain argument list into one and passes its result
// through.
int Plain(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = PlainFormat(out, size, format, args);
    va_end(args);
    return n;
}

TEST(PlainFormat, WritesWhatTheCLibraryWrites) {
    char plain[128], library[128];
    struct Case {
        const char* format;
        int number;
        unsigned bits;
        const char* text;
    };
    const Case cases[] = {
        {"<note ID=\"%d\" HEIGHT=\"%d\" >", 0, 0, nullptr},
        {"%d|%x|%s", INT_MIN, 0xFFFFFFFFu, "caf\xE9 & <b>"},
        {"%d %x %s%%", INT_MAX, 0xABCDu, ""},
        {"Sillaba %d del Verso: %s \n", -7, 0, "Glo-ri-a"},
        {"no conversions at all\n", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* text = c.text != nullptr ? c.text : "x";
        int n = Plain(plain, sizeof plain, c.format, c.number, c.bits, text);
        // The C library gets the same arguments as Plain, and its output is the expected value.
        // Arguments left over after the last conversion are ignored.
        int expected = snprintf(library, sizeof library, c.format, c.number, c.bits, text);
        // A wrong length, such as the -1 of a refused format, ends the test before the buffers are
        // compared.
        ASSERT_EQ(n, expected) << c.format;
        EXPECT_STREQ(plain, library) << c.format;
    }
    // A null pointer for %s is undefined in the C library, so this result is spelled out: 1 + 10 +
    // 6 characters make 17. The number lies above INT_MAX and must not come out negative.
    EXPECT_EQ(Plain(plain, sizeof plain, "%c%u%s", 'Q', 4000000000u, (const char*)nullptr), 17);
    EXPECT_STREQ(plain, "Q4000000000(null)");
}

TEST(PlainFormat, HandsBackWhatItDoesNotTakeOn) {
    char out[16];
    // A flag, a width, a precision, a length modifier, a floating-point conversion and a lone
    // percent sign at the end must each give -1.
    for (const char* format : {"%5d", "%-d", "%ld", "%08x", "%.3s", "%f", "tail %"})
        EXPECT_EQ(Plain(out, sizeof out, format, 1, 2.0), -1) << format;
    // Too long for the buffer: the terminating zero must still fit.
    EXPECT_EQ(Plain(out, sizeof out, "%s", "exactly fifteen"), 15);
    EXPECT_EQ(Plain(out, sizeof out, "%s", "sixteen letters!"), -1);
    // Each number fits alone, but together they make 16 characters, and the limit of 15 counts the
    // whole output.
    EXPECT_EQ(Plain(out, sizeof out, "%d%d", 12345678, 12345678), -1);
}

}  // namespace
