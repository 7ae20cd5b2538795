// Parsing of the command line's ranges, "A-B": two decimal numbers without sign.
#pragma once
#include <cstdint>
#include <string>

namespace zcli {

// True when `text` is "A-B" with 0 <= A, B <= maxValue; the numbers go to *first and *last.
bool ParseRange(const std::string& text, int64_t maxValue, int64_t* first, int64_t* last);

}  // namespace zcli
