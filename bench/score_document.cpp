/*
 * Builds a complete synthetic score directly as host records, following the deterministic plan of
 * measures, clefs and figures it is given for a size. Definitions, staves and measures are stored
 * first; then each staff is walked measure by measure, storing its clef changes and layers. A
 * layer goes in as one frame of entries, and is read back to learn the numbers the host gave them,
 * because the attached records are keyed by those numbers. A separate function supplies the
 * mapping table text for the same music.
 */
#include "bench/score_document.h"

#include <cstring>
#include <vector>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace zbench {

namespace {

// Style commands placed ahead of each staff name, so the stored text carries its own font, size
// and effects.
const char kNamePrefix[] = "^font(Times New Roman,8192)^size(12)^efx(plain)";
const char kVersePrefix[] = "^fontTxt(Times,4096)^size(12)^nfx(0)";

struct Instrument {
    const char* fullName;
    const char* shortName;
};
const Instrument kInstruments[] = {
    {"Flute", "Fl."},
    {"Oboe", "Ob."},
    {"Violoncello", "Vc."},
    {"Viola", "Va."},
};

// Chord suffix elements: (suffix, index, symbol, flags).
struct SuffixElement {
    uint16_t suffix, index;
    int16_t symbol;
    uint16_t flags;
};
// Suffix 1 is a plain "m". Suffix 2 has two elements, "m" and then 7; the flag marks that 7 as a
// number and not as a character code.
const SuffixElement kSuffixElements[] = {
    {1, 0, 'm', 0},
    {2, 0, 'm', 0},
    {2, 1, 7, CHORD_SUFFIX_FLAG_NUMBER},
};

// Saves records into a document it does not own, which must outlive it. Text numbers are counted
// here from 1, so a second writer on the same document would reuse the numbers, and the keys, of
// the first.
class DocumentWriter {
public:
    explicit DocumentWriter(zhost::Document& document) : doc_(document) {}

    void Put(uint32_t tag, uint16_t a, uint16_t b, uint16_t c, const uint8_t* data, size_t size) {
        const uint16_t words[4] = {a, b, c, 0};
        doc_.save(zhost::MakeKey(tag, words), data, size);
    }
    // Stores `offset` zero bytes, then the text, then a terminating zero, which is the extra byte
    // in the size. The text starts where the record's fixed part ends.
    void PutText(uint32_t tag, uint16_t number, unsigned offset, const std::string& text) {
        std::vector<uint8_t> record(offset + text.size() + 1, 0);
        memcpy(record.data() + offset, text.data(), text.size());
        Put(tag, number, 0, 0, record.data(), record.size());
    }
    // A record keyed by an entry number and an incident.
    void PutAttachment(uint32_t tag, uint32_t entry, const uint8_t* data, size_t size) {
        // The 32-bit entry number is split over two 16-bit key words, low word first: entry 70,000
        // becomes 4,464 and 1. The incident is always 0, so an entry can hold one record for each
        // tag.
        Put(tag, (uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), 0, data, size);
    }
    // Stores a text block and a spec pointing to it under the same new number, and returns that
    // number for the caller's record. The block is saved without a terminating zero, unlike the
    // records of PutText.
    uint16_t AddText(const std::string& text) {
        uint16_t number = nextText_++;
        uint8_t spec[TEXT_SPEC_RECORD_SIZE] = {0};
        LeSetU16(spec, TEXT_SPEC_OFF_BLOCK, number);
        Put(TAG_TEXT_SPEC, number, 0, 0, spec, sizeof spec);
        Put(TAG_TEXT_BLOCK, number, 0, 0, (const uint8_t*)text.data(), text.size());
        return number;
    }
    zhost::Document& doc() { return doc_; }

private:
    zhost::Document& doc_;
    uint16_t nextText_ = 1;
};

void AddDefinitions(DocumentWriter& w) {
    for (int i = 0; i < kPlanTextDefinitionCount; ++i)
        w.PutText(TAG_TEXT_EXPRESSION_DEF, kPlanTextDefinitions[i].number,
                  TEXT_EXPRESSION_DEF_OFF_TEXT, kPlanTextDefinitions[i].text);
    for (const SuffixElement& e : kSuffixElements) {
        uint8_t record[CHORD_SUFFIX_RECORD_SIZE] = {0};
        LeSetS16(record, CHORD_SUFFIX_OFF_SYMBOL, e.symbol);
        LeSetU16(record, CHORD_SUFFIX_OFF_FLAGS, e.flags);
        w.Put(TAG_CHORD_SUFFIX, e.suffix, e.index, 0, record, sizeof record);
    }
    // A verse is stored once as a whole; the lyric records on the entries refer to it by verse and
    // syllable number.
    for (int verse = 1; verse <= PLAN_VERSES; ++verse)
        w.PutText(TAG_VERSE_TEXT, (uint16_t)verse, 0,
                  std::string(kVersePrefix) + PlanVerseText(verse));
}

// Instruments repeat after the fourth staff, and the staff number keeps the names distinct: staff
// 5 is "Flute 5". Each staff adds its full name and then its short name, so staff 3 uses texts 5
// and 6.
void AddStaff(DocumentWriter& w, int staff) {
    const Instrument& instrument =
        kInstruments[(staff - 1) % (sizeof(kInstruments) / sizeof(kInstruments[0]))];
    std::string number = " " + std::to_string(staff);
    uint8_t record[STAFF_RECORD_SIZE] = {0};
    LeSetS16(record, STAFF_OFF_TOP_LINES, 5);
    LeSetU16(record, STAFF_OFF_FULL_NAME,
             w.AddText(kNamePrefix + std::string(instrument.fullName) + number));
    LeSetU16(record, STAFF_OFF_SHORT_NAME,
             w.AddText(kNamePrefix + std::string(instrument.shortName) + number));
    w.Put(TAG_STAFF, (uint16_t)staff, 0, 0, record, sizeof record);  // appends the slot
    w.Put(TAG_STAFF, (uint16_t)staff, 1, 0, record, sizeof record);
}

void AddMeasure(DocumentWriter& w, int measure, const PlannedMeasure& m) {
    uint8_t record[MEASURE_RECORD_SIZE] = {0};
    // Going through uint8_t keeps a negative key count in the low byte: -3 becomes 253, and the
    // high byte stays 0. Direct widening would fill the high byte with ones and change the mode.
    LeSetS16(record, MEASURE_OFF_KEY, (int16_t)(uint8_t)m.keyCount);  // mode 0: major
    LeSetS16(record, MEASURE_OFF_BEATS, m.beats);
    LeSetS16(record, MEASURE_OFF_BEAT_DURATION, m.beatDuration);
    uint16_t flags =
        (uint16_t)((m.finalBarline ? BARLINE_FINAL : BARLINE_NORMAL) << MEASURE_BARLINE_SHIFT);
    if (m.startRepeat) flags |= MEASURE_FLAG_REPEAT_START;
    if (m.endRepeat) flags |= MEASURE_FLAG_REPEAT_END;
    if (m.expression != 0) {
        // The measure must announce its expression in its flags as well as have the record, so the
        // flags are stored only after this block.
        flags |= MEASURE_FLAG_EXPRESSIONS;
        uint8_t expression[MEASURE_EXPRESSION_RECORD_SIZE] = {0};
        LeSetU16(expression, MEASURE_EXPRESSION_OFF_DEFINITION, m.expression);
        w.Put(TAG_MEASURE_EXPRESSION, (uint16_t)measure, 0, 0, expression, sizeof expression);
    }
    LeSetU16(record, MEASURE_OFF_FLAGS, flags);
    w.Put(TAG_MEASURE, (uint16_t)measure, 0, 0, record, sizeof record);
}

void AddClef(DocumentWriter& w, int staff, int measure, int16_t clef) {
    uint8_t record[STAFF_MEASURE_RECORD_SIZE] = {0};
    LeSetS16(record, STAFF_MEASURE_OFF_CLEF, clef);
    w.Put(TAG_STAFF_MEASURE, (uint16_t)staff, (uint16_t)measure, 0, record, sizeof record);
}

// Fills one entry from its planned figure. The bits for articulations, expressions, chord symbols,
// lyrics, slurs and tuplet starts announce records that AddAttachments writes later, so the
// conditions in the two functions must stay in step.
void EncodeFigure(const PlannedFigure& f, uint8_t* entry) {
    SetEntryDuration(entry, f.duration());
    uint32_t flags = 0;
    uint16_t marks = 0;
    if (!f.rest) flags |= ENTRY_FLAG_NOTE;
    if (f.stemUp) flags |= ENTRY_FLAG_STEM_UP;
    // Only the first figure of a tuplet carries the start flag and, later, the tuplet record; the
    // middle and last figures are just marked as inside it.
    if (f.tuplet == kTupletFirst) flags |= ENTRY_FLAG_TUPLET_START;
    if (f.tuplet == kTupletMiddle || f.tuplet == kTupletLast) marks |= ENTRY_MARK_IN_TUPLET;
    if (f.articulation != 0) flags |= ENTRY_FLAG_ARTICULATIONS;
    if (f.chordSymbol >= 0) flags |= ENTRY_FLAG_CHORD_SYMBOLS;
    if (f.lyricVerse != 0) flags |= ENTRY_FLAG_LYRICS;
    if (f.expression != 0) marks |= ENTRY_MARK_EXPRESSIONS;
    if (f.slur) marks |= ENTRY_MARK_SLUR;
    SetEntryFlags(entry, flags);
    SetEntryMarks(entry, marks);
    SetEntryNoteCount(entry, (int16_t)f.noteCount);
    for (int i = 0; i < f.noteCount; ++i) {
        const PlannedNote& n = f.notes[i];
        uint8_t* note = EntryNote(entry, i);
        SetNoteDisplacement(note, n.displacement);
        SetNoteAlteration(note, n.alteration);
        uint32_t noteFlags = 0;
        if (n.accidentalShown) noteFlags |= NOTE_FLAG_ACC_SHOWN;
        if (n.tieStart) noteFlags |= NOTE_FLAG_TIE_START;
        if (n.tieEnd) noteFlags |= NOTE_FLAG_TIE_END;
        SetNoteFlags(note, noteFlags);
    }
}

// The records attached to one stored entry, now that the host has numbered it.
void AddAttachments(DocumentWriter& w, const PlannedFigure& f, uint32_t entry) {
    if (f.tuplet == kTupletFirst) {
        uint8_t tuplet[TUPLET_RECORD_SIZE] = {0};
        // Three notes of duration 512 in the time of two: 1,536 units written are played in 1,024.
        LeSetS16(tuplet, TUPLET_OFF_NUMBER, 3);
        LeSetS16(tuplet, TUPLET_OFF_SYMBOL_DURATION, 512);
        LeSetS16(tuplet, TUPLET_OFF_REF_NUMBER, 2);
        LeSetS16(tuplet, TUPLET_OFF_REF_DURATION, 512);
        LeSetU16(tuplet, TUPLET_OFF_FLAGS, TUPLET_FLAG_NUMBER_SHOWN);
        w.PutAttachment(TAG_TUPLET, entry, tuplet, sizeof tuplet);
    }
    if (f.articulation != 0) {
        uint8_t record[ARTICULATION_RECORD_SIZE] = {0};
        LeSetU16(record, ARTICULATION_OFF_DEFINITION, f.articulation);
        w.PutAttachment(TAG_ARTICULATION, entry, record, sizeof record);
    }
    if (f.expression != 0) {
        uint8_t record[ENTRY_EXPRESSION_RECORD_SIZE] = {0};
        LeSetU16(record, ENTRY_EXPRESSION_OFF_DEFINITION, f.expression);
        LeSetU16(record, ENTRY_EXPRESSION_OFF_FLAGS, ENTRY_EXPRESSION_FLAG_TEXT);
        w.PutAttachment(TAG_ENTRY_EXPRESSION, entry, record, sizeof record);
    }
    // The chord symbol is an index into kPlanChords, where 0 is a real chord, so a negative value
    // means none. The other optional fields use 0 for that.
    if (f.chordSymbol >= 0) {
        const PlanChord& chord = kPlanChords[f.chordSymbol];
        uint8_t record[CHORD_SYMBOL_RECORD_SIZE] = {0};
        LeSetU16(record, CHORD_SYMBOL_OFF_REG, chord.root);
        LeSetU16(record, CHORD_SYMBOL_OFF_SUFFIX, chord.suffix);
        w.PutAttachment(TAG_CHORD_SYMBOL, entry, record, sizeof record);
    }
    if (f.lyricVerse != 0) {
        uint8_t record[LYRIC_RECORD_SIZE] = {0};
        LeSetS16(record, LYRIC_OFF_VERSE, f.lyricVerse);
        LeSetS16(record, LYRIC_OFF_SYLLABLE, f.lyricSyllable);
        w.PutAttachment(TAG_LYRIC, entry, record, sizeof record);
    }
    if (f.slur) {
        uint8_t record[SMART_SHAPE_DETAIL_RECORD_SIZE] = {0};
        LeSetU16(record, SMART_SHAPE_DETAIL_OFF_VALUE, 7);
        w.Put(TAG_SMART_SHAPE_DETAIL, (uint16_t)(entry & 0xFFFF), 0, 0, record, sizeof record);
    }
}

// Stores one layer as a frame and then attaches the records of its figures. An empty layer stores
// nothing, and if the frame is refused or cannot be read back no attachments are written.
void AddLayer(DocumentWriter& w, int staff, int measure, int layer,
              const std::vector<PlannedFigure>& figures) {
    if (figures.empty()) return;
    // The buffer starts as zeros, so entry fields that EncodeFigure does not set are stored as
    // zero.
    zhost::Bytes bytes(figures.size() * ENTRY_RECORD_SIZE, 0);
    for (size_t i = 0; i < figures.size(); ++i)
        EncodeFigure(figures[i], FrameEntry(bytes.data(), (int)i));
    if (!w.doc().storeFrame((int16_t)staff, measure, layer, bytes)) return;
    // The entry numbers are known only after storing, so they are taken from the stored frame. Its
    // entries must be in the order of `figures`, since position alone pairs the two.
    const zhost::Bytes* stored = w.doc().frame((int16_t)staff, measure, layer);
    if (stored == nullptr) return;
    for (size_t i = 0; i < figures.size(); ++i)
        AddAttachments(w, figures[i], EntryNumber(stored->data() + i * ENTRY_RECORD_SIZE));
}

}  // namespace

void BuildScoreDocument(const ScoreSize& size, zhost::Document& document) {
    DocumentWriter w(document);
    AddDefinitions(w);
    for (int staff = 1; staff <= size.staves; ++staff) AddStaff(w, staff);
    for (int measure = 1; measure <= size.measures; ++measure)
        AddMeasure(w, measure, PlanMeasure(size, measure));

    // Reused for every measure, so PlanLayers has to replace what the previous measure left in it.
    PlannedLayers layers;
    for (int staff = 1; staff <= size.staves; ++staff) {
        // Starts at -1 for each staff, so the first measure gets a clef record unless the plan's
        // clef is itself -1. After that a record is written only on a change: clefs 0, 0, 3, 3
        // give records at measures 1 and 3.
        int16_t clef = -1;
        for (int measure = 1; measure <= size.measures; ++measure) {
            int16_t now = PlanClef(size, staff, measure);
            if (now != clef) AddClef(w, staff, measure, now);
            clef = now;
            PlanLayers(size, staff, measure, PlanMeasure(size, measure), &layers);
            // The plan counts layers from 0 and the document from 1.
            for (int layer = 0; layer < PLAN_LAYERS; ++layer)
                AddLayer(w, staff, measure, layer + 1, layers.figures[layer]);
        }
    }
}

// Returns the table as text with one section each for articulations, expressions and chords. The
// %s marks are part of the result: the string is joined, not formatted, so they reach the reader
// of the table unchanged.
std::string MappingTableText() {
    std::string table =
        "# Mapping table of the generated benchmark scores.\n"
        "articulations\n"
        "1 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n"
        "2 <marker TYPE=\"ACCENTO\" UPDOWN=\"%s\"/>\n"
        "3 <marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>\n"
        "4 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"
        "5 <marker TYPE=\"MARTELLATO\" UPDOWN=\"%s\"/>\n"
        "single-char-expressions\n"
        "1 <dynamictext DYNAMIC=\"P\" UPDOWN=\"%s\"/>\n"
        "2 <dynamictext DYNAMIC=\"F\" UPDOWN=\"%s\"/>\n"
        "3 <dynamictext DYNAMIC=\"MF\" UPDOWN=\"%s\"/>\n"
        "4 <dynamictext DYNAMIC=\"SFZ\" UPDOWN=\"%s\"/>\n"
        "chords\n";
    // Chord rows come from kPlanChords, so a chord added to the plan gets its row here without an
    // edit.
    for (int i = 0; i < kPlanChordCount; ++i)
        table += std::string(kPlanChords[i].name) + " <fretboard NAME=\"" + kPlanChords[i].name +
                 "\" UPDOWN=\"%s\"/>\n";
    return table;
}

}  // namespace zbench
