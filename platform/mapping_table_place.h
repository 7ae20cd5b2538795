// Where a command puts the mapping table a document needs, in the folder of the document,
// where the exporter looks for ExportZORVEXML.tab: a table the user keeps there is never
// replaced. The table is written under that name only where there is none or it is the same;
// otherwise under the document's own name, and the note says which table the exporter reads.
#pragma once
#include <string>

namespace zhost {

struct TablePlacement {
    std::string written;  // the file that holds `text` now
    std::string read;     // the table the exporter reads: FOLDER/ExportZORVEXML.tab
    std::string note;     // for the user when the two differ; empty otherwise
};

// Places `text` in `folder` for the document named `documentName` ("score.json"). False with
// a message when the file cannot be written; what was at the paths is then as it was.
bool PlaceMappingTable(const std::string& folder, const std::string& documentName,
                       const std::string& text, TablePlacement* placement, std::string* problem);

}  // namespace zhost
