// One record or one entry of the document file, to and from its bytes, driven by the record
// kinds table. The document file (platform/document_file.cpp) puts these together with the
// rules that concern the whole document (measures, slots, frames, duplicates).
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/document.h"
#include "platform/record_kinds.h"

namespace zhost {

using Json = nlohmann::json;                // what is read
using OrderedJson = nlohmann::ordered_json; // what is written, members in table order

// A record as the document file gives it.
struct DecodedRecord {
    RecordKey key;
    Bytes bytes;
    const RecordKind* kind = nullptr;  // null for a raw record of a tag the table does not know
    std::string label;                 // `kind "measure"` or `tag 0x534F4D53`, for messages
};

// Largest record the document file accepts.
const size_t kMaxRecordSize = 1u << 20;

// Reads a record in raw or named form. On failure `problem` says what is wrong, naming the
// member at fault (the caller adds the record's place).
bool DecodeRecord(const Json& object, DecodedRecord* out, std::string* problem);
// The record in named form when its kind describes its key and size (with a "hex" base when
// bytes no field names are not zero), else, or when `raw`, in raw form.
OrderedJson EncodeRecord(const RecordKey& key, const Bytes& bytes, bool raw);

// Reads an entry (146 bytes, written to `entry`). A named entry may list at most 12 notes;
// a raw one ({"hex": ...}) is taken as it stands, whatever note count it claims.
bool DecodeEntry(const Json& object, uint8_t* entry, std::string* problem);
// The entry in named form, or in raw form when `raw` or when its note count is not 0..12.
// The position is the host's and is never written in named form.
OrderedJson EncodeEntry(const uint8_t* entry, bool raw);

// Text as the document file shows a value in a message: the JSON, cut to a sensible length.
std::string ShowValue(const Json& value);
// "0x%08X" text of a tag.
std::string TagText(uint32_t tag);

}  // namespace zhost
