// File names between the package header's UTF-8 and the ANSI code page, and paths split by
// the code page's characters, as the plug-ins' facilities do them on Windows. Each case holds
// for one code page: the tests run in 1252 by default, and in 932 when Wine runs with a
// Japanese locale (code_page_test.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/win_facilities.h"

namespace {

constexpr UINT kAnyCodePage = 0;

struct NameCase {
    UINT codePage;
    const char* system;  // the name in the code page
    const char* header;  // the name in the header's UTF-8
};
const NameCase kNames[] = {
    {kAnyCodePage, "1.Minuet.szf", "1.Minuet.szf"},
    {1252, "1.caf\xE9.szf", "1.caf\xC3\xA9.szf"},
    {1252, "\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},   // the euro sign and Y with diaeresis
    {932, "1.\x83\x5C.szf", "1.\xE3\x82\xBD.szf"},  // a katakana whose second byte is a '\'
    {932, "\xB1", "\xEF\xBD\xB1"},                  // a half-width katakana, one byte
};

bool Applies(UINT codePage) { return codePage == kAnyCodePage || codePage == GetACP(); }

std::string ToUtf8(const char* name, int32_t size = 256) {
    char out[256] = "unchanged";
    return WinFileNameToUtf8(name, out, size) ? out : "refused";
}

std::string FromUtf8(const char* value, int32_t size = 256) {
    char out[256] = "unchanged";
    return WinFileNameFromUtf8(value, out, size) ? out : "refused";
}

// The run under a Japanese locale must really be in code page 932, or its cases would not run.
TEST(FileNames, RunInTheCodePageAskedFor) {
    const char* wanted = getenv("ZORVE_CODE_PAGE");
    if (wanted == nullptr) GTEST_SKIP() << "no code page asked for";
    EXPECT_EQ(GetACP(), (UINT)atoi(wanted));
}

TEST(FileNames, BetweenTheCodePageAndTheHeader) {
    for (const NameCase& c : kNames) {
        if (!Applies(c.codePage)) continue;
        EXPECT_EQ(ToUtf8(c.system), c.header) << c.system;
        EXPECT_EQ(FromUtf8(c.header), c.system) << c.header;
        // A value that is not UTF-8 names its file in the code page, as it stands.
        if (strcmp(c.system, c.header) != 0) {
            EXPECT_EQ(FromUtf8(c.system), c.system);
        }
    }
}

TEST(FileNames, ACharacterTheCodePageLacksIsRefused) {
    // A Hangul syllable is in neither code page; no look-alike or "?" stands in for it.
    EXPECT_EQ(FromUtf8("1.\xED\x95\x9C.szf"), "refused");
    if (GetACP() == 1252) {
        EXPECT_EQ(FromUtf8("1.\xE3\x82\xBD.szf"), "refused");
    }
}

TEST(FileNames, AResultThatDoesNotFitIsRefused) {
    EXPECT_EQ(ToUtf8("Minuet", 6), "refused");
    EXPECT_EQ(ToUtf8("Minuet", 7), "Minuet");
    EXPECT_EQ(FromUtf8("Minuet", 6), "refused");
    EXPECT_EQ(ToUtf8(""), "");
    if (GetACP() == 1252) {
        EXPECT_EQ(ToUtf8("caf\xE9", 5), "refused");  // five bytes and the NUL
        EXPECT_EQ(FromUtf8("caf\xC3\xA9", 5), "caf\xE9");
    }
}

struct SplitCase {
    UINT codePage;
    const char* path;
    const char* parts;  // drive|dir|name|ext
};
const SplitCase kSplits[] = {
    {kAnyCodePage, "C:\\a/b\\Minuet.zdf", "C:|\\a/b\\|Minuet|.zdf"},
    {kAnyCodePage, "Minuet", "||Minuet|"},
    {932, "d\\\x83\x5C.zdf\\\x83\x5C.zdf", "|d\\\x83\x5C.zdf\\|\x83\x5C|.zdf"},
    {932, "\x83\x5C", "||\x83\x5C|"},
};

TEST(PathSplit, ByTheCodePagesCharacters) {
    for (const SplitCase& c : kSplits) {
        if (!Applies(c.codePage)) continue;
        char drive[8], dir[64], name[64], ext[16];
        WinSplitPath(c.path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
                     sizeof ext);
        EXPECT_EQ(std::string(drive) + "|" + dir + "|" + name + "|" + ext, c.parts) << c.path;
    }
}

}  // namespace
