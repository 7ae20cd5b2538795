// The mapping table a command writes beside a document it saves, so that `render`,
// `to-musicxml` and a later export name the document's marks. One rule for every such table
// (platform/mapping_table_place.h): where there is none, or the same one, it is written as
// ExportZORVEXML.tab; a table of the user's that differs is kept, the new one goes beside it
// under the document's name, and a line says which table the exporter reads.
#pragma once
#include <string>

namespace zcli {

// `documentPath` is the document saved; `text` the table for it. False (with `error`) when
// the table cannot be written; `note` gets the line to show when the user's table was kept.
bool WriteTableBeside(const std::string& documentPath, const std::string& text, std::string* note,
                      std::string* error);

}  // namespace zcli
