#include "platform/imported_documents.h"

#include <algorithm>
#include <cstdio>

#include "host/win_facilities.h"
#include "platform/regular_file.h"

namespace zhost {

namespace {

// The importer's capacities.
const size_t kMaxDocuments = 255;
const size_t kMaxValue = 255;      // a Filename value while scanning
const size_t kMaxEntryPath = 254;  // directory and name of one listed document
const size_t kMaxDirectory = 254;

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

// The parts of `path` as the system splits paths (by the characters of the code page on
// Windows, where a character's second byte may be a '\').
struct PathParts {
    std::string drive, folder, name, extension;
};
PathParts SplitPath(const std::string& path) {
    std::vector<char> drive(path.size() + 1), folder(drive.size()), name(drive.size()),
        extension(drive.size());
    int32_t size = (int32_t)drive.size();
    WinSplitPath(path.c_str(), drive.data(), size, folder.data(), size, name.data(), size,
                 extension.data(), size);
    return {drive.data(), folder.data(), name.data(), extension.data()};
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The chosen path up to and including its last separator; empty without one, or when its only
// separator is its first character.
std::string DirectoryOf(const std::string& path) {
    PathParts parts = SplitPath(path);
    size_t length = parts.drive.size() + parts.folder.size();
    if (parts.folder.empty() || length <= 1) return std::string();
    return path.substr(0, std::min(length, kMaxDirectory));
}

// A ':' names a drive or a stream, and is never part of a double-byte character.
bool IsBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos)
        return false;
    return SplitPath(name).folder.empty();
}

// `path` with every link followed; empty when it does not exist.
std::string Resolved(const std::string& path) {
    char resolved[4096];
    return WinResolvePath(path.c_str(), resolved, sizeof resolved) ? resolved : std::string();
}

// True when `path`, links followed, is in `directory` or below it: the importer reads a
// listed part only then, so a link out of the package is not read here either. The byte
// after the common start begins a character of the file's path.
bool LiesIn(const std::string& path, const std::string& directory) {
    std::string file = Resolved(path), home = Resolved(directory.empty() ? "." : directory);
    if (file.empty() || home.empty() || file.size() <= home.size() ||
        file.compare(0, home.size(), home) != 0)
        return false;
    PathParts end = SplitPath(home);
    bool homeEndsInSeparator = !end.folder.empty() && end.name.empty() && end.extension.empty();
    return homeEndsInSeparator || IsSeparator(file[home.size()]);
}

}  // namespace

bool IsReadableFile(const std::string& path) {
    FILE* file = WinOpenPlainFile(path.c_str());
    if (file == nullptr) return false;
    fclose(file);
    return true;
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
        if (value.empty() || value[0] < '0' || value[0] > '9' || value.size() > kMaxValue) return;
        // The system's name of the file: UTF-8 in the code page's form on Windows.
        std::vector<char> name(value.size() + 1);
        if (!WinFileNameFromUtf8(value.c_str(), name.data(), (int32_t)name.size())) return;
        std::string file = name.data();
        if (directory.size() + file.size() > kMaxEntryPath) return;
        if (!IsBareFileName(file) || listed.size() >= kMaxDocuments) return;
        listed.push_back(directory + file);
    });
    std::vector<std::string> read;
    for (const std::string& path : listed)
        if (LiesIn(path, directory) && IsReadableFile(path)) read.push_back(path);
    return read;
}

}  // namespace zhost
