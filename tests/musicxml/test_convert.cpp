// `zorve convert`: each input in a folder of its own, by its suffix, a summary line each,
// and a failed input that does not stop the others.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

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
