#include "import/name_index.h"
#include <cstring>

namespace {

// Hash of at most kNameIndexNameSize units; sets *tooLong when the name runs past them.
unsigned HashUnits(const XMLCh* name, bool* tooLong) {
    unsigned hash = 5381;
    int i = 0;
    for (; name[i] != 0; ++i) {
        if (i + 1 >= kNameIndexNameSize) {
            *tooLong = true;
            return 0;
        }
        hash = hash * 33 + name[i];  // a shift and two adds per unit
    }
    *tooLong = false;
    return hash;
}

// The slot for a hash: the top bits of its product with a large odd number, so that names
// differing in any unit spread over the whole table.
unsigned SlotOf(unsigned hash) { return (hash * 0x9E3779B1u) >> (32 - kNameIndexSlotBits); }

bool SameUnits(const XMLCh* a, const XMLCh* b) {
    for (; *a == *b; ++a, ++b)
        if (*a == 0) return true;
    return false;
}

}  // namespace

void NameIndexClear(NameIndex* index) { memset(index, 0, sizeof *index); }

bool NameIndexAdd(NameIndex* index, const char* name) {
    if (index->count >= kNameIndexEntries || strlen(name) >= kNameIndexNameSize) return false;
    XMLCh* wide = index->names[index->count];
    size_t i = 0;
    for (; name[i] != '\0'; ++i) wide[i] = (XMLCh)(unsigned char)name[i];
    wide[i] = 0;

    bool tooLong;
    unsigned slot = SlotOf(HashUnits(wide, &tooLong));
    while (index->slots[slot] != 0) slot = (slot + 1) & (kNameIndexSlots - 1);
    index->slots[slot] = (int16_t)(index->count + 1);
    index->count++;
    return true;
}

int NameIndexFind(const NameIndex* index, const XMLCh* name) {
    if (name == nullptr) return -1;
    bool tooLong;
    unsigned slot = SlotOf(HashUnits(name, &tooLong));
    if (tooLong) return -1;
    // The first entry of an equal name wins, as a scan of the list in its order would find.
    while (index->slots[slot] != 0) {
        int entry = index->slots[slot] - 1;
        if (SameUnits(index->names[entry], name)) return entry;
        slot = (slot + 1) & (kNameIndexSlots - 1);
    }
    return -1;
}
