// PNG and PDF pages on Windows: the Windows build carries neither librsvg nor cairo, so
// `render` writes SVG and HTML there and says so for the other two.
#include "cli/render_raster.h"

namespace zcli {

namespace {

bool Unavailable(const std::string& what, std::string* error) {
    *error = what + " output is not part of the Windows build; write --svg or --html";
    return false;
}

}  // namespace

bool WritePng(const std::vector<std::string>&, const PageSize&, double, const std::string&,
              std::string* error) {
    return Unavailable("PNG", error);
}

bool WritePdf(const std::vector<std::string>&, const PageSize&, const std::string&,
              std::string* error) {
    return Unavailable("PDF", error);
}

}  // namespace zcli
