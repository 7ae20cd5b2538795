// The paper sizes `render` lays a score out on. The drawing is 1000 units wide on every
// size; the page's height in units follows from the paper's proportions.
#pragma once
#include <string>

namespace zcli {

struct PageSize {
    const char* name;  // as given to --page
    double widthMm, heightMm;
};

constexpr double kPageWidth = 1000;  // drawing units across the page

// The size called `name` (case ignored), or null when there is none.
const PageSize* FindPageSize(const std::string& name);
// "a4, letter": the names --page takes.
std::string PageSizeNames();

inline double PageHeight(const PageSize& size) { return kPageWidth * size.heightMm / size.widthMm; }

}  // namespace zcli
