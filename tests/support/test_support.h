// Helpers shared by the tests: temporary folders, whole-file reads and writes, and the
// well-formedness check that every document the exporter writes must pass.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary directory, removed with its content when the
// object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);  // empty when it cannot be read
bool FileExists(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
std::vector<std::string> ListFiles(const std::string& dir);  // names, sorted

// Parses the file with Xerces-C++ (no validation, no external entities); true when it is
// well-formed. `error` gets the parser's first message.
bool ParsesWithXerces(const std::string& path, std::string* error = nullptr);

// Where the test fixtures and expected files are (tests/), and the built programs.
std::string TestDataDir();
std::string BinDir();

}  // namespace testsupport
