// Helpers of the MusicXML tests: the zorve program, note lists of MusicXML files, and
// MuseScore 3 (Debian's musescore3) when it is installed.
#pragma once
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "musicxml/musicxml_file.h"
#include "musicxml/note_list.h"
#include "tests/cli/zorve_runner.h"

namespace mxtest {

inline std::string Fixture(const std::string& name) {
    return testsupport::TestDataDir() + "/musicxml/fixtures/" + name;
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
