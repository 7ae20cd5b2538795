/*
 * Builds a list of candidate folders in order of preference, then picks the first that holds a
 * wanted file.
 */
#include "cli/program_folders.h"

#include <filesystem>
#include <system_error>

#include "platform/system.h"

namespace zcli {

std::vector<std::string> CarriedFileFolders(const std::string& relative,
                                            const std::string& installed) {
    const std::string program = zhost::ProgramDirectory();
    std::vector<std::string> folders;
    // With no program folder known, both entries are left out, as they would otherwise start at
    // the root.
    if (!program.empty()) {
        folders.push_back(program);
        folders.push_back(program + "/" + relative);
    }
    for (size_t start = 0; start < installed.size();) {
        size_t end = installed.find(':', start);
        if (end == std::string::npos) end = installed.size();
        // Empty parts are dropped: "a::b" gives a and b.
        if (end > start) folders.push_back(installed.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::string FolderHolding(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        std::error_code error;
        // With an error_code a failed lookup yields false instead of throwing, so the search goes
        // on.
        if (std::filesystem::is_regular_file(folder + "/" + name, error)) return folder;
    }
    return std::string();
}

}  // namespace zcli
