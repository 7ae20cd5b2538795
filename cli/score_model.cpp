#include "cli/score_model.h"

#include "cli/record_view.h"
#include "cli/clef_table.h"
#include "cli/tuplet_time.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/cp1252.h"

namespace zcli {

namespace {

using zhost::Bytes;
using zhost::Document;

const int kMaxIncidents = 64;          // records looked for per measure or entry
const char kChordRoots[] = "FGABCDE";  // by the low four bits of the chord symbol's reg
const int kLastStandardClef = 7;       // clefs an earlier measure or the staff record pass on

// A host text from `offset` of a record up to its zero byte, without the leading format
// commands ("^font(...)" and the like), as UTF-8.
std::string HostText(const Bytes* record, size_t offset) {
    if (record == nullptr || record->size() <= offset) return std::string();
    std::string text(record->begin() + offset, record->end());
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    size_t at = 0;
    while (at < text.size() && text[at] == '^') {
        size_t close = text.find(')', at);
        if (close == std::string::npos) break;
        at = close + 1;
    }
    return zhost::Cp1252ToUtf8(text.substr(at));
}

// The text of a staff name: its text number names a text record, which names the block.
std::string NameText(const Document& document, uint16_t textNumber) {
    if (textNumber == 0) return std::string();
    const Bytes* text = FindRecord(document, TAG_TEXT_SPEC, textNumber, 0);
    if (text == nullptr) return std::string();
    return HostText(FindRecord(document, TAG_TEXT_BLOCK, Word(text, TEXT_SPEC_OFF_BLOCK), 0), 0);
}

// A record attached to an entry: key {entry low, entry high, incident}.
const Bytes* EntryRecord(const Document& document, uint32_t tag, uint32_t entry, int incident) {
    return FindRecord(document, tag, (uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16),
                      (uint16_t)incident);
}

// The first chord symbol's name: its root letter, then its suffix's characters and numbers.
std::string ChordSymbol(const Document& document, uint32_t entry) {
    const Bytes* chord = EntryRecord(document, TAG_CHORD_SYMBOL, entry, 0);
    if (chord == nullptr) return std::string();
    int root = Word(chord, CHORD_SYMBOL_OFF_REG) & 0xF;
    std::string name(1, root < 7 ? kChordRoots[root] : '?');
    uint16_t suffix = Word(chord, CHORD_SYMBOL_OFF_SUFFIX);
    for (int element = 0; element < kMaxIncidents; ++element) {
        const Bytes* part = FindRecord(document, TAG_CHORD_SUFFIX, suffix, (uint16_t)element);
        if (part == nullptr) break;
        int symbol = (int16_t)Word(part, CHORD_SUFFIX_OFF_SYMBOL);
        if (Word(part, CHORD_SUFFIX_OFF_FLAGS) & CHORD_SUFFIX_FLAG_NUMBER)
            name += std::to_string(symbol);
        else
            name += symbol >= 0x20 && symbol < 0x7F ? (char)symbol : '?';
    }
    return name;
}

// The syllable of the entry's first lyric: the field of its number when the verse is split
// at hyphens and blanks.
std::string Lyric(const Document& document, uint32_t entry) {
    const Bytes* lyric = EntryRecord(document, TAG_LYRIC, entry, 0);
    if (lyric == nullptr) return std::string();
    std::string verse =
        HostText(FindRecord(document, TAG_VERSE_TEXT, Word(lyric, LYRIC_OFF_VERSE), 0), 0);
    int wanted = (int16_t)Word(lyric, LYRIC_OFF_SYLLABLE);
    int field = 1;
    std::string syllable;
    for (char c : verse) {
        if (c == ' ' || c == '-') {
            if (++field > wanted) break;
        } else if (field == wanted) {
            syllable += c;
        }
    }
    return syllable;
}

// Characters, not bytes, of a UTF-8 text: a sign of the music font such as pp is one
// character of the host's code page but two bytes once converted.
size_t CharacterCount(const std::string& utf8) {
    size_t count = 0;
    for (char c : utf8) count += ((unsigned char)c & 0xC0) != 0x80;
    return count;
}

// An expression by its definition: a text of more than one character as words, and one
// character (a sign of the music font) or a shape as a sign that only the mapping table can
// name.
void AddExpression(const Document& document, uint16_t number, bool shape,
                   std::vector<SignFacts>* signs, std::vector<std::string>* texts) {
    if (shape) {
        const Bytes* definition = FindRecord(document, TAG_SHAPE_EXPRESSION_DEF, number, 0);
        if (definition != nullptr)
            signs->push_back({true, (int16_t)Word(definition, SHAPE_EXPRESSION_DEF_OFF_SHAPE), ""});
        return;
    }
    std::string text = HostText(FindRecord(document, TAG_TEXT_EXPRESSION_DEF, number, 0),
                                TEXT_EXPRESSION_DEF_OFF_TEXT);
    if (CharacterCount(text) > 1)
        texts->push_back(text);
    else if (!text.empty())
        signs->push_back({false, number, text});
}

void ReadExpressions(const Document& document, uint32_t entry, FigureFacts* figure) {
    for (int incident = 0; incident < kMaxIncidents; ++incident) {
        const Bytes* expression = EntryRecord(document, TAG_ENTRY_EXPRESSION, entry, incident);
        if (expression == nullptr) break;
        AddExpression(document, Word(expression, ENTRY_EXPRESSION_OFF_DEFINITION),
                      !(Word(expression, ENTRY_EXPRESSION_OFF_FLAGS) & ENTRY_EXPRESSION_FLAG_TEXT),
                      &figure->signs, &figure->texts);
    }
}

std::vector<int> Articulations(const Document& document, uint32_t entry) {
    std::vector<int> numbers;
    for (int incident = 0; incident < kMaxIncidents; ++incident) {
        const Bytes* articulation = EntryRecord(document, TAG_ARTICULATION, entry, incident);
        if (articulation == nullptr) break;
        numbers.push_back(Word(articulation, ARTICULATION_OFF_DEFINITION));
    }
    return numbers;
}

MeasureFacts ReadMeasure(const Document& document, int m) {
    MeasureFacts facts;
    const Bytes* record = FindRecord(document, TAG_MEASURE, (uint16_t)m, 0);
    facts.beats = (int16_t)Word(record, MEASURE_OFF_BEATS);
    facts.beatDuration = (int16_t)Word(record, MEASURE_OFF_BEAT_DURATION);
    facts.timeKnown =
        TimeSignature(facts.beats, facts.beatDuration, &facts.numerator, &facts.denominator);
    facts.key = ReadKey(Word(record, MEASURE_OFF_KEY));
    uint16_t flags = Word(record, MEASURE_OFF_FLAGS);
    facts.barline = (flags >> 4) & 0xF;
    facts.startRepeat = (flags & MEASURE_FLAG_REPEAT_START) != 0;
    facts.endRepeat = (flags & MEASURE_FLAG_REPEAT_END) != 0;
    facts.ending = (flags & MEASURE_FLAG_ENDING) != 0;
    for (int incident = 0; (flags & MEASURE_FLAG_EXPRESSIONS) && incident < kMaxIncidents;
         ++incident) {
        const Bytes* expression =
            FindRecord(document, TAG_MEASURE_EXPRESSION, (uint16_t)m, (uint16_t)incident);
        if (expression == nullptr) break;
        AddExpression(
            document, Word(expression, ENTRY_EXPRESSION_OFF_DEFINITION),
            (Word(expression, MEASURE_EXPRESSION_OFF_FLAGS) & MEASURE_EXPRESSION_FLAG_SHAPE) != 0,
            &facts.signs, &facts.texts);
    }
    if (flags & MEASURE_FLAG_REPEAT_TEXTS) {
        for (int incident = 0; incident < kMaxIncidents; ++incident) {
            const Bytes* text =
                FindRecord(document, TAG_REPEAT_TEXT, (uint16_t)m, (uint16_t)incident);
            if (text == nullptr) break;
            facts.repeatMarks.push_back({(int16_t)Word(text, REPEAT_TEXT_OFF_NUMBER),
                                         (int16_t)Word(text, REPEAT_TEXT_OFF_TARGET)});
        }
    }
    return facts;
}

// The staff's own clef from its clef-lookup record {staff, 1}; -1 when there is none.
int StaffRecordClef(const Document& document, int16_t staffId) {
    const Bytes* staff = FindRecord(document, TAG_STAFF, (uint16_t)staffId, 1);
    if (staff == nullptr) return -1;
    uint16_t clefs = Word(staff, STAFF_OFF_CLEFS);
    int clef =
        (Word(staff, STAFF_OFF_CLEF_FLAGS) & STAFF_CLEF_HIGH_BYTE) ? clefs >> 8 : clefs & 0xFF;
    return clef <= kLastStandardClef ? clef : -1;
}

// The clefs of a staff's measures as the exporter finds them: a measure's own
// per-staff-measure record (its clef list's first clef when it has one), else the nearest
// earlier measure's clef when it is a standard one, else the staff record's; otherwise the
// clef carried from the measure before. Walked forward once, so a long staff stays quick.
class ClefWalk {
public:
    ClefWalk(const Document& document, int16_t staffId)
        : document_(document), staffId_(staffId), staffClef_(StaffRecordClef(document, staffId)) {}

    int next(int m) {
        const Bytes* record =
            FindRecord(document_, TAG_STAFF_MEASURE, (uint16_t)staffId_, (uint16_t)m);
        if (record != nullptr) {
            int clef = (int16_t)Word(record, STAFF_MEASURE_OFF_CLEF);
            if (Word(record, STAFF_MEASURE_OFF_FLAGS) & STAFF_MEASURE_FLAG_CLEF_LIST) {
                const Bytes* first = FindRecord(document_, TAG_CLEF_LIST, (uint16_t)clef, 0);
                clef = first != nullptr ? (int16_t)Word(first, CLEF_LIST_OFF_CLEF) : carried_;
            }
            haveEarlier_ = true;
            earlier_ = clef;
            carried_ = clef;
        } else if (haveEarlier_) {
            if (earlier_ >= 0 && earlier_ <= kLastStandardClef) carried_ = earlier_;
        } else if (staffClef_ >= 0) {
            carried_ = staffClef_;
        }
        return carried_;
    }

private:
    const Document& document_;
    int16_t staffId_;
    int staffClef_;
    bool haveEarlier_ = false;
    int earlier_ = 0;  // the clef of the nearest earlier measure with a record
    int carried_ = 0;
};

FigureFacts ReadFigure(const Document& document, const uint8_t* entry, const KeyFacts& key) {
    FigureFacts figure;
    uint32_t flags = EntryFlags(entry);
    uint32_t number = EntryNumber(entry);
    figure.slurMark = (EntryMarks(entry) & ENTRY_MARK_SLUR) != 0;
    if (flags & ENTRY_FLAG_CHORD_SYMBOLS) figure.chordSymbol = ChordSymbol(document, number);
    if (flags & ENTRY_FLAG_LYRICS) figure.lyric = Lyric(document, number);
    if (EntryMarks(entry) & ENTRY_MARK_EXPRESSIONS) ReadExpressions(document, number, &figure);
    if (flags & ENTRY_FLAG_ARTICULATIONS) figure.articulations = Articulations(document, number);
    figure.units = EntryDuration(entry);
    figure.rest = !(flags & ENTRY_FLAG_NOTE);
    figure.stemUp = (flags & ENTRY_FLAG_STEM_UP) != 0;
    figure.grace = (flags & ENTRY_FLAG_GRACE) != 0;
    figure.hidden = (flags & ENTRY_FLAG_HIDDEN) != 0;
    if (figure.rest) return figure;
    for (int i = 0; i < EntryReadableNotes(entry); ++i) {
        const uint8_t* note = EntryNoteConst(entry, i);
        NoteFacts facts;
        facts.pitch = SoundingPitch(NoteDisplacement(note), NoteAlteration(note), key);
        facts.tieStart = (NoteFlags(note) & NOTE_FLAG_TIE_START) != 0;
        figure.notes.push_back(facts);
    }
    return figure;
}

std::vector<FigureFacts> ReadLayer(const Document& document, const Bytes& frame,
                                   const KeyFacts& key, int64_t* length) {
    std::vector<FigureFacts> figures;
    LayerClock clock(document);
    for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame.size(); at += ENTRY_RECORD_SIZE) {
        const uint8_t* entry = frame.data() + at;
        FigureFacts figure = ReadFigure(document, entry, key);
        TupletFacts tuplet;
        if (!figure.grace && TupletAt(document, entry, &tuplet))
            figure.tupletNumber = tuplet.number;
        clock.step(entry);
        figures.push_back(figure);
    }
    *length = clock.now();
    return figures;
}

}  // namespace

ScoreFacts ReadScoreFacts(const Document& document) {
    ScoreFacts score;
    for (int m = 1; m <= document.measureCount(); ++m)
        score.measures.push_back(ReadMeasure(document, m));
    for (int16_t staffId : document.slots()) {
        StaffFacts staff;
        staff.id = staffId;
        const Bytes* record = FindRecord(document, TAG_STAFF, (uint16_t)staffId, 0);
        int top = (int16_t)Word(record, STAFF_OFF_TOP_LINES);
        staff.lines = top != 0 ? top : (int16_t)Word(record, STAFF_OFF_BOTTOM_LINES);
        staff.name = NameText(document, Word(record, STAFF_OFF_FULL_NAME));
        staff.shortName = NameText(document, Word(record, STAFF_OFF_SHORT_NAME));
        ClefWalk clefs(document, staffId);
        for (int m = 1; m <= document.measureCount(); ++m) {
            StaffMeasureFacts measure;
            measure.clef = clefs.next(m);
            const KeyFacts& key = score.measures[m - 1].key;
            for (int layer = 1; layer <= kScoreLayers; ++layer) {
                const Bytes* frame = document.frame(staffId, m, layer);
                if (frame != nullptr)
                    measure.layers[layer - 1] =
                        ReadLayer(document, *frame, key, &measure.lengths[layer - 1]);
            }
            staff.measures.push_back(measure);
        }
        score.staves.push_back(staff);
    }
    return score;
}

namespace {

// Repeat texts by the host's number; "%d" texts show the target.
struct RepeatTextRow {
    int text;
    const char* words;
    bool showsTarget;
};
const RepeatTextRow kRepeatTexts[] = {
    {1, "D.C. al Fine", false},   {2, "D.C. al Coda", false}, {3, "D.S. al Fine", false},
    {4, "D.S. al Coda", false},   {5, "D.S. al ", true},      {6, "To coda ", true},
    {7, "Fine", false},           {8, "coda", false},         {9, "segno", false},
    {10, "Go To Measure ", true},
};

struct BarlineRow {
    int kind;
    const char* name;
};
const BarlineRow kBarlines[] = {
    {0, "none"},  {1, "single"}, {2, "double"},  {3, "dashed"},
    {4, "thick"}, {5, "final"},  {6, "partial"},
};

}  // namespace

std::string RepeatMarkText(const RepeatMark& mark) {
    for (const RepeatTextRow& row : kRepeatTexts)
        if (row.text == mark.text)
            return row.showsTarget ? row.words + std::to_string(mark.target) : row.words;
    return "repeat text " + std::to_string(mark.text);
}

std::string BarlineName(int kind) {
    for (const BarlineRow& row : kBarlines)
        if (row.kind == kind) return row.name;
    return "custom " + std::to_string(kind);
}

}  // namespace zcli
