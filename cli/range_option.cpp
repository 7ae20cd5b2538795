/*
 * Parses with one cursor that ReadNumber moves past the digits, so signs, spaces and trailing text
 * are refused.
 */
#include "cli/range_option.h"

namespace zcli {

namespace {

// Reads the digits of text[*at..] as one number no greater than maxValue.
bool ReadNumber(const std::string& text, size_t* at, int64_t maxValue, int64_t* value) {
    size_t start = *at;
    int64_t n = 0;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
        n = n * 10 + (text[*at] - '0');
        // Checked at each digit, so long input stops early; maxValue * 10 + 9 must fit in int64_t.
        if (n > maxValue) return false;
        ++*at;
    }
    if (*at == start) return false;
    *value = n;
    return true;
}

}  // namespace

// The order is not checked: "9-3" gives 9 and 3. On failure *first may already be written.
bool ParseRange(const std::string& text, int64_t maxValue, int64_t* first, int64_t* last,
                bool single) {
    size_t at = 0;
    if (!ReadNumber(text, &at, maxValue, first)) return false;
    if (single && at == text.size()) {
        *last = *first;
        return true;
    }
    if (at >= text.size() || text[at] != '-') return false;
    ++at;
    if (!ReadNumber(text, &at, maxValue, last)) return false;
    return at == text.size();
}

}  // namespace zcli
