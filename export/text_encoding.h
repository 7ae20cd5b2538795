// Host text and the user's mapping table are 8-bit Windows-1252; the documents the exporter
// writes are UTF-8. These convert and tell the two apart.
#pragma once
#include <cstddef>

// Writes the UTF-8 form of Windows-1252 byte `c` to `out` (room for 3 bytes) and returns its
// length. The five bytes the code page leaves undefined become "?".
int Cp1252CharToUtf8(unsigned char c, char* out);

// The UTF-8 form of `text` into `out` (at most size - 1 bytes and a NUL); a character that
// does not fit whole ends the text.
void Cp1252ToUtf8(const char* text, char* out, size_t size);

// True when `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const char* text);

// The length in bytes of the first `characters` characters of the well-formed UTF-8 text
// of `length` bytes at `text` (all of it when it has no more).
size_t Utf8PrefixLength(const char* text, size_t length, int characters);
