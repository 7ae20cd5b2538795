// The paper sizes `render` lays a score out on.
#pragma once
#include <string>

namespace zcli {

struct PageSize {
    const char* name;  // as given to --page
    double widthMm, heightMm;
};

// The size called `name` (case ignored), or null when there is none.
const PageSize* FindPageSize(const std::string& name);
// "a4, letter": the names --page takes.
std::string PageSizeNames();

}  // namespace zcli
