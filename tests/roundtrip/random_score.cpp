#include "tests/roundtrip/random_score.h"

#include <algorithm>
#include <vector>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "tests/support/score_builder.h"

namespace roundtrip {

namespace {

using testsupport::EntrySpec;
using testsupport::NoteSpec;

// Host clefs that the importer reads back as the same number (not TENOR8, BASSOLD, TAB).
const int16_t kClefs[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15};
// Beat durations of the exporter's time signature table.
const int16_t kBeatDurations[] = {128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096};
// Undotted note values, 256th to breve (four wholes do not come back, see the test).
const int16_t kValues[] = {16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192};
// Flags that change nothing the package carries: the exporter only logs them.
const uint32_t kLoggedEntryFlags[] = {ENTRY_FLAG_SPLIT_STEMS,        ENTRY_FLAG_DOUBLE_STEM,
                                      ENTRY_FLAG_REVERSE_DOWN_STEMS, ENTRY_FLAG_REVERSE_UP_STEMS,
                                      ENTRY_FLAG_CROSS_STAFF_DOWN,   ENTRY_FLAG_CROSS_STAFF_UP,
                                      ENTRY_FLAG_STEM_TAIL,          ENTRY_FLAG_STEM_FROZEN};
const uint32_t kLoggedNoteFlags[] = {NOTE_FLAG_ACC_PARENTHESES, NOTE_FLAG_DIVIDING_STEM,
                                     NOTE_FLAG_CROSS_STAFF};
// Tuplets with their conventional ratio (the one a complete import restores), the values
// their notes take, and the placements and lines the package carries.
struct TupletKind {
    int16_t number, refNumber;
};
const TupletKind kTuplets[] = {{3, 2}, {3, 2}, {5, 4}, {2, 3}, {6, 4}, {7, 4}, {4, 6}};
const int16_t kTupletValues[] = {128, 256, 512, 1024};
const uint16_t kTupletFlags[] = {TUPLET_FLAG_NUMBER_SHOWN | TUPLET_FLAG_ABOVE,
                                 TUPLET_FLAG_NUMBER_SHOWN | TUPLET_FLAG_BELOW,
                                 TUPLET_FLAG_NUMBER_SHOWN | TUPLET_FLAG_ABOVE | TUPLET_FLAG_LINE,
                                 TUPLET_FLAG_NUMBER_SHOWN | TUPLET_FLAG_BELOW | TUPLET_FLAG_LINE};

// Alterations, with "as the key says" more often than the others.
const int16_t kAlterations[] = {0, 0, 0, -2, -1, 1, 2};

// Displacements over nine octaves, from below the lowest note of a piano to above its
// highest: each octave keeps its own accidentals in the exporter's memory.
const int kLowestDisplacement = -42, kHighestDisplacement = 20 + 4 * 7;

// The marks, by the sample table's numbers: articulations 1 to 5 (4, the fermata, is the one
// the exporter puts on a rest), single-character expressions 1 to 4 with their characters,
// shape 1 (a breath mark, never on a rest), texts of several characters, and its chord names
// as root and suffix.
const int kArticulations = 5, kRestArticulation = 4;
const char kSigns[] = "pfFS";                              // text expression definitions 1 to 4
const char* const kSignNames[] = {"P", "F", "MF", "SFZ"};  // as the sample table writes them
const char* const kTexts[] = {"dolce", "rit.", "cresc. poco a poco", "a tempo"};
const uint16_t kFirstTextDefinition = 5;
const uint16_t kShapeDefinition = 20;  // the shape expression definition of shape 1
struct ChordName {
    uint16_t root;    // 0 F .. 6 E
    uint16_t suffix;  // 0 none, else one of kSuffixes
};
const char* const kSuffixes[] = {"m", "7", "m7"};  // suffixes 1, 2 and 3
const ChordName kChords[] = {{4, 0}, {1, 0}, {2, 1}, {0, 0}, {5, 3},
                             {5, 0}, {5, 2}, {6, 1}, {2, 2}};
// Repeat texts: the signs first (the package writes labels before jumps), then a jump; the
// ones that show their target get one.
const int16_t kSignsOfMeasure[] = {8, 9};
const int16_t kJumps[] = {1, 2, 3, 4, 5, 6, 7, 10};

// What one figure carries.
struct FigureMarks {
    std::vector<uint16_t> articulations;
    std::vector<std::pair<uint16_t, bool>> expressions;  // definition, text (else shape)
    int chord = -1;                                      // into kChords
};

struct LayerTuplet {
    int index;
    int16_t number, unit, refNumber;
    uint16_t flags;
};

template <typename T, size_t N>
T Pick(Random& r, const T (&table)[N]) {
    return table[r.below((int)N)];
}

int16_t Duration(Random& r) {
    int d = Pick(r, kValues);
    int dots = r.chance(70) ? 0 : r.between(1, 3);
    int total = d;
    for (int i = 1; i <= dots; ++i) total += d >> i;
    return (int16_t)total;
}

uint16_t KeyWord(Random& r) {
    int count = r.between(-7, 7);
    int mode = r.below(2);
    return (uint16_t)((mode << 8) | (uint8_t)(int8_t)count);
}

uint16_t MeasureFlags(Random& r) {
    uint16_t flags = (uint16_t)(r.below(16) << 4);  // barline kind, also partial and custom
    if (r.chance(15)) flags |= 0x0008;              // start repeat
    if (r.chance(15)) flags |= 0x0004;              // end repeat
    if (r.chance(10)) flags |= 0x0002;              // ending bracket: only counted
    return flags;
}

// One figure: a rest, a note or a chord. The pitches come from a small pool per layer, so
// that one pitch often recurs with the same or another alteration in the measure.
EntrySpec Figure(Random& r, const int (&pool)[4], int16_t duration, bool plain) {
    EntrySpec entry;
    entry.duration = duration;
    if (!plain && r.chance(10)) entry.flags |= ENTRY_FLAG_GRACE;
    if (r.chance(10)) entry.flags |= ENTRY_FLAG_HIDDEN;
    if (r.chance(10)) entry.flags |= Pick(r, kLoggedEntryFlags);
    if (r.chance(20)) {  // a rest; its displacement is not carried
        entry.notes.push_back(NoteSpec{(int16_t)r.between(-4, 4), 0, 0});
        return entry;
    }
    entry.flags |= ENTRY_FLAG_NOTE;
    if (r.chance(50)) entry.flags |= ENTRY_FLAG_STEM_UP;
    // A chord's notes have distinct displacements: an accidental after a chord note goes
    // to the last note of that displacement, so two notes on one step cannot both get theirs.
    std::vector<int> steps;
    int notes = r.chance(35) ? (r.chance(10) ? r.between(5, ENTRY_MAX_NOTES) : r.between(2, 4)) : 1;
    while ((int)steps.size() < notes) {
        int d =
            r.chance(60) ? pool[r.below(4)] : r.between(kLowestDisplacement, kHighestDisplacement);
        if (std::find(steps.begin(), steps.end(), d) == steps.end()) steps.push_back(d);
    }
    for (int d : steps) {
        uint32_t flags = r.chance(10) ? Pick(r, kLoggedNoteFlags) : 0;
        entry.notes.push_back(NoteSpec{(int16_t)d, Pick(r, kAlterations), flags});
    }
    return entry;
}

// A figure tied to the next one: the next takes its notes, and some of them are tied. The
// exporter pairs a tie with the next note on the same staff position, so the tied notes
// follow at once, in the same order.
void Tie(Random& r, EntrySpec& from, EntrySpec& to) {
    to.notes = from.notes;
    for (NoteSpec& note : to.notes) note.flags &= ~(NOTE_FLAG_TIE_START | NOTE_FLAG_TIE_END);
    bool any = false;
    for (size_t i = 0; i < from.notes.size(); ++i) {
        if (!r.chance(60) && (any || i + 1 < from.notes.size())) continue;
        from.notes[i].flags |= NOTE_FLAG_TIE_START;
        to.notes[i].flags |= NOTE_FLAG_TIE_END;
        any = true;
    }
}

// A layer with a tuplet fills its measure's time exactly with the tuplet's conventional
// ratio, as the complete import settles a tuplet's ratio by the measure's time: the figures
// that do not fit are left out and rests fill the rest. A tuplet longer than the measure is
// left out.
void FitTupletLayer(int measureTime, std::vector<EntrySpec>* figures,
                    std::vector<LayerTuplet>* tuplets) {
    if (tuplets->empty()) return;
    LayerTuplet tuplet = tuplets->front();
    int span = tuplet.unit * tuplet.refNumber;
    bool keep = span <= measureTime;
    int budget = measureTime - (keep ? span : 0);
    std::vector<EntrySpec> kept;
    for (int i = 0; i < (int)figures->size(); ++i) {
        const EntrySpec& f = (*figures)[i];
        if (i >= tuplet.index && i < tuplet.index + tuplet.number) {
            if (!keep) continue;
            if (i == tuplet.index) tuplets->front().index = (int)kept.size();
            kept.push_back(f);
            continue;
        }
        int time = (f.flags & ENTRY_FLAG_GRACE) ? 0 : f.duration;
        if (time > budget) continue;
        budget -= time;
        kept.push_back(f);
    }
    if (!keep) tuplets->clear();
    for (int v = (int)(sizeof kValues / sizeof kValues[0]) - 1; v >= 0 && keep; --v) {
        while (budget >= kValues[v]) {
            EntrySpec rest;
            rest.duration = kValues[v];
            rest.notes.push_back(NoteSpec{0, 0, 0});
            kept.push_back(rest);
            budget -= kValues[v];
        }
    }
    *figures = kept;
}

// One layer's figures, now and then with a tuplet group in them, ties between neighbours and
// one slur; the tuplet records go into `tuplets` by entry index.
std::vector<EntrySpec> Figures(Random& r, int maxFigures, int measureTime,
                               std::vector<LayerTuplet>* tuplets) {
    int pool[4];
    for (int& p : pool) p = r.between(kLowestDisplacement, kHighestDisplacement);
    std::vector<EntrySpec> figures;
    int count = r.between(1, maxFigures);
    int tupletAt = r.chance(30) ? r.below(count) : -1;
    for (int i = 0; i < count; ++i) {
        if (i != tupletAt) {
            figures.push_back(Figure(r, pool, Duration(r), false));
            continue;
        }
        // Notes of one value, none of them grace notes, which take no time.
        TupletKind kind = Pick(r, kTuplets);
        int16_t value = Pick(r, kTupletValues);
        tuplets->push_back(LayerTuplet{(int)figures.size(), kind.number, value, kind.refNumber,
                                       Pick(r, kTupletFlags)});
        for (int n = 0; n < kind.number; ++n) {
            EntrySpec entry = Figure(r, pool, value, true);
            if (n == 0)
                entry.flags |= ENTRY_FLAG_TUPLET_START;
            else
                entry.marks |= ENTRY_MARK_IN_TUPLET;
            figures.push_back(entry);
        }
    }
    FitTupletLayer(measureTime, &figures, tuplets);
    for (size_t i = 0; i + 1 < figures.size(); ++i)
        if ((figures[i].flags & figures[i + 1].flags & ENTRY_FLAG_NOTE) && r.chance(20))
            Tie(r, figures[i], figures[i + 1]);
    // Marks pair up in turn along the staff, so one slur per layer keeps them apart.
    if (figures.size() >= 2 && r.chance(30)) {
        int first = r.below((int)figures.size() - 1);
        int last = r.between(first + 1, (int)figures.size() - 1);
        figures[first].marks |= ENTRY_MARK_SLUR;
        figures[last].marks |= ENTRY_MARK_SLUR;
    }
    return figures;
}

FigureMarks MarksOf(Random& r, bool rest) {
    FigureMarks marks;
    if (r.chance(25)) {
        int count = r.between(1, 2);
        for (int i = 0; i < count; ++i) {
            uint16_t number = rest ? kRestArticulation : (uint16_t)r.between(1, kArticulations);
            // The exporter writes an immediate repeat of one number once.
            if (marks.articulations.empty() || marks.articulations.back() != number)
                marks.articulations.push_back(number);
        }
    }
    if (r.chance(20)) marks.expressions.push_back({(uint16_t)r.between(1, 4), true});
    if (r.chance(10))
        marks.expressions.push_back(
            {(uint16_t)(kFirstTextDefinition + r.below((int)(sizeof kTexts / sizeof kTexts[0]))),
             true});
    if (!rest && r.chance(8)) marks.expressions.push_back({kShapeDefinition, false});
    if (r.chance(15)) marks.chord = r.below((int)(sizeof kChords / sizeof kChords[0]));
    return marks;
}

uint32_t FlagsOf(const FigureMarks& marks) {
    return (marks.articulations.empty() ? 0 : ENTRY_FLAG_ARTICULATIONS) |
           (marks.chord < 0 ? 0 : ENTRY_FLAG_CHORD_SYMBOLS);
}

std::vector<uint16_t> EntryWords(uint32_t entry, int incident) {
    return {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), (uint16_t)incident};
}

void PutMarks(testsupport::ScoreBuilder& builder, uint32_t entry, const FigureMarks& marks) {
    for (size_t i = 0; i < marks.articulations.size(); ++i) {
        std::vector<uint8_t> record(ARTICULATION_RECORD_SIZE, 0);
        LeSetU16(record.data(), ARTICULATION_OFF_DEFINITION, marks.articulations[i]);
        builder.PutRecord(TAG_ARTICULATION, EntryWords(entry, (int)i), record);
    }
    for (size_t i = 0; i < marks.expressions.size(); ++i) {
        std::vector<uint8_t> record(ENTRY_EXPRESSION_RECORD_SIZE, 0);
        LeSetU16(record.data(), ENTRY_EXPRESSION_OFF_DEFINITION, marks.expressions[i].first);
        if (marks.expressions[i].second)
            LeSetU16(record.data(), ENTRY_EXPRESSION_OFF_FLAGS, ENTRY_EXPRESSION_FLAG_TEXT);
        builder.PutRecord(TAG_ENTRY_EXPRESSION, EntryWords(entry, (int)i), record);
    }
    if (marks.chord >= 0) {
        std::vector<uint8_t> record(CHORD_SYMBOL_RECORD_SIZE, 0);
        LeSetU16(record.data(), CHORD_SYMBOL_OFF_REG, kChords[marks.chord].root);
        LeSetU16(record.data(), CHORD_SYMBOL_OFF_SUFFIX, kChords[marks.chord].suffix);
        builder.PutRecord(TAG_CHORD_SYMBOL, EntryWords(entry, 0), record);
    }
}

std::vector<uint8_t> TextRecord(const std::string& text) {
    std::vector<uint8_t> record(TEXT_EXPRESSION_DEF_OFF_TEXT + text.size() + 1, 0);
    std::copy(text.begin(), text.end(), record.begin() + TEXT_EXPRESSION_DEF_OFF_TEXT);
    return record;
}

// The definitions the marks name: texts, the shape and the chord suffixes.
void PutDefinitions(testsupport::ScoreBuilder& builder) {
    for (uint16_t i = 0; i < 4; ++i)
        builder.PutRecord(TAG_TEXT_EXPRESSION_DEF, {(uint16_t)(i + 1), 0},
                          TextRecord(std::string(1, kSigns[i])));
    for (uint16_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i)
        builder.PutRecord(TAG_TEXT_EXPRESSION_DEF, {(uint16_t)(kFirstTextDefinition + i), 0},
                          TextRecord(kTexts[i]));
    std::vector<uint8_t> shape(SHAPE_EXPRESSION_DEF_RECORD_SIZE, 0);
    LeSetU16(shape.data(), SHAPE_EXPRESSION_DEF_OFF_SHAPE, 1);
    builder.PutRecord(TAG_SHAPE_EXPRESSION_DEF, {kShapeDefinition, 0}, shape);
    for (uint16_t s = 0; s < sizeof kSuffixes / sizeof kSuffixes[0]; ++s)
        for (uint16_t i = 0; kSuffixes[s][i] != '\0'; ++i) {
            std::vector<uint8_t> element(CHORD_SUFFIX_RECORD_SIZE, 0);
            LeSetS16(element.data(), CHORD_SUFFIX_OFF_SYMBOL, (int16_t)kSuffixes[s][i]);
            builder.PutRecord(TAG_CHORD_SUFFIX, {(uint16_t)(s + 1), i}, element);
        }
}

// A measure's expressions and repeat texts, with the measure flags that announce them.
uint16_t PutMeasureMarks(Random& r, testsupport::ScoreBuilder& builder, int m) {
    uint16_t flags = 0;
    if (r.chance(20)) {
        flags |= MEASURE_FLAG_EXPRESSIONS;
        int count = r.between(1, 2);
        for (int i = 0; i < count; ++i) {
            std::vector<uint8_t> record(MEASURE_EXPRESSION_RECORD_SIZE, 0);
            int kind = r.below(3);
            uint16_t definition = kind == 0   ? (uint16_t)r.between(1, 4)
                                  : kind == 1 ? (uint16_t)(kFirstTextDefinition + r.below(4))
                                              : kShapeDefinition;
            LeSetU16(record.data(), MEASURE_EXPRESSION_OFF_DEFINITION, definition);
            if (kind == 2)
                LeSetU16(record.data(), MEASURE_EXPRESSION_OFF_FLAGS,
                         MEASURE_EXPRESSION_FLAG_SHAPE);
            builder.PutRecord(TAG_MEASURE_EXPRESSION, {(uint16_t)m, (uint16_t)i}, record);
        }
    }
    if (r.chance(20)) {
        flags |= MEASURE_FLAG_REPEAT_TEXTS;
        std::vector<int16_t> texts;
        if (r.chance(40)) texts.push_back(Pick(r, kSignsOfMeasure));
        if (texts.empty() || r.chance(50)) texts.push_back(Pick(r, kJumps));
        for (size_t i = 0; i < texts.size(); ++i) {
            std::vector<uint8_t> record(REPEAT_TEXT_RECORD_SIZE, 0);
            bool shown = texts[i] == 5 || texts[i] == 6 || texts[i] == 10;
            LeSetS16(record.data(), REPEAT_TEXT_OFF_TARGET, shown ? (int16_t)r.between(1, 99) : 0);
            LeSetS16(record.data(), REPEAT_TEXT_OFF_NUMBER, texts[i]);
            builder.PutRecord(TAG_REPEAT_TEXT, {(uint16_t)m, (uint16_t)i}, record);
        }
    }
    return flags;
}

}  // namespace

std::vector<std::pair<std::string, char>> SampleSignGlyphs() {
    std::vector<std::pair<std::string, char>> glyphs;
    for (int i = 0; i < 4; ++i) glyphs.emplace_back(kSignNames[i], kSigns[i]);
    return glyphs;
}

uint32_t Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return (uint32_t)(state_ >> 16);
}

void BuildRandomScore(uint64_t seed, const ScoreShape& shape, zhost::Document& document) {
    Random r(seed);
    testsupport::ScoreBuilder builder(document);
    int staves = r.between(1, shape.maxStaves);
    int measures = r.between(1, shape.maxMeasures);

    std::vector<int> measureTimes;
    for (int m = 0; m < measures; ++m) {
        testsupport::MeasureSpec measure;
        measure.beats = (int16_t)r.between(1, 7);
        do measure.beatDuration = Pick(r, kBeatDurations);
        while (!shape.sixtyFourthBeats && measure.beatDuration == 192);
        measure.key = (int16_t)KeyWord(r);
        measure.flags = MeasureFlags(r);
        measureTimes.push_back(measure.beats * measure.beatDuration);
        int number = builder.AddMeasure(measure);
        if (shape.marks) {
            uint16_t flags = PutMeasureMarks(r, builder, number);
            if (flags != 0) {
                measure.flags |= flags;
                std::vector<uint8_t> record(MEASURE_RECORD_SIZE, 0);
                const uint16_t words[4] = {(uint16_t)number, 0, 0, 0};
                const zhost::Bytes* held = document.find(zhost::MakeKey(TAG_MEASURE, words));
                if (held != nullptr) record.assign(held->begin(), held->end());
                SetMeasureFlags(record.data(), (uint16_t)(::MeasureFlags(record.data()) | flags));
                builder.PutRecord(TAG_MEASURE, {(uint16_t)number, 0}, record);
            }
        }
    }
    if (shape.marks) PutDefinitions(builder);
    for (int s = 0; s < staves; ++s) {
        testsupport::StaffSpec staffRecord;
        staffRecord.fullName = "Staff " + std::to_string(s + 1);
        if (r.chance(15)) staffRecord.topLines = staffRecord.bottomLines = 1;
        // A staff's first clef is in its measure 1 or, now and then, only in the staff
        // record (in its low or its high byte). The exporter takes a staff record's clef only
        // when it is one of the first eight (TREBLE to BARITONE).
        bool clefInStaffRecord = r.chance(25);
        if (clefInStaffRecord) {
            uint16_t clef = (uint16_t)r.below(8), other = (uint16_t)r.below(16);
            staffRecord.highClef = r.chance(50);
            staffRecord.clefs = staffRecord.highClef ? (uint16_t)(clef << 8 | other)
                                                     : (uint16_t)(other << 8 | clef);
        }
        int16_t staff = builder.AddStaff(staffRecord);
        for (int m = 1; m <= measures; ++m) {
            // Later measures change the clef now and then and otherwise keep the one before;
            // a measure may name a clef list instead, of which the first clef counts.
            if ((m == 1 && !clefInStaffRecord) || (m > 1 && r.chance(25))) {
                if (r.chance(20)) {
                    uint16_t list = (uint16_t)(s * 100 + m);
                    builder.SetClefList(list, {Pick(r, kClefs), Pick(r, kClefs)});
                    builder.SetMeasureClef(staff, m, (int16_t)list, true);
                } else {
                    builder.SetMeasureClef(staff, m, Pick(r, kClefs));
                }
            }
            for (int layer = 1; layer <= 2; ++layer) {
                if (!r.chance(layer == 1 ? 75 : 30)) continue;
                std::vector<LayerTuplet> tuplets;
                std::vector<EntrySpec> figures = Figures(r, shape.maxFigures, measureTimes[m - 1], &tuplets);
                std::vector<FigureMarks> marks;
                for (EntrySpec& figure : figures) {
                    marks.push_back(shape.marks ? MarksOf(r, !(figure.flags & ENTRY_FLAG_NOTE))
                                                : FigureMarks());
                    figure.flags |= FlagsOf(marks.back());
                    if (!marks.back().expressions.empty()) figure.marks |= ENTRY_MARK_EXPRESSIONS;
                }
                builder.SetEntries(staff, m, layer, figures);
                const zhost::Bytes* frame = document.frame(staff, m, layer);
                for (size_t i = 0; frame != nullptr && i < marks.size() &&
                                   (i + 1) * ENTRY_RECORD_SIZE <= frame->size();
                     ++i)
                    PutMarks(builder, EntryNumber(frame->data() + i * ENTRY_RECORD_SIZE), marks[i]);
                for (const LayerTuplet& t : tuplets)
                    builder.SetTuplet(staff, m, layer, t.index, t.number, t.unit, t.refNumber,
                                      t.unit, t.flags);
            }
        }
    }
    // Slot order need not follow the staff numbers.
    if (staves > 1 && r.chance(20)) {
        std::vector<int16_t> slots = document.slots();
        std::reverse(slots.begin(), slots.end());
        document.setSlots(slots);
    }
}

}  // namespace roundtrip
