// `zorve diff A.json B.json`: compares two document files as a whole and prints one line per
// difference, each marked as carried by the ZORVE XML package or not carried by design
// (cli/package_carries.h), then how many of each kind; `--carried` keeps only what the
// package carries.
#pragma once
#include <string>

namespace zcli {

// 0 when nothing (of what is compared) differs, 1 when something does, 2 when a file is
// refused (with a one-line message on standard error).
int RunDiff(const std::string& pathA, const std::string& pathB, bool carriedOnly);

}  // namespace zcli
