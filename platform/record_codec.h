// Reading one record or one entry of the document file into its bytes, driven by the record
// kinds table (platform/record_writer.h writes them). The document file puts these together
// with the rules that concern the whole document (measures, slots, frames, duplicates).
#pragma once
#include <cstdint>
#include <string>

#include "platform/document.h"
#include "platform/json_reader.h"
#include "platform/record_kinds.h"

namespace zhost {

// A record as the document file gives it.
struct DecodedRecord {
    RecordKey key;
    Bytes bytes;
    const RecordKind* kind = nullptr;  // null for a raw record of a tag the table does not know
    std::string label;                 // `tag 0x534F4D53` or an unknown kind; see RecordLabel
};

// The record as messages name it: `kind "measure"` (made from the kind only when a message
// needs it), `tag 0x534F4D53`, or empty.
std::string RecordLabel(const DecodedRecord& record);

// Largest record the document file accepts.
const size_t kMaxRecordSize = 1u << 20;

// Reads a record in raw or named form. On failure `problem` says what is wrong, naming the
// member at fault (the caller adds the record's place).
bool DecodeRecord(const JsonItem& object, DecodedRecord* out, std::string* problem);
// Reads an entry (146 bytes, written to `entry`). A named entry may list at most 12 notes;
// a raw one ({"hex": ...}) is taken as it stands, whatever note count it claims.
// `stemFree` (when given) is set when the entry asks the host to choose its stem.
bool DecodeEntry(const JsonItem& object, uint8_t* entry, std::string* problem,
                 bool* stemFree = nullptr);

// "0x%08X" text of a tag.
std::string TagText(uint32_t tag);

}  // namespace zhost
