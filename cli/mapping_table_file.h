// The mapping table a command writes beside a document it saves, so that `render`,
// `to-musicxml` and a later export name the document's marks. One rule for every such table:
// where there is none, or the same one, it is written; a table of the user's that differs is
// kept, the new one goes beside it under another name, and a line says which is which.
#pragma once
#include <string>

namespace zcli {

// `documentPath` is the document saved; `text` the table for it. False (with `error`) when
// the table cannot be written; `note` gets the line to show when the user's table was kept.
bool WriteTableBeside(const std::string& documentPath, const std::string& text, std::string* note,
                      std::string* error);

}  // namespace zcli
