// The document's records: an open-addressing hash table from a record's key to its bytes,
// with the bytes' handle kept in the table itself. A lookup, found or not, touches one or two
// neighbouring slots (and first a compact array of hash marks beside them) instead of a chain
// of separately allocated nodes, which matters once a
// score's records no longer fit the processor's caches: a plug-in asks for several records
// per entry, most of which do not exist.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zhost {

// A record's name: its tag and its key words (2 or 3 words; see KeyLength).
struct RecordKey {
    uint32_t tag = 0;
    uint8_t length = 2;
    uint16_t words[4] = {0, 0, 0, 0};
    bool operator==(const RecordKey& o) const {
        if (tag != o.tag || length != o.length) return false;
        for (int i = 0; i < length && i < 4; i++)
            if (words[i] != o.words[i]) return false;
        return true;
    }
};

using Bytes = std::vector<uint8_t>;

class RecordStore {
public:
    // Null when there is no such record. The pointer holds until the next insert or erase.
    const Bytes* find(const RecordKey& key) const;
    Bytes* find(const RecordKey& key);
    bool contains(const RecordKey& key) const { return find(key) != nullptr; }
    // The record's bytes, created empty when it does not exist.
    Bytes& bytesFor(const RecordKey& key);
    // False when there was no such record.
    bool erase(const RecordKey& key);
    size_t size() const { return count_; }
    // Room for `count` records without growing: a document that knows how many records it
    // adds rehashes none of them on the way.
    void reserve(size_t count);
    // Every record, in no particular order; the store must not change meanwhile.
    template <typename Fn>
    void forEach(Fn fn) const {
        for (const Slot& slot : slots_) {
            if (slot.key.length != 0) fn(slot.key, slot.bytes);
        }
    }

private:
    struct Slot {
        Slot() { key.length = 0; }
        RecordKey key;  // length 0: the slot is free (a real key has 2 or 3 words)
        Bytes bytes;
    };
    size_t home(const RecordKey& key) const;
    // The key's slot, or the free slot ending its run; `mark` is the key's mark.
    size_t probe(const RecordKey& key, uint32_t mark) const;
    void grow();
    void rehash(size_t slots);

    std::vector<Slot> slots_;  // a power of two long, never more than 3/4 full
    // Beside each slot, 32 bits of its key's hash (never 0), or 0 for a free slot: a probe
    // reads these, 16 to a cache line, and opens a slot only when the marks agree. Most
    // lookups of a plug-in find nothing and so never touch a slot.
    std::vector<uint32_t> marks_;
    int shift_ = 64;           // 64 - log2(slots_.size())
    size_t count_ = 0;
};

}  // namespace zhost
