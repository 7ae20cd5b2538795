// The record kinds of the host document: for every host record the plug-ins read or write,
// its name in the document file, its tag, its key words, its size and the layout of its
// named fields. The document file loads and saves from this one table, and its reference
// documentation is generated from it, so a layout is written down exactly once.
// The entry and note records of an entry frame are described here as well.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zhost {

// A name for one bit of a flags field, or for one value of a group of bits (such as the
// 4-bit barline kind of a measure).
struct FlagName {
    const char* name;
    uint32_t value;
    const char* meaning;
    uint32_t group = 0;  // the bits the value lies in; 0: the value's own bits
};

struct FlagNameList {
    const FlagName* items;
    size_t count;
};

struct NamedForm;  // platform/value_names.h

// One named field of a record: `width` bytes at `offset`, little-endian.
struct FieldDesc {
    const char* name;
    uint16_t offset;
    uint8_t width;  // bytes: 2 or 4
    bool isSigned;
    const char* meaning;
    const FlagNameList* flagNames;         // names for the bits of the value; null when none
    bool shownWhenZero = false;            // saved even when 0 (a value every reader looks for)
    const NamedForm* namedForm = nullptr;  // names the field takes beside numbers; null: none
};

struct FieldList {
    const FieldDesc* items;
    size_t count;
};

// One named part of a record key. Key fields name the key words from word 0 up; a 32-bit
// field takes two words, low word first. Key words after the named ones are always 0.
struct KeyFieldDesc {
    const char* name;
    uint8_t words;  // 1, or 2 for a 32-bit value
    bool optional;  // 0 when the document file leaves it out
    const char* meaning;
};

struct RecordKind {
    const char* name;
    uint32_t tag;
    uint8_t keyWords;  // number of 16-bit key words
    const KeyFieldDesc* keyFields;
    size_t keyFieldCount;
    uint16_t size;       // fixed size in bytes; 0 for a record of variable size
    int16_t textOffset;  // start of the NUL-terminated text of a text record; -1 when none
    FieldList fields;
    const char* meaning;
};

// Every kind, in the order in which the document file lists records.
const RecordKind* RecordKindTable(size_t* count);
// Null when no kind has that name or tag.
const RecordKind* FindRecordKind(const std::string& name);
const RecordKind* FindRecordKindByTag(uint32_t tag);
// Number of key words of a tag: the kind's, or 2 for a tag the table does not know.
int RecordKindKeyWords(uint32_t tag);

// The named fields of the 146-byte entry record (its note count and note records are given
// as the entry's note list, its position is computed by the host) and of the 10-byte note
// record inside it.
FieldList EntryFieldList();
FieldList NoteFieldList();

}  // namespace zhost
