// Finds a parser string among a fixed list of names by exact comparison (case matters).
// The names are converted to parser strings once, when they are added, so a lookup costs a
// hash of the name and one comparison.
#pragma once
#include <cstdint>
#include <xercesc/util/XercesDefs.hpp>

constexpr int kNameIndexEntries = 64;
constexpr int kNameIndexNameSize = 24;  // the longest element name, "changekeysignature", fits
constexpr int kNameIndexSlotBits = 8;
constexpr int kNameIndexSlots = 1 << kNameIndexSlotBits;  // several times the entries

struct NameIndex {
    int count;
    XMLCh names[kNameIndexEntries][kNameIndexNameSize];
    int16_t slots[kNameIndexSlots];  // entry number + 1; 0 for a free slot
};

void NameIndexClear(NameIndex* index);
// Adds `name` as entry number index->count. False when it does not fit.
bool NameIndexAdd(NameIndex* index, const char* name);
// The entry number of `name`, or -1.
int NameIndexFind(const NameIndex* index, const XMLCh* name);
