// `zorve diff` as a user runs it: the lines it prints, its exit status and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using testsupport::TempDir;

// What one run left behind. The -1 in `status` matches none of the exit codes the tests expect (0,
// 1 and 2), so a run that did not end normally cannot pass for a good one.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command through the shell and reads back what it redirected into `dir`. Each argument
// is wrapped in single quotes, so spaces survive, but an argument must not contain a single quote
// itself. Options such as `--carried` travel in `files` too. Every call overwrites the same two
// capture files, so calls sharing a `dir` must follow one another; the returned strings are copies
// and stay valid.
Result ZorveDiff(const TempDir& dir, const std::vector<std::string>& files) {
    std::string command = "'" + testsupport::BinDir() + "/zorve' diff";
    for (const std::string& file : files) command += " '" + file + "'";
    command += " >'" + dir.file("stdout") + "' 2>'" + dir.file("stderr") + "' </dev/null";
    int raw = std::system(command.c_str());
    Result result;
    // `system` returns a wait status, not the exit code: on Linux a raw 256 means exit 1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = testsupport::ReadFile(dir.file("stdout"));
    result.err = testsupport::ReadFile(dir.file("stderr"));
    return result;
}

// One staff, one 3/4 measure in `key`, and one quarter note.
std::string Document(int key, int displacement, int alteration, const std::string& noteFlags) {
    // `noteFlags` is pasted in as raw JSON, so callers bring their own quotes and commas. The next
    // test edits this text by searching for exact fragments, so spacing and spelling here matter.
    return "{\"format\": \"zorve-host-document\", \"version\": 1, \"slots\": [1], \"records\": ["
           "{\"kind\": \"staff\", \"staff\": 1, \"topLines\": 5},"
           "{\"kind\": \"measure\", \"measure\": 1, \"keySignature\": " +
           std::to_string(key) +
           ", \"beats\": 3, \"beatDuration\": 1024}],"
           "\"frames\": [{\"staff\": 1, \"measure\": 1, \"layer\": 1, \"entries\": ["
           "{\"duration\": 1024, \"flags\": [" +
           noteFlags + "], \"notes\": [{\"displacement\": " + std::to_string(displacement) +
           ", \"alteration\": " + std::to_string(alteration) + "}]}]}]}";
}

TEST(ZorveDiff, PrintsEachDifferenceAndExitsOneWhenTheDocumentsDiffer) {
    TempDir dir;
    // C5 in G major (three steps above the tonic G4), then the same C5 written in C major.
    testsupport::WriteFile(dir.file("a.json"), Document(1, 3, 0, "\"note\""));
    // The displacement counts from the key's tonic, so 3 above G4 and 7 above C4 are both C5: the
    // stored numbers differ, yet only the key may be reported.
    testsupport::WriteFile(dir.file("b.json"), Document(0, 7, 0, "\"note\""));
    testsupport::WriteFile(dir.file("c.json"), Document(1, 3, 1, "\"note\", \"stemUp\""));

    Result same = ZorveDiff(dir, {dir.file("a.json"), dir.file("a.json")});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");

    Result key = ZorveDiff(dir, {dir.file("a.json"), dir.file("b.json")});
    EXPECT_EQ(key.status, 1) << key.err;
    EXPECT_EQ(key.out,
              "measure 1: key 1 sharp major -> no accidentals major  [carried]\n"
              "-- 1 difference in what the package carries: key signatures 1\n");

    Result note = ZorveDiff(dir, {dir.file("a.json"), dir.file("c.json")});
    EXPECT_EQ(note.status, 1) << note.err;
    // A figure and the pitch of its note count separately, hence 2 differences from one altered
    // entry.
    EXPECT_EQ(note.out,
              "slot 1, measure 1, layer 1, figure 1: stem down -> up  [carried]\n"
              "slot 1, measure 1, layer 1, figure 1, note 1: pitch C5 -> C#5  [carried]\n"
              "-- 2 differences in what the package carries: figures 1, pitches 1\n");
    EXPECT_EQ(note.err, "");
}

// The whole document is compared; --carried keeps what the package carries.
TEST(ZorveDiff, MarksWhatThePackageDoesNotCarryAndCountsEachKind) {
    TempDir dir;
    // A's document with a short name and a segno.
    std::string named = Document(1, 3, 0, "\"note\"");
    // The lengths 13 and 20 are those of the searched fragments. Should a fragment vanish from
    // `Document`, `find` gives `npos` and `replace` throws, so the test cannot go on with an
    // unedited text.
    named.replace(named.find("\"topLines\": 5"), 13, "\"topLines\": 5, \"shortName\": 1");
    named.replace(named.find("\"beatDuration\": 1024"), 20,
                  "\"beatDuration\": 1024, \"flags\": [\"repeatTexts\"]");
    // Inserted before the bracket that closes `records`. The name resolves in steps: `shortName` 1
    // to text spec 1, to text block 1, to "Vln.".
    named.replace(named.find("],\"frames\""), 0,
                  ", {\"kind\": \"textSpec\", \"textSpec\": 1, \"textBlock\": 1}, "
                  "{\"kind\": \"textBlock\", \"block\": 1, \"text\": \"Vln.\"}");
    // Copied before the stem changes, so `named` differs from A only in what is not carried.
    std::string stem = named;
    stem.replace(stem.find("\"note\""), 6, "\"note\", \"stemUp\"");
    testsupport::WriteFile(dir.file("a.json"), Document(1, 3, 0, "\"note\""));
    testsupport::WriteFile(dir.file("named.json"), named);
    testsupport::WriteFile(dir.file("stem.json"), stem);

    Result r = ZorveDiff(dir, {dir.file("a.json"), dir.file("stem.json")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out,
              "slot 1, measure 1, layer 1, figure 1: stem down -> up  [carried]\n"
              "slot 1: short name none -> \"Vln.\"  [not carried by design]\n"
              "-- 1 difference in what the package carries: figures 1\n"
              "-- 1 difference in what it does not carry by design: staff names 1\n");
    r = ZorveDiff(dir, {"--carried", dir.file("a.json"), dir.file("stem.json")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out,
              "slot 1, measure 1, layer 1, figure 1: stem down -> up  [carried]\n"
              "-- 1 difference in what the package carries: figures 1\n");
    // With nothing carried left to report, the exit status is 0 although the files differ.
    r = ZorveDiff(dir, {"--carried", dir.file("a.json"), dir.file("named.json")});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(ZorveDiff, UnusableFilesExitTwoWithOneLineNamingTheFile) {
    TempDir dir;
    testsupport::WriteFile(dir.file("good.json"), Document(0, 0, 0, "\"note\""));
    testsupport::WriteFile(dir.file("bad.json"), "{ \"format\": \"zorve-host-document\", ");
    const std::vector<std::vector<std::string>> cases = {
        {dir.file("good.json"), dir.file("missing.json")},
        {dir.file("bad.json"), dir.file("good.json")},
        {dir.file("good.json")},
    };
    for (const std::vector<std::string>& files : cases) {
        Result r = ZorveDiff(dir, files);
        EXPECT_EQ(r.status, 2) << files.back();
        EXPECT_EQ(r.out, "");
        // Must stop the test here: for an empty string `size() - 1` wraps round to `npos`, and the
        // next check would pass.
        ASSERT_FALSE(r.err.empty());
        // The first newline is also the last character, so there is exactly one complete line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_NE(
        ZorveDiff(dir, {dir.file("good.json"), dir.file("missing.json")}).err.find("missing.json"),
        std::string::npos);
}

}  // namespace
