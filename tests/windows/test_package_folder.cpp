// How the Windows build writes over a previous package: a file of it that another program
// holds open, or that has the read-only attribute, ends the run before the first write; the
// user's read-only files keep the attribute when they are carried over; and a package whose
// files fit in MAX_PATH is written, swapped in where the fresh folder's paths fit too and in
// place where they would not.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/win_facilities.h"
#include "tests/faults/faults_fixture.h"
#include "tests/support/score_builder.h"

namespace {

using faulttest::AlertIds;
using testsupport::ReadFile;

const int kQuestionOverwrite = 9;
const int kAlertPartScore = 7;
const int kAlertNoTable = 10;
const int kAlertPackagePlace = 15;

void SmallScore(zhost::Document& doc, const char* first, const char* second) {
    testsupport::ScoreBuilder score(doc);
    score.AddStaff({first, first});
    score.AddStaff({second, second});
    score.AddMeasures(2);
    for (int16_t staff = 1; staff <= 2; ++staff)
        for (int m = 1; m <= 2; ++m)
            score.SetEntries(staff, m, 1, {testsupport::Note(4096, {(int16_t)(m - staff)})});
}

// `typed` exported into `folder`, with the run's registry and a mapping table there.
testsupport::PluginRun Export(zhost::Document& doc, const std::string& folder,
                              const std::string& typed) {
    testsupport::WriteFile(folder + "/ExportZORVEXML.tab", "articulations\n");
    testsupport::UserScript script = testsupport::UserScript::Typing(typed);
    script.registry = folder + "/registry.json";
    return testsupport::RunExport(doc, nullptr, script);
}

// The system's number of the folder: a folder swapped in has a new one.
unsigned long long FolderId(const std::string& path) {
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE) return 0;
    GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return ((unsigned long long)info.nFileIndexHigh << 32) | info.nFileIndexLow;
}

bool ReadOnly(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A previous package that the run must leave whole: a file of it held open by another program
// (one the run replaces, or the user's own), or a part score with the read-only attribute.
TEST(WindowsPackageFolder, HeldOrReadOnlyFileEndsTheRunBeforeTheFirstWrite) {
    zhost::Document previousDoc, doc;
    SmallScore(previousDoc, "Hp.", "Vc.");
    SmallScore(doc, "Fl.", "Ob.");
    struct Case {
        const char* name;
        const char* file;
        bool held;  // else read-only
        int alert;
    };
    const Case kCases[] = {
        {"a part score held open", "2.song.szf", true, kAlertPackagePlace},
        {"the user's file held open", "notes.txt", true, kAlertPackagePlace},
        {"a read-only part score", "2.song.szf", false, kAlertPartScore},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::string package = dir.file("song.zdf");
        ASSERT_EQ(Export(previousDoc, dir.path(), dir.file("song")).reports.size(), 1u);
        testsupport::WriteFile(package + "/notes.txt", "mine");
        std::string file = package + "/" + c.file;
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (c.held) {
            holder = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        } else {
            ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        std::map<std::string, std::string> before = faulttest::Snapshot(package);
        std::vector<std::string> beside = testsupport::ListFiles(dir.path());
        std::string registry = ReadFile(dir.file("registry.json"));

        testsupport::PluginRun run = Export(doc, dir.path(), dir.file("song"));
        EXPECT_EQ(AlertIds(run), (std::vector<int>{kQuestionOverwrite, c.alert}));
        EXPECT_TRUE(run.reports.empty());
        EXPECT_EQ(run.progressStarted, 0);
        EXPECT_EQ(faulttest::Snapshot(package), before);
        EXPECT_EQ(testsupport::ListFiles(dir.path()), beside);
        EXPECT_EQ(ReadFile(dir.file("registry.json")), registry);

        // Let go (or made writable), the same export replaces the package.
        if (c.held)
            CloseHandle(holder);
        else
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        run = Export(doc, dir.path(), dir.file("song"));
        EXPECT_EQ(run.reports.size(), 1u);
        EXPECT_NE(ReadFile(package + "/1.song.szf").find("INSTRUMENT=\"Fl.\""), std::string::npos);
        EXPECT_EQ(ReadFile(package + "/notes.txt"), "mine");
        EXPECT_EQ(testsupport::ListFiles(dir.path()), beside);
    }
}

// The user's read-only file, which the run does not write, is carried into the new package
// with its attribute, and the previous package's removal does not clear it.
TEST(WindowsPackageFolder, CarriedFileKeepsItsReadOnlyAttribute) {
    zhost::Document doc;
    SmallScore(doc, "Fl.", "Ob.");
    testsupport::TempDir dir;
    std::string package = dir.file("song.zdf");
    ASSERT_EQ(Export(doc, dir.path(), dir.file("song")).reports.size(), 1u);
    testsupport::WriteFile(package + "/notes.txt", "mine");
    ASSERT_TRUE(SetFileAttributesA((package + "/notes.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    unsigned long long before = FolderId(package);
    ASSERT_EQ(Export(doc, dir.path(), dir.file("song")).reports.size(), 1u);
    EXPECT_NE(FolderId(package), before);  // swapped in
    EXPECT_EQ(ReadFile(package + "/notes.txt"), "mine");
    EXPECT_TRUE(ReadOnly(package + "/notes.txt"));
    SetFileAttributesA((package + "/notes.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Packages whose longest file path is exactly MAX_PATH - 1 characters: with a long package
// name the fresh folder's short name keeps its paths shorter, and it is swapped in; with a
// name shorter than the fresh folder's, its paths would pass the limit, and the package is
// written in place. A new package and a re-export alike.
TEST(WindowsPackageFolder, PackageWhoseFilesFitMaxPathIsWritten) {
    zhost::Document doc;
    SmallScore(doc, "Fl.", "Ob.");
    struct Case {
        const char* name;
        bool inPlace;
    };
    const Case kCases[] = {{"a-package-name-of-twenty-six", false}, {"a", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::string name = c.name;
        // The longest path: PARENT\NAME.zdf\1.NAME.szf, 259 characters.
        size_t parentLength = WIN_PATH_LIMIT - (1 + name.size() + 4 + 1 + 2 + name.size() + 4);
        std::string parent = dir.path() + "\\";
        parent += std::string(parentLength - parent.size(), 'p');
        ASSERT_LT(parentLength - dir.path().size(), 255u);
        std::filesystem::create_directory(parent);
        std::string package = parent + "\\" + name + ".zdf";
        ASSERT_EQ((package + "\\1." + name + ".szf").size(), (size_t)WIN_PATH_LIMIT);

        // The mapping table beside the package passes the limit with the short name: the
        // system's ANSI functions do not open it, and the run says the table is missing.
        bool tableFits = (parent + "\\ExportZORVEXML.tab").size() <= WIN_PATH_LIMIT;
        std::vector<int> tableAlerts;
        if (!tableFits) tableAlerts.push_back(kAlertNoTable);

        testsupport::PluginRun run = Export(doc, parent, parent + "\\" + name);
        EXPECT_EQ(AlertIds(run), tableAlerts);
        ASSERT_EQ(run.reports.size(), 1u);
        faulttest::ExpectWellFormedPackage(package);
        testsupport::WriteFile(package + "/report.log", "Error: kept\n");
        std::vector<std::string> beside = testsupport::ListFiles(parent);

        unsigned long long before = FolderId(package);
        run = Export(doc, parent, parent + "\\" + name);
        tableAlerts.insert(tableAlerts.begin(), kQuestionOverwrite);
        EXPECT_EQ(AlertIds(run), tableAlerts);
        EXPECT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(FolderId(package) == before, c.inPlace);
        faulttest::ExpectWellFormedPackage(package);
        EXPECT_EQ(ReadFile(package + "/report.log"), "Error: kept\n");
        EXPECT_EQ(testsupport::ListFiles(parent), beside);
        EXPECT_EQ(testsupport::ListFiles(package).size(), 7u);  // nothing of the run left in it
    }
}

}  // namespace
