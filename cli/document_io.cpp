#include "cli/document_io.h"

#include "cli/file_roles.h"
#include "platform/document_file.h"

namespace zcli {

namespace {

// Messages end up on one line of standard error.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

bool LoadDocument(const std::string& path, zhost::Document* document, std::string* error) {
    zhost::LoadResult result = zhost::LoadDocumentFile(path, *document);
    if (result.ok) return true;
    *error = OneLine(result.message);
    // A score of another kind is not read here: the message names the command that reads it.
    if (KindOfFile(path) == FileKind::MusicXml) *error += "; " + WhatReads(FileKind::MusicXml);
    return false;
}

bool SaveDocument(const std::string& path, const zhost::Document& document, bool raw,
                  std::string* error) {
    std::string message;
    if (zhost::SaveDocumentFile(path, document, raw, &message)) return true;
    *error = OneLine(message);
    return false;
}

}  // namespace zcli
