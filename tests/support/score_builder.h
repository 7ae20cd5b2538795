// Builds host documents for export tests through the document's own API: staves with their
// names and line counts, measures with their time signature, key and flags, the clef
// records, and entries with notes stored into entry frames (the host then numbers them and
// computes positions). Every record is written with the little-endian accessors at the
// offsets the exporter reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/document.h"

namespace testsupport {

struct StaffSpec {
    std::string fullName;
    std::string shortName;
    int16_t topLines = 5;
    int16_t bottomLines = 5;
    uint16_t flags = 0;     // staff flags word (+10)
    uint16_t clefs = 0;     // the two clef bytes of the clef-lookup record {staff, 1}
    bool highClef = false;  // the high byte of `clefs` is the staff's clef
};

struct MeasureSpec {
    int16_t beats = 4;
    int16_t beatDuration = 1024;
    int16_t key = 0;          // high byte mode, low byte signed accidental count
    uint16_t flags = 0;       // repeat and barline flags (+10)
    uint16_t shapeFlags = 0;  // smart-shape flags (+8)
};

struct NoteSpec {
    int16_t displacement = 0;
    int16_t alteration = 0;
    uint32_t flags = 0;
};

struct EntrySpec {
    int16_t duration = 1024;
    uint32_t flags = 0;  // add ENTRY_FLAG_NOTE for a note or chord; without it a rest
    uint16_t marks = 0;
    std::vector<NoteSpec> notes;
};

// A quarter note (or chord) with the given displacements.
EntrySpec Note(int16_t duration, std::vector<int16_t> displacements, uint32_t flags = 0);
EntrySpec Rest(int16_t duration, uint32_t flags = 0);

class ScoreBuilder {
public:
    explicit ScoreBuilder(zhost::Document& document) : doc_(document) {}

    // Appends a staff to the slot list; returns its staff id (1, 2, ... in order).
    int16_t AddStaff(const StaffSpec& spec = StaffSpec{});
    // Appends a measure; returns its number.
    int AddMeasure(const MeasureSpec& spec = MeasureSpec{});
    void AddMeasures(int count, const MeasureSpec& spec = MeasureSpec{});

    // The per-staff-measure record {staff, measure, 0}: its clef word, or with `clefList`
    // the number of a clef list.
    void SetMeasureClef(int16_t staffId, int measure, int16_t clef, bool clefList = false);
    // The clef list `list`: entries {list, 0, 0}, {list, 1, 0}, ...
    void SetClefList(uint16_t list, const std::vector<int16_t>& clefs);

    // Stores the entries as the frame of (staff, measure, layer 1..4). False when the host
    // refuses it (no such staff, measure or layer, or too many notes).
    bool SetEntries(int16_t staffId, int measure, int layer, const std::vector<EntrySpec>& entries);

    // The tuplet record of entry `index` (0-based) of a stored frame, which must carry
    // ENTRY_FLAG_TUPLET_START: `number` notes of `unit` in the time of `refNumber` of
    // `refUnit`. False when the frame has no such entry.
    bool SetTuplet(int16_t staffId, int measure, int layer, int index, int16_t number, int16_t unit,
                   int16_t refNumber, int16_t refUnit, uint16_t flags);

    // Any other record, by tag and key words.
    void PutRecord(uint32_t tag, std::vector<uint16_t> key, const std::vector<uint8_t>& data);

private:
    uint16_t AddText(const std::string& text);  // a text record and its block; returns their number

    zhost::Document& doc_;
    int16_t nextStaff_ = 1;
    uint16_t nextText_ = 1;
};

}  // namespace testsupport
