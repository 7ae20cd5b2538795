// String resources, the registry file, path splitting, directory creation, the folder
// operations that put a package in place, and the plain files an import reads and writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "host/win_facilities.h"
#include "platform/session.h"
#include "resources/resource_types.h"
#include "tests/support/test_support.h"

namespace {

TEST(WinLoadString, CopiesCutsAndReportsMissingStrings) {
    const ResString strings[] = {{1, "Export in ZORVE XML...1.6"}, {2, ""}};
    const ResourceTable table = {strings, 2, nullptr, 0, "", ""};
    char buffer[8];
    EXPECT_EQ(WinLoadString((ModuleHandle)&table, 1, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Export ");
    EXPECT_EQ(WinLoadString((ModuleHandle)&table, 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    strcpy(buffer, "junk");
    EXPECT_EQ(WinLoadString((ModuleHandle)&table, 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    strcpy(buffer, "junk");
    EXPECT_EQ(WinLoadString(nullptr, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(WinLoadString((ModuleHandle)&table, 1, buffer, 0), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(WinLoadString((ModuleHandle)&table, 1, nullptr, 8), 0);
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
        if (hadOld)
            setenv("ZORVE_REGISTRY", oldValue.c_str(), 1);
        else
            unsetenv("ZORVE_REGISTRY");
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

// A value that is not hex bytes is no value; the file itself is fine and stays writable.
TEST_F(RegistryTest, ValueThatIsNotBytesCountsAsMissing) {
    testsupport::WriteFile(dir.file("odd.json"), "{\"keys\": {\"K\": {\"v\": \"zz\", \"w\": 5}}}");
    setenv("ZORVE_REGISTRY", dir.file("odd.json").c_str(), 1);
    WinRegKey key = nullptr;
    ASSERT_EQ(WinRegOpenKey("K", 0, &key), WIN_ERROR_SUCCESS);
    char data[4];
    uint32_t size = sizeof data;
    EXPECT_EQ(WinRegQueryValue(key, "v", data, &size), WIN_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WinRegQueryValue(key, "w", data, &size), WIN_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WinRegSetValue(key, "v", "ab", 2), WIN_ERROR_SUCCESS);
    WinRegCloseKey(key);
}

// A change keeps the other keys and the members the registry does not know, and replaces the
// file rather than writing through a link at its path.
TEST_F(RegistryTest, WriteKeepsWhatItDoesNotChange) {
    const std::string path = dir.file("kept.json");
    const std::string target = dir.file("target.txt");
    const std::string linked = "{\"keys\": {}}";
    testsupport::WriteFile(target, linked);
    testsupport::WriteFile(
        dir.file("first.json"),
        "{\"format\": \"zorve-registry\", \"version\": 1, \"note\": {\"mine\": [1, 2]},"
        " \"keys\": {\"Other\": {\"x\": \"0102\"}}}");
    std::filesystem::rename(dir.file("first.json"), path);
    setenv("ZORVE_REGISTRY", path.c_str(), 1);
    WinRegKey key = nullptr;
    ASSERT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 1, &key), WIN_ERROR_SUCCESS);
    ASSERT_EQ(WinRegSetValue(key, "Export-ZORVEXML", "ab", 2), WIN_ERROR_SUCCESS);
    WinRegCloseKey(key);
    nlohmann::json saved = nlohmann::json::parse(testsupport::ReadFile(path));
    EXPECT_EQ(saved["note"], nlohmann::json::parse("{\"mine\": [1, 2]}"));
    EXPECT_EQ(saved["keys"]["Other"]["x"], "0102");
    EXPECT_EQ(saved["keys"]["Software\\FinalePlugIn"]["Export-ZORVEXML"], "6162");

    std::filesystem::remove(path);
    std::filesystem::create_symlink(target, path);
    ASSERT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 1, &key), WIN_ERROR_SUCCESS);
    EXPECT_EQ(WinRegSetValue(key, "Export-ZORVEXML", "cd", 2), WIN_ERROR_SUCCESS);
    WinRegCloseKey(key);
    EXPECT_EQ(testsupport::ReadFile(target), linked);
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(testsupport::ListFiles(dir.path()),
              (std::vector<std::string>{"kept.json", "target.txt"}));
}

// A file that is there but cannot be read as a registry is left exactly as it is: its values
// count as missing, nothing is written into it, and one warning a session says so.
TEST_F(RegistryTest, DamagedFileIsLeftUntouched) {
    struct Case {
        const char* what;
        std::string text;  // "folder" or "fifo": that stands at the path
        const char* warning;
    };
    const Case cases[] = {
        {"a brace missing", "{\"keys\": {\"K\": {\"v\": \"0102\"}}", "is not valid (invalid JSON"},
        {"not a registry", "[1, 2]", "is not a registry"},
        {"another format", "{\"format\": \"zorve-host-document\", \"keys\": {}}",
         "is not a registry"},
        {"keys that are not an object", "{\"keys\": [1, 2]}", "is not a registry"},
        {"nested past the limit",
         "{\"keys\": {}, \"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested more than 32 levels deep"},
        {"a folder", "folder", "is not a regular file"},
        {"a FIFO", "fifo", "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zhost::Session& session = zhost::CurrentSession();
        session.resetSilent();
        const std::string path = dir.file("damaged");
        std::filesystem::remove_all(path);
        const bool special = c.text == "folder" || c.text == "fifo";
        if (c.text == "folder")
            std::filesystem::create_directory(path);
        else if (c.text == "fifo")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            testsupport::WriteFile(path, c.text);
        setenv("ZORVE_REGISTRY", path.c_str(), 1);
        WinRegKey key = nullptr;
        EXPECT_EQ(WinRegOpenKey("K", 0, &key), WIN_ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 1, &key), WIN_ERROR_FILE_NOT_FOUND);
        EXPECT_TRUE(key == nullptr);
        if (!special) {
            EXPECT_EQ(testsupport::ReadFile(path), c.text);
        }
        ASSERT_EQ(session.warnings.size(), 1u);
        EXPECT_NE(session.warnings[0].find(c.warning), std::string::npos) << session.warnings[0];
        EXPECT_NE(session.warnings[0].find("it is left as it is"), std::string::npos);
        EXPECT_LT(session.warnings[0].size(), 400u);
    }
    zhost::CurrentSession().resetSilent();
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
        WinSplitPath(c.path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
                     sizeof ext);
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

// File names are UTF-8 here: the header's form is the name as it stands, whatever its bytes.
TEST(WinFileNames, PassAsTheyStandWhereTheyFit) {
    char out[8];
    for (const char* name : {"1.caf\xC3\xA9", "caf\xE9", ""}) {
        EXPECT_EQ(WinFileNameToUtf8(name, out, sizeof out), 1) << name;
        EXPECT_STREQ(out, name);
        EXPECT_EQ(WinFileNameFromUtf8(name, out, sizeof out), 1) << name;
        EXPECT_STREQ(out, name);
    }
    EXPECT_EQ(WinFileNameToUtf8("1.Minuet", out, sizeof out), 0);
    EXPECT_EQ(WinFileNameFromUtf8("1.Minuet", out, sizeof out), 0);
}

TEST(WinFullPath, TakesARelativePathFromTheWorkingFolder) {
    char full[4096];
    ASSERT_EQ(WinFullPath("pkg.zdf", full, sizeof full), 1);
    EXPECT_EQ(std::string(full), (std::filesystem::current_path() / "pkg.zdf").string());
    ASSERT_EQ(WinFullPath("/scores/pkg.zdf", full, sizeof full), 1);
    EXPECT_STREQ(full, "/scores/pkg.zdf");
    EXPECT_EQ(WinFullPath("/scores/pkg.zdf", full, 15), 0);  // 15 characters and the NUL
    EXPECT_EQ(WinFullPath("", full, sizeof full), 0);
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

namespace fs = std::filesystem;

// Fresh folders are new, short hidden names beside the path, one per call, however long the
// path's own name is.
TEST(WinFolders, FreshFolderBesideIsNewEachTime) {
    testsupport::TempDir dir;
    char first[300], second[300];
    ASSERT_EQ(WinCreateFolderBeside(dir.file("song.zdf/").c_str(), first, sizeof first), 1);
    ASSERT_EQ(WinCreateFolderBeside(dir.file("song.zdf").c_str(), second, sizeof second), 1);
    EXPECT_NE(std::string(first), std::string(second));
    for (const char* made : {first, second}) {
        EXPECT_EQ(fs::path(made).parent_path(), fs::path(dir.path()));
        EXPECT_EQ(fs::path(made).filename().string().rfind(".zdf-", 0), 0u) << made;
        EXPECT_EQ(WinEntryKind(made), WIN_ENTRY_FOLDER);
    }
    std::string longName = dir.file(std::string(250, 'x') + ".zdf");  // the longest a name may be
    char third[300];
    ASSERT_EQ(WinCreateFolderBeside(longName.c_str(), third, sizeof third), 1);
    EXPECT_LE(strlen(third), dir.path().size() + 12);
    fs::remove(third);
    char small[8];
    EXPECT_EQ(WinCreateFolderBeside(dir.file("song.zdf").c_str(), small, sizeof small), 0);
    EXPECT_EQ(WinCreateFolderBeside(dir.file("missing/song.zdf").c_str(), first, sizeof first), 0);
    EXPECT_EQ(testsupport::ListFiles(dir.path()).size(), 2u);  // nothing left by the failures
}

// A new file is never one that exists, nor a link of any kind; what a link points to stays.
TEST(WinFolders, NewFileIsNeverOpenedThroughALink) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("target"), "kept");
    fs::create_symlink(dir.file("target"), dir.file("link"));
    fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
    for (const char* name : {"target", "link", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WinCreateNewFile(dir.file(name).c_str()), nullptr);
    }
    EXPECT_EQ(testsupport::ReadFile(dir.file("target")), "kept");
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
    FILE* file = WinCreateNewFile(dir.file("new").c_str());
    ASSERT_NE(file, nullptr);
    fputs("written", file);
    fclose(file);
    EXPECT_EQ(testsupport::ReadFile(dir.file("new")), "written");
}

// A file replaced inside a folder: written under a short name of its own, then renamed over
// the old file, or over a link as itself (what it points to stays).
TEST(WinFolders, FileInAFolderReplacesTheOldOneNeverThroughALink) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("outside"), "outside");
    testsupport::WriteFile(dir.file("1.song.szf"), "old");
    fs::create_symlink(dir.file("outside"), dir.file("1.song.log"));
    fs::create_directories(dir.file("folder"));
    for (const char* name : {"1.song.szf", "1.song.log"}) {
        SCOPED_TRACE(name);
        char made[300];
        FILE* file = WinCreateNewFileIn(dir.path().c_str(), made, sizeof made);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(fs::path(made).filename().string().rfind(".zdf-", 0), 0u) << made;
        fputs("new", file);
        fclose(file);
        ASSERT_EQ(WinReplaceFile(made, dir.file(name).c_str()), 1);
        EXPECT_EQ(WinEntryKind(dir.file(name).c_str()), WIN_ENTRY_FILE);
        EXPECT_EQ(testsupport::ReadFile(dir.file(name)), "new");
        EXPECT_FALSE(fs::exists(made));
    }
    EXPECT_EQ(testsupport::ReadFile(dir.file("outside")), "outside");
    testsupport::WriteFile(dir.file("spare"), "spare");
    EXPECT_EQ(WinReplaceFile(dir.file("spare").c_str(), dir.file("folder").c_str()), 0);
    EXPECT_EQ(WinRemoveFile(dir.file("folder").c_str()), 0);  // a folder is never removed so
    EXPECT_EQ(WinRemoveFile(dir.file("spare").c_str()), 1);
    EXPECT_EQ(WinRemoveFile(dir.file("spare").c_str()), 1);  // nothing there
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

// A file that nobody may write is read-only even to the superuser; a link or a pipe is
// replaced, never written, so it stands in no write's way. Linux holds no open file.
TEST(WinFolders, ReplaceStateTellsReadOnlyFiles) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("free"), "x");
    testsupport::WriteFile(dir.file("read-only"), "x");
    chmod(dir.file("read-only").c_str(), 0444);
    fs::create_symlink(dir.file("read-only"), dir.file("link"));
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0400), 0);
    EXPECT_EQ(WinReplaceState(dir.file("free").c_str()), WIN_REPLACE_FREE);
    EXPECT_EQ(WinReplaceState(dir.file("missing").c_str()), WIN_REPLACE_FREE);
    EXPECT_EQ(WinReplaceState(dir.file("read-only").c_str()), WIN_REPLACE_READ_ONLY);
    EXPECT_EQ(WinReplaceState(dir.file("link").c_str()), WIN_REPLACE_FREE);
    EXPECT_EQ(WinReplaceState(dir.file("pipe").c_str()), WIN_REPLACE_FREE);
    FILE* held = fopen(dir.file("free").c_str(), "r");
    EXPECT_EQ(WinFolderHeld(dir.path().c_str()), 0);
    fclose(held);
}

// The root of a file system is a mount point; a folder inside one is not.
TEST(WinFolders, MountPointsAreTold) {
    testsupport::TempDir dir;
    EXPECT_EQ(WinIsMountPoint("/"), 1);
    EXPECT_EQ(WinIsMountPoint(dir.path().c_str()), 0);
    EXPECT_EQ(WinIsMountPoint(dir.file("missing").c_str()), 0);
}

// Carried over: what the new folder lacks, links as links (never followed into), folders with
// what they hold, and the folder's permissions; what the new folder has stays its own.
TEST(WinFolders, CarryOverTakesWhatTheNewFolderLacks) {
    testsupport::TempDir dir;
    std::string from = dir.file("old"), to = dir.file("new");
    fs::create_directories(from + "/notes/deeper");
    fs::create_directories(to);
    fs::create_directories(dir.file("outside"));
    testsupport::WriteFile(dir.file("outside/file"), "outside");
    testsupport::WriteFile(from + "/report.log", "old log");
    testsupport::WriteFile(from + "/1.song.szf", "old part");
    testsupport::WriteFile(from + "/notes/deeper/todo", "mine");
    fs::create_symlink(dir.file("outside"), from + "/away");
    testsupport::WriteFile(to + "/1.song.szf", "new part");
    chmod(from.c_str(), 0750);

    ASSERT_EQ(WinCarryOverEntries(from.c_str(), to.c_str()), 1);
    EXPECT_EQ(testsupport::ReadFile(to + "/report.log"), "old log");
    EXPECT_EQ(testsupport::ReadFile(to + "/1.song.szf"), "new part");
    EXPECT_EQ(testsupport::ReadFile(to + "/notes/deeper/todo"), "mine");
    EXPECT_EQ(WinEntryKind((to + "/away").c_str()), WIN_ENTRY_LINK);
    EXPECT_EQ(fs::read_symlink(to + "/away"), fs::path(dir.file("outside")));
    EXPECT_EQ(testsupport::ListFiles(dir.file("outside")), std::vector<std::string>{"file"});
    EXPECT_EQ(testsupport::ReadFile(from + "/1.song.szf"), "old part");  // the old folder as it was
    struct stat info;
    ASSERT_EQ(stat(to.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    EXPECT_EQ(WinCarryOverEntries(dir.file("missing").c_str(), to.c_str()), 1);
}

// The fresh folder takes the target's place; what was there is then at the fresh name.
TEST(WinFolders, ReplaceExchangesOrMovesIntoPlace) {
    testsupport::TempDir dir;
    std::string fresh = dir.file(".fresh"), target = dir.file("song.zdf");
    fs::create_directories(fresh);
    testsupport::WriteFile(fresh + "/a", "new");
    ASSERT_EQ(WinReplaceFolder(fresh.c_str(), target.c_str()), 1);  // nothing at the target
    EXPECT_EQ(testsupport::ReadFile(target + "/a"), "new");
    EXPECT_EQ(WinEntryKind(fresh.c_str()), WIN_ENTRY_NONE);

    fs::create_directories(fresh);
    testsupport::WriteFile(fresh + "/a", "newer");
    ASSERT_EQ(WinReplaceFolder(fresh.c_str(), target.c_str()), 1);
    EXPECT_EQ(testsupport::ReadFile(target + "/a"), "newer");
    EXPECT_EQ(testsupport::ReadFile(fresh + "/a"), "new");
    EXPECT_EQ(WinReplaceFolder(dir.file("missing").c_str(), target.c_str()), 0);
    EXPECT_EQ(testsupport::ReadFile(target + "/a"), "newer");
}

// Removing a folder removes links in it, never what they point to; anything but a folder at
// the path is left alone.
TEST(WinFolders, RemoveTreeNeverFollowsALink) {
    testsupport::TempDir dir;
    std::string tree = dir.file("tree");
    fs::create_directories(tree + "/a/b");
    fs::create_directories(dir.file("outside"));
    testsupport::WriteFile(dir.file("outside/file"), "outside");
    testsupport::WriteFile(tree + "/a/b/file", "x");
    fs::create_symlink(dir.file("outside"), tree + "/a/away");
    fs::create_symlink(dir.file("outside/file"), tree + "/file-link");
    ASSERT_EQ(WinRemoveFolderTree(tree.c_str()), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(testsupport::ReadFile(dir.file("outside/file")), "outside");
    EXPECT_EQ(WinRemoveFolderTree(tree.c_str()), 1);  // nothing there
    EXPECT_EQ(WinRemoveFolderTree(dir.file("outside/file").c_str()), 0);
    fs::create_symlink(dir.file("outside"), dir.file("link"));
    EXPECT_EQ(WinRemoveFolderTree(dir.file("link").c_str()), 0);
    EXPECT_EQ(testsupport::ReadFile(dir.file("outside/file")), "outside");
}

// Only a regular file, reached by its name or through a link, is opened for reading; a pipe is
// refused at once instead of waiting for a writer.
TEST(WinPlainFiles, OnlyRegularFilesAreRead) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("part"), "score");
    fs::create_symlink(dir.file("part"), dir.file("link"));
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    const struct {
        const char* name;
        bool opens;
    } cases[] = {
        {"part", true}, {"link", true}, {"pipe", false}, {"folder", false}, {"missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FILE* file = WinOpenPlainFile(dir.file(c.name).c_str());
        EXPECT_EQ(file != nullptr, c.opens);
        if (file == nullptr) continue;
        char text[8] = {0};
        EXPECT_EQ(fread(text, 1, sizeof text - 1, file), 5u);
        EXPECT_STREQ(text, "score");
        fclose(file);
    }
}

// A plain file is written only when it is a regular file of its own, or new; it is emptied
// first. A link, a second name of a file, a pipe or a folder is left as it is.
TEST(WinPlainFiles, OnlyAFileOfItsOwnIsWritten) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("outside"), "kept");
    testsupport::WriteFile(dir.file("old.log"), "old lines");
    fs::create_symlink(dir.file("outside"), dir.file("link.log"));
    fs::create_symlink(dir.file("nowhere"), dir.file("dangling.log"));
    fs::create_hard_link(dir.file("outside"), dir.file("second.log"));
    ASSERT_EQ(mkfifo(dir.file("pipe.log").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder.log"));
    for (const char* name : {"link.log", "dangling.log", "second.log", "pipe.log", "folder.log"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WinCreatePlainFile(dir.file(name).c_str()), nullptr);
    }
    EXPECT_EQ(testsupport::ReadFile(dir.file("outside")), "kept");
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
    for (const char* name : {"old.log", "new.log"}) {
        FILE* file = WinCreatePlainFile(dir.file(name).c_str());
        ASSERT_NE(file, nullptr) << name;
        fputs("line\n", file);
        fclose(file);
        EXPECT_EQ(testsupport::ReadFile(dir.file(name)), "line\n") << name;
    }
}

}  // namespace
