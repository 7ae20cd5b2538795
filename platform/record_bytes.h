// Field access on record bytes through the little-endian accessors, shared by the reading
// and the writing side of the document file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/le_access.h"
#include "platform/record_kinds.h"

namespace zhost {

inline size_t FieldEnd(const FieldDesc& field) { return size_t(field.offset) + field.width; }

// The caller keeps FieldEnd(field) within the bytes.
inline int64_t GetField(const uint8_t* bytes, const FieldDesc& field) {
    if (field.width == 4)
        return field.isSigned ? int64_t(LeGetS32(bytes, field.offset))
                              : int64_t(LeGetU32(bytes, field.offset));
    return field.isSigned ? int64_t(LeGetS16(bytes, field.offset))
                          : int64_t(LeGetU16(bytes, field.offset));
}

inline void SetField(uint8_t* bytes, const FieldDesc& field, int64_t value) {
    if (field.width == 4)
        LeSetU32(bytes, field.offset, static_cast<uint32_t>(value));
    else
        LeSetU16(bytes, field.offset, static_cast<uint16_t>(value));
}

inline void AppendHex(std::string& out, const uint8_t* bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    out.reserve(out.size() + count * 2);
    for (size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
}

}  // namespace zhost
