/*
 * Both functions walk one static table, so a size added there is found by name and listed at once.
 */
#include "cli/page_sizes.h"

#include <strings.h>

namespace zcli {

namespace {

const PageSize kPageSizes[] = {
    {"a4", 210, 297},
    {"letter", 215.9, 279.4},
};

}  // namespace

// The result points into the static table, so never free it.
const PageSize* FindPageSize(const std::string& name) {
    for (const PageSize& size : kPageSizes)
        if (strcasecmp(size.name, name.c_str()) == 0) return &size;
    return nullptr;
}

std::string PageSizeNames() {
    std::string names;
    for (const PageSize& size : kPageSizes)
        names += (names.empty() ? "" : ", ") + std::string(size.name);
    return names;
}

}  // namespace zcli
