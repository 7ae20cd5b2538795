// What disks and users do to an export: a package directory that cannot be made, a disk
// that fills up at any byte, a plain file where the package directory should be, a cancel at
// any progress step, links and pipes in the previous package, a run killed half-way and two
// runs into one package at once. A run either finishes with its report and complete files,
// or ends with an alert and no report; it never reports success over a cut file, and until
// it has written everything the previous package stays as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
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
void SmallScore(zhost::Document& doc, const char* first = "Fl.", const char* second = "Ob.") {
    testsupport::ScoreBuilder score(doc);
    score.AddStaff({first, first});
    score.AddStaff({second, second});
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
    testsupport::PluginRun run =
        testsupport::RunExport(doc, nullptr, Typing(dir, dir.file("song")));
    ASSERT_TRUE(run.loaded) << run.error;
    EXPECT_EQ(AlertIds(run), (std::vector<int>{kAlertPath}));
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(ReadFile(dir.file("song.zdf")), "not a package");
    EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), "");
}

// The directory dialog opens with the last package directory from the registry. A damaged
// value (no terminator, too long for the buffer, a name the header cannot list) or a
// registry file that is not one never reaches a file name: confirming it ends with "Path
// non correct!". A value without its terminator that fits is used as the path it holds. A
// registry file that is not one is left as it was, with one warning.
TEST(ExportFaults, DamagedSavedDirectoryIsRefusedOrUsedAsItStands) {
    testsupport::TempDir dir;
    std::string good = dir.file("kept");
    struct Case {
        const char* name;
        std::string value;  // the bytes of the registry value; empty: the file is damaged
        bool exported;      // true: the run goes into value + ".zdf"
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
        if (c.value.empty()) {
            EXPECT_EQ(testsupport::ReadFile(registry), "{\"keys\": [1, 2");
            EXPECT_EQ(run.warnings.size(), 1u);
        }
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

// An export with a damaged registry file does its work, leaves the file as it was (the keys
// of other programs in it included), and says so once.
TEST(ExportFaults, DamagedRegistryIsLeftUntouchedByAnExport) {
    testsupport::TempDir dir;
    const std::string damaged =
        "{\"keys\": {\"Other\": {\"v\": \"0102\"}, \"Software\\\\FinalePlugIn\": {}}";
    testsupport::WriteFile(dir.file("registry.json"), damaged);
    testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), "articulations\n");
    zhost::Document doc;
    SmallScore(doc);
    testsupport::UserScript script = testsupport::UserScript::Typing(dir.file("song"));
    script.registry = dir.file("registry.json");
    testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
    ASSERT_TRUE(run.loaded) << run.error;
    EXPECT_TRUE(run.alerts.empty());
    EXPECT_EQ(run.reports.size(), 1u);
    faulttest::ExpectWellFormedPackage(dir.file("song.zdf"));
    EXPECT_EQ(testsupport::ReadFile(dir.file("registry.json")), damaged);
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_NE(run.warnings[0].find("nothing is saved in it"), std::string::npos) << run.warnings[0];
}

// The export in a child process whose files may not grow past `limit` bytes (a full disk),
// and which is ended after half a minute if it hangs.
struct LimitedRun {
    bool exited = false;
    int signal = 0;  // the signal that ended the child, if one did
    std::vector<int> alerts;
    int reports = -1;
};

LimitedRun ExportInChild(zhost::Document& doc, const testsupport::UserScript& script,
                         rlim_t limit = RLIM_INFINITY, uid_t user = 0) {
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
        if (user != 0 && (setgid(user) != 0 || setuid(user) != 0)) _exit(1);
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
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == (ssize_t)sizeof answer;
    if (!result.exited) return result;
    result.reports = answer[0];
    for (int i = 0; i < answer[1] && i < 14; ++i) result.alerts.push_back(answer[2 + i]);
    return result;
}

// The disk fills at every point of the package in turn, once for a new package, once over a
// previous one and once over a previous one that is written in place: each run either ends
// with the alert of the file it could not complete, no report, and the previous package (or
// none) as it was, or (with room enough) reports and leaves exactly the files of a run
// without a limit. Written in place, the files completed before the alert are the new ones,
// each whole, and the rest the previous package's; no file is ever cut.
TEST(ExportFaults, FullDiskAtAnyByteEndsWithAnAlertOrCompleteFiles) {
    zhost::Document doc;
    SmallScore(doc);
    testsupport::TempDir reference;
    ASSERT_EQ(testsupport::RunExport(doc, nullptr, Typing(reference, reference.file("song")))
                  .reports.size(),
              1u);
    std::string package = reference.file("song.zdf");
    std::vector<std::string> names = testsupport::ListFiles(package);
    uintmax_t largest = 0;
    for (const std::string& name : names)
        largest = std::max<uintmax_t>(largest, std::filesystem::file_size(package + "/" + name));
    // The previous package: one staff, so that the run writes every name it holds.
    zhost::Document previousDoc;
    testsupport::ScoreBuilder previousScore(previousDoc);
    previousScore.AddStaff({"Harp", "Hp."});
    previousScore.AddMeasure();

    const std::vector<int> kFileAlerts = {5, 6, 7, 8};
    std::set<int> seen;
    enum Previous { kNone, kSwapped, kInPlace };
    for (Previous previous : {kNone, kSwapped, kInPlace}) {
        for (rlim_t limit = 0; limit <= largest + 64; limit += 61) {
            SCOPED_TRACE("previous package " + std::to_string(previous) + ", limit " +
                         std::to_string(limit));
            testsupport::TempDir dir;
            std::string written = dir.file("song.zdf");
            testsupport::UserScript script = Typing(dir, dir.file("song"));
            std::string deep;
            if (previous != kNone) {
                ASSERT_EQ(testsupport::RunExport(previousDoc, nullptr, script).reports.size(), 1u);
            }
            if (previous == kInPlace) {  // a folder the carry-over cannot take
                deep = "d";
                for (int level = 1; level < 70; ++level) deep += "/d";
                std::filesystem::create_directories(written + "/" + deep);
            }
            std::map<std::string, std::string> before = faulttest::Snapshot(written);
            std::vector<std::string> folder = testsupport::ListFiles(dir.path());
            LimitedRun run = ExportInChild(doc, script, limit);
            ASSERT_TRUE(run.exited);
            std::vector<int> asked =
                previous != kNone ? std::vector<int>{kQuestionOverwrite} : std::vector<int>{};
            if (!deep.empty()) std::filesystem::remove_all(written + "/d");
            if (run.reports == 1) {
                EXPECT_EQ(run.alerts, asked);
                ASSERT_EQ(testsupport::ListFiles(written), names);
                for (const std::string& name : names)
                    EXPECT_EQ(ReadFile(written + "/" + name), ReadFile(package + "/" + name))
                        << name;
                EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), written);
            } else {
                EXPECT_EQ(run.reports, 0);
                ASSERT_EQ(run.alerts.size(), asked.size() + 1);
                int alert = run.alerts.back();
                seen.insert(alert);
                EXPECT_NE(std::find(kFileAlerts.begin(), kFileAlerts.end(), alert),
                          kFileAlerts.end())
                    << alert;
                EXPECT_EQ(testsupport::ListFiles(dir.path()), folder);
                if (previous != kInPlace) {
                    // Nothing of the run stays: the previous package (or none).
                    EXPECT_EQ(faulttest::Snapshot(written), before);
                    continue;
                }
                for (const std::string& name : testsupport::ListFiles(written)) {
                    std::string now = ReadFile(written + "/" + name);
                    EXPECT_TRUE((before.count(name) && now == before[name]) ||
                                now == ReadFile(package + "/" + name))
                        << name;
                }
            }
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
        EXPECT_FALSE(
            testsupport::FileExists(package + "/" + std::to_string(staves + 1) + ".song.szf"));
        for (int s = 1; s <= staves; ++s) {
            std::string part = ReadFile(package + "/" + std::to_string(s) + ".song.szf");
            int measures = s < staves ? kMeasures : (step - 1) % kMeasures;
            EXPECT_EQ(CountOf(part, "<measure "), measures) << "part " << s;
            EXPECT_EQ(CountOf(part, "</measure>"), measures) << "part " << s;
        }
        EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), package);
    }
}

// The previous package as a hostile tester and a careful user may leave it: files of the
// package that are links to a file outside it or a pipe, the importer's report log, the
// user's own folder and link, and permissions and owners of their own. The re-export writes
// its files as new files inside the package only, never through a link or into a pipe, and
// keeps everything it does not write as it was: the folders keep their permissions, and
// their owner and group where the process may set them.
TEST(ExportFaults, ReExportWritesOnlyInsideThePackageAndKeepsWhatItDoesNotWrite) {
    zhost::Document doc;
    SmallScore(doc);
    testsupport::TempDir dir;
    std::string package = dir.file("song.zdf");
    ASSERT_EQ(testsupport::RunExport(doc, nullptr, Typing(dir, dir.file("song"))).reports.size(),
              1u);
    std::map<std::string, std::string> written = faulttest::Snapshot(package);

    testsupport::WriteFile(dir.file("outside.txt"), "outside");
    for (const char* name : {"1.song.log", "2.song.szf"}) {
        std::filesystem::remove(package + "/" + name);
        std::filesystem::create_symlink(dir.file("outside.txt"), package + "/" + name);
    }
    std::filesystem::remove(package + "/2.song.log");
    ASSERT_EQ(mkfifo((package + "/2.song.log").c_str(), 0600), 0);
    testsupport::WriteFile(package + "/report.log", "Error: kept\n");
    std::filesystem::create_directory(package + "/notes");
    testsupport::WriteFile(package + "/notes/todo.txt", "mine");
    std::filesystem::create_symlink("../outside.txt", package + "/shortcut");
    ASSERT_EQ(chmod(package.c_str(), 0750), 0);
    // Another user's folders: the superuser may keep their owner and group.
    bool others = geteuid() == 0;
    if (others) {
        ASSERT_EQ(chown(package.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown((package + "/notes").c_str(), 65534, 65533), 0);
    }

    LimitedRun run =
        ExportInChild(doc, Typing(dir, dir.file("song")));  // a pipe must not hold it up
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.alerts, (std::vector<int>{kQuestionOverwrite}));
    EXPECT_EQ(run.reports, 1);
    EXPECT_EQ(ReadFile(dir.file("outside.txt")), "outside");

    std::map<std::string, std::string> expected = written;
    expected["report.log"] = "Error: kept\n";
    expected["notes"] = "folder";
    expected["notes/todo.txt"] = "mine";
    expected["shortcut"] = "link to ../outside.txt";
    EXPECT_EQ(faulttest::Snapshot(package), expected);
    faulttest::ExpectWellFormedPackage(package);
    struct stat info;
    ASSERT_EQ(stat(package.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    if (others) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
        ASSERT_EQ(stat((package + "/notes").c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65533u);
    }
    EXPECT_EQ(testsupport::ListFiles(dir.path()),
              (std::vector<std::string>{"ExportZORVEXML.tab", "outside.txt", "registry.json",
                                        "song.zdf"}));
}

// A re-export killed at any progress step, with its part scores and logs half-written, leaves
// the previous package exactly as it was. What the killed run wrote stays in a hidden folder
// beside the package; the next export goes ahead as usual.
TEST(ExportFaults, ReExportKilledAtAnyStepLeavesThePreviousPackage) {
    zhost::Document previousDoc, doc;
    SmallScore(previousDoc, "Hp.", "Vc.");
    SmallScore(doc);
    const int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        testsupport::TempDir dir;
        std::string package = dir.file("song.zdf");
        ASSERT_EQ(testsupport::RunExport(previousDoc, nullptr, Typing(dir, dir.file("song")))
                      .reports.size(),
                  1u);
        std::map<std::string, std::string> before = faulttest::Snapshot(package);

        testsupport::UserScript script = Typing(dir, dir.file("song"));
        script.atProgressStep = [step](long at) {
            if (at == step) raise(SIGKILL);
        };
        LimitedRun killed = ExportInChild(doc, script);
        ASSERT_EQ(killed.signal, SIGKILL);
        EXPECT_EQ(faulttest::Snapshot(package), before);
        faulttest::ExpectWellFormedPackage(package);
        std::vector<std::string> left = testsupport::ListFiles(dir.path());
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string& n) { return n[0] == '.'; }),
                  1);

        testsupport::PluginRun again =
            testsupport::RunExport(doc, nullptr, Typing(dir, dir.file("song")));
        EXPECT_EQ(again.reports.size(), 1u);
        EXPECT_NE(ReadFile(package + "/1.song.szf").find("INSTRUMENT=\"Fl.\""), std::string::npos);
    }
}

// An export in a child process that stops at its first progress step, with its package
// begun, until the test lets it go on.
struct HeldExport {
    pid_t pid = -1;
    int go = -1;  // a byte written here lets the child go on
};

HeldExport StartHeldExport(zhost::Document& doc, const testsupport::UserScript& base) {
    HeldExport held;
    int up[2], down[2];
    if (pipe(up) != 0) return held;
    if (pipe(down) != 0) return held;
    held.pid = fork();
    if (held.pid == 0) {
        close(up[0]);
        close(down[1]);
        alarm(30);
        testsupport::UserScript script = base;
        script.atProgressStep = [&](long step) {
            char c = 1;
            if (step != 1 || write(up[1], &c, 1) != 1 || read(down[0], &c, 1) != 1) return;
        };
        testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
        _exit(run.loaded && run.reports.size() == 1 ? 0 : 1);
    }
    close(up[1]);
    close(down[0]);
    char c = 0;
    if (held.pid < 0 || read(up[0], &c, 1) != 1) held.pid = -1;
    close(up[0]);
    held.go = down[1];
    return held;
}

void LetGo(HeldExport& held) {
    char c = 1;
    EXPECT_EQ(write(held.go, &c, 1), 1);
    close(held.go);
}

// True when the child reported success.
bool Finished(const HeldExport& held) {
    int status = 0;
    return held.pid > 0 && waitpid(held.pid, &status, 0) == held.pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Two exports of different scores into one package, both under way at once: each succeeds
// and the package is whole, all of it from the one that finished last; when they finish
// together, all of it from one of them.
TEST(ExportFaults, TwoExportsIntoOnePackageAtOnceLeaveOneWholePackage) {
    zhost::Document docs[2];
    SmallScore(docs[0], "Fl.", "Ob.");
    SmallScore(docs[1], "Vn.", "Va.");
    std::map<std::string, std::string> whole[2];
    for (int i = 0; i < 2; ++i) {
        testsupport::TempDir dir;
        ASSERT_EQ(
            testsupport::RunExport(docs[i], nullptr, Typing(dir, dir.file("song"))).reports.size(),
            1u);
        whole[i] = faulttest::Snapshot(dir.file("song.zdf"));
    }
    ASSERT_NE(whole[0], whole[1]);

    enum Order { kFirstThenSecond, kSecondThenFirst, kTogether };
    for (Order order : {kFirstThenSecond, kSecondThenFirst, kTogether, kTogether, kTogether}) {
        SCOPED_TRACE("order " + std::to_string(order));
        testsupport::TempDir dir;
        std::string package = dir.file("song.zdf");
        HeldExport runs[2] = {StartHeldExport(docs[0], Typing(dir, dir.file("song"))),
                              StartHeldExport(docs[1], Typing(dir, dir.file("song")))};
        ASSERT_GT(runs[0].pid, 0);
        ASSERT_GT(runs[1].pid, 0);
        int last = order == kSecondThenFirst ? 0 : 1;
        if (order == kTogether) {
            LetGo(runs[0]);
            LetGo(runs[1]);
            EXPECT_TRUE(Finished(runs[0]));
            EXPECT_TRUE(Finished(runs[1]));
        } else {
            LetGo(runs[1 - last]);
            EXPECT_TRUE(Finished(runs[1 - last]));
            LetGo(runs[last]);
            EXPECT_TRUE(Finished(runs[last]));
        }
        std::map<std::string, std::string> result = faulttest::Snapshot(package);
        if (order == kTogether)
            EXPECT_TRUE(result == whole[0] || result == whole[1]);
        else
            EXPECT_EQ(result, whole[last]);
        faulttest::ExpectWellFormedPackage(package);
        EXPECT_EQ(testsupport::ListFiles(dir.path()),
                  (std::vector<std::string>{"ExportZORVEXML.tab", "registry.json", "song.zdf"}));
    }
}

// What a re-export must leave, whichever way it wrote: the files of an export of `doc` into
// a fresh folder, the user's own entries of the previous package, and no file or folder of
// the run besides.
void ExpectNewPackage(const std::string& package, const std::map<std::string, std::string>& made,
                      const std::map<std::string, std::string>& kept) {
    std::map<std::string, std::string> expected = made;
    expected.insert(kept.begin(), kept.end());
    EXPECT_EQ(faulttest::Snapshot(package), expected);
    faulttest::ExpectWellFormedPackage(package);
}

// The working folder, given back however a case ends.
struct WorkingFolder {
    std::filesystem::path home = std::filesystem::current_path();
    ~WorkingFolder() {
        std::error_code error;
        std::filesystem::current_path(home, error);
    }
};

// The package an export of `doc` writes into a new folder, typed as `name` in the folder
// where it goes.
std::map<std::string, std::string> ReferencePackage(zhost::Document& doc, const std::string& name) {
    testsupport::TempDir reference;
    WorkingFolder working;
    std::filesystem::current_path(reference.path());
    EXPECT_EQ(testsupport::RunExport(doc, nullptr, Typing(reference, name)).reports.size(), 1u);
    return faulttest::Snapshot(reference.file(name + ".zdf"));
}

// A file system mounted on a folder for as long as it lives.
struct Mounted {
    std::string at;
    explicit Mounted(const std::string& folder) {
        if (mount("none", folder.c_str(), "tmpfs", 0, nullptr) == 0) at = folder;
    }
    ~Mounted() {
        if (!at.empty()) umount(at.c_str());
    }
};

ino_t Inode(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A previous package folder that a fresh folder beside it cannot replace is written in place:
// each file new inside it and renamed over the old one. That is so when the user may write
// the package folder but not its parent, when the package folder is a mount point, and when
// it holds what the carry-over cannot take (a folder nested deeper than 64 levels). Where a
// fresh folder can be had, it is written and swapped in: so too for a package folder named
// with 253 characters, beside which a fresh folder named after it would pass the system's
// 255. Either way the new package, the user's entries, and nothing beside.
TEST(ExportFaults, ReExportIsSwappedInOrWrittenInPlaceByOneRule) {
    zhost::Document previousDoc, doc;
    SmallScore(previousDoc, "Hp.", "Vc.");
    SmallScore(doc);
    struct Case {
        const char* name;
        bool inPlace;
        const char* typed;  // the package's name
    };
    const Case kCases[] = {
        {"a fresh folder beside it", false, "song"},
        {"a name of 253 characters", false, nullptr},
        {"a parent that may not be written", true, "song"},
        {"a mount point", true, "song"},
        {"a folder too deep to carry over", true, "song"},
    };
    // The longest package name whose part scores still have names the system takes.
    const std::string longName(249, 'x');
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string name = c.typed ? c.typed : longName;
        testsupport::TempDir dir;
        WorkingFolder working;
        std::map<std::string, std::string> made = ReferencePackage(doc, name);
        std::string package = dir.file(name + ".zdf");
        // The long name is typed relative to the folder it goes in, to stay within 259.
        std::string typed = c.typed ? dir.file(name) : name;
        std::filesystem::current_path(dir.path());
        std::string what = c.name;
        std::unique_ptr<Mounted> mounted;
        if (what == "a mount point") {
            std::filesystem::create_directory(package);
            mounted = std::make_unique<Mounted>(package);
            if (mounted->at.empty()) {
                std::cout << "no tmpfs can be mounted here: the mount point is not tried\n";
                continue;
            }
        }
        ASSERT_EQ(testsupport::RunExport(previousDoc, nullptr, Typing(dir, typed)).reports.size(),
                  1u);
        testsupport::WriteFile(package + "/report.log", "Error: kept\n");
        std::map<std::string, std::string> kept = {{"report.log", "Error: kept\n"}};
        if (what == "a folder too deep to carry over") {
            std::string deep = package;
            for (int level = 0; level < 70; ++level) {
                deep += "/d";
                kept[deep.substr(package.size() + 1)] = "folder";
            }
            std::filesystem::create_directories(deep);
        }
        testsupport::UserScript script = Typing(dir, typed);
        uid_t user = 0;
        if (what == "a parent that may not be written") {
            // The superuser writes any folder: the run is another user's, who owns the
            // package but not the folder that holds it.
            if (geteuid() == 0) {
                user = 65534;
                std::filesystem::create_directory(dir.file("own"));
                for (const std::string& own : {dir.file("own"), package})
                    for (auto& item : std::filesystem::recursive_directory_iterator(own))
                        ASSERT_EQ(lchown(item.path().c_str(), user, user), 0);
                ASSERT_EQ(chown(package.c_str(), user, user), 0);
                ASSERT_EQ(chown(dir.file("own").c_str(), user, user), 0);
                script.registry = dir.file("own/registry.json");
            }
            ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
            if (user == 0) {
                ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
            }
        }
        ino_t before = Inode(package);
        std::vector<std::string> beside = testsupport::ListFiles(dir.path());

        LimitedRun run = ExportInChild(doc, script, RLIM_INFINITY, user);
        chmod(dir.path().c_str(), 0700);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.alerts, (std::vector<int>{kQuestionOverwrite}));
        EXPECT_EQ(run.reports, 1);
        ExpectNewPackage(package, made, kept);
        EXPECT_EQ(Inode(package) == before, c.inPlace);
        EXPECT_EQ(testsupport::ListFiles(dir.path()), beside);
        // A full path that does not fit the registry's 260 bytes is saved as typed.
        EXPECT_EQ(faulttest::SavedDirectory(script.registry),
                  package.size() < 260 ? package : name + ".zdf");
    }
}

// A file of the previous package that the run would replace and that is read-only (no write
// permission for anyone, or none for this user) ends the run before anything is written, with
// the alert that opening that file for writing would give: 6 for the main score, 5 for the
// header, 8 for a staff log and 7 for a part score. So in both ways of writing.
TEST(ExportFaults, ReadOnlyFileOfThePreviousPackageEndsTheRunWritingNothing) {
    zhost::Document doc;
    SmallScore(doc);
    const std::pair<const char*, int> kFiles[] = {
        {"song.szf", 6}, {"song.zdf", 5}, {"1.song.log", 8}, {"2.song.szf", 7}};
    for (bool inPlace : {false, true}) {
        for (const auto& file : kFiles) {
            SCOPED_TRACE(std::string(file.first) + (inPlace ? ", in place" : ", swapped"));
            testsupport::TempDir dir;
            std::string package = dir.file("song.zdf");
            ASSERT_EQ(
                testsupport::RunExport(doc, nullptr, Typing(dir, dir.file("song"))).reports.size(),
                1u);
            if (inPlace) {
                std::string deep = package;
                for (int level = 0; level < 70; ++level) deep += "/d";
                std::filesystem::create_directories(deep);
            }
            testsupport::WriteFile(package + "/" + file.first, "the user's own");
            ASSERT_EQ(chmod((package + "/" + file.first).c_str(), 0444), 0);
            std::map<std::string, std::string> before = faulttest::Snapshot(package);
            std::vector<std::string> beside = testsupport::ListFiles(dir.path());
            std::string registry = ReadFile(dir.file("registry.json"));

            testsupport::PluginRun run =
                testsupport::RunExport(doc, nullptr, Typing(dir, dir.file("song")));
            EXPECT_EQ(AlertIds(run), (std::vector<int>{kQuestionOverwrite, file.second}));
            EXPECT_TRUE(run.reports.empty());
            EXPECT_EQ(run.progressStarted, 0);
            EXPECT_EQ(faulttest::Snapshot(package), before);
            EXPECT_EQ(testsupport::ListFiles(dir.path()), beside);
            EXPECT_EQ(ReadFile(dir.file("registry.json")), registry);
        }
    }
}

// The registry names the folder the files went to, the typed path made absolute and not
// normalised: "link/../pkg" is "pkg" beside where the link leads, not beside the link. The
// next run, offered the saved path, writes the same folder again.
TEST(ExportFaults, SavedDirectoryIsTheFolderWrittenEvenThroughALinkAndDotDot) {
    zhost::Document doc;
    SmallScore(doc);
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("real/inner"));
    std::filesystem::create_symlink(dir.file("real/inner"), dir.file("link"));
    testsupport::WriteFile(dir.file("real/ExportZORVEXML.tab"), "articulations\n");
    testsupport::UserScript script = Typing(dir, dir.file("link/../pkg"));
    testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
    EXPECT_TRUE(run.alerts.empty());
    EXPECT_EQ(run.reports.size(), 1u);
    faulttest::ExpectWellFormedPackage(dir.file("real/pkg.zdf"));
    EXPECT_FALSE(testsupport::FileExists(dir.file("pkg.zdf")));
    EXPECT_EQ(faulttest::SavedDirectory(dir.file("registry.json")), dir.file("link/../pkg.zdf"));

    testsupport::UserScript again;
    again.dialogs.push_back({zhost::DialogAction::Confirm, ""});
    again.registry = dir.file("registry.json");
    run = testsupport::RunExport(doc, nullptr, again);
    EXPECT_EQ(AlertIds(run), (std::vector<int>{kQuestionOverwrite}));
    EXPECT_FALSE(testsupport::FileExists(dir.file("pkg.zdf")));
}

// When the new package cannot take the previous one's place (here: a folder nested deeper
// than the exporter carries over appears in the previous package during the run, so the last
// carry-over fails), the run ends with alert 15, the previous package stays as it was and
// nothing of the run is left beside it.
TEST(ExportFaults, PackageThatCannotReplaceThePreviousOneLeavesIt) {
    zhost::Document doc;
    SmallScore(doc);
    testsupport::TempDir dir;
    std::string package = dir.file("song.zdf");
    ASSERT_EQ(testsupport::RunExport(doc, nullptr, Typing(dir, dir.file("song"))).reports.size(),
              1u);
    testsupport::WriteFile(package + "/1.song.szf", "the previous part");
    std::vector<std::string> folder = testsupport::ListFiles(dir.path());
    std::map<std::string, std::string> before;

    testsupport::UserScript script = Typing(dir, dir.file("song"));
    script.atProgressStep = [&](long step) {
        if (step != 1) return;
        std::string deep = package;
        for (int level = 0; level < 70; ++level) deep += "/d";
        std::filesystem::create_directories(deep);
        before = faulttest::Snapshot(package);
    };
    testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
    EXPECT_EQ(AlertIds(run), (std::vector<int>{kQuestionOverwrite, 15}));
    EXPECT_EQ(run.alerts.back().text,
              "ZDF Package could not replace the previous one! The previous package is kept.");
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(faulttest::Snapshot(package), before);
    EXPECT_EQ(testsupport::ListFiles(dir.path()), folder);
}

}  // namespace
