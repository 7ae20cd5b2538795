// Helpers of the MusicXML tests: the zorve program, note lists of MusicXML files, and
// MuseScore 3 (Debian's musescore3) when it is installed.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "musicxml/musicxml_file.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/note_list.h"
#include "tests/cli/zorve_runner.h"

namespace mxtest {

inline std::string Fixture(const std::string& name) {
    return testsupport::TestDataDir() + "/musicxml/fixtures/" + name;
}

struct Read {
    zmusicxml::HostScore score;
    zmusicxml::LostReport lost;
};

// A fixture's score as the document holds it: read, stored in a document and read from it
// again.
inline Read FromFixture(const std::string& name) {
    Read read;
    pugi::xml_document doc;
    std::string error;
    EXPECT_TRUE(zmusicxml::LoadMusicXml(Fixture(name), zmusicxml::ReadLimits(), &doc, &error))
        << error;
    zmusicxml::HostScore first;
    EXPECT_TRUE(zmusicxml::ReadMusicXml(doc, &first, &read.lost, &error)) << error;
    zhost::Document document;
    zmusicxml::StoreHostScore(first, document);
    read.score = zmusicxml::LoadHostScore(document);
    return read;
}

inline const std::vector<zmusicxml::HostEntry>& Layer(const Read& r, int staff, int measure,
                                                      int layer) {
    return r.score.staves.at(staff).measures.at(measure).layers[layer];
}

inline std::vector<zmusicxml::ListedNote> Notes(const std::string& path) {
    pugi::xml_document doc;
    std::string error;
    if (!zmusicxml::LoadMusicXml(path, zmusicxml::ReadLimits(), &doc, &error)) return {};
    return zmusicxml::ReadNoteList(doc);
}

inline zmusicxml::NoteListDifferences Compare(const std::string& a, const std::string& b) {
    return zmusicxml::CompareNoteLists(Notes(a), Notes(b));
}

inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// xmllint and unzip, which the schema check needs (scripts/setup.sh --tests).
inline bool HaveSchemaTools() {
    return std::system("command -v xmllint >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1") ==
           0;
}

// The score inside an .mxl, written to `plain`: the root file its container names.
inline bool UnpackMxl(const testsupport::TempDir& dir, const std::string& mxl,
                      const std::string& plain) {
    clitest::Result r =
        clitest::Run(dir, "/usr/bin/env", {"unzip", "-p", mxl, "META-INF/container.xml"});
    pugi::xml_document container;
    if (r.status != 0 || !container.load_string(r.out.c_str())) return false;
    std::string root =
        container.select_node("//rootfile").node().attribute("full-path").as_string();
    if (root.empty()) return false;
    r = clitest::Run(dir, "/usr/bin/env", {"unzip", "-p", mxl, root});
    if (r.status != 0) return false;
    testsupport::WriteFile(plain, r.out);
    return true;
}

// What xmllint says of the files that are not valid against the MusicXML 4.0 schema in
// tests/musicxml/schema (of an .mxl, the score inside it); empty when every file is valid.
// The schema's companions come through its catalog, never from the network.
inline std::string SchemaProblems(const testsupport::TempDir& dir,
                                  const std::vector<std::string>& files) {
    std::string schema = testsupport::TestDataDir() + "/musicxml/schema";
    std::vector<std::string> args = {"XML_CATALOG_FILES=" + schema + "/catalog.xml",
                                     "xmllint",
                                     "--nonet",
                                     "--noout",
                                     "--schema",
                                     schema + "/musicxml.xsd"};
    std::vector<std::string> plain;
    for (const std::string& file : files) {
        std::string path = file;
        if (zmusicxml::EndsWith(file, ".mxl")) {
            path = file + ".score.xml";
            if (!UnpackMxl(dir, file, path)) return file + ": no score inside\n";
        }
        args.push_back(path);
        plain.push_back(path);
    }
    clitest::Result r = clitest::Run(dir, "/usr/bin/env", args);
    std::string problems;
    size_t at = 0;
    while (at < r.err.size()) {
        size_t end = r.err.find('\n', at);
        if (end == std::string::npos) end = r.err.size();
        std::string line = r.err.substr(at, end - at);
        at = end + 1;
        if (line.size() < 10 || line.compare(line.size() - 10, 10, " validates") != 0)
            problems += line + "\n";
    }
    for (const std::string& path : plain)
        if (r.err.find(path + " validates") == std::string::npos &&
            problems.find(path) == std::string::npos)
            problems += path + ": not validated\n";
    return problems;
}

inline bool HaveMuseScore() { return std::system("command -v mscore3 >/dev/null 2>&1") == 0; }

// Converts with MuseScore, headless; its messages come back in *messages.
inline bool MuseScore(const testsupport::TempDir& dir, const std::string& in,
                      const std::string& out, std::string* messages) {
    clitest::Result r =
        clitest::Run(dir, "/usr/bin/env", {"QT_QPA_PLATFORM=offscreen", "mscore3", "-o", out, in});
    *messages = r.out + r.err;
    return r.status == 0 && testsupport::FileExists(out);
}

// MuseScore's lines that report trouble with the file it read: not the ones about its own
// setting up (the runtime folder) or its progress, and not the debugging lines MuseScore 3.2
// prints for every fermata, ending and jump it reads, its own files' included (it reads them).
inline std::vector<std::string> Complaints(const std::string& messages) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < messages.size()) {
        size_t end = messages.find('\n', at);
        if (end == std::string::npos) end = messages.size();
        std::string line = messages.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line.find("XDG_RUNTIME_DIR") != std::string::npos ||
            line.rfind("convert <", 0) == 0 || line.find("\tto <") == 0 ||
            line.find("success") != std::string::npos || line == " -> handled" ||
            (line.find(": direction type ") != std::string::npos &&
             line.find(" not implemented") != std::string::npos))
            continue;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace mxtest
