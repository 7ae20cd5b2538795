/*
 * Gives tests private temporary folders, whole-file access in binary mode and an XML check built
 * on the same file reading. File problems mostly show as empty results: an unreadable file reads
 * as an empty string, which ParsesWithXerces then reports as a failure.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include "platform/system.h"

namespace testsupport {

// A name nobody else holds: create_directory fails when the folder exists.
TempDir::TempDir() {
    // Seeded once per process, so later folders continue one sequence instead of starting it
    // again.
    static std::mt19937_64 random(std::random_device{}() ^ (uint64_t)time(nullptr));
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        // Shifting by 16 leaves 48 bits, which are at most 12 hex digits. With the 11-character
        // prefix and the NUL that makes 24 bytes of the 32.
        snprintf(name, sizeof name, "zorve-test-%012llx", (unsigned long long)(random() >> 16));
        std::filesystem::path candidate = base / name;
        // False both for a name already taken and for an error; either way the next attempt draws
        // a new name. After 100 failures path_ stays empty.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate.generic_string();
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // An empty path means no folder was created, so there is nothing to remove. The error_code
    // overload reports a failed removal without throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// True for a folder as well as a file.
bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void WriteFile(const std::string& path, const std::string& content) {
    // Replaces any earlier content. The parent folder must already exist, since opening a stream
    // does not create it.
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list. Subfolders are listed by name too, but
    // not entered.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
// Keeps only the first error, since later ones are often its consequences. Neither override
// throws, so parse can return normally after an error and the verdict is read from `failed`.
class FirstError : public xercesc::HandlerBase {
public:
    std::string message;
    bool failed = false;
    void record(const xercesc::SAXParseException& e) {
        if (failed) return;
        failed = true;
        // transcode allocates the buffer, so it is copied into the string and then given back
        // through Xerces's own release.
        char* text = xercesc::XMLString::transcode(e.getMessage());
        message = std::string(text) + " at line " + std::to_string(e.getLineNumber()) +
                  ", column " + std::to_string(e.getColumnNumber());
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
        // The inner scope destroys the parser and the input source before Terminate, which must
        // come after the last use of Xerces objects.
        xercesc::SAXParser parser;
        parser.setValidationScheme(xercesc::SAXParser::Val_Never);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        FirstError handler;
        parser.setErrorHandler(&handler);
        // The source reads the bytes of `content` in place, so that string must stay alive and
        // unchanged until parsing ends.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()),
                                          content.size(), "document");
        try {
            parser.parse(source);
        } catch (...) {
            // An exception counts as a failure, but a message already recorded by the handler is
            // kept because it gives the position.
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
// The tests are built beside the programs and plug-ins they run.
std::string BinDir() {
    // The compiled-in folder is used only when the program's own folder cannot be told.
    std::string own = zhost::ProgramDirectory();
    return own.empty() ? ZORVE_BIN_DIR : own;
}

}  // namespace testsupport
