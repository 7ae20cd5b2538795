// A formatter for the exporter's own format strings, which use only %d, %u, %x, %c, %s
// and %%: it writes into a caller's buffer without the C library's general machinery,
// which costs more than the rest of writing a figure. Anything else in a format (a flag,
// a width, another conversion) is left to the C library by the caller.
#pragma once
#include <cstdarg>
#include <cstddef>

// Formats into `out` (at most size - 1 characters and a NUL). Returns the length, or -1
// when the format holds something else than those conversions or the text does not fit;
// `args` is then partly consumed, so the caller formats a copy of its va_list.
int PlainFormat(char* out, size_t size, const char* format, va_list args);
