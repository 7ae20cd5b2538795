// Everything that differs between two documents, for `zorve diff`: what the package carries
// (cli/score_compare.h) and what it leaves behind by design (names, endings, repeat texts,
// lyrics, expressions, articulations, chord symbols, layers 3 and 4), each difference with
// its aspect of cli/package_carries.h.
#pragma once
#include <vector>

#include "cli/package_carries.h"
#include "platform/document.h"

namespace zcli {

// The carried differences first, in the order of the score comparison, then the others.
std::vector<Difference> CompareDocuments(const zhost::Document& a, const zhost::Document& b);

}  // namespace zcli
