// `zorve convert`: each input in a folder of its own, by its suffix, a summary line each,
// and a failed input that does not stop the others.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "musicxml/lost_report.h"
#include "tests/musicxml/musicxml_fixture.h"

namespace {

TEST(Convert, ScoresToPackagesAndBackEachInAFolderOfItsOwn) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("notes.txt"), "no score");
    clitest::Result r = clitest::Zorve(
        dir, {"convert", mxtest::Fixture("tuplets.musicxml"), mxtest::Fixture("two_staff.musicxml"),
              dir.file("notes.txt"), "--to", dir.file("out"), "--jobs", "2"});
    EXPECT_NE(r.status, 0) << r.out << r.err;
    EXPECT_EQ(clitest::Count(r.out, "\nok      ") + (r.out.rfind("ok      ", 0) == 0), 2) << r.out;
    EXPECT_NE(r.out.find("FAILED  " + dir.file("notes.txt")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 converted, 1 failed"), std::string::npos) << r.out;
    for (const char* name : {"tuplets", "two_staff"}) {
        std::string folder = dir.file("out") + "/" + name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/ExportZORVEXML.tab")) << name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/" + name + ".zdf/" + name + ".zdf")) << name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/report.json")) << name;
    }

    // The packages back to MusicXML: a header document and a package folder.
    r = clitest::Zorve(dir,
                       {"convert", dir.file("out") + "/tuplets/tuplets.zdf/tuplets.zdf",
                        dir.file("out") + "/two_staff/two_staff.zdf", "--to", dir.file("back")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* name : {"tuplets", "two_staff"}) {
        std::string folder = dir.file("back") + "/" + name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/package/report.log"))
            << name;  // in the copy, not the package
        zmusicxml::NoteListDifferences d = mxtest::Compare(
            mxtest::Fixture(std::string(name) + ".musicxml"), folder + "/" + name + ".musicxml");
        EXPECT_EQ(d.notesA, d.notesB) << name << ": " << d.summary();
    }
    EXPECT_FALSE(testsupport::FileExists(dir.file("out") + "/tuplets/tuplets.zdf/report.log"));
}

// The lost.json of a job folder, read back.
zmusicxml::LostReport Lost(const std::string& folder) {
    zmusicxml::LostReport lost;
    EXPECT_TRUE(lost.readJson(testsupport::ReadFile(folder + "/lost.json"))) << folder;
    return lost;
}

// Through the package and back: a staff of six lines (after one whose tie and slur the
// completion restores), a score of one tablature staff, and tuplets of ratios the package
// does not name (2:1, 4:3, 6:9, 6:5, 5:3) all come back note for note; the line count is
// named as lost on import.
TEST(Convert, OtherLineCountsAndOddTupletRatiosComeBackThroughThePackage) {
    testsupport::TempDir dir;
    const std::vector<std::string> names = {"six_line_staff", "tablature_only", "odd_tuplets"};
    std::vector<std::string> args = {"convert"};
    for (const std::string& name : names) args.push_back(mxtest::Fixture(name + ".musicxml"));
    args.insert(args.end(), {"--to", dir.file("out")});
    clitest::Result r = clitest::Zorve(dir, args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    args = {"convert"};
    for (const std::string& name : names)
        args.push_back(dir.file("out") + "/" + name + "/" + name + ".zdf");
    args.insert(args.end(), {"--to", dir.file("back")});
    r = clitest::Zorve(dir, args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string folder = dir.file("back") + "/" + name;
        zmusicxml::NoteListDifferences d =
            mxtest::Compare(mxtest::Fixture(name + ".musicxml"), folder + "/" + name + ".musicxml");
        EXPECT_TRUE(d.same()) << d.summary() << mxtest::Lines(d.examples);
        EXPECT_NE(r.out.find("ok      " + dir.file("out") + "/" + name + "/" + name +
                             ".zdf -> MusicXML " + folder + "/" + name + ".musicxml, " +
                             std::to_string(d.notesA) + " of " + std::to_string(d.notesA) +
                             " notes came back"),
                  std::string::npos)
            << r.out;
        bool sixLines = name != "odd_tuplets";
        EXPECT_EQ(Lost(folder).count("import", "line count of a staff (6 lines, built with 5)"),
                  sixLines ? 1 : 0);
        std::string log = testsupport::ReadFile(folder + "/package/report.log");
        EXPECT_EQ(log.find("lines built with 5 lines") != std::string::npos, sixLines) << log;
        EXPECT_EQ(log.find("Fatal Error: unknown tablature size") != std::string::npos, sixLines);
    }
    std::string log = testsupport::ReadFile(dir.file("back") + "/six_line_staff/convert.log");
    EXPECT_NE(log.find("restored 2 ties, 0 tuplets, 2 slurs"), std::string::npos) << log;
    log = testsupport::ReadFile(dir.file("back") + "/odd_tuplets/convert.log");
    EXPECT_NE(log.find("restored 0 ties, 5 tuplets"), std::string::npos) << log;
}

// Each summary counts the notes that came through and the kinds each step lost; lost.json
// lists them by step, the export step's as the statistics report has them (found, not saved)
// and the figures of a third voice, and a package's job adds the steps of the job before.
TEST(Convert, SummaryAndLostJsonAccountForEveryStep) {
    testsupport::TempDir dir;
    clitest::Result r =
        clitest::Zorve(dir, {"convert", mxtest::Fixture("lyrics_harmony.musicxml"),
                             mxtest::Fixture("three_voices.musicxml"), "--to", dir.file("out")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("three_voices.zdf, 3 of 5 notes carried; lost: export 2 kinds (lost.json)"),
              std::string::npos)
        << r.out;
    zmusicxml::LostReport voices = Lost(dir.file("out") + "/three_voices");
    ASSERT_EQ(voices.kinds().size(), 2u);  // the figures of voice 3, and the staff's full name
    EXPECT_EQ(voices.kinds()[0].step, "export");
    EXPECT_EQ(voices.kinds()[1].kind, "staff's full name (the short name is kept)");
    EXPECT_EQ(voices.kinds()[0].kind, "figure of layer 3 or 4 (never exported)");
    EXPECT_EQ(voices.kinds()[0].count, 2);
    EXPECT_EQ(voices.kinds()[0].measures, std::vector<int>{1});

    std::string report = testsupport::ReadFile(dir.file("out") + "/lyrics_harmony/report.json");
    nlohmann::json numbers = nlohmann::json::parse(report);
    int lyricsFound = numbers["11"], lyricsSaved = numbers["111"];  // the Lyrics row
    ASSERT_GT(lyricsFound, lyricsSaved);
    zmusicxml::LostReport lyrics = Lost(dir.file("out") + "/lyrics_harmony");
    EXPECT_EQ(lyrics.count("export", "Lyrics (found, not saved)"), lyricsFound - lyricsSaved);
    for (const zmusicxml::LostKind& k : lyrics.kinds()) {  // with the measures they stand in
        if (k.kind == "Lyrics (found, not saved)") {
            EXPECT_EQ(k.measures, (std::vector<int>{1, 2}));
        }
    }

    // Back from the package, with a clef the importer does not know in its first measure.
    std::string part = dir.file("out") + "/three_voices/three_voices.zdf/1.three_voices.szf";
    std::string text = testsupport::ReadFile(part);
    size_t clef = text.find("<clef TYPE=\"TREBLE\"");
    ASSERT_NE(clef, std::string::npos);
    testsupport::WriteFile(part, text.replace(clef + 12, 6, "TREBLA"));
    r = clitest::Zorve(dir, {"convert", dir.file("out") + "/three_voices/three_voices.zdf", "--to",
                             dir.file("back")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("3 of 3 notes came back; lost: export 2 kinds, import 1 kind (lost.json)"),
              std::string::npos)
        << r.out;
    zmusicxml::LostReport back = Lost(dir.file("back") + "/three_voices");
    ASSERT_EQ(back.kinds().size(), 3u);
    EXPECT_EQ(back.kinds()[0].kind, voices.kinds()[0].kind);  // the steps before, brought along
    EXPECT_EQ(back.kinds()[0].measures, voices.kinds()[0].measures);
    EXPECT_EQ(back.kinds()[2].step, "import");
    EXPECT_EQ(back.kinds()[2].kind, "unknown clef type");
    EXPECT_EQ(back.kinds()[2].measures, std::vector<int>{1});
}

// An import that builds none of the package's notes is never "ok": the job fails (here every
// figure of the package stands in a layer the host does not have).
TEST(Convert, APackageThatBuildsNoNoteFails) {
    testsupport::TempDir dir;
    clitest::Result r = clitest::Zorve(
        dir, {"convert", mxtest::Fixture("tuplets.musicxml"), "--to", dir.file("out")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string part = dir.file("out") + "/tuplets/tuplets.zdf/1.tuplets.szf";
    std::string text = testsupport::ReadFile(part);
    ASSERT_FALSE(text.empty());
    // Every figure placed in a layer the host does not have.
    size_t at = 0;
    while ((at = text.find("<layer NUMBER=\"", at)) != std::string::npos) {
        text.replace(at + 15, 1, "9");
        at += 16;
    }
    testsupport::WriteFile(part, text);
    r = clitest::Zorve(
        dir, {"convert", dir.file("out") + "/tuplets/tuplets.zdf", "--to", dir.file("back")});
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("FAILED  " + dir.file("out") +
                         "/tuplets/tuplets.zdf: zorve: none of "
                         "the package's notes came back"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("ok      "), std::string::npos) << r.out;
}

// A staff the host cannot create (the 32,768th: the host numbers staves up to 32,767) makes
// the job "partial", never "ok", and lost.json names it.
TEST(Convert, AStaffTheHostCannotCreateMakesTheJobPartial) {
    testsupport::TempDir dir;
    std::string score =
        "<score ID=\"1\" TYPE=\"NORMAL\" INSTRUMENT=\"x\" ><measure ID=\"1\">"
        "<layer NUMBER=\"1\"><note ID=\"1\" DURATION=\"D1\" HEIGHT=\"0\"/>"
        "</layer></measure></score>";
    std::string body = "<SZF_Part>";
    for (int i = 0; i < 32768; ++i) body += score;
    testsupport::WriteFile(dir.file("many.szf"), body + "</SZF_Part>");
    clitest::Result r =
        clitest::Zorve(dir, {"convert", dir.file("many.szf"), "--to", dir.file("back")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("partial " + dir.file("many.szf") + " -> MusicXML " + dir.file("back") +
                              "/many/many.musicxml, 32767 of 32768 notes came back",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(Lost(dir.file("back") + "/many")
                  .count("import", "staff the importer could not build (and its figures)"),
              1);
}

// Each input gets a folder that no other input and no entry already in DIR uses; the ok line
// names the package that was written, also for a name holding a dot; a package that lies in
// DIR (even the copy an earlier run made) is read, never written; a FIFO as an input, or in a
// package, does not stop the run.
TEST(Convert, EveryInputInAFolderOfItsOwnAndNoInputWritten) {
    testsupport::TempDir dir;
    const std::string out = dir.file("out");
    std::filesystem::create_directories(out);
    testsupport::WriteFile(out + "/Op.1", "a plain file in the way\n");
    for (const char* name : {"a.musicxml", "a-2.musicxml", "Op.1.musicxml"})
        std::filesystem::copy_file(mxtest::Fixture("tuplets.musicxml"), dir.file(name));
    ASSERT_EQ(
        clitest::Zorve(dir, {"to-musicxml", clitest::Sample(), "--out", dir.file("a.mxl")}).status,
        0);
    ASSERT_EQ(mkfifo(dir.file("fifo.musicxml").c_str(), 0666), 0);
    auto convert = [&](std::vector<std::string> inputs, const std::string& to) {
        std::vector<std::string> args = {"60", testsupport::BinDir() + "/zorve", "convert"};
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.insert(args.end(), {"--to", to, "--jobs", "4"});
        return clitest::Run(dir, "timeout", args);
    };
    clitest::Result r =
        convert({dir.file("a.musicxml"), dir.file("a.mxl"), dir.file("a-2.musicxml"),
                 dir.file("Op.1.musicxml"), dir.file("fifo.musicxml")},
                out);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.out.find("FAILED  " + dir.file("fifo.musicxml") +
                         ": zorve: " + dir.file("fifo.musicxml") + " is not a regular file"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("4 converted, 1 failed"), std::string::npos) << r.out;
    // Each ok line names a header document that is there, each in its own folder.
    std::set<std::string> folders;
    for (size_t at = r.out.find(" -> package "); at != std::string::npos;
         at = r.out.find(" -> package ", at + 1)) {
        size_t start = at + 12;
        std::string header = r.out.substr(start, r.out.find_first_of(",\n", start) - start);
        EXPECT_TRUE(std::filesystem::is_regular_file(header)) << header;
        folders.insert(header.substr(0, header.find('/', out.size() + 1)));
    }
    EXPECT_EQ(folders,
              (std::set<std::string>{out + "/a", out + "/a-2", out + "/a-2-2", out + "/Op.1-2"}))
        << r.out;
    EXPECT_EQ(testsupport::ReadFile(out + "/Op.1"), "a plain file in the way\n");
    EXPECT_NE(r.out.find(out + "/Op.1-2/Op.1-2.zdf/Op.1-2.zdf"), std::string::npos) << r.out;

    // The package back, with a FIFO in it that its header does not list; then the copy that
    // run made, into the same DIR, where the job's folder of that name already holds it:
    // each is read and left as it was.
    const std::string package = out + "/a/a.zdf", back = dir.file("back");
    ASSERT_EQ(mkfifo((package + "/9.a.szf").c_str(), 0666), 0);
    const std::string header = testsupport::ReadFile(package + "/a.zdf");
    r = convert({package}, back);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ok      " + package + " -> MusicXML " + back + "/a/a.musicxml"),
              std::string::npos)
        << r.out;
    const std::string copy = back + "/a/package";
    const std::vector<std::string> files = testsupport::ListFiles(copy);
    std::vector<std::string> before;
    for (const std::string& name : files)
        before.push_back(testsupport::ReadFile(copy + "/" + name));
    r = convert({copy + "/a.zdf"}, back);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("-> MusicXML " + back + "/a-2/a-2.musicxml"), std::string::npos) << r.out;
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(testsupport::ReadFile(copy + "/" + files[i]), before[i]) << files[i];
    EXPECT_EQ(testsupport::ReadFile(package + "/a.zdf"), header);
    EXPECT_FALSE(header.empty());
}

// There and back through the package, the dynamics, words and chord symbols come back;
// lost.json names what the package does not carry at the step that loses it.
TEST(Convert, MarksComeBackAndTheLossesAreNamedPerStep) {
    testsupport::TempDir dir;
    clitest::Result r = clitest::Zorve(
        dir, {"convert", mxtest::Fixture("lyrics_harmony.musicxml"), "--to", dir.file("out")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    zmusicxml::LostReport lost;
    ASSERT_TRUE(lost.readJson(testsupport::ReadFile(dir.file("out/lyrics_harmony/lost.json"))));
    EXPECT_EQ(lost.count(zmusicxml::kStepExport, "Lyrics (found, not saved)"), 3) << lost.json();
    EXPECT_EQ(lost.count(zmusicxml::kStepExport, "staff's full name (the short name is kept)"), 1)
        << lost.json();
    r = clitest::Zorve(dir, {"convert", dir.file("out/lyrics_harmony/lyrics_harmony.zdf"), "--to",
                             dir.file("back")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string back =
        testsupport::ReadFile(dir.file("back/lyrics_harmony/lyrics_harmony.musicxml"));
    EXPECT_NE(back.find("<mf />"), std::string::npos) << back;
    EXPECT_NE(back.find(">dolce</words>"), std::string::npos) << back;
    EXPECT_EQ(clitest::Count(back, "<harmony"), 2) << back;
    EXPECT_NE(back.find("<root-alter>-1</root-alter>"), std::string::npos) << back;
}

}  // namespace

namespace {

// A document's articulation numbers mean what the mapping table beside it says.
TEST(ToMusicXml, TheMappingTableBesideTheDocumentNamesItsArticulations) {
    testsupport::TempDir dir;
    clitest::Result r = clitest::Zorve(
        dir, {"from-musicxml", mxtest::Fixture("grace.musicxml"), "--save", dir.file("doc.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = clitest::Zorve(dir,
                       {"to-musicxml", dir.file("doc.json"), "--out", dir.file("own.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(testsupport::ReadFile(dir.file("own.musicxml")).find("<staccato />"),
              std::string::npos);
    testsupport::WriteFile(dir.file("ExportZORVEXML.tab"),
                           "articulations\n1 <marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>\n");
    r = clitest::Zorve(dir,
                       {"to-musicxml", dir.file("doc.json"), "--out", dir.file("edited.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string edited = testsupport::ReadFile(dir.file("edited.musicxml"));
    EXPECT_NE(edited.find("<tenuto />"), std::string::npos);
    EXPECT_EQ(edited.find("<staccato />"), std::string::npos);
    if (mxtest::HaveSchemaTools()) {
        EXPECT_EQ(
            mxtest::SchemaProblems(dir, {dir.file("own.musicxml"), dir.file("edited.musicxml")}),
            "");
    }
}

// A table beside the document is the user's: from-musicxml writes its own there only where
// there is none or it is the same; otherwise it writes it under the document's name and says
// which table the exporter reads.
TEST(FromMusicXml, TheTableBesideTheDocumentIsKept) {
    testsupport::TempDir dir;
    const std::vector<std::string> args = {"from-musicxml", mxtest::Fixture("grace.musicxml"),
                                           "--save", dir.file("doc.json"), "--quiet"};
    clitest::Result r = clitest::Zorve(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string table = dir.file("ExportZORVEXML.tab");
    const std::string own = testsupport::ReadFile(table);
    ASSERT_FALSE(own.empty());
    r = clitest::Zorve(dir, args);  // the same table: nothing to say
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(testsupport::ListFiles(dir.path()),
              (std::vector<std::string>{"ExportZORVEXML.tab", "doc.json", "stderr", "stdout"}));

    const std::string edited = "articulations\n1 <marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>\n";
    testsupport::WriteFile(table, edited);
    r = clitest::Zorve(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::ReadFile(table), edited);
    EXPECT_EQ(testsupport::ReadFile(dir.file("doc.ExportZORVEXML.tab")), own);
    EXPECT_EQ(r.err, "zorve: warning: " + table +
                         " is another table and is kept as it is; the exporter reads that one. "
                         "The table of this document is " +
                         dir.file("doc.ExportZORVEXML.tab") +
                         ": put it in the place of the other for the exporter to use it\n");
}

}  // namespace
