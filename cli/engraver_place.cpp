/*
 * Turns the environment into the two paths a render runs: the Node.js program and the glue script.
 * FindEngraver looks for Node.js first and for the engraver's folder second, and stops at the
 * first that is missing with a message naming the remedy. Nothing is cached, so a changed PATH or
 * ZORVE_ENGRAVER counts from the next call.
 */
#include "cli/engraver_place.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "cli/program_folders.h"

namespace zcli {

const char kEngraverScript[] = "engrave.js";

namespace {

#ifndef ZORVE_INSTALL_DATADIR
// The build may define both folder macros; these defaults stand in when it does not.
#define ZORVE_INSTALL_DATADIR "share/zorve"
#endif
#ifndef ZORVE_INSTALLED_DATADIRS
#define ZORVE_INSTALLED_DATADIRS ""
#endif

const char kVerovioPackage[] = "node_modules/verovio/package.json";
const char* const kNodeNames[] = {"node", "nodejs"};  // Debian has installed it as both

bool IsProgram(const std::string& path) {
    std::error_code error;
    // The execute bit alone is not enough: a folder has it too, meaning it can be entered.
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// Node.js by its names in the folders of $PATH. Only absolute folders count: an empty or
// relative entry would run whatever "node" the current folder holds.
std::string FindNode() {
    const char* variable = std::getenv("PATH");
    // Only an unset PATH takes this default; one that is set but empty has no folders, so nothing
    // is found.
    const std::string path = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    // Names are the outer loop: a "node" in the last folder wins over a "nodejs" in the first.
    for (const char* name : kNodeNames) {
        for (size_t start = 0; start < path.size();) {
            size_t end = path.find(':', start);
            if (end == std::string::npos) end = path.size();
            std::string folder = path.substr(start, end - start);
            if (!folder.empty() && folder[0] == '/' && IsProgram(folder + "/" + name))
                return folder + "/" + name;
            start = end + 1;
        }
    }
    return std::string();
}

std::string Listed(const std::vector<std::string>& folders) {
    std::string list;
    for (const std::string& folder : folders) list += (list.empty() ? "" : ", ") + folder;
    return list.empty() ? "no folder" : list;
}

}  // namespace

bool FindEngraver(EngraverPlace* place, std::string* error) {
    place->node = FindNode();
    if (place->node.empty()) {
        *error =
            "render needs Node.js, which is not on the PATH: install it (Debian: apt-get "
            "install nodejs)";
        return false;
    }
    const char* chosen = std::getenv("ZORVE_ENGRAVER");
    // A ZORVE_ENGRAVER that is set is the sole candidate; there is no falling back to the carried
    // folders.
    const std::vector<std::string> folders =
        chosen != nullptr && *chosen != '\0'
            ? std::vector<std::string>{chosen}
            : CarriedFileFolders("../" ZORVE_INSTALL_DATADIR, ZORVE_INSTALLED_DATADIRS);
    std::string folder = FolderHolding(folders, kEngraverScript);
    // The script alone settles the folder. When Verovio is not in that one, no later folder is
    // tried, and the message names it instead of the whole list.
    if (folder.empty() || FolderHolding({folder}, kVerovioPackage).empty()) {
        *error = "render needs Verovio, which is not in " +
                 (folder.empty() ? Listed(folders) : folder) +
                 ": install it with scripts/setup.sh (npm ci in render/), or set ZORVE_ENGRAVER "
                 "to a folder that holds engrave.js and node_modules/verovio";
        return false;
    }
    place->script = folder + "/" + kEngraverScript;
    return true;
}

}  // namespace zcli
