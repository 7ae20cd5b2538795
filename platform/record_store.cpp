/*
 * Finds, inserts and erases records by linear probing over two parallel arrays, slots and hash
 * marks. Lookups, inserts and erases all go through one probe, which needs a non-empty table with
 * a free slot: find and erase return early when the count is 0, and bytesFor grows first. Growing
 * moves the byte handles to new slots.
 */
#include "platform/record_store.h"

namespace zhost {

namespace {

uint64_t HashOf(const RecordKey& k) {
    uint64_t h = k.tag;
    for (int i = 0; i < k.length && i < 4; i++) h = (h << 16 | h >> 48) ^ k.words[i];
    return h * 0x9E3779B97F4A7C15ull;  // Fibonacci hashing: the high bits pick the slot
}

// A slot's mark: both halves of the hash folded, never 0 (0 marks a free slot).
uint32_t MarkOf(const RecordKey& k) {
    const uint64_t h = HashOf(k);
    return uint32_t(h ^ (h >> 32)) | 1u;
}

const size_t kFirstSize = 64;

}  // namespace

// Takes the top bits of the hash: with 64 slots the shift is 58, leaving 0 to 63.
size_t RecordStore::home(const RecordKey& key) const { return (size_t)(HashOf(key) >> shift_); }

size_t RecordStore::probe(const RecordKey& key, uint32_t mark) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        const uint32_t held = marks_[i];
        if (held == 0 || (held == mark && slots_[i].key == key)) return i;
    }
}

const Bytes* RecordStore::find(const RecordKey& key) const {
    if (count_ == 0) return nullptr;
    const size_t i = probe(key, MarkOf(key));
    return marks_[i] != 0 ? &slots_[i].bytes : nullptr;
}

Bytes* RecordStore::find(const RecordKey& key) {
    return const_cast<Bytes*>(static_cast<const RecordStore*>(this)->find(key));
}

Bytes& RecordStore::bytesFor(const RecordKey& key) {
    // With 64 slots the 49th record doubles the table (196 > 192). The test precedes the probe, so
    // asking for an existing key can also grow it.
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();
    const uint32_t mark = MarkOf(key);
    const size_t i = probe(key, mark);
    Slot& slot = slots_[i];
    if (marks_[i] == 0) {
        slot.key = key;
        marks_[i] = mark;
        count_++;
    }
    return slot.bytes;
}

bool RecordStore::erase(const RecordKey& key) {
    if (count_ == 0) return false;
    size_t mask = slots_.size() - 1;
    size_t gap = probe(key, MarkOf(key));
    if (marks_[gap] == 0) return false;
    slots_[gap].bytes = Bytes();
    // Backward-shift deletion: move up every later record of the run that may sit in the gap
    // (its home is not cyclically after the gap), so no lookup ever needs a tombstone.
    for (size_t i = (gap + 1) & mask; marks_[i] != 0; i = (i + 1) & mask) {
        size_t want = home(slots_[i].key);
        // With the gap at 5 and a record at 7, home 5 moves (2 >= 2) but home 6 stays (1 < 2),
        // since probing from 6 would miss slot 5.
        bool movable = ((i - want) & mask) >= ((i - gap) & mask);
        if (!movable) continue;
        slots_[gap].key = slots_[i].key;
        slots_[gap].bytes = std::move(slots_[i].bytes);
        marks_[gap] = marks_[i];
        gap = i;
    }
    // Length 0 frees the slot for forEach and rehash, mark 0 for probe. The bytes must be empty
    // because bytesFor hands them out unchanged.
    slots_[gap].key.length = 0;
    slots_[gap].bytes = Bytes();
    marks_[gap] = 0;
    count_--;
    return true;
}

void RecordStore::grow() { rehash(slots_.empty() ? kFirstSize : slots_.size() * 2); }

void RecordStore::reserve(size_t count) {
    size_t slots = slots_.empty() ? kFirstSize : slots_.size();
    while (count * 4 > slots * 3) slots *= 2;
    if (slots > slots_.size()) rehash(slots);
}

void RecordStore::rehash(size_t slots) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(slots);
    marks_.assign(slots, 0);
    // Set before reinserting, because probe depends on the new size, marks and shift.
    shift_ = 64 - __builtin_ctzll(slots_.size());
    for (Slot& slot : old) {
        if (slot.key.length == 0) continue;
        const uint32_t mark = MarkOf(slot.key);
        const size_t i = probe(slot.key, mark);
        slots_[i].key = slot.key;
        slots_[i].bytes = std::move(slot.bytes);
        marks_[i] = mark;
    }
}

}  // namespace zhost
