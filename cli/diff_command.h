// `zorve diff A.json B.json`: compares two document files by what the ZORVE XML package
// carries (cli/score_compare.h) and prints one line per difference.
#pragma once
#include <string>

namespace zcli {

// 0 when the documents carry the same music, 1 when they differ, 2 when a file is refused
// (with a one-line message on standard error).
int RunDiff(const std::string& pathA, const std::string& pathB);

}  // namespace zcli
