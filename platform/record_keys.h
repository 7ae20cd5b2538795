// What the words of each record key mean to the host: how many there are, and which word
// holds a staff id, a measure number or the start of a 32-bit entry number. The document
// uses this to find what belongs to a staff, a measure or an entry when one of them is
// deleted or measures shift, without looking at any record's bytes.
#pragma once
#include <cstdint>

namespace zhost {

struct KeyRoles {
    uint32_t tag;
    uint8_t length;      // key words: 2 or 3
    int8_t staffWord;    // index of the word holding a staff id; -1 when none
    int8_t measureWord;  // index of the word holding a measure number; -1 when none
    bool entryKeyed;     // words 0 and 1 hold an entry number (low word first)
};

// The roles of a tag's key words; a tag the host does not know has a 2-word key with no
// roles.
const KeyRoles& RolesOfTag(uint32_t tag);

}  // namespace zhost
