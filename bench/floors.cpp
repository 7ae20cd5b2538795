#include "bench/floors.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace zbench {

namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts fatal errors only; every other callback is the empty one of HandlerBase.
class EmptyHandler : public xercesc::HandlerBase {
public:
    void fatalError(const xercesc::SAXParseException&) override { ++errors; }
    int errors = 0;
};

}  // namespace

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
    xercesc::XMLPlatformUtils::Initialize();
    double seconds = 0;
    {
        EmptyHandler handler;
        auto start = std::chrono::steady_clock::now();
        for (const std::string& path : paths) {
            xercesc::SAXParser parser;
            parser.setDocumentHandler(&handler);
            parser.setErrorHandler(&handler);
            parser.setValidationScheme(xercesc::SAXParser::Val_Never);
            parser.setDoNamespaces(false);
            parser.setDoSchema(false);
            parser.setLoadExternalDTD(false);
            parser.parse(path.c_str());
        }
        seconds = Since(start);
        if (handler.errors > 0) *ok = false;
    }
    xercesc::XMLPlatformUtils::Terminate();
    return seconds;
}

double TimeStdioWrite(const std::vector<FileBytes>& files, const std::string& folder) {
    std::filesystem::create_directories(folder);
    auto start = std::chrono::steady_clock::now();
    for (const FileBytes& file : files) {
        std::string path = folder + "/" + file.name;
        FILE* out = fopen(path.c_str(), "w+");
        if (out == nullptr) continue;
        fwrite(file.bytes.data(), 1, file.bytes.size(), out);
        fclose(out);
    }
    return Since(start);
}

}  // namespace zbench
