// Loading a whole document file. A record or entry on its own is the codec's
// (platform/record_codec.cpp); this file checks what concerns the document as a whole
// (the top level, measures 1..n, slots, frames, duplicates) and builds the document aside,
// so that a file that is refused leaves the caller's document untouched.
#include "platform/document_file.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "platform/record_codec.h"
#include "platform/stem_choice.h"
#include "platform/document_format.h"
#include "platform/regular_file.h"

namespace zhost {
namespace {

const int kLayers = 4;
// Far beyond any score: 100,000 staff-measures of music take about 130 MB.
const size_t kMaxDocumentFileSize = size_t(1) << 30;

std::string Index(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// The first of each key among a list's items, in an open-addressing table of item numbers:
// a node per item would be millions of allocations in a large document. The table has at
// least twice as many slots as items, so a probe ends after a slot or two.
class FirstSeen {
public:
    static constexpr uint64_t kNew = UINT64_MAX;
    explicit FirstSeen(size_t items) {
        size_t slots = 16;
        while (slots < 2 * items) slots *= 2, --shift_;
        table_.assign(slots, kNew);
    }
    // Records `item`, whose key hashes to `hash`, and gives kNew; or, when an earlier item has
    // the same key (`same(earlier)`), gives that item and records nothing.
    template <typename Same>
    uint64_t insert(uint64_t hash, uint64_t item, Same same) {
        const size_t mask = table_.size() - 1;
        size_t at = size_t((hash * 0x9E3779B97F4A7C15ull) >> shift_);
        for (; table_[at] != kNew; at = (at + 1) & mask)
            if (same(table_[at])) return table_[at];
        table_[at] = item;
        return kNew;
    }

private:
    std::vector<uint64_t> table_;
    int shift_ = 60;  // 64 - log2(the table's size): the hash's high bits pick the slot
};

// Message texts (`owner()`, `what()`) are made only when a message is given: a large
// document has far too many members to spend time on texts that nobody reads.
template <typename Value, typename Owner>
bool OnlyMembers(const Value& object, std::initializer_list<const char*> allowed, Owner owner,
                 std::string* problem) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        const std::string_view key(it.key());
        for (const char* name : allowed) known = known || key == name;
        if (!known) {
            *problem = owner() + "unknown member \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

std::string Text(const char* text) { return text; }

// An integer member within [low, high]; `what()` names it in messages.
int64_t IntegerOf(const Json& value) {
    return value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)
               ? INT64_MAX
               : value.get<int64_t>();
}
int64_t IntegerOf(const JsonItem& value) {
    return value.is_number_unsigned() && value.unsignedInteger() > uint64_t(INT64_MAX)
               ? INT64_MAX
               : value.integer();
}

template <typename Value, typename What>
bool ReadInt(const Value& value, int64_t low, int64_t high, What what, int64_t* out,
             std::string* problem) {
    if (!value.is_number_integer()) {
        *problem = what() + ": " + JsonExcerpt(value) + " is not an integer";
        return false;
    }
    const int64_t v = IntegerOf(value);
    if (v < low || v > high) {
        *problem = what() + ": " + JsonExcerpt(value) + " is out of range (" + std::to_string(low) +
                   " to " + std::to_string(high) + ")";
        return false;
    }
    *out = v;
    return true;
}

// --- the top level ---------------------------------------------------------------------------

bool ReadHeader(const Json& root, Document& doc, std::string* problem) {
    if (!root.is_object()) {
        *problem = "the document must be a JSON object";
        return false;
    }
    if (!OnlyMembers(
            root, {"format", "version", "layout", "slots", "records", "frames"},
            [] { return Text(""); }, problem))
        return false;
    if (!root.contains("format") || root["format"] != kDocumentFormatName) {
        *problem = "\"format\" must be \"" + std::string(kDocumentFormatName) + "\"";
        return false;
    }
    if (!root.contains("version") || root["version"] != kDocumentFormatVersion) {
        *problem = "\"version\" must be " + std::to_string(kDocumentFormatVersion);
        return false;
    }
    if (!root.contains("layout")) return true;
    const Json& layout = root["layout"];
    if (!layout.is_object()) {
        *problem = "\"layout\" must be an object";
        return false;
    }
    if (!OnlyMembers(
            layout, {"measuresPerSystem", "systemsPerPage"}, [] { return Text("layout: "); },
            problem))
        return false;
    int64_t v = 0;
    if (layout.contains("measuresPerSystem")) {
        if (!ReadInt(
                layout["measuresPerSystem"], 1, 32767,
                [] { return Text("layout: \"measuresPerSystem\""); }, &v, problem))
            return false;
        doc.layout.measuresPerSystem = int(v);
    }
    if (layout.contains("systemsPerPage")) {
        if (!ReadInt(
                layout["systemsPerPage"], 1, 32767,
                [] { return Text("layout: \"systemsPerPage\""); }, &v, problem))
            return false;
        doc.layout.systemsPerPage = int(v);
    }
    return true;
}

// --- records ---------------------------------------------------------------------------------

std::string RecordPlace(size_t i, const DecodedRecord& record) {
    std::string place = Index("records", i);
    const std::string label = RecordLabel(record);
    if (!label.empty()) place += " (" + label + ")";
    return place;
}

// Measure records must number the measures 1..n; the document adds them in that order.
bool CheckMeasureNumbers(std::vector<std::pair<int, size_t>>& measures,
                         const std::vector<DecodedRecord>& records, std::string* problem) {
    std::sort(measures.begin(), measures.end());
    for (size_t k = 0; k < measures.size(); ++k) {
        const int expected = int(k) + 1;
        if (measures[k].first == expected) continue;
        const size_t i = measures[k].second;
        const std::string number = std::to_string(measures[k].first);
        if (measures[k].first == 0)
            *problem = RecordPlace(i, records[i]) +
                       ": measure 0 does not exist (measures are numbered from 1)";
        else
            *problem = RecordPlace(i, records[i]) + ": measure " + number +
                       " leaves a gap (measure " + std::to_string(expected) + " is missing)";
        return false;
    }
    return true;
}

// Records of a staff slot are the slot list's; a measure record's second key word is 0.
bool ReadRecordItem(const JsonItem& object, size_t i, std::vector<DecodedRecord>& records,
                    std::string* problem) {
    records.emplace_back();
    DecodedRecord& record = records.back();
    std::string why;
    if (!DecodeRecord(object, &record, &why)) {
        *problem = RecordPlace(i, record) + ": " + why;
        return false;
    }
    if (record.key.tag == TAG_STAFF_SLOT) {
        *problem = RecordPlace(i, record) + ": staff slots are given by \"slots\", not as records";
        return false;
    }
    if (record.key.tag == TAG_MEASURE && record.key.words[1] != 0) {
        *problem = RecordPlace(i, record) + ": the second key word of a measure record must be 0";
        return false;
    }
    return true;
}

// Saves the records, measures first and in their order; a record the host does not take
// (a measure beyond the largest number it holds) refuses the file.
bool StoreRecords(std::vector<DecodedRecord>& records, Document& doc, std::string* problem) {
    FirstSeen seen(records.size());
    const RecordKeyHash hash;
    std::vector<std::pair<int, size_t>> measures;
    for (size_t i = 0; i < records.size(); ++i) {
        const RecordKey& key = records[i].key;
        const uint64_t first =
            seen.insert(hash(key), i, [&](uint64_t other) { return records[other].key == key; });
        if (first != FirstSeen::kNew) {
            *problem = RecordPlace(i, records[i]) + ": duplicate record (the same tag and key as " +
                       Index("records", first) + ")";
            return false;
        }
        if (key.tag == TAG_MEASURE) measures.push_back({key.words[0], i});
        if (key.tag == TAG_PAGE || key.tag == TAG_STAFF_SYSTEM) doc.layoutGiven = true;
    }
    if (!CheckMeasureNumbers(measures, records, problem)) return false;
    std::vector<size_t> order;
    order.reserve(records.size());
    for (const auto& measure : measures) order.push_back(measure.second);
    doc.reserveRecords(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].key.tag != TAG_MEASURE) order.push_back(i);
    for (size_t i : order) {
        DecodedRecord& record = records[i];
        doc.save(record.key, std::move(record.bytes));  // the document takes the bytes
        if (!doc.find(record.key)) {
            *problem = RecordPlace(i, record) + ": the host does not take this record";
            return false;
        }
    }
    return true;
}

// Without "slots" the staves keep the slots their records gave them, in file order.
bool ReadSlots(const Json& root, Document& doc, std::string* problem) {
    if (!root.contains("slots")) return true;
    const Json& list = root["slots"];
    if (!list.is_array()) {
        *problem = "\"slots\" must be an array of staff ids";
        return false;
    }
    std::vector<int16_t> slots;
    std::unordered_map<int16_t, size_t> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string place = Index("slots", i);
        int64_t staff = 0;
        if (!ReadInt(
                list[i], 1, 32767, [&place] { return place; }, &staff, problem))
            return false;
        if (!doc.staffExists(int16_t(staff))) {
            *problem = place + ": staff " + std::to_string(staff) + " has no staff record";
            return false;
        }
        auto inserted = seen.insert({int16_t(staff), i});
        if (!inserted.second) {
            *problem = place + ": staff " + std::to_string(staff) + " is already in " +
                       Index("slots", inserted.first->second);
            return false;
        }
        slots.push_back(int16_t(staff));
    }
    doc.setSlots(slots);
    return true;
}

// --- frames ----------------------------------------------------------------------------------

struct FrameToStore {
    int16_t staff = 0;
    int measure = 0;
    int layer = 0;
    Bytes entries;
    size_t index = 0;               // in "frames"
    std::vector<size_t> freeStems;  // entries whose stem the host chooses
};

// frames[i] (staff s, measure m, layer l), for messages.
std::string FramePlace(const FrameToStore& frame) {
    return Index("frames", frame.index) + " (staff " + std::to_string(frame.staff) + ", measure " +
           std::to_string(frame.measure) + ", layer " + std::to_string(frame.layer) + ")";
}

struct EntryPlace {
    size_t frame;
    size_t entry;
};

std::string EntryText(const EntryPlace& place) {
    return Index("frames", place.frame) + " " + Index("entries", place.entry);
}

// Reads a frame's numbers and entries; whether its staff, measure and layer exist is
// checked once the records are in (CheckFrames).
bool ReadFrameItem(const JsonItem& object, size_t i, std::vector<FrameToStore>& frames,
                   std::string* problem) {
    frames.emplace_back();
    FrameToStore& frame = frames.back();
    frame.index = i;
    auto place = [i] { return Index("frames", i); };
    if (!object.is_object()) {
        *problem = place() + ": a frame must be an object";
        return false;
    }
    if (!OnlyMembers(
            object, {"staff", "measure", "layer", "entries"}, [&] { return place() + ": "; },
            problem))
        return false;
    for (const char* member : {"staff", "measure", "layer"}) {
        if (!object.contains(member)) {
            *problem = place() + ": \"" + member + "\" is missing";
            return false;
        }
    }
    int64_t staff = 0, measure = 0, layer = 0;
    if (!ReadInt(
            object["staff"], -32768, 32767, [&] { return place() + ": \"staff\""; }, &staff,
            problem) ||
        !ReadInt(
            object["measure"], INT32_MIN, INT32_MAX, [&] { return place() + ": \"measure\""; },
            &measure, problem) ||
        !ReadInt(
            object["layer"], INT32_MIN, INT32_MAX, [&] { return place() + ": \"layer\""; }, &layer,
            problem))
        return false;
    // The numbers are kept as read: a staff, measure or layer that does not exist is named in
    // the message as the file gives it.
    frame.staff = int16_t(staff);
    frame.measure = int(measure);
    frame.layer = int(layer);
    if (!object.contains("entries")) return true;
    const JsonItem entries = object["entries"];
    if (!entries.is_array()) {
        *problem = FramePlace(frame) + ": \"entries\" must be an array";
        return false;
    }
    // The host could not hand such a frame to a plug-in, which would then see none of it.
    if (entries.size() > (size_t)Document::kMostFrameEntries) {
        *problem = FramePlace(frame) + ": " + std::to_string(entries.size()) +
                   " entries, more than the " + std::to_string(Document::kMostFrameEntries) +
                   " a frame holds";
        return false;
    }
    frame.entries.assign(entries.size() * ENTRY_RECORD_SIZE, 0);
    for (size_t k = 0; k < entries.size(); ++k) {
        std::string why;
        bool stemFree = false;
        if (!DecodeEntry(entries[k], FrameEntry(frame.entries.data(), int(k)), &why, &stemFree)) {
            *problem = FramePlace(frame) + ": " + Index("entries", k) + ": " + why;
            return false;
        }
        if (stemFree) frame.freeStems.push_back(k);
    }
    return true;
}

bool CheckFrames(const std::vector<FrameToStore>& frames, const Document& doc,
                 std::string* problem) {
    const std::vector<int16_t>& slots = doc.slots();
    const std::unordered_set<int16_t> slotted(slots.begin(), slots.end());
    FirstSeen seen(frames.size());
    auto idOf = [&frames](size_t i) {
        return (uint64_t(uint16_t(frames[i].staff)) << 40) | (uint64_t(frames[i].measure) << 8) |
               uint64_t(frames[i].layer);
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameToStore& frame = frames[i];
        auto staff = [&frame] { return std::to_string(frame.staff); };
        if (!doc.staffExists(frame.staff)) {
            *problem = FramePlace(frame) + ": staff " + staff() + " does not exist";
            return false;
        }
        if (!slotted.count(frame.staff)) {
            *problem = FramePlace(frame) + ": staff " + staff() + " is in no slot";
            return false;
        }
        if (frame.measure < 1 || frame.measure > doc.measureCount()) {
            *problem = FramePlace(frame) + ": measure " + std::to_string(frame.measure) +
                       " does not exist (the document has " + std::to_string(doc.measureCount()) +
                       " measures)";
            return false;
        }
        if (frame.layer < 1 || frame.layer > kLayers) {
            *problem = FramePlace(frame) + ": layer " + std::to_string(frame.layer) +
                       " does not exist (layers are 1 to 4)";
            return false;
        }
        const uint64_t id = idOf(i);
        const uint64_t first = seen.insert(id, i, [&](uint64_t other) { return idOf(other) == id; });
        if (first != FirstSeen::kNew) {
            *problem = Index("frames", i) + ": the same staff, measure and layer as " +
                       Index("frames", first);
            return false;
        }
    }
    return true;
}

// Entry numbers are unique in the document. Entries without one get numbers above every
// number the file gives, so that no later frame can bring a number the host handed out.
bool NumberEntries(std::vector<FrameToStore>& frames, const Document& doc, std::string* problem) {
    size_t entries = 0;
    for (const FrameToStore& frame : frames) entries += frame.entries.size() / ENTRY_RECORD_SIZE;
    // An entry is named by its frame (high word) and its place in the frame (low word).
    auto numberAt = [&frames](uint64_t place) {
        return EntryNumber(FrameEntry(frames[place >> 32].entries.data(), int(place & 0xFFFFFFFF)));
    };
    FirstSeen used(entries);
    uint64_t next = doc.nextEntryNumber();
    for (size_t f = 0; f < frames.size(); ++f) {
        const size_t count = frames[f].entries.size() / ENTRY_RECORD_SIZE;
        for (size_t k = 0; k < count; ++k) {
            const uint32_t number = EntryNumber(FrameEntry(frames[f].entries.data(), int(k)));
            if (number == 0) continue;
            const uint64_t first = used.insert(number, (uint64_t(f) << 32) | k,
                                               [&](uint64_t other) { return numberAt(other) == number; });
            if (first != FirstSeen::kNew) {
                *problem = EntryText(EntryPlace{f, k}) + ": entry number " +
                           std::to_string(number) + " is already used by " +
                           EntryText(EntryPlace{size_t(first >> 32), size_t(first & 0xFFFFFFFF)});
                return false;
            }
            if (number >= next) next = uint64_t(number) + 1;
        }
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        const size_t count = frames[f].entries.size() / ENTRY_RECORD_SIZE;
        for (size_t k = 0; k < count; ++k) {
            uint8_t* entry = FrameEntry(frames[f].entries.data(), int(k));
            if (EntryNumber(entry) != 0) continue;
            if (next > 0xFFFFFFFEull) {
                *problem = EntryText(EntryPlace{f, k}) + ": no entry number is left for this entry";
                return false;
            }
            SetEntryNumber(entry, uint32_t(next++));
        }
    }
    return true;
}

// The host keeps at most 12 notes per entry, but a raw entry may claim any count (hostile
// documents for the exporter). Such entries are stored with a count the host accepts and
// get their own count back afterwards.
bool StoreFrame(Document& doc, FrameToStore& frame) {
    Bytes& accepted = frame.entries;  // the frame's last use: adjusted in place
    std::vector<std::pair<size_t, int16_t>> claimed;
    const size_t count = accepted.size() / ENTRY_RECORD_SIZE;
    for (size_t k = 0; k < count; ++k) {
        uint8_t* entry = FrameEntry(accepted.data(), int(k));
        const int16_t notes = EntryNoteCount(entry);
        if (notes >= 0 && notes <= ENTRY_MAX_NOTES) continue;
        claimed.push_back({k, notes});
        SetEntryNoteCount(entry, int16_t(EntryReadableNotes(entry)));
    }
    if (!doc.storeFrame(frame.staff, frame.measure, frame.layer, std::move(accepted)))
        return false;
    Bytes* stored = doc.frame(frame.staff, frame.measure, frame.layer);
    if (!stored) return false;
    for (const auto& entry : claimed)
        SetEntryNoteCount(FrameEntry(stored->data(), int(entry.first)), entry.second);
    return true;
}

bool StoreFrames(std::vector<FrameToStore>& frames, Document& doc, std::string* problem) {
    if (!CheckFrames(frames, doc, problem) || !NumberEntries(frames, doc, problem)) return false;
    for (size_t i = 0; i < frames.size(); ++i) {
        for (size_t k : frames[i].freeStems)
            doc.setFreeStem(EntryNumber(FrameEntry(frames[i].entries.data(), int(k))));
        if (!StoreFrame(doc, frames[i])) {
            *problem = FramePlace(frames[i]) + ": the host refused the frame";
            return false;
        }
    }
    return true;
}

// The two long lists, records and frames, are read item by item while the JSON is parsed and
// are not kept in the JSON tree: a large document never stands in memory twice.
class ListReader : public JsonItemSink {
public:
    std::vector<DecodedRecord> records;
    std::vector<FrameToStore> frames;
    std::string problem;  // the first item that could not be read

    bool streams(const std::string& member) const override {
        return member == "records" || member == "frames";
    }
    bool item(const std::string& member, size_t index, const JsonItem& value) override {
        if (member == "records") return ReadRecordItem(value, index, records, &problem);
        return ReadFrameItem(value, index, frames, &problem);
    }
};

// `release`, when given, is the text's own storage, freed once the text is parsed.
bool LoadInto(const std::string& text, std::string* release, Document& doc,
              std::string* problem) {
    ListReader lists;
    Json root;
    if (!ReadJson(text, &root, problem, &lists)) {
        if (problem->empty()) *problem = lists.problem;
        return false;
    }
    if (release) std::string().swap(*release);
    if (!ReadHeader(root, doc, problem)) return false;
    for (const char* list : {"records", "frames"}) {
        if (root.contains(list) && !root[list].is_array()) {
            *problem = "\"" + std::string(list) + "\" must be an array";
            return false;
        }
    }
    if (!StoreRecords(lists.records, doc, problem) || !ReadSlots(root, doc, problem) ||
        !StoreFrames(lists.frames, doc, problem))
        return false;
    ChooseFreeStems(doc);
    return true;
}

LoadResult LoadText(const std::string& json, std::string* release, Document& out) {
    LoadResult result;
    try {
        Document scratch;
        if (!LoadInto(json, release, scratch, &result.message)) return result;
        out = std::move(scratch);
        result.ok = true;
    } catch (const std::exception& e) {
        result.ok = false;
        result.message = std::string("the document could not be loaded: ") + e.what();
    } catch (...) {
        result.ok = false;
        result.message = "the document could not be loaded";
    }
    return result;
}

}  // namespace

LoadResult LoadDocumentText(const std::string& json, Document& out) {
    return LoadText(json, nullptr, out);
}

LoadResult LoadDocumentFile(const std::string& path, Document& out) {
    std::string text, problem;
    if (!ReadRegularFile(path, kMaxDocumentFileSize, &text, &problem)) {
        LoadResult result;
        result.message = path + ": " + problem;
        return result;
    }
    LoadResult result = LoadText(text, &text, out);  // the text is freed once parsed
    if (!result.ok) result.message = path + ": " + result.message;
    return result;
}

}  // namespace zhost
