#include "tests/support/test_support.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorve-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) != nullptr) path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
class FirstError : public xercesc::HandlerBase {
public:
    std::string message;
    bool failed = false;
    void record(const xercesc::SAXParseException& e) {
        if (failed) return;
        failed = true;
        char* text = xercesc::XMLString::transcode(e.getMessage());
        message = std::string(text) + " at line " + std::to_string(e.getLineNumber()) + ", column " +
                  std::to_string(e.getColumnNumber());
        xercesc::XMLString::release(&text);
    }
    void error(const xercesc::SAXParseException& e) override { record(e); }
    void fatalError(const xercesc::SAXParseException& e) override { record(e); }
};
}  // namespace

bool ParsesWithXerces(const std::string& path, std::string* error) {
    std::string content = ReadFile(path);
    if (content.empty()) {
        if (error) *error = "empty or unreadable file";
        return false;
    }
    xercesc::XMLPlatformUtils::Initialize();
    bool ok = false;
    {
        xercesc::SAXParser parser;
        parser.setValidationScheme(xercesc::SAXParser::Val_Never);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        FirstError handler;
        parser.setErrorHandler(&handler);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()), content.size(),
                                          "document");
        try {
            parser.parse(source);
        } catch (...) {
            handler.failed = true;
            if (handler.message.empty()) handler.message = "parser exception";
        }
        ok = !handler.failed;
        if (error) *error = handler.message;
    }
    xercesc::XMLPlatformUtils::Terminate();
    return ok;
}

std::string TestDataDir() { return ZORVE_TEST_DATA_DIR; }
std::string BinDir() { return ZORVE_BIN_DIR; }

}  // namespace testsupport
