// Parsing of the command line's ranges, "A-B": two decimal numbers without sign, or one
// number "A" that stands for "A-A".
#pragma once
#include <cstdint>
#include <string>

namespace zcli {

// True when `text` is "A-B" with 0 <= A, B <= maxValue; the numbers go to *first and *last.
// With `single`, "A" alone is taken as "A-A".
bool ParseRange(const std::string& text, int64_t maxValue, int64_t* first, int64_t* last,
                bool single = false);

}  // namespace zcli
