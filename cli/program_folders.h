// Where zorve finds the files it carries beside the program (the plug-ins, the engraver of
// `render`): wherever the program really is, so that a build, an installed tree unpacked
// anywhere and a link to the program all work, then where it was installed.
#pragma once
#include <string>
#include <vector>

namespace zcli {

// The program's own folder (its link resolved), then `relative` to it (an installed tree's
// layout, "../lib/zorve"), then each folder of `installed`, a ':'-separated list.
std::vector<std::string> CarriedFileFolders(const std::string& relative,
                                            const std::string& installed);

// The first of `folders` that holds the regular file `name`; empty when none does.
std::string FolderHolding(const std::vector<std::string>& folders, const std::string& name);

}  // namespace zcli
