// Every MusicXML file the project writes is valid against the official MusicXML 4.0 schema
// (tests/musicxml/schema/): the fixtures by the direct route, plain and compressed, and
// through the package and back, and the sample document. xmllint reads the schema's two
// companions through its catalog and never the network.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include "tests/musicxml/musicxml_fixture.h"

namespace {

// Gives the fixtures' names without their extension, or an empty list when the directory cannot be
// opened.
std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    DIR* dir = opendir((testsupport::TestDataDir() + "/musicxml/fixtures").c_str());
    if (dir == nullptr) return names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // The 9 cut off below is the length of ".musicxml": "grace.musicxml" has 14 characters and
        // leaves "grace".
        if (zmusicxml::EndsWith(name, ".musicxml"))
            names.push_back(name.substr(0, name.size() - 9));
    }
    closedir(dir);
    // readdir promises no order, so sorting keeps the command lines below the same on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

// The direct route runs fixture by fixture, the package route as two convert runs over all
// fixtures at once; both only collect paths in written, which is validated at the end.
TEST(MusicXmlSchema, EveryFileWrittenValidates) {
    if (!mxtest::HaveSchemaTools())
        GTEST_SKIP() << "xmllint or unzip is not installed (scripts/setup.sh --tests)";
    testsupport::TempDir dir;
    std::vector<std::string> written;
    std::vector<std::string> packages;
    std::vector<std::string> inputs = {"convert"};
    for (const std::string& name : FixtureNames()) {
        std::string fixture = mxtest::Fixture(name + ".musicxml");
        std::string document = dir.file(name + ".json");
        clitest::Result r = clitest::Zorve(dir, {"from-musicxml", fixture, "--save", document});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        // The same saved document is written twice, told apart only by the output's suffix.
        for (const char* suffix : {".musicxml", ".mxl"}) {
            std::string out = dir.file(name + ".direct" + suffix);
            r = clitest::Zorve(dir, {"to-musicxml", document, "--out", out});
            ASSERT_EQ(r.status, 0) << name << ": " << r.err;
            written.push_back(out);
        }
        inputs.push_back(fixture);
        // Must match where convert puts its result, a folder per input: out/grace/grace.zdf for
        // grace.musicxml.
        packages.push_back(dir.file("out") + "/" + name + "/" + name + ".zdf");
    }
    inputs.insert(inputs.end(), {"--to", dir.file("out")});
    clitest::Result r = clitest::Zorve(dir, inputs);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The second run takes the first one's packages as inputs, so it has to follow it.
    std::vector<std::string> back = {"convert"};
    back.insert(back.end(), packages.begin(), packages.end());
    back.insert(back.end(), {"--to", dir.file("back")});
    r = clitest::Zorve(dir, back);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const std::string& name : FixtureNames())
        written.push_back(dir.file("back") + "/" + name + "/" + name + ".musicxml");
    // The sample is already a saved document and needs no from-musicxml step.
    r = clitest::Zorve(dir,
                       {"to-musicxml", clitest::Sample(), "--out", dir.file("sample.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    written.push_back(dir.file("sample.musicxml"));

    // An empty string means that no file in the list had a problem.
    EXPECT_EQ(mxtest::SchemaProblems(dir, written), "");
}

}  // namespace
