#include "platform/document.h"
#include "platform/record_defaults.h"

#include <algorithm>
#include <cstring>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/record_keys.h"

namespace zhost {
namespace {

// A key's first word is 0xFFFF when the caller asks the host to choose the number.
const uint16_t kNewNumber = 0xFFFF;
const uint16_t kLargestNumber = 0xFFFE;
const uint16_t kLargestNewNumber = 0x7FFF;  // the largest number the host hands out
// The services pass measure numbers as 16-bit signed values.
const int kLargestMeasure = 0x7FFF;

const int kLayers = 4;

RecordKey KeyOf(uint32_t tag, uint16_t w0, uint16_t w1) {
    RecordKey key;
    key.tag = tag;
    key.length = (uint8_t)KeyLength(tag);
    key.words[0] = w0;
    key.words[1] = w1;
    return key;
}

uint32_t EntryNumberOfKey(const RecordKey& key) {
    return (uint32_t)key.words[0] | ((uint32_t)key.words[1] << 16);
}

bool IsStaffRecord(const RecordKey& key) { return key.tag == TAG_STAFF && key.words[1] == 0; }
bool IsMeasureRecord(const RecordKey& key) { return key.tag == TAG_MEASURE && key.words[1] == 0; }

// Gives notes whose ID is 0 the smallest IDs the entry's other notes do not use, in note
// order, so that a chord saved with new notes gets 1, 2, 3 ...
void AssignNoteIds(uint8_t* entry) {
    int notes = EntryReadableNotes(entry);
    for (int i = 0; i < notes; i++) {
        uint8_t* note = EntryNote(entry, i);
        if (NoteId(note) != 0) continue;
        for (uint16_t candidate = 1;; candidate++) {
            bool used = false;
            for (int j = 0; j < notes && !used; j++) {
                used = NoteId(EntryNoteConst(entry, j)) == candidate;
            }
            if (!used) {
                SetNoteId(note, candidate);
                break;
            }
        }
    }
}

}  // namespace

size_t RecordKeyHash::operator()(const RecordKey& k) const {
    uint64_t h = k.tag;
    for (int i = 0; i < k.length && i < 4; i++) h = h * 0x100000001B3ull + k.words[i] + 1;
    return (size_t)(h ^ (h >> 29));
}

RecordKey MakeKey(uint32_t tag, const uint16_t* words) {
    RecordKey key;
    key.tag = tag;
    key.length = (uint8_t)KeyLength(tag);
    for (int i = 0; i < key.length; i++) key.words[i] = words ? words[i] : 0;
    return key;
}

Document::Document() = default;

// --- records ---------------------------------------------------------------------------

const Bytes* Document::find(const RecordKey& key) const {
    if (key.tag == TAG_STAFF_SLOT) {
        // Only list word 0 has slots.
        if (key.words[0] != 0 || key.words[1] >= slots_.size()) return nullptr;
        slotView_.assign(STAFF_SLOT_RECORD_SIZE, 0);
        LeSetS16(slotView_.data(), STAFF_SLOT_OFF_STAFF, slots_[key.words[1]]);
        return &slotView_;
    }
    return records_.find(key);
}

uint16_t Document::nextFreeNumber(uint32_t tag) const {
    if (tag == TAG_MEASURE) return (uint16_t)(measureCount_ + 1);
    int largest = 0;
    if (RolesOfTag(tag).entryKeyed) {
        // Nobody numbers entry-keyed records this way, so a pass over the store will do.
        records_.forEach([&](const RecordKey& key, const Bytes&) {
            if (key.tag == tag && key.words[0] > largest) largest = key.words[0];
        });
    } else {
        auto it = firstWords_.find(tag);
        if (it != firstWords_.end() && !it->second.empty()) largest = it->second.rbegin()->first;
    }
    // The plug-ins keep record numbers (staff ids, text numbers) in signed 16-bit values.
    return largest >= kLargestNewNumber ? 0 : (uint16_t)(largest + 1);
}

bool Document::create(RecordKey& key, const uint8_t* data, size_t size) {
    if (key.tag == TAG_STAFF_SLOT) return createSlot(key, data, size, false);
    if (key.words[0] == kNewNumber) {
        uint16_t number = nextFreeNumber(key.tag);
        if (number == 0) return false;
        key.words[0] = number;
    }
    if (records_.contains(key)) return false;
    return insertRecord(key, data, size);
}

void Document::save(const RecordKey& key, const uint8_t* data, size_t size) {
    if (key.tag == TAG_STAFF_SLOT) {
        createSlot(key, data, size, true);
        return;
    }
    if (Bytes* bytes = records_.find(key)) {
        if (data)
            bytes->assign(data, data + size);
        else
            bytes->assign(size, 0);
        if (!builtLayout_.empty()) builtLayout_.erase(key);  // the plug-in's own from now on
        return;
    }
    // 0xFFFF asks for a number, which a save cannot hand back.
    if (key.words[0] == kNewNumber) return;
    insertRecord(key, data, size);
}

void Document::save(const RecordKey& key, Bytes&& bytes) {
    if (key.tag == TAG_STAFF_SLOT || key.words[0] == kNewNumber || records_.contains(key)) {
        save(key, bytes.data(), bytes.size());
        return;
    }
    insertRecord(key, bytes.data(), bytes.size(), &bytes);
}

// Adds a record that does not exist yet, with the side effects of a new staff or measure.
bool Document::insertRecord(const RecordKey& key, const uint8_t* data, size_t size,
                            Bytes* taken) {
    if (IsMeasureRecord(key)) {
        // Measures stay numbered 1..n: only the next one may be added.
        if (key.words[0] != measureCount_ + 1 || measureCount_ >= kLargestMeasure) return false;
        measureCount_++;
        dropBuiltLayout();
    }
    Bytes& bytes = records_.bytesFor(key);
    if (taken)
        bytes = std::move(*taken);
    else if (data)
        bytes.assign(data, data + size);
    else
        bytes.assign(size, 0);
    index(key);
    if (IsStaffRecord(key)) appendSlot((int16_t)key.words[0]);
    return true;
}

// A slot record: list word 0 only; creating appends a slot, saving may also replace the staff
// of an existing one. The data carries the staff id at +0.
bool Document::createSlot(const RecordKey& key, const uint8_t* data, size_t size, bool replace) {
    if (key.words[0] != 0 || !data || size < STAFF_SLOT_OFF_STAFF + 2) return false;
    int16_t staffId = LeGetS16(data, STAFF_SLOT_OFF_STAFF);
    size_t slot = key.words[1];
    if (slot == kNewNumber) slot = slots_.size();
    if (slot < slots_.size()) {
        if (!replace) return false;
        slots_[slot] = staffId;
        return true;
    }
    if (slot != slots_.size()) return false;
    slots_.push_back(staffId);
    return true;
}

void Document::remove(const RecordKey& key) {
    if (key.tag == TAG_STAFF_SLOT) {
        if (key.words[0] != 0 || key.words[1] >= slots_.size()) return;
        int16_t staffId = slots_[key.words[1]];
        slots_.erase(slots_.begin() + key.words[1]);
        removeStaff(staffId);
        return;
    }
    if (!records_.contains(key)) return;
    if (IsStaffRecord(key)) {
        removeStaff((int16_t)key.words[0]);
    } else if (IsMeasureRecord(key)) {
        removeMeasure(key.words[0]);
    } else {
        eraseRecord(key);
    }
}

void Document::eraseRecord(const RecordKey& key) {
    if (records_.erase(key) == 0) return;
    unindex(key);
    if (!builtLayout_.empty()) builtLayout_.erase(key);
}

namespace {

// A measure or an entry rarely has more than a few records: room for them comes at once.
template <typename List>
void AddKey(List& list, const RecordKey& key) {
    if (list.empty()) list.reserve(4);
    list.push_back(key);
}

// Removes one copy of `key`; the newest records are looked at first.
template <typename List>
void DropKey(List& list, const RecordKey& key) {
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == key) {
            list[i] = list.back();
            list.pop_back();
            return;
        }
    }
}

}  // namespace

Document::KeyList* Document::entryKeys(uint32_t number, bool create) {
    if (number < kDenseEntryNumbers) {
        if (number >= byEntry_.size()) {
            if (!create) return nullptr;
            byEntry_.resize((size_t)number + 1);
        }
        return &byEntry_[number];
    }
    auto it = byFarEntry_.find(number);
    if (it != byFarEntry_.end()) return &it->second;
    return create ? &byFarEntry_[number] : nullptr;
}

void Document::index(const RecordKey& key) {
    const KeyRoles& roles = RolesOfTag(key.tag);
    if (roles.measureWord >= 0) {
        uint16_t measure = key.words[roles.measureWord];
        if (byMeasure_.size() <= measure) byMeasure_.resize((size_t)measure + 1);
        AddKey(byMeasure_[measure], key);
    }
    if (roles.entryKeyed)
        AddKey(*entryKeys(EntryNumberOfKey(key), true), key);
    else if (key.tag != TAG_MEASURE)
        firstWords_[key.tag][key.words[0]]++;
}

void Document::unindex(const RecordKey& key) {
    const KeyRoles& roles = RolesOfTag(key.tag);
    if (roles.measureWord >= 0) {
        uint16_t measure = key.words[roles.measureWord];
        if (measure < byMeasure_.size()) DropKey(byMeasure_[measure], key);
    }
    if (roles.entryKeyed) {
        uint32_t number = EntryNumberOfKey(key);
        if (KeyList* keys = entryKeys(number, false)) {
            DropKey(*keys, key);
            if (keys->empty()) {
                if (number < kDenseEntryNumbers)
                    KeyList().swap(*keys);  // give its room back
                else
                    byFarEntry_.erase(number);
            }
        }
        return;
    }
    if (key.tag == TAG_MEASURE) return;
    auto tagIt = firstWords_.find(key.tag);
    if (tagIt != firstWords_.end()) {
        auto wordIt = tagIt->second.find(key.words[0]);
        if (wordIt != tagIt->second.end() && --wordIt->second == 0) tagIt->second.erase(wordIt);
    }
}

void Document::forEachRecord(const std::function<void(const RecordKey&, const Bytes&)>& fn) const {
    std::vector<std::pair<const RecordKey*, const Bytes*>> records;
    records.reserve(records_.size());
    records_.forEach(
        [&](const RecordKey& key, const Bytes& bytes) { records.emplace_back(&key, &bytes); });
    std::sort(records.begin(), records.end(), [](const auto& x, const auto& y) {
        const RecordKey* a = x.first;
        const RecordKey* b = y.first;
        if (a->tag != b->tag) return a->tag < b->tag;
        return std::lexicographical_compare(a->words, a->words + a->length, b->words,
                                            b->words + b->length);
    });
    for (const auto& record : records) fn(*record.first, *record.second);
}

size_t Document::recordCount() const { return records_.size(); }

bool Document::belongsToDocument(const RecordKey& key) const {
    if (builtLayout_.count(key)) return false;
    const KeyRoles& roles = RolesOfTag(key.tag);
    if (roles.staffWord < 0) return true;
    int16_t staffId = (int16_t)key.words[roles.staffWord];
    return std::find(slots_.begin(), slots_.end(), staffId) != slots_.end();
}

// --- staves -------------------------------------------------------------------------------

int16_t Document::staffOfSlot(int slot) const {
    if (slot < 1 || (size_t)slot > slots_.size()) return 0;
    return slots_[slot - 1];
}

void Document::appendSlot(int16_t staffId) {
    if (std::find(slots_.begin(), slots_.end(), staffId) == slots_.end()) slots_.push_back(staffId);
}

void Document::setSlots(const std::vector<int16_t>& staffIds) { slots_ = staffIds; }

bool Document::staffExists(int16_t staffId) const {
    return records_.contains(KeyOf(TAG_STAFF, (uint16_t)staffId, 0));
}

// Everything kept for the staff goes: its records (staff records {s, 0} and {s, 1},
// per-staff-measure records, measure texts and graphics), its frames with the records of
// their entries, and its slots. A later staff with the same number starts empty.
void Document::removeStaff(int16_t staffId) {
    // A staff goes rarely and takes many records along, so its records are found by one
    // pass over the store rather than kept in an index that every new record would pay for.
    KeyList keys;
    records_.forEach([&](const RecordKey& key, const Bytes&) {
        const KeyRoles& roles = RolesOfTag(key.tag);
        if (roles.staffWord >= 0 && (int16_t)key.words[roles.staffWord] == staffId)
            keys.push_back(key);
    });
    for (const RecordKey& key : keys) eraseRecord(key);
    auto framesIt = frames_.find(staffId);
    if (framesIt != frames_.end()) {
        for (const MeasureFrames& measure : framesIt->second) {
            for (const FrameEntries& layer : measure) removeEntryRecords(layer);
        }
        frames_.erase(framesIt);
    }
    slots_.erase(std::remove(slots_.begin(), slots_.end(), staffId), slots_.end());
}

void Document::removeEntryRecords(const FrameEntries& frame) {
    if (frame.empty()) return;
    const Bytes& entries = *frame.get();
    size_t count = entries.size() / ENTRY_RECORD_SIZE;
    for (size_t i = 0; i < count; i++) {
        uint32_t number = EntryNumber(entries.data() + i * ENTRY_RECORD_SIZE);
        const KeyList* held = entryKeys(number, false);
        if (held == nullptr || held->empty()) continue;
        KeyList keys = *held;  // eraseRecord edits the index
        for (const RecordKey& key : keys) eraseRecord(key);
    }
}

// --- measures -----------------------------------------------------------------------------

void Document::rekeyMeasure(const RecordKey& key, int newMeasure) {
    Bytes* held = records_.find(key);
    if (held == nullptr) return;
    Bytes bytes = std::move(*held);
    records_.erase(key);
    unindex(key);
    bool built = builtLayout_.erase(key) != 0;
    RecordKey moved = key;
    moved.words[RolesOfTag(key.tag).measureWord] = (uint16_t)newMeasure;
    records_.bytesFor(moved) = std::move(bytes);
    index(moved);
    if (built) builtLayout_.insert(moved);
}

// Moves the records of every measure from `from` upwards by `delta`. Walking away from the
// gap (down the measures for a shift up, up them for a shift down) frees each target key
// before it is used.
void Document::shiftMeasureRecords(int from, int delta) {
    std::vector<int> measures;
    for (size_t m = (size_t)std::max(from, 0); m < byMeasure_.size(); ++m) {
        if (!byMeasure_[m].empty()) measures.push_back((int)m);
    }
    if (delta > 0) std::reverse(measures.begin(), measures.end());
    for (int measure : measures) {
        int target = measure + delta;
        if ((size_t)measure >= byMeasure_.size()) continue;
        KeyList keys = byMeasure_[measure];
        for (const RecordKey& key : keys) {
            // A record pushed past the last possible number cannot be kept.
            if (target < 0 || target > kLargestNumber)
                eraseRecord(key);
            else
                rekeyMeasure(key, target);
        }
    }
}

void Document::removeMeasure(int measure) {
    if (measure < 1 || measure > measureCount_) return;
    if ((size_t)measure < byMeasure_.size()) {
        KeyList keys = byMeasure_[measure];
        for (const RecordKey& key : keys) eraseRecord(key);
    }
    for (auto& staff : frames_) {
        std::vector<MeasureFrames>& measures = staff.second;
        if ((size_t)measure > measures.size()) continue;
        for (const FrameEntries& layer : measures[measure - 1]) removeEntryRecords(layer);
        measures.erase(measures.begin() + (measure - 1));
    }
    measureCount_--;
    shiftMeasureRecords(measure + 1, -1);
    dropBuiltLayout();
}

void Document::insertMeasures(int before, int count) {
    if (before < 1 || before > measureCount_ + 1 || count < 1) return;
    if (measureCount_ + count > kLargestMeasure) return;
    shiftMeasureRecords(before, count);
    for (auto& staff : frames_) {
        std::vector<MeasureFrames>& measures = staff.second;
        if ((size_t)before > measures.size()) continue;
        measures.insert(measures.begin() + (before - 1), (size_t)count, MeasureFrames());
    }
    // The shift freed measure numbers before .. before + count - 1; new measures are blank.
    Bytes blank(MEASURE_RECORD_SIZE, 0);
    ApplyRecordDefaults(TAG_MEASURE, blank.data(), blank.size());
    for (int m = before; m < before + count; m++) {
        RecordKey key = KeyOf(TAG_MEASURE, (uint16_t)m, 0);
        records_.bytesFor(key) = blank;
        index(key);
    }
    measureCount_ += count;
    dropBuiltLayout();
}

// --- entry frames -------------------------------------------------------------------------

// frames_ holds frames of existing staves only (removing a staff removes its frames), so a
// staff found there needs no lookup of its staff record.
FrameEntries* Document::frameSlot(int16_t staffId, int measure, int layer, bool create) {
    if (measure < 1 || measure > measureCount_ || layer < 1 || layer > kLayers) return nullptr;
    auto it = frames_.find(staffId);
    if (it == frames_.end()) {
        if (!create || !staffExists(staffId)) return nullptr;
        it = frames_.emplace(staffId, std::vector<MeasureFrames>()).first;
    }
    std::vector<MeasureFrames>& measures = it->second;
    if (measures.size() < (size_t)measure) {
        if (!create) return nullptr;
        measures.resize(measure);
    }
    return &measures[measure - 1][layer - 1];
}

const FrameEntries* Document::frameSlot(int16_t staffId, int measure, int layer) const {
    return const_cast<Document*>(this)->frameSlot(staffId, measure, layer, false);
}

Bytes* Document::frame(int16_t staffId, int measure, int layer) {
    FrameEntries* slot = frameSlot(staffId, measure, layer, true);
    return slot ? &slot->own() : nullptr;
}

const Bytes* Document::frame(int16_t staffId, int measure, int layer) const {
    static const Bytes kEmpty;
    if (measure < 1 || measure > measureCount_ || layer < 1 || layer > kLayers) return nullptr;
    const FrameEntries* slot = frameSlot(staffId, measure, layer);
    if (slot == nullptr) return frames_.count(staffId) || staffExists(staffId) ? &kEmpty : nullptr;
    return slot->get() ? slot->get() : &kEmpty;
}

bool Document::lendFrame(int16_t staffId, int measure, int layer,
                         std::shared_ptr<Bytes>* entries) const {
    entries->reset();
    if (measure < 1 || measure > measureCount_ || layer < 1 || layer > kLayers) return false;
    auto it = frames_.find(staffId);
    if (it == frames_.end()) return staffExists(staffId);
    if (it->second.size() >= (size_t)measure) {
        const FrameEntries& slot = it->second[measure - 1][layer - 1];
        if (!slot.empty()) *entries = slot.shared();
    }
    return true;
}

bool Document::holdsEntries(int16_t staffId, int measure, int layer, const Bytes* entries) const {
    const FrameEntries* slot = frameSlot(staffId, measure, layer);
    return slot && entries && slot->get() == entries;
}

bool Document::acceptEntries(const uint8_t* entries, size_t from, size_t count) {
    // Numbers already given (by a document file) must never be handed out again.
    uint32_t nextNumber = nextEntryNumber_;
    for (size_t i = from; i < count; i++) {
        const uint8_t* entry = entries + i * ENTRY_RECORD_SIZE;
        int notes = EntryNoteCount(entry);
        if (notes < 0 || notes > ENTRY_MAX_NOTES) return false;
        uint32_t number = EntryNumber(entry);
        if (number >= nextNumber && number != 0xFFFFFFFFu) nextNumber = number + 1;
    }
    nextEntryNumber_ = nextNumber;
    return true;
}

// Entries before `from` are as stored: their numbers, note IDs and positions stand, and the
// position of the first settled entry follows from the one before it.
void Document::settleEntries(Bytes& entries, size_t from) {
    size_t count = entries.size() / ENTRY_RECORD_SIZE;
    int32_t position = 0;
    if (from > 0 && from <= count) {
        const uint8_t* before = entries.data() + (from - 1) * ENTRY_RECORD_SIZE;
        position = EntryPosition(before);
        if ((EntryFlags(before) & ENTRY_FLAG_GRACE) == 0) position += EntryDuration(before);
    }
    for (size_t i = from; i < count; i++) {
        uint8_t* entry = entries.data() + i * ENTRY_RECORD_SIZE;
        if (EntryNumber(entry) == 0) SetEntryNumber(entry, nextEntryNumber_++);
        AssignNoteIds(entry);
        SetEntryPosition(entry, position);
        if ((EntryFlags(entry) & ENTRY_FLAG_GRACE) == 0) position += EntryDuration(entry);
    }
}

bool Document::storeFrame(int16_t staffId, int measure, int layer, const Bytes& entries) {
    return storeFrameEntries(staffId, measure, layer, entries, nullptr);
}

bool Document::storeFrame(int16_t staffId, int measure, int layer, Bytes&& entries) {
    return storeFrameEntries(staffId, measure, layer, entries, &entries);
}

bool Document::storeFrameEntries(int16_t staffId, int measure, int layer, const Bytes& entries,
                                 Bytes* taken) {
    if (entries.size() % ENTRY_RECORD_SIZE != 0) return false;
    size_t count = entries.size() / ENTRY_RECORD_SIZE;
    FrameEntries* slot = frameSlot(staffId, measure, layer, true);
    if (!slot) return false;
    if (!acceptEntries(entries.data(), 0, count)) return false;
    // Nothing can fail from here on. The entries are written into the frame's own storage
    // (fresh storage when a plug-in holds the old one). The entries saved mostly begin with
    // the stored ones unchanged: those keep their bytes (numbers, note IDs and positions
    // included) and are not copied again. The storage grows by doubling rather than to the
    // exact size each time.
    Bytes* target = &slot->own();
    size_t same = 0;
    if (taken && target->empty() && taken != target) {
        target->swap(*taken);
    } else if (&entries != target) {
        size_t stored = std::min(count, target->size() / ENTRY_RECORD_SIZE);
        while (same < stored &&
               memcmp(entries.data() + same * ENTRY_RECORD_SIZE,
                      target->data() + same * ENTRY_RECORD_SIZE, ENTRY_RECORD_SIZE) == 0)
            same++;
        if (target->capacity() < entries.size())
            target->reserve(std::max(entries.size(), 2 * target->capacity()));
        target->resize(entries.size());
        if (count > same)
            std::memcpy(target->data() + same * ENTRY_RECORD_SIZE,
                        entries.data() + same * ENTRY_RECORD_SIZE,
                        (count - same) * ENTRY_RECORD_SIZE);
    }
    settleEntries(*target, same);
    return true;
}

bool Document::storeLentFrame(int16_t staffId, int measure, int layer, size_t count, size_t from) {
    FrameEntries* slot = frameSlot(staffId, measure, layer, false);
    if (!slot || slot->empty()) return false;
    Bytes& target = *slot->shared();
    if (target.size() < count * ENTRY_RECORD_SIZE) return false;
    from = std::min(from, count);
    if (!acceptEntries(target.data(), from, count)) return false;
    target.resize(count * ENTRY_RECORD_SIZE);
    settleEntries(target, from);
    return true;
}

void Document::forEachFrame(
    const std::function<void(int16_t staffId, int measure, int layer, const Bytes&)>& fn) const {
    for (int16_t staffId : slots_) {
        auto it = frames_.find(staffId);
        if (it == frames_.end()) continue;
        const std::vector<MeasureFrames>& measures = it->second;
        for (size_t m = 0; m < measures.size() && (int)m < measureCount_; m++) {
            for (int layer = 0; layer < kLayers; layer++) {
                if (!measures[m][layer].empty())
                    fn(staffId, (int)m + 1, layer + 1, *measures[m][layer].get());
            }
        }
    }
}

// --- layout -------------------------------------------------------------------------------

// A built layout no longer fits once measures come or go. Without it the exporter's page
// locator asks for a layout update, which builds a fitting one. Only the first change after a
// build finds records to drop, so a run of measure changes stays cheap.
void Document::dropBuiltLayout() {
    KeySet built;
    built.swap(builtLayout_);
    for (const RecordKey& key : built) eraseRecord(key);
}

void Document::updateLayout() {
    if (layoutGiven) return;
    dropBuiltLayout();

    int perSystem = layout.measuresPerSystem > 0 ? layout.measuresPerSystem : 4;
    int perPage = layout.systemsPerPage > 0 ? layout.systemsPerPage : 3;
    int systems = (measureCount_ + perSystem - 1) / perSystem;
    for (int s = 1; s <= systems; s++) {
        Bytes bytes(STAFF_SYSTEM_RECORD_SIZE, 0);
        int first = (s - 1) * perSystem + 1;
        int next = std::min(first + perSystem, measureCount_ + 1);
        LeSetU16(bytes.data(), STAFF_SYSTEM_OFF_FIRST_MEASURE, (uint16_t)first);
        LeSetU16(bytes.data(), STAFF_SYSTEM_OFF_NEXT_FIRST_MEASURE, (uint16_t)next);
        RecordKey key = KeyOf(TAG_STAFF_SYSTEM, (uint16_t)s, 0);
        eraseRecord(key);
        records_.bytesFor(key) = std::move(bytes);
        index(key);
        builtLayout_.insert(key);
    }
    int pages = (systems + perPage - 1) / perPage;
    for (int p = 1; p <= pages; p++) {
        Bytes bytes(PAGE_RECORD_SIZE, 0);
        LeSetU16(bytes.data(), PAGE_OFF_FIRST_SYSTEM, (uint16_t)((p - 1) * perPage + 1));
        RecordKey key = KeyOf(TAG_PAGE, (uint16_t)p, 0);
        eraseRecord(key);
        records_.bytesFor(key) = std::move(bytes);
        index(key);
        builtLayout_.insert(key);
    }
    layoutBuilt_ = true;
}

bool Document::isBuiltLayoutRecord(const RecordKey& key) const {
    return builtLayout_.count(key) != 0;
}

// --- the current document ----------------------------------------------------------------

namespace {
Document* gCurrent = nullptr;
}

Document& CurrentDocument() {
    static Document defaultDocument;
    return gCurrent ? *gCurrent : defaultDocument;
}

void SetCurrentDocument(Document* document) { gCurrent = document; }

CurrentDocumentScope::CurrentDocumentScope(Document& document) : previous_(gCurrent) {
    gCurrent = &document;
}

CurrentDocumentScope::~CurrentDocumentScope() { gCurrent = previous_; }

SelectionRegion WholeDocumentRegion(const Document& document) {
    return SelectionRegion{0,
                           1,
                           1,
                           0,
                           0,
                           (int16_t)document.slots().size(),
                           (int16_t)document.measureCount(),
                           REGION_POSITION_END};
}

}  // namespace zhost
