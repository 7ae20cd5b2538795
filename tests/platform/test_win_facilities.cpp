// String resources, the registry file, path splitting and directory creation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/win_facilities.h"
#include "tests/support/test_support.h"

namespace {

TEST(WinLoadString, CopiesCutsAndReportsMissingStrings) {
    const ResString strings[] = {{1, "Export in ZORVE XML...1.6"}, {2, ""}};
    const ResourceTable table = {strings, 2, nullptr, 0, "", ""};
    char buffer[8];
    EXPECT_EQ(WinLoadString(&table, 1, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Export ");
    EXPECT_EQ(WinLoadString(&table, 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    strcpy(buffer, "junk");
    EXPECT_EQ(WinLoadString(&table, 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    strcpy(buffer, "junk");
    EXPECT_EQ(WinLoadString(nullptr, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(WinLoadString(&table, 1, buffer, 0), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(WinLoadString(&table, 1, nullptr, 8), 0);
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("ZORVE_REGISTRY");
        hadOld = old != nullptr;
        if (old) oldValue = old;
        setenv("ZORVE_REGISTRY", dir.file("sub/registry.json").c_str(), 1);
    }
    void TearDown() override {
        if (hadOld) setenv("ZORVE_REGISTRY", oldValue.c_str(), 1);
        else unsetenv("ZORVE_REGISTRY");
    }
    testsupport::TempDir dir;
    bool hadOld = false;
    std::string oldValue;
};

TEST_F(RegistryTest, ValuesSurviveInTheFile) {
    WinRegKey key = nullptr;
    EXPECT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 0, &key), WIN_ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 1, &key), WIN_ERROR_SUCCESS);
    char value[260] = {0};
    strcpy(value, "C:\\scores\\song.zdf");
    ASSERT_EQ(WinRegSetValue(key, "Export-ZORVEXML", value, sizeof value), WIN_ERROR_SUCCESS);
    WinRegCloseKey(key);

    ASSERT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 0, &key), WIN_ERROR_SUCCESS);
    char back[260];
    memset(back, 'x', sizeof back);
    uint32_t size = sizeof back;
    ASSERT_EQ(WinRegQueryValue(key, "Export-ZORVEXML", back, &size), WIN_ERROR_SUCCESS);
    EXPECT_EQ(size, 260u);
    EXPECT_EQ(memcmp(back, value, sizeof value), 0);

    size = 0;
    EXPECT_EQ(WinRegQueryValue(key, "Export-ZORVEXML", nullptr, &size), WIN_ERROR_SUCCESS);
    EXPECT_EQ(size, 260u);
    char small[4] = {0, 0, 0, 'z'};
    size = 3;
    EXPECT_EQ(WinRegQueryValue(key, "Export-ZORVEXML", small, &size), WIN_ERROR_MORE_DATA);
    EXPECT_EQ(std::string(small, 3), "C:\\");
    EXPECT_EQ(small[3], 'z');
    EXPECT_EQ(WinRegQueryValue(key, "Other", back, &size), WIN_ERROR_FILE_NOT_FOUND);
    WinRegCloseKey(key);
}

TEST_F(RegistryTest, UnreadableFileCountsAsEmpty) {
    testsupport::WriteFile(dir.file("bad.json"), "{ not json");
    setenv("ZORVE_REGISTRY", dir.file("bad.json").c_str(), 1);
    WinRegKey key = nullptr;
    EXPECT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 0, &key), WIN_ERROR_FILE_NOT_FOUND);
    testsupport::WriteFile(dir.file("bad.json"),
                           "{\"keys\": {\"K\": {\"v\": \"zz\", \"w\": 5}}}");
    ASSERT_EQ(WinRegOpenKey("K", 0, &key), WIN_ERROR_SUCCESS);
    char data[4];
    uint32_t size = sizeof data;
    EXPECT_EQ(WinRegQueryValue(key, "v", data, &size), WIN_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WinRegQueryValue(key, "w", data, &size), WIN_ERROR_FILE_NOT_FOUND);
    WinRegCloseKey(key);
}

TEST(WinSplitPath, SplitsIntoBoundedParts) {
    struct Case {
        const char* path;
        const char *drive, *dir, *name, *ext;
    } cases[] = {
        {"C:\\scores\\song.zdf", "C:", "\\scores\\", "song", ".zdf"},
        {"/home/u/song", "", "/home/u/", "song", ""},
        {"mixed\\dir/file.tar.gz", "", "mixed\\dir/", "file.tar", ".gz"},
        {"song.szf", "", "", "song", ".szf"},
        {"C:song", "C:", "", "song", ""},
        {"1:\\x", "", "1:\\", "x", ""},  // a drive is a letter and a colon
        {"dir.d/name", "", "dir.d/", "name", ""},
        {"dir/", "", "dir/", "", ""},
        {"", "", "", "", ""},
        {"Q:/a/b/c/d/e/f/verylongfilename.extension", "Q:", "/a/b/c/d/e/", "verylongfil",
         ".extension"},  // cut to the 12-byte buffers
    };
    for (const Case& c : cases) {
        char drive[12], dir[12], name[12], ext[12];
        WinSplitPath(c.path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char name[8];
    WinSplitPath("x/y.z", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);  // parts skipped
    EXPECT_STREQ(name, "y");
    WinSplitPath(nullptr, nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);
    EXPECT_STREQ(name, "");
}

TEST(WinCreateDirectory, CreatesOneLevel) {
    testsupport::TempDir dir;
    EXPECT_EQ(WinCreateDirectory(dir.file("pkg.zdf").c_str()), WIN_DIR_CREATED);
    EXPECT_EQ(WinCreateDirectory(dir.file("pkg.zdf").c_str()), WIN_DIR_EXISTS);
    EXPECT_EQ(WinCreateDirectory(dir.file("a/b").c_str()), WIN_DIR_FAILED);
    testsupport::WriteFile(dir.file("plain"), "x");
    EXPECT_EQ(WinCreateDirectory(dir.file("plain").c_str()), WIN_DIR_FAILED);
    EXPECT_EQ(WinCreateDirectory(nullptr), WIN_DIR_FAILED);
}

}  // namespace
