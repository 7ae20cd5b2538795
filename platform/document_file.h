// The document file: one host document as JSON (UTF-8). Records come in raw form (tag, key
// words, bytes in hex) or in named form (a kind of the record kinds table with its key and
// field values); entry frames list their entries the same two ways. Host text is
// Windows-1252 and is converted on the way in and out. docs/document-file.md describes the
// format; it is the text of DocumentFormatReference().
#pragma once
#include <string>

#include "platform/document.h"

namespace zhost {

struct LoadResult {
    bool ok = false;
    std::string message;  // names the place (record index, field, frame, entry)
};

// A file that is not valid leaves `out` as it was: the document is built aside and only
// replaces `out` when everything loaded. These never throw.
LoadResult LoadDocumentFile(const std::string& path, Document& out);
LoadResult LoadDocumentText(const std::string& json, Document& out);

// Named form, or raw form (every record and entry as bytes) when `raw`. Built layout records
// and what belongs to staves no slot holds are left out.
bool SaveDocumentFile(const std::string& path, const Document& doc, bool raw, std::string* error);
std::string SaveDocumentText(const Document& doc, bool raw);

// Markdown reference of the format, generated from the record kinds table.
std::string DocumentFormatReference();

}  // namespace zhost
