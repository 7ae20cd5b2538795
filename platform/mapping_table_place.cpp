#include "platform/mapping_table_place.h"

#include <filesystem>
#include <system_error>

#include "format/package_texts.h"
#include "platform/regular_file.h"

namespace zhost {

namespace {

// Far above any table the exporter reads (599 entries of a few hundred bytes per section).
constexpr size_t kLargestTable = 16u << 20;

// The document's own table: "score.json" gives "score.ExportZORVEXML.tab".
std::string OwnTableName(const std::string& documentName) {
    std::string stem = documentName;
    size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    return stem + "." + zorve::kMappingTableFileName;
}

}  // namespace

bool PlaceMappingTable(const std::string& folder, const std::string& documentName,
                       const std::string& text, TablePlacement* placement, std::string* problem) {
    const std::string prefix = folder.empty() || folder == "." ? std::string() : folder + "/";
    placement->read = prefix + zorve::kMappingTableFileName;
    placement->written = placement->read;
    placement->note.clear();
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::symlink_status(placement->read, error);
    if (!std::filesystem::exists(status)) {
        if (ReplaceFile(placement->read, text, problem, MissingFolder::Refuse)) return true;
        *problem = placement->read + ": " + *problem;
        return false;
    }
    std::string existing, why;
    if (ReadRegularFile(placement->read, kLargestTable, &existing, &why) && existing == text)
        return true;
    // Something else is there: the user's table, a link, or what is no table at all.
    placement->written = prefix + OwnTableName(documentName);
    if (!ReplaceFile(placement->written, text, problem, MissingFolder::Refuse)) {
        *problem = placement->written + ": " + *problem;
        return false;
    }
    placement->note = placement->read +
                      " is another table and is kept as it is; the exporter "
                      "reads that one. The table of this document is " +
                      placement->written +
                      ": put it in the place of the other for the exporter to use it";
    return true;
}

}  // namespace zhost
