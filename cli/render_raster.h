// Pages drawn by `render` painted as PNG images or one PDF document, through librsvg (which
// reads each page's SVG) and cairo (which paints it). Both are made in memory, so that the
// command writes each file whole or not at all.
#pragma once
#include <string>
#include <vector>

#include "cli/page_sizes.h"

namespace zcli {

// One PNG image per page, of the paper's size at `dpi`.
bool PaintPng(const std::vector<std::string>& pages, const PageSize& size, double dpi,
              std::vector<std::string>* images, std::string* error);
// Every page into one PDF document of the paper's size.
bool PaintPdf(const std::vector<std::string>& pages, const PageSize& size, std::string* pdf,
              std::string* error);

}  // namespace zcli
