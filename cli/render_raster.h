// Pages drawn by `render` written as PNG images or one PDF document, through librsvg (which
// reads each page's SVG) and cairo (which paints and writes it).
#pragma once
#include <string>
#include <vector>

#include "cli/page_sizes.h"

namespace zcli {

// Page 1 goes to `path`; pages 2 and on beside it as NAME-2.png, NAME-3.png, ...
bool WritePng(const std::vector<std::string>& pages, const PageSize& size, double dpi,
              const std::string& path, std::string* error);
// Every page into one PDF document of the paper's size.
bool WritePdf(const std::vector<std::string>& pages, const PageSize& size, const std::string& path,
              std::string* error);
// Where page `number` (1-based) of a PNG rendering to `path` is written.
std::string PngPagePath(const std::string& path, int number);

}  // namespace zcli
