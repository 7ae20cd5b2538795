/*
 * Reads a package into memory, writes the same bytes back with stdio, and parses part scores with
 * handlers that do nothing. ReadFolder supplies the bytes that TimeStdioWrite replays, cut
 * beforehand by PieceEnds when pieces are wanted; TimeEmptySaxParse takes paths, so its time
 * includes reading the files. Preparation such as creating the folder or starting the XML library
 * stays outside the clocks.
 */
#include "bench/floors.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "import/parser_setup.h"

namespace zbench {

namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts fatal errors only; every other callback is the empty one of HandlerBase.
class EmptyHandler : public xercesc::HandlerBase {
public:
    // The inherited version throws the exception; counting instead lets the loop go on to the next
    // file.
    void fatalError(const xercesc::SAXParseException&) override { ++errors; }
    int errors = 0;
};

}  // namespace

// Looks only at the folder itself, not at subfolders. A folder that cannot be opened gives an
// empty list, and the order of the files is whatever the file system returns.
std::vector<FileBytes> ReadFolder(const std::string& folder, bool (*keep)(const std::string&)) {
    std::vector<FileBytes> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (!item.is_regular_file()) continue;
        std::string name = item.path().filename().string();
        if (!keep(name)) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        files.push_back({name, content.str()});
    }
    return files;
}

double TimeEmptySaxParse(const std::vector<std::string>& paths, bool* ok) {
    *ok = true;
    // Has to come before any parser is made. The block below destroys the parsers and the handler
    // before Terminate is called.
    xercesc::XMLPlatformUtils::Initialize();
    double seconds = 0;
    {
        EmptyHandler handler;
        auto start = std::chrono::steady_clock::now();
        for (const std::string& path : paths) {
            // The importer's own set-up, its safety settings included.
            xercesc::SAXParser parser;
            xercesc::SecurityManager security;
            SetUpScoreParser(&parser, &security, &handler, &handler);
            parser.parse(path.c_str());
        }
        seconds = Since(start);
        if (handler.errors > 0) *ok = false;
    }
    xercesc::XMLPlatformUtils::Terminate();
    return seconds;
}

// Where each piece of a file ends: after every '>' of a score or header document, after
// every line feed of a log.
std::vector<size_t> PieceEnds(const FileBytes& file) {
    // For "<a>x</a>" the ends are 3 and 8, so the text x is written together with the tag after
    // it.
    bool log = file.name.size() > 4 && file.name.compare(file.name.size() - 4, 4, ".log") == 0;
    char end = log ? '\n' : '>';
    std::vector<size_t> ends;
    for (size_t i = 0; i < file.bytes.size(); ++i)
        if (file.bytes[i] == end) ends.push_back(i + 1);
    // Adds the rest after the last end mark. An empty file gets the single end 0 and so one write
    // of nothing.
    if (ends.empty() || ends.back() != file.bytes.size()) ends.push_back(file.bytes.size());
    return ends;
}

double TimeStdioWrite(const std::vector<FileBytes>& files, const std::string& folder,
                      bool inPieces) {
    std::filesystem::create_directories(folder);
    std::vector<std::vector<size_t>> pieces;
    // Cut before the clock starts, so the search for the pieces is not charged to the floor.
    for (const FileBytes& file : files)
        pieces.push_back(inPieces ? PieceEnds(file) : std::vector<size_t>{file.bytes.size()});
    auto start = std::chrono::steady_clock::now();
    for (size_t f = 0; f < files.size(); ++f) {
        std::string path = folder + "/" + files[f].name;
        FILE* out = fopen(path.c_str(), "w+");
        if (out == nullptr) continue;
        const char* bytes = files[f].bytes.data();
        size_t from = 0;
        for (size_t to : pieces[f]) {
            fwrite(bytes + from, 1, to - from, out);
            from = to;
        }
        fclose(out);
    }
    return Since(start);
}

}  // namespace zbench
