// Text from a package as the user is shown it, in an alert or a report log line: control
// characters are written as \n, \t or \xHH, so that no such text can start a line of its own
// in the log or drive a terminal.
#pragma once
#include <cstddef>

// Room for `length` characters of outside text once shown: an escape takes four.
constexpr size_t SHOWN_TEXT_SIZE(size_t length) { return 4 * length + 1; }

// Writes `text` shown into `buffer` of `size` bytes, always terminated; a text that does not
// fit is cut before the escape that would not fit whole. Returns `buffer`.
const char* ShownText(const char* text, char* buffer, size_t size);
