/*
 * Answers two questions about paths before a command acts on them: whether two of them are one
 * file, and what kind of file one is. OutputClash compares paths through SameFile, while
 * KindOfFile looks at a file's first bytes and WhatReads turns the resulting kind into advice. The
 * file system is only read here, and the messages go back to the caller as strings, empty when
 * there is nothing to say.
 */
#include "cli/file_roles.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/document_format.h"
#include "platform/regular_file.h"

namespace zcli {

namespace {

namespace fs = std::filesystem;

// Both exist and are one file, or (one of them missing) both name the same place.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // For existing files this sees through symbolic and hard links, where comparing names would
    // not.
    if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
    // The part of the path that exists is resolved and the rest is tidied as text, so
    // "out/../a.json" and "a.json" match even before a.json is written.
    fs::path first = fs::weakly_canonical(fs::absolute(a, error), error);
    // A path that cannot be resolved counts as different, so it raises no clash.
    if (error) return false;
    fs::path second = fs::weakly_canonical(fs::absolute(b, error), error);
    return !error && first == second;
}

// Only the path's letters are lowered, so `suffix` must be given in lower case: "score.MXL" ends
// in ".mxl".
bool HasSuffix(const std::string& path, const std::string& suffix) {
    // Keeps the unsigned subtraction below from wrapping on a path shorter than the suffix.
    if (path.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower((unsigned char)path[path.size() - suffix.size() + i]) != suffix[i])
            return false;
    return true;
}

// How much of a file is looked at to tell its kind.
constexpr size_t kSniffBytes = 4096;

}  // namespace

std::string OutputClash(const std::vector<NamedFile>& inputs,
                        const std::vector<NamedFile>& outputs) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& output = outputs[i];
        if (output.path.empty()) continue;
        for (const NamedFile& input : inputs)
            if (!input.path.empty() && SameFile(output.path, input.path))
                return output.role + " " + output.path + " is " + input.role +
                       ", which this run reads; name another file";
        // Looking only at earlier outputs compares each pair once and never an output with itself.
        for (size_t j = 0; j < i; ++j)
            if (!outputs[j].path.empty() && SameFile(output.path, outputs[j].path))
                return output.role + " and " + outputs[j].role + " name the same file " +
                       output.path + "; name two files";
    }
    return std::string();
}

FileKind KindOfFile(const std::string& path) {
    std::string start;
    if (!zhost::ReadRegularFilePrefix(path, kSniffBytes, &start)) return FileKind::Other;
    // A compressed score: a zip whose first member is the MusicXML mimetype, or an .mxl.
    if (start.compare(0, 4, "PK\x03\x04") == 0)
        return start.find("application/vnd.recordare.musicxml") != std::string::npos ||
                       HasSuffix(path, ".mxl")
                   ? FileKind::MusicXml
                   : FileKind::Other;
    // The root element has to begin within the sniffed bytes, but an XML declaration, a doctype or
    // comments may come before it.
    if (start.find("<score-partwise") != std::string::npos ||
        start.find("<score-timewise") != std::string::npos)
        return FileKind::MusicXml;
    // Passes over white space and the three bytes of a UTF-8 byte order mark. A brace alone would
    // fit any JSON object, so the quoted format name must be found as well.
    size_t first = start.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && start[first] == '{' &&
        start.find("\"" + std::string(zhost::kDocumentFormatName) + "\"") != std::string::npos)
        return FileKind::DocumentFile;
    return FileKind::Other;
}

std::string WhatReads(FileKind kind) {
    switch (kind) {
        case FileKind::MusicXml:
            return "it is a MusicXML score: zorve from-musicxml reads it into a document file, "
                   "zorve convert into a package";
        case FileKind::DocumentFile:
            return "it is a document file: zorve export writes it as a package, and "
                   "zorve import --doc opens it before an import";
        case FileKind::Other: break;
    }
    return std::string();
}

}  // namespace zcli
