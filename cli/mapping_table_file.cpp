/*
 * Splits a saved document's path into folder and file name, then leaves the choice of place to
 * PlaceMappingTable.
 */
#include "cli/mapping_table_file.h"

#include "platform/mapping_table_place.h"

namespace zcli {

bool WriteTableBeside(const std::string& documentPath, const std::string& text, std::string* note,
                      std::string* error) {
    // out/song.json gives folder "out" and name "song.json"; a bare song.json gives folder "." and
    // keeps its whole name.
    size_t slash = documentPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : documentPath.substr(0, slash);
    std::string name = slash == std::string::npos ? documentPath : documentPath.substr(slash + 1);
    zhost::TablePlacement placement;
    // On failure the caller's note stays untouched.
    if (!zhost::PlaceMappingTable(folder, name, text, &placement, error)) return false;
    *note = placement.note;
    return true;
}

}  // namespace zcli
