// Reading a document's records for show, render and diff: a record by its tag and key words,
// and a 16-bit field that reads as 0 when the record is missing or too short to hold it.
#pragma once
#include <cstdint>

#include "host/le_access.h"
#include "platform/document.h"

namespace zcli {

inline const zhost::Bytes* FindRecord(const zhost::Document& document, uint32_t tag, uint16_t w0,
                                      uint16_t w1, uint16_t w2 = 0) {
    const uint16_t words[4] = {w0, w1, w2, 0};
    return document.find(zhost::MakeKey(tag, words));
}

inline uint16_t Word(const zhost::Bytes* record, unsigned offset) {
    if (record == nullptr || record->size() < offset + 2) return 0;
    return LeGetU16(record->data(), offset);
}

}  // namespace zcli
