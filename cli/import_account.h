// What an import builds and what it leaves, as the command tells it: the mapping table and
// the definitions the completion names marks by, its summary line, the plain import's line
// on what it did not build, and the account of each step's losses for `convert`.
#pragma once
#include <string>

#include "musicxml/lost_report.h"
#include "platform/document.h"
#include "platform/import_completion.h"
#include "platform/mark_completion.h"

namespace zcli {

// The exporter's table for a package document: in the folder above the package folder.
std::string PackageTablePath(const std::string& packageDocument);

// The definitions the MusicXML bridge names marks by, as the completion's fallback.
zhost::MarkDefinitions BridgeMarkDefinitions();

// "1 tie, 0 tuplets, ..., 2 repeat texts": every kind the completion restores.
std::string CompletionSummary(const zhost::CompletionCounts& counts,
                              const zhost::MarkCounts& marks);

// The plain import's closing line: what the importer's report.log beside `chosen` says it did
// not build, and that --complete restores it with the package's marks and texts.
std::string NotBuiltLine(const std::string& chosen);

// What the package leaves behind of `source` (a document about to be exported) that the
// exporter's statistics report does not count, in the step "export": its endings and its
// staves' full names (the report's rows and the figures of layers 3 and 4 are
// cli/convert_account's).
zmusicxml::LostReport UnreportedExportLosses(const zhost::Document& source);

// What a complete import could not restore of the marks, in the step "import".
void AddMarksLost(const zhost::MarkCounts& marks, zmusicxml::LostReport* lost);

// For convert: adds UnreportedExportLosses of the document file at `documentPath` to `lost`.
bool AddUnreportedExportLosses(const std::string& documentPath, zmusicxml::LostReport* lost,
                               std::string* error);

// For convert: the exporter's table of the package document `from` put above the copy of
// the package that holds `to`; nothing when there is none.
bool CopyPackageTable(const std::string& from, const std::string& to, std::string* error);

}  // namespace zcli
