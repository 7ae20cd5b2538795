// Keys of the records the MusicXML bridge writes and reads, and the fixed values it writes
// the way the importer does. The layouts themselves are in host/score_records.h and
// host/entry_records.h.
#pragma once
#include <cstdint>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/document.h"

namespace zmusicxml {

const uint16_t kNoteheadWord2Value = 100;  // what the importer writes at +2 of a notehead

// Leading format commands of the host's texts, as the importer and the generator write them.
extern const char kNameFormat[];
extern const char kVerseFormat[];

inline zhost::RecordKey Key(uint32_t tag, uint16_t w0, uint16_t w1 = 0, uint16_t w2 = 0) {
    const uint16_t words[4] = {w0, w1, w2, 0};
    return zhost::MakeKey(tag, words);
}
// A record keyed by an entry number and an incident.
inline zhost::RecordKey EntryKey(uint32_t tag, uint32_t entry, uint16_t incident) {
    return Key(tag, (uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), incident);
}

}  // namespace zmusicxml
