// Finds a parser string among a fixed list of names by exact comparison (case matters).
// The names are converted to parser strings once, when they are added, so a lookup costs a
// hash of the name and one comparison.
#pragma once
#include <cstdint>
#include <xercesc/util/XercesDefs.hpp>

constexpr int NAME_INDEX_ENTRIES = 64;
constexpr int NAME_INDEX_NAME_SIZE = 24;  // the longest element name, "changekeysignature", fits
constexpr int NAME_INDEX_SLOT_BITS = 8;
constexpr int NAME_INDEX_SLOTS = 1 << NAME_INDEX_SLOT_BITS;  // several times the entries

struct NameIndex {
    int count;
    XMLCh names[NAME_INDEX_ENTRIES][NAME_INDEX_NAME_SIZE];
    int16_t slots[NAME_INDEX_SLOTS];  // entry number + 1; 0 for a free slot
};

void NameIndexClear(NameIndex* index);
// Adds `name` as entry number index->count. False when it does not fit.
bool NameIndexAdd(NameIndex* index, const char* name);
// The entry number of `name`, or -1.
int NameIndexFind(const NameIndex* index, const XMLCh* name);
