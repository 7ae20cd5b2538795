// The stand-in host's document: the host's binary records in a store keyed by tag and key
// words, the slot list, the measures, the entry frames and the layout. The host services
// (platform/host_services.cpp) work on the current document; the document file
// (platform/document_file.h) loads and saves one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/selection_region.h"
#include "platform/record_store.h"

namespace zhost {

struct RecordKeyHash {
    size_t operator()(const RecordKey& k) const;
};

// Number of key words of a tag (from the record kinds table; 2 for a tag it does not know).
int KeyLength(uint32_t tag);
RecordKey MakeKey(uint32_t tag, const uint16_t* words);

// A frame's entries as the document keeps them: shared with the plug-in that holds the frame
// (copy-on-write). The document writes them in place only for that holder's save; any other
// change goes to fresh storage, so a held frame never changes under its holder. A copy of a
// document copies the entries.
class FrameEntries {
public:
    FrameEntries() = default;
    FrameEntries(const FrameEntries& other) { *this = other; }
    FrameEntries& operator=(const FrameEntries& other) {
        if (this != &other)
            bytes_ = other.bytes_ ? std::make_shared<Bytes>(*other.bytes_) : nullptr;
        return *this;
    }
    FrameEntries(FrameEntries&&) = default;
    FrameEntries& operator=(FrameEntries&&) = default;

    const Bytes* get() const { return bytes_.get(); }
    bool empty() const { return !bytes_ || bytes_->empty(); }
    // Storage the document may write: its own again first when someone holds it.
    Bytes& own() {
        if (!bytes_)
            bytes_ = std::make_shared<Bytes>();
        else if (bytes_.use_count() > 1)
            bytes_ = std::make_shared<Bytes>(*bytes_);
        return *bytes_;
    }
    const std::shared_ptr<Bytes>& shared() const { return bytes_; }

private:
    std::shared_ptr<Bytes> bytes_;
};

struct LayoutSettings {
    int measuresPerSystem = 4;
    int systemsPerPage = 3;
};

class Document {
public:
    // A frame's entry count is a signed 16-bit number: the host hands out no larger frame.
    static const int kMostFrameEntries = 0x7FFF;

    Document();

    // --- records (constant-time lookups) ---
    const Bytes* find(const RecordKey& key) const;
    // Creates the record; false when it exists. A key whose first word is 0xFFFF gets the next
    // free number for the tag, written back into key. A new staff record {n, 0} is appended to
    // the slot list; a new measure record becomes measure count + 1 (numbering stays 1..n).
    bool create(RecordKey& key, const uint8_t* data, size_t size);
    // Writes the record, creating or replacing it (with the same side effects as create).
    void save(const RecordKey& key, const uint8_t* data, size_t size);
    // The same, taking the storage of `bytes` when the record is new (a loader that built
    // the bytes aside saves the copy).
    void save(const RecordKey& key, Bytes&& bytes);
    // Removes the record. A staff record {s, 0} takes everything kept for staff s along (its
    // frames, per-staff-measure records, staff record {s, 1}, its slot); a measure record
    // {m, 0} takes measure m's frames and records along and shifts later measures down. A
    // staff slot record {list, slot - 1} removes that slot and the staff it holds.
    void remove(const RecordKey& key);
    // Every record, in a stable order (tag, then key words).
    void forEachRecord(const std::function<void(const RecordKey&, const Bytes&)>& fn) const;
    size_t recordCount() const;
    // Room for `count` more records, for a caller about to add many.
    void reserveRecords(size_t count) { records_.reserve(records_.size() + count); }
    // False for what is not part of the document although the store holds it: records of a
    // staff that no slot holds, and layout records the host built. The document file skips
    // them on save.
    bool belongsToDocument(const RecordKey& key) const;

    // --- slots and staves ---
    const std::vector<int16_t>& slots() const { return slots_; }
    int16_t staffOfSlot(int slot) const;  // 1-based; 0 when none
    void appendSlot(int16_t staffId);
    void setSlots(const std::vector<int16_t>& staffIds);
    bool staffExists(int16_t staffId) const;  // the staff record {staffId, 0} exists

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
    // The same, taking the storage of `entries` when the frame holds none yet.
    bool storeFrame(int16_t staffId, int measure, int layer, Bytes&& entries);

    // --- frames lent to a plug-in (platform/frame_services.cpp) ---
    // False when the frame does not exist; otherwise `entries` gets the frame's own storage to
    // lend, or null when the frame holds no entries.
    bool lendFrame(int16_t staffId, int measure, int layer, std::shared_ptr<Bytes>* entries) const;
    // True while `entries` is still the frame's own storage.
    bool holdsEntries(int16_t staffId, int measure, int layer, const Bytes* entries) const;
    // The holder of the lent storage saves it: the first `count` entries are the frame, and
    // those before `from` are as the document last stored them. Numbers, note IDs and
    // positions are brought up to date from `from` on. False (nothing changed) as for
    // storeFrame.
    bool storeLentFrame(int16_t staffId, int measure, int layer, size_t count, size_t from);
    uint32_t nextEntryNumber() const { return nextEntryNumber_; }
    // Every frame that holds entries, of the staves in slot order, then by measure and layer.
    void forEachFrame(
        const std::function<void(int16_t staffId, int measure, int layer, const Bytes&)>& fn) const;

    // --- stems the host chooses (platform/stem_choice.h), by entry number ---
    // Not a record: a plug-in sees only the direction chosen, in the entry's flags.
    void setFreeStem(uint32_t entryNumber) { freeStems_.insert(entryNumber); }
    bool isFreeStem(uint32_t entryNumber) const {
        return !freeStems_.empty() && freeStems_.count(entryNumber) != 0;
    }
    bool hasFreeStems() const { return !freeStems_.empty(); }

    // --- layout ---
    LayoutSettings layout;
    // True when the page and staff-system records were given (by the document file); the
    // layout update then leaves them alone.
    bool layoutGiven = false;
    // Builds page records {p, 0} and staff-system records {s, 0} from the layout settings
    // unless they were given. Built records are marked and never saved; a change in the
    // measures drops them, so that the next layout update builds fitting ones.
    void updateLayout();
    bool isBuiltLayoutRecord(const RecordKey& key) const;

private:
    using KeySet = std::unordered_set<RecordKey, RecordKeyHash>;
    using KeyList = std::vector<RecordKey>;
    using MeasureFrames = std::array<FrameEntries, 4>;  // layers 1..4

    // `taken`, when given, is the record's bytes, whose storage the record takes.
    bool insertRecord(const RecordKey& key, const uint8_t* data, size_t size,
                      Bytes* taken = nullptr);
    bool storeFrameEntries(int16_t staffId, int measure, int layer, const Bytes& entries,
                           Bytes* taken);
    void eraseRecord(const RecordKey& key);
    void index(const RecordKey& key);
    void unindex(const RecordKey& key);
    void rekeyMeasure(const RecordKey& key, int newMeasure);
    void shiftMeasureRecords(int from, int delta);
    void removeStaff(int16_t staffId);
    void removeMeasure(int measure);
    void removeEntryRecords(const FrameEntries& entries);
    FrameEntries* frameSlot(int16_t staffId, int measure, int layer, bool create);
    const FrameEntries* frameSlot(int16_t staffId, int measure, int layer) const;
    // Checks entries [from, count) and takes note of their numbers; false when one has a
    // note count the host does not keep.
    bool acceptEntries(const uint8_t* entries, size_t from, size_t count);
    void settleEntries(Bytes& entries, size_t from);
    uint16_t nextFreeNumber(uint32_t tag) const;
    bool createSlot(const RecordKey& key, const uint8_t* data, size_t size, bool replace);
    void dropBuiltLayout();

    RecordStore records_;
    std::vector<int16_t> slots_;
    int measureCount_ = 0;
    uint32_t nextEntryNumber_ = 1;
    // staff id -> frames by measure - 1; grown on demand, so a short vector means empty frames
    std::unordered_map<int16_t, std::vector<MeasureFrames>> frames_;
    // Indexes for cascades and shifts: which records belong to a measure (by measure number,
    // so a shift walks only the measures after the change) or an entry. A measure or an entry
    // has a handful of records, kept in a plain list.
    std::vector<KeyList> byMeasure_;
    // The host numbers entries from 1 upwards, so an entry's list is found by its number;
    // a number far beyond (only a document file can give one) is kept in a map.
    static const uint32_t kDenseEntryNumbers = 1u << 20;
    KeyList* entryKeys(uint32_t number, bool create);  // null when none and not `create`
    std::vector<KeyList> byEntry_;
    std::unordered_map<uint32_t, KeyList> byFarEntry_;
    // tag -> first key word -> records using it: the next free number is the largest + 1.
    // Not kept for entry-keyed records, whose first word is part of an entry number, nor for
    // measures, which are numbered by their count.
    std::unordered_map<uint32_t, std::map<uint16_t, int>> firstWords_;
    std::unordered_set<uint32_t> freeStems_;
    KeySet builtLayout_;
    mutable Bytes slotView_;  // the staff slot record last handed out by find
    bool layoutBuilt_ = false;
    friend struct DocumentInternals;
};

// The document the host services work on. The command line and the tests set it.
Document& CurrentDocument();
void SetCurrentDocument(Document* document);

// Makes `document` the current document for as long as the object lives, and the one that
// was current before it afterwards.
class CurrentDocumentScope {
public:
    explicit CurrentDocumentScope(Document& document);
    ~CurrentDocumentScope();
    CurrentDocumentScope(const CurrentDocumentScope&) = delete;
    CurrentDocumentScope& operator=(const CurrentDocumentScope&) = delete;

private:
    Document* previous_;
};

// The region of the whole document: every slot and measure, from position 0 to the end of
// the last measure.
SelectionRegion WholeDocumentRegion(const Document& document);

}  // namespace zhost
