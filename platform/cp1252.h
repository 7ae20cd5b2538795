// Host text is 8-bit Windows-1252; the document file is UTF-8. These convert between them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zhost {

// Every byte has a character: the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters of the same number, so that any host text
// survives the way to UTF-8 and back.
std::string Cp1252ToUtf8(const uint8_t* bytes, size_t count);
inline std::string Cp1252ToUtf8(const std::string& bytes) {
    return Cp1252ToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A character without a Windows-1252 byte, and any malformed UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(const std::string& utf8);

}  // namespace zhost
