// PNG and PDF pages on Windows: the Windows build carries neither librsvg nor cairo.
#include "cli/render_raster.h"

namespace zcli {

namespace {

bool Unavailable(const std::string& what, std::string* error) {
    *error = what + " output is not part of the Windows build; write --svg or --html";
    return false;
}

}  // namespace

bool PaintPng(const std::vector<std::string>&, const PageSize&, double, std::vector<std::string>*,
              std::string* error) {
    return Unavailable("PNG", error);
}

bool PaintPdf(const std::vector<std::string>&, const PageSize&, std::string*, std::string* error) {
    return Unavailable("PDF", error);
}

}  // namespace zcli
