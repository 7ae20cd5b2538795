// What disks and users do to an export: a package directory that cannot be made, a disk
// that fills up at any byte, a plain file where the package directory should be, and a
// cancel at any progress step. A run either finishes with its report and complete files,
// or ends with an alert and no report; it never reports success over a cut file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/win_facilities.h"
#include "tests/faults/faults_fixture.h"
#include "tests/support/score_builder.h"

namespace {

using faulttest::AlertIds;
using faulttest::CountOf;
using testsupport::ReadFile;

const int kAlertPath = 4;
const int kQuestionOverwrite = 9;

// Two staves of three measures with a few figures: six progress steps.
void SmallScore(zhost::Document& doc) {
    testsupport::ScoreBuilder score(doc);
    score.AddStaff({"Flute", "Fl."});
    score.AddStaff({"Oboe", "Ob."});
    score.AddMeasures(3);
    for (int16_t staff = 1; staff <= 2; ++staff)
        for (int m = 1; m <= 3; ++m)
            score.SetEntries(staff, m, 1,
                             {testsupport::Note(2048, {0, 2}), testsupport::Rest(1024),
                              testsupport::Note(1024, {(int16_t)(m - staff)})});
}

// The user types `typed`; the folder holds the run's registry and a mapping table, so that
// the only alerts are those of the fault.
testsupport::UserScript Typing(const testsupport::TempDir& dir, const std::string& typed) {
    testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), "articulations\n");
    testsupport::UserScript script = testsupport::UserScript::Typing(typed);
    script.registry = dir.file("registry.json");
    return script;
}

// Where the package directory cannot be made, nothing is written, the user reads "Path non
// correct!" and the last directory stays as it was. Tests run as root here, where folder
// permissions do not hold, so the parent is a plain file (or missing); a read-only folder is
// tried only when permissions apply.
TEST(ExportFaults, PackageDirectoryThatCannotBeMadeEndsWithPathAlert) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("plain"), "kept");
    std::vector<std::string> typed = {dir.file("plain/song"), dir.file("missing/deeper/song")};
    if (geteuid() != 0) {
        std::filesystem::create_directory(dir.file("readonly"));
        chmod(dir.file("readonly").c_str(), 0555);
        typed.push_back(dir.file("readonly/song"));
    }
    zhost::Document doc;
    SmallScore(doc);
    for (const std::string& path : typed) {
        SCOPED_TRACE(path);
        testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, Typing(dir, path));
        ASSERT_TRUE(run.loaded) << run.error;
        EXPECT_EQ(AlertIds(run), (std::vector<int>{kAlertPath}));
        EXPECT_EQ(run.alerts[0].text, "Path non correct!");
        EXPECT_TRUE(run.reports.empty());
        EXPECT_FALSE(testsupport::FileExists(path + ".zdf"));
    }
    EXPECT_EQ(ReadFile(dir.file("plain")), "kept");
    EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), "");
}

// A plain file that has the package directory's name is the user's: it is neither asked
// about as an existing package nor overwritten.
TEST(ExportFaults, PlainFileWhereThePackageGoesIsLeftAlone) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("song.zdf"), "not a package");
    zhost::Document doc;
    SmallScore(doc);
    testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, Typing(dir, dir.file("song")));
    ASSERT_TRUE(run.loaded) << run.error;
    EXPECT_EQ(AlertIds(run), (std::vector<int>{kAlertPath}));
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(ReadFile(dir.file("song.zdf")), "not a package");
    EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), "");
}

// The directory dialog opens with the last package directory from the registry. A damaged
// value (no terminator, too long for the buffer, a name the header cannot list) or a
// registry file that is not one never reaches a file name: confirming it ends with "Path
// non correct!". A value without its terminator that fits is used as the path it holds.
TEST(ExportFaults, DamagedSavedDirectoryIsRefusedOrUsedAsItStands) {
    testsupport::TempDir dir;
    std::string good = dir.file("kept");
    struct Case {
        const char* name;
        std::string value;     // the bytes of the registry value; empty: the file is damaged
        bool exported;         // true: the run goes into value + ".zdf"
    };
    const Case kCases[] = {
        {"260 bytes without terminator", std::string(260, 'x'), false},
        {"1,000 bytes", std::string(1000, 'y'), false},
        {"name with a markup character", dir.file("so<ng"), false},
        {"registry file that is not one", "", false},
        {"path without terminator", good, true},
    };
    zhost::Document doc;
    SmallScore(doc);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string registry = dir.file("registry.json");
        if (c.value.empty()) {
            testsupport::WriteFile(registry, "{\"keys\": [1, 2");
        } else {
            std::filesystem::remove(registry);
            setenv("ZORVE_REGISTRY", registry.c_str(), 1);
            WinRegKey key = nullptr;
            ASSERT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 1, &key), WIN_ERROR_SUCCESS);
            WinRegSetValue(key, "Export-ZORVEXML", c.value.data(), (uint32_t)c.value.size());
            WinRegCloseKey(key);
        }
        testsupport::UserScript script;
        script.dialogs.push_back({zhost::DialogAction::Confirm, ""});
        script.registry = registry;
        testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), "articulations\n");
        testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
        ASSERT_TRUE(run.loaded) << run.error;
        if (c.exported) {
            EXPECT_TRUE(run.alerts.empty());
            EXPECT_EQ(run.reports.size(), 1u);
            faulttest::ExpectWellFormedPackage(good + ".zdf");
            EXPECT_EQ(faulttest::SavedDirectory(registry), good + ".zdf");
        } else {
            EXPECT_EQ(AlertIds(run), (std::vector<int>{kAlertPath}));
            EXPECT_TRUE(run.reports.empty());
        }
    }
    EXPECT_EQ(testsupport::ListFiles(dir.path()),
              (std::vector<std::string>{"ExportZORVEXML.tab", "kept.zdf", "registry.json"}));
}

// The export in a child process whose files may not grow past `limit` bytes (a full disk),
// and which is ended after half a minute if it hangs.
struct LimitedRun {
    bool exited = false;
    std::vector<int> alerts;
    int reports = -1;
};

LimitedRun ExportInChild(zhost::Document& doc, const testsupport::UserScript& script,
                         rlim_t limit = RLIM_INFINITY) {
    LimitedRun result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        alarm(30);
        testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
        int answer[16] = {(int)run.reports.size(), (int)run.alerts.size()};
        for (size_t i = 0; i < run.alerts.size() && i < 14; ++i) answer[2 + i] = run.alerts[i].id;
        ssize_t written = write(fds[1], answer, sizeof answer);
        _exit(run.loaded && written == (ssize_t)sizeof answer ? 0 : 1);
    }
    close(fds[1]);
    int answer[16] = {0};
    ssize_t got = read(fds[0], answer, sizeof answer);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == (ssize_t)sizeof answer;
    if (!result.exited) return result;
    result.reports = answer[0];
    for (int i = 0; i < answer[1] && i < 14; ++i) result.alerts.push_back(answer[2 + i]);
    return result;
}

// The disk fills at every point of the package in turn: each run either ends with the
// alert of the file it could not complete and no report, or (with room enough) reports and
// leaves exactly the files of a run without a limit.
TEST(ExportFaults, FullDiskAtAnyByteEndsWithAnAlertOrCompleteFiles) {
    zhost::Document doc;
    SmallScore(doc);
    testsupport::TempDir reference;
    ASSERT_EQ(testsupport::RunExport(doc, nullptr, Typing(reference, reference.file("song"))).reports.size(), 1u);
    std::string package = reference.file("song.zdf");
    std::vector<std::string> names = testsupport::ListFiles(package);
    uintmax_t largest = 0;
    for (const std::string& name : names)
        largest = std::max<uintmax_t>(largest, std::filesystem::file_size(package + "/" + name));

    const std::vector<int> kFileAlerts = {5, 6, 7, 8};
    std::set<int> seen;
    for (rlim_t limit = 0; limit <= largest + 64; limit += 61) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        testsupport::TempDir dir;
        LimitedRun run = ExportInChild(doc, Typing(dir, dir.file("song")), limit);
        ASSERT_TRUE(run.exited);
        std::string written = dir.file("song.zdf");
        if (run.reports == 1) {
            EXPECT_TRUE(run.alerts.empty());
            ASSERT_EQ(testsupport::ListFiles(written), names);
            for (const std::string& name : names)
                EXPECT_EQ(ReadFile(written + "/" + name), ReadFile(package + "/" + name)) << name;
            EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), written);
        } else {
            EXPECT_EQ(run.reports, 0);
            ASSERT_EQ(run.alerts.size(), 1u);
            seen.insert(run.alerts[0]);
            EXPECT_NE(std::find(kFileAlerts.begin(), kFileAlerts.end(), run.alerts[0]), kFileAlerts.end())
                << run.alerts[0];
        }
    }
    // The limit has met the main score first and a part score later (in this score a part
    // outgrows the header and its log); the spine tests block each file on its own.
    EXPECT_EQ(seen, (std::set<int>{6, 7}));
}

// A mapping table that is not a file (a folder or a pipe of that name) is as missing as no
// table at all: alert 10, and the export goes on. A pipe must not hold the export up.
TEST(ExportFaults, MappingTableThatIsNotAFileIsReportedMissing) {
    zhost::Document doc;
    SmallScore(doc);
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        testsupport::TempDir dir;
        testsupport::UserScript script = Typing(dir, dir.file("song"));
        std::string table = dir.file("ExportZORVEXML.tab");
        std::filesystem::remove(table);  // the table file Typing wrote
        if (std::string(kind) == "folder")
            std::filesystem::create_directory(table);
        else
            ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
        LimitedRun run = ExportInChild(doc, script);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.alerts, (std::vector<int>{10}));
        EXPECT_EQ(run.reports, 1);
    }
}

// A cancel at step n (staff (n - 1) / 3 + 1, measure (n - 1) % 3 + 1) ends that staff after
// the measures before it; the header lists the parts begun and is closed; every document
// written parses; no report, and the directory is saved.
TEST(ExportFaults, CancelAtEveryProgressStepLeavesCompleteDocuments) {
    zhost::Document doc;
    SmallScore(doc);
    const int kMeasures = 3, kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        SCOPED_TRACE("cancel at step " + std::to_string(step));
        testsupport::TempDir dir;
        testsupport::UserScript script = Typing(dir, dir.file("song"));
        script.cancelAtStep = step;
        testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
        ASSERT_TRUE(run.loaded) << run.error;
        EXPECT_TRUE(run.alerts.empty());
        EXPECT_TRUE(run.reports.empty());
        EXPECT_EQ(run.progressEnded, 1);

        std::string package = dir.file("song.zdf");
        faulttest::ExpectWellFormedPackage(package);
        int staves = (step - 1) / kMeasures + 1;
        std::string header = ReadFile(package + "/song.zdf");
        EXPECT_EQ(CountOf(header, "<Zdfitem>"), 1 + staves) << header;
        EXPECT_FALSE(testsupport::FileExists(package + "/" + std::to_string(staves + 1) + ".song.szf"));
        for (int s = 1; s <= staves; ++s) {
            std::string part = ReadFile(package + "/" + std::to_string(s) + ".song.szf");
            int measures = s < staves ? kMeasures : (step - 1) % kMeasures;
            EXPECT_EQ(CountOf(part, "<measure "), measures) << "part " << s;
            EXPECT_EQ(CountOf(part, "</measure>"), measures) << "part " << s;
        }
        EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), package);
    }
}

}  // namespace
