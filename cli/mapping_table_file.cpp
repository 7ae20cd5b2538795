#include "cli/mapping_table_file.h"

#include "musicxml/mapping_table_text.h"
#include "platform/mapping_table_lines.h"
#include "platform/regular_file.h"

namespace zcli {

namespace {

const char kOtherName[] = ".new";  // after the table's name, for a table that would replace one

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

bool WriteTableBeside(const std::string& documentPath, const std::string& text, std::string* note,
                      std::string* error) {
    std::string path = FolderOf(documentPath) + "/" + zmusicxml::kMappingTableName;
    std::string held = zhost::ReadMappingTable(path), problem;
    if (held == text) return true;
    std::string target = path;
    if (!held.empty()) {
        target = path + kOtherName;
        *note = "the mapping table " + path + " is kept; the table for " + documentPath +
                " is written as " + target + ", and the exporter reads " + path +
                " (rename it to use the new one)";
    }
    if (!zhost::ReplaceFile(target, text, &problem)) {
        *error = "cannot write " + target + ": " + problem;
        return false;
    }
    return true;
}

}  // namespace zcli
