#include "platform/imported_documents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/regular_file.h"

namespace zhost {

namespace {

// The importer's capacities.
const size_t kMaxDocuments = 255;
const size_t kMaxValue = 255;      // a Filename value while scanning
const size_t kMaxEntryPath = 254;  // directory and name of one listed document
const size_t kMaxDirectory = 254;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

const size_t kMaxFileBytes = (size_t)1 << 30;

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::string& path) {
    std::string text, problem;
    if (!ReadRegularFile(path, kMaxFileBytes, &text, &problem)) text.clear();
    return text;
}

// Walks the tags of `text`: after each "<" the name runs to the first ">" or blank, which is
// consumed. `onTag(name, after)` gets the name and the place after it.
template <typename OnTag>
void ForEachTag(const std::string& text, OnTag onTag) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        size_t start = at + 1;
        size_t end = text.find_first_of("> ", start);
        if (end == std::string::npos) end = text.size();
        at = end < text.size() ? end + 1 : end;
        onTag(text.substr(start, end - start), at);
    }
}

size_t CountTags(const std::string& text, const std::string& name) {
    size_t count = 0;
    ForEachTag(text, [&](const std::string& tag, size_t) { count += tag == name; });
    return count;
}

// The chosen path up to and including its last separator; empty without one, or when its only
// separator is its first character.
std::string DirectoryOf(const std::string& path) {
    size_t last = path.find_last_of("/\\");
    if (last == std::string::npos || last == 0) return std::string();
    return path.substr(0, std::min(last + 1, kMaxDirectory));
}

bool IsBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (IsSeparator(c) || c == ':') return false;
    return true;
}

// True when `path`, links followed, is in `directory` or below it: the importer reads a
// listed part only then, so a link out of the package is not read here either.
bool LiesIn(const std::string& path, const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path file = fs::canonical(path, error);
    if (error) return false;
    fs::path home = fs::canonical(directory.empty() ? "." : directory, error);
    if (error) return false;
    auto rest = std::mismatch(home.begin(), home.end(), file.begin(), file.end());
    return rest.first == home.end() && rest.second != file.end();
}

}  // namespace

bool IsReadableFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    return (bool)file;
}

std::vector<std::string> ImportedScoreDocuments(const std::string& chosenPath) {
    if (!IsReadableFile(chosenPath)) return {};
    std::string text = ReadAll(chosenPath);
    if (CountTags(text, "score") > 0) return {chosenPath};
    if (CountTags(text, "Zdfitem") == 0) return {};

    std::string directory = DirectoryOf(chosenPath);
    std::vector<std::string> listed;
    ForEachTag(text, [&](const std::string& tag, size_t after) {
        if (tag != "Filename") return;
        size_t end = text.find('<', after);
        std::string value =
            text.substr(after, (end == std::string::npos ? text.size() : end) - after);
        if (value.empty() || value[0] < '0' || value[0] > '9') return;
        if (value.size() > kMaxValue || directory.size() + value.size() > kMaxEntryPath) return;
        if (!IsBareFileName(value) || listed.size() >= kMaxDocuments) return;
        listed.push_back(directory + value);
    });
    std::vector<std::string> read;
    for (const std::string& path : listed)
        if (LiesIn(path, directory) && IsReadableFile(path)) read.push_back(path);
    return read;
}

}  // namespace zhost
