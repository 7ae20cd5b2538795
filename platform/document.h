// The stand-in host's document: the host's binary records in a store keyed by tag and key
// words, the slot list, the measures, the entry frames and the layout. The host services
// (platform/host_services.cpp) work on the current document; the document file
// (platform/document_file.h) loads and saves one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace zhost {

// A record's name: its tag and its key words (2 or 3 words; see KeyLength).
struct RecordKey {
    uint32_t tag = 0;
    uint8_t length = 2;
    uint16_t words[4] = {0, 0, 0, 0};
    bool operator==(const RecordKey& o) const;
};
struct RecordKeyHash {
    size_t operator()(const RecordKey& k) const;
};

// Number of key words of a tag (from the record kinds table; 2 for a tag it does not know).
int KeyLength(uint32_t tag);
RecordKey MakeKey(uint32_t tag, const uint16_t* words);

using Bytes = std::vector<uint8_t>;

struct LayoutSettings {
    int measuresPerSystem = 4;
    int systemsPerPage = 3;
};

class Document {
public:
    Document();

    // --- records (constant-time lookups) ---
    const Bytes* find(const RecordKey& key) const;
    // Creates the record; false when it exists. A key whose first word is 0xFFFF gets the next
    // free number for the tag, written back into key. A new staff record {n, 0} is appended to
    // the slot list; a new measure record becomes measure count + 1 (numbering stays 1..n).
    bool create(RecordKey& key, const uint8_t* data, size_t size);
    // Writes the record, creating or replacing it (with the same side effects as create).
    void save(const RecordKey& key, const uint8_t* data, size_t size);
    // Removes the record. A staff record {s, 0} takes everything kept for staff s along (its
    // frames, per-staff-measure records, staff record {s, 1}, its slot); a measure record
    // {m, 0} takes measure m's frames and records along and shifts later measures down. A
    // staff slot record {list, slot - 1} removes that slot and the staff it holds.
    void remove(const RecordKey& key);
    // Every record, in a stable order (tag, then key words).
    void forEachRecord(const std::function<void(const RecordKey&, const Bytes&)>& fn) const;
    size_t recordCount() const;

    // --- slots and staves ---
    const std::vector<int16_t>& slots() const { return slots_; }
    int16_t staffOfSlot(int slot) const;  // 1-based; 0 when none
    void appendSlot(int16_t staffId);
    void setSlots(const std::vector<int16_t>& staffIds);

    // --- measures: 1..measureCount() ---
    int measureCount() const { return measureCount_; }
    // Inserts `count` empty measure records before measure `before`, shifting later measures
    // (with everything kept for them) up.
    void insertMeasures(int before, int count);

    // --- entry frames: one per (staff, measure, layer 1..4) ---
    // Null when the staff, measure or layer does not exist.
    Bytes* frame(int16_t staffId, int measure, int layer);
    const Bytes* frame(int16_t staffId, int measure, int layer) const;
    // Stores entries (a multiple of 146 bytes) for the frame, assigning entry numbers to
    // entries numbered 0, note IDs to notes whose ID is 0, and recomputing positions.
    // False (nothing changed) when the frame does not exist or an entry has more than 12 notes.
    bool storeFrame(int16_t staffId, int measure, int layer, const Bytes& entries);
    uint32_t nextEntryNumber() const { return nextEntryNumber_; }

    // --- layout ---
    LayoutSettings layout;
    // True when the page and staff-system records were given (by the document file); the
    // layout update then leaves them alone.
    bool layoutGiven = false;
    // Builds page records {p, 0} and staff-system records {s, 0} from the layout settings
    // unless they were given. Built records are marked and never saved.
    void updateLayout();
    bool isBuiltLayoutRecord(const RecordKey& key) const;

private:
    // (implementation members)
    std::unordered_map<RecordKey, Bytes, RecordKeyHash> records_;
    std::vector<int16_t> slots_;
    int measureCount_ = 0;
    uint32_t nextEntryNumber_ = 1;
    // frames keyed by (staff, measure, layer)
    std::unordered_map<uint64_t, Bytes> frames_;
    bool layoutBuilt_ = false;
    friend struct DocumentInternals;
};

// The document the host services work on. The command line and the tests set it.
Document& CurrentDocument();
void SetCurrentDocument(Document* document);

}  // namespace zhost
