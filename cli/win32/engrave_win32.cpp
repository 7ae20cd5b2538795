// `render` on Windows: the engraver runs Verovio under Node.js, which the Windows build of
// zorve does not run, so render says so as it does where Node.js is missing.
#include "cli/engrave.h"

namespace zcli {

int EngraveDocument(const zhost::Document&, const EngraveRequest&, std::vector<std::string>*,
                    std::string* error) {
    *error =
        "render needs Node.js, which the Windows build of zorve does not run: render on "
        "Linux (Debian: apt-get install nodejs, then scripts/setup.sh)";
    return 2;
}

}  // namespace zcli
