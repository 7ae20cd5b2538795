/*
 * Decodes host records into plain views and compares two such views position by position.
 * ReadScoreView reads the measures first, because ReadStaff needs each measure's key to turn
 * stored displacements into sounding pitches. CompareViews then walks the measures and staves both
 * sides have, and the Compare helpers append to one Differences object, so the results come in
 * walking order. CompareScores runs the same walk and keeps the lines whose aspect the package
 * carries. Reading and comparing share no state but the views, so a view built in another way can
 * be compared too if it keeps their rules.
 */
#include "cli/score_compare.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "cli/beat_table.h"
#include "cli/clef_table.h"
#include "cli/key_table.h"
#include "cli/record_view.h"
#include "cli/tuplet_time.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace zcli {

namespace {

using zhost::Bytes;
using zhost::Document;

// --- tables ---------------------------------------------------------------------------------

// Undotted note values, shortest first.
struct ValueRow {
    int units;
    const char* name;
};
const ValueRow kValues[] = {
    {16, "256th"},   {32, "128th"},   {64, "64th"},           {128, "32nd"},
    {256, "16th"},   {512, "eighth"}, {1024, "quarter"},      {2048, "half"},
    {4096, "whole"}, {8192, "breve"}, {16384, "four wholes"},
};
const char* const kDotNames[] = {"", "dotted ", "double-dotted ", "triple-dotted "};

// Indexed by the value of BarlineKind, so the order must follow that enum; the next table follows
// FigureKind in the same way.
const char* const kBarlineNames[] = {"invisible", "single", "double", "dashed", "thick", "final"};
const char* const kFigureKindNames[] = {"note", "chord", "rest"};

// --- reading --------------------------------------------------------------------------------

MeasureView ReadMeasure(const Document& document, int m) {
    const Bytes* record = FindRecord(document, TAG_MEASURE, (uint16_t)m, 0);
    MeasureView view;
    int beats = (int16_t)Word(record, MEASURE_OFF_BEATS);
    view.beatUnits = (int16_t)Word(record, MEASURE_OFF_BEAT_DURATION);
    view.units = beats * view.beatUnits;
    view.numerator = beats;
    // Zero stays when neither step below finds a note value. TimeText then prints the beats and
    // their units, and CompareMeasures compares the units in place of a denominator.
    view.denominator = 0;
    int multiplier = 1, denominator = 0;
    if (BeatValue(view.beatUnits, &multiplier, &denominator)) {
        // The multiplier moves into the numerator: for a beat of three eighths, multiplier 3 and
        // denominator 8, two beats read as 6/8.
        view.numerator = beats * multiplier;
        view.denominator = denominator;
    }
    // Other plain note values (a 64th beat, as an imported x/64 gives) read the same way.
    if (view.denominator == 0 && view.beatUnits > 0 && view.beatUnits <= 4096 &&
        4096 % view.beatUnits == 0)
        view.denominator = 4096 / view.beatUnits;
    uint16_t key = Word(record, MEASURE_OFF_KEY);
    view.keyRaw = key;
    // The high byte is the mode and the low byte a signed count of accidentals: 0x01FD gives mode
    // 1 and count -3, three flats minor. Values above 0x3FFF are sent straight to the non-standard
    // mode.
    view.keyMode = key <= 0x3FFF ? key >> 8 : 2;
    view.keyCount = (int8_t)(key & 0xFF);
    if (view.keyMode > 1 || view.keyCount < -7 || view.keyCount > 7) {
        // Any mode above 1 becomes 2 and the count is cleared, so later steps never see a count
        // outside -7 to 7. The original word survives in keyRaw, which KeyText prints.
        view.keyMode = 2;
        view.keyCount = 0;
    }
    uint16_t flags = Word(record, MEASURE_OFF_FLAGS);
    int kind = (flags >> 4) & 0xF;
    // Kinds above 5 have no enum value; reading them as Single also keeps the index into
    // kBarlineNames in range.
    view.barline = kind <= 5 ? (BarlineKind)kind : BarlineKind::Single;
    view.startRepeat = (flags & MEASURE_FLAG_REPEAT_START) != 0;
    view.endRepeat = (flags & MEASURE_FLAG_REPEAT_END) != 0;
    return view;
}

int TonicStep(const MeasureView& measure) { return KeyTonic(measure.keyCount, measure.keyMode); }

int KeyAlteration(const MeasureView& measure, int letter) {
    // The qualifier is needed: inside this unnamed namespace the plain name would find the
    // function being defined, which hides the one in zcli. A non-standard key alters no letter.
    return measure.keyMode > 1 ? 0 : zcli::KeyAlteration(measure.keyCount, letter);
}

// The step's pitch letter, 0..6, also for steps below middle C.
int Letter(int step) { return ((step % 7) + 7) % 7; }

// Tries every plain value with 0 to 3 dots and takes the exact match: 1792 is 1024 + 512 + 256, so
// it gives base 1024 and two dots. The values double from row to row and three dots stay below the
// next one, so no duration can match two rows.
void SplitDuration(int units, FigureView* figure) {
    for (const ValueRow& row : kValues) {
        int d = row.units;
        // Dotted values as the host forms them: d + d/2 (+ d/4 (+ d/8)).
        int dotted[4] = {d, d + d / 2, d + d / 2 + d / 4, d + d / 2 + d / 4 + d / 8};
        for (int dots = 0; dots < 4; ++dots) {
            if (dotted[dots] == units) {
                figure->baseUnits = d;
                figure->dots = dots;
                return;
            }
        }
    }
    // Nothing matched: the whole duration is kept, and -1 dots makes DurationName print it as a
    // number of units.
    figure->baseUnits = units;
    figure->dots = -1;
}

// Euclid's algorithm. The result is never negative, so dividing by it leaves the signs of a
// fraction as they were.
int64_t CommonDivisor(int64_t a, int64_t b) {
    while (b != 0) {
        int64_t r = a % b;
        a = b;
        b = r;
    }
    return a < 0 ? -a : a;
}

// A figure that starts no tuplet gets the default view, whose number is 0. Otherwise the fraction
// is the real length over the written length: three notes of 512 in the time of two give
// 1024/1536, reduced to 2/3.
TupletView ReadTuplet(const Document& document, const uint8_t* entry) {
    TupletView view;
    TupletFacts tuplet;
    if (!TupletAt(document, entry, &tuplet)) return view;
    view.number = tuplet.number;
    view.realNum = (int64_t)tuplet.refNumber * tuplet.refUnit;
    view.realDen = (int64_t)tuplet.number * tuplet.unit;
    // Reducing makes equal ratios compare equal however they are stored: a reference of two 512s
    // or of one 1024 gives the same fraction.
    int64_t divisor = CommonDivisor(view.realNum, view.realDen);
    view.realNum /= divisor;
    view.realDen /= divisor;
    // Below wins over above, as the exporter reads the bits.
    view.below = (tuplet.flags & TUPLET_FLAG_BELOW) != 0;
    // A bend counts as a line, so the two shapes are not told apart in a comparison.
    view.line = (tuplet.flags & (TUPLET_FLAG_LINE | TUPLET_FLAG_BEND)) != 0;
    return view;
}

// The measure must be the one that holds the entry, since its key decides the pitches. A rest
// returns early with no pitches or ties, but with its duration, tuplet and slur marks already set.
FigureView ReadFigure(const Document& document, const uint8_t* entry, const MeasureView& measure) {
    FigureView figure;
    uint32_t flags = EntryFlags(entry);
    SplitDuration(EntryDuration(entry), &figure);
    figure.grace = (flags & ENTRY_FLAG_GRACE) != 0;
    figure.hidden = (flags & ENTRY_FLAG_HIDDEN) != 0;
    figure.tuplet = ReadTuplet(document, entry);
    figure.inTuplet = (EntryMarks(entry) & ENTRY_MARK_IN_TUPLET) != 0;
    figure.slur = (EntryMarks(entry) & ENTRY_MARK_SLUR) != 0;
    if (!(flags & ENTRY_FLAG_NOTE)) return figure;  // a rest: its position is not carried

    int notes = EntryReadableNotes(entry);
    figure.kind = EntryNoteCount(entry) == 1 ? FigureKind::Note : FigureKind::Chord;
    figure.stemUp = (flags & ENTRY_FLAG_STEM_UP) != 0;
    int tonic = TonicStep(measure);
    // Each pitch travels with its ties through the sort, so the two lists filled at the end stay
    // parallel.
    std::vector<std::pair<PitchView, TieView>> sounding;
    for (int i = 0; i < notes; ++i) {
        const uint8_t* note = EntryNoteConst(entry, i);
        PitchView pitch;
        // With the tonic at step 4, a displacement of 6 gives step 10, an F. If the key sharpens F
        // and the note's own alteration is 0, the result is F#5.
        pitch.step = NoteDisplacement(note) + tonic;
        pitch.alter = KeyAlteration(measure, Letter(pitch.step)) + NoteAlteration(note);
        TieView tie;
        tie.start = (NoteFlags(note) & NOTE_FLAG_TIE_START) != 0;
        tie.end = (NoteFlags(note) & NOTE_FLAG_TIE_END) != 0;
        sounding.emplace_back(pitch, tie);
    }
    // Figures are compared note by note by index, so the order in which a chord's notes are stored
    // must not matter. A stable sort keeps notes of equal pitch, and with them their ties, in
    // stored order.
    std::stable_sort(sounding.begin(), sounding.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& note : sounding) {
        figure.pitches.push_back(note.first);
        figure.ties.push_back(note.second);
    }
    return figure;
}

// The clef a measure's own clef record gives: its clef word, or the first clef of the clef
// list it names (the clef the measure begins with); false when that list is missing.
bool OwnClef(const Document& document, const Bytes* own, int* clef) {
    uint16_t word = Word(own, STAFF_MEASURE_OFF_CLEF);
    if (!(Word(own, STAFF_MEASURE_OFF_FLAGS) & STAFF_MEASURE_FLAG_CLEF_LIST)) {
        *clef = (int16_t)word;
        return true;
    }
    const Bytes* first = FindRecord(document, TAG_CLEF_LIST, word, 0, 0);
    // The caller's clef is left untouched, so ReadStaff goes on with the clef it was carrying.
    if (first == nullptr) return false;
    *clef = (int16_t)Word(first, CLEF_LIST_OFF_CLEF);
    return true;
}

// The staff's own clef byte in the clef-lookup record {staff, 1}; -1 without one.
int StaffClef(const Document& document, int16_t staffId) {
    const Bytes* staff = FindRecord(document, TAG_STAFF, (uint16_t)staffId, 1);
    if (staff == nullptr) return -1;
    uint16_t clefs = Word(staff, STAFF_OFF_CLEFS);
    return (Word(staff, STAFF_OFF_CLEF_FLAGS) & STAFF_CLEF_HIGH_BYTE) ? clefs >> 8 : clefs & 0xFF;
}

// Builds one entry per measure, even where the staff has no records, because CompareViews indexes
// the staves with the document's measure numbers. The measures passed in must therefore cover the
// whole document in order.
StaffView ReadStaff(const Document& document, int16_t staffId,
                    const std::vector<MeasureView>& measures) {
    StaffView view;
    const Bytes* staff = FindRecord(document, TAG_STAFF, (uint16_t)staffId, 0);
    int top = (int16_t)Word(staff, STAFF_OFF_TOP_LINES);
    int lines = top != 0 ? top : (int16_t)Word(staff, STAFF_OFF_BOTTOM_LINES);
    view.lines = lines != 0 ? lines : 5;  // no line count at all is read as five lines

    // A measure without its own clef record keeps the clef of the measure before it.
    int staffClef = StaffClef(document, staffId);
    // The clef before the first measure's own record is the staff's, or clef 0 when the staff has
    // none. From there the variable runs through the loop and changes where a measure brings its
    // own.
    int clef = staffClef >= 0 ? staffClef : 0;
    for (size_t i = 0; i < measures.size(); ++i) {
        int m = (int)i + 1;
        const Bytes* own = FindRecord(document, TAG_STAFF_MEASURE, (uint16_t)staffId, (uint16_t)m);
        if (own != nullptr) OwnClef(document, own, &clef);
        StaffMeasureView measure;
        measure.clef = clef;
        for (int layer = 1; layer <= kLayersCarried; ++layer) {
            const Bytes* frame = document.frame(staffId, m, layer);
            // A layer without a frame stays empty with length 0.
            if (frame == nullptr) continue;
            // A new clock for each frame, so that a layer's length counts from its own start. It
            // is stepped through the entries in stored order, grace notes included, and read once
            // the frame is done.
            LayerClock clock(document);
            // The condition needs a whole record to remain, so an incomplete one at the end of the
            // frame is not read.
            for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame->size(); at += ENTRY_RECORD_SIZE) {
                measure.layers[layer - 1].push_back(
                    ReadFigure(document, frame->data() + at, measures[i]));
                clock.step(frame->data() + at);
            }
            measure.lengths[layer - 1] = clock.now();
        }
        view.measures.push_back(measure);
    }
    return view;
}

// --- texts ----------------------------------------------------------------------------------

std::string TimeText(const MeasureView& m) {
    if (m.denominator == 0)
        return std::to_string(m.numerator) + " beats of " + std::to_string(m.beatUnits) + " units";
    return std::to_string(m.numerator) + "/" + std::to_string(m.denominator);
}

std::string KeyText(const MeasureView& m) {
    // CompareMeasures compares these texts as values, so the raw number must appear here: without
    // it two different non-standard keys would count as equal.
    if (m.keyMode > 1) return "non-standard key " + std::to_string(m.keyRaw);
    int n = m.keyCount < 0 ? -m.keyCount : m.keyCount;
    std::string text =
        n == 0 ? "no accidentals"
               : std::to_string(n) + (m.keyCount > 0 ? " sharp" : " flat") + (n == 1 ? "" : "s");
    return text + (m.keyMode == 0 ? " major" : " minor");
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// "3 in the time of 2, above", "5 at 3/5 of their length, below, with a line", "none".
std::string TupletText(const TupletView& t) {
    if (t.number == 0) return "none";
    // The number of notes times the fraction is the time they fill. For 3 notes at 2/3 that is
    // 6/3, "3 in the time of 2"; for 7 notes at 9/14 it is 63/14, not whole, so the fraction
    // itself is printed.
    int64_t real = (int64_t)t.number * t.realNum;
    std::string text = std::to_string(t.number);
    if (real % t.realDen == 0)
        text += " in the time of " + std::to_string(real / t.realDen);
    else
        text += " at " + std::to_string(t.realNum) + "/" + std::to_string(t.realDen) +
                " of their length";
    text += t.below ? ", below" : ", above";
    if (t.line) text += ", with a line";
    return text;
}

std::string FillText(int64_t length, int units) {
    return std::to_string(length) + " of " + std::to_string(units) + " units";
}

// Base 1024 without dots and the pitches C4 and E4 read "quarter chord C4,E4 stem up".
std::string FigureText(const FigureView& f) {
    std::string text = DurationName(f.baseUnits, f.dots) + " " + kFigureKindNames[(int)f.kind];
    for (size_t i = 0; i < f.pitches.size(); ++i) text += (i ? "," : " ") + PitchName(f.pitches[i]);
    if (f.kind != FigureKind::Rest) text += f.stemUp ? " stem up" : " stem down";
    if (f.grace) text += " grace";
    if (f.hidden) text += " hidden";
    return text;
}

// --- comparing ------------------------------------------------------------------------------

class Differences {
public:
    // Compares the values with == and uses the texts for the message alone. TupletView and
    // PitchView define their own ==, which decides what counts as a difference. The caller builds
    // both texts even when the values turn out equal.
    template <typename T>
    void check(Aspect aspect, const std::string& place, const char* what, const T& a, const T& b,
               const std::string& textA, const std::string& textB) {
        if (!(a == b)) add(aspect, place, std::string(what) + " " + textA + " -> " + textB);
    }
    void add(Aspect aspect, const std::string& place, const std::string& text) {
        found.push_back({aspect, place + ": " + text});
    }
    std::vector<Difference> found;
};

void CompareMeasures(const MeasureView& a, const MeasureView& b, const std::string& place,
                     Differences& out) {
    // An odd beat enters the pair as its negated units: 3 beats of 1000 units give (3, -1000),
    // which cannot match a real denominator. Beats grouped differently that read as the same
    // fraction count as equal.
    out.check(Aspect::Time, place, "time",
              std::make_pair(a.numerator, a.denominator == 0 ? -a.beatUnits : a.denominator),
              std::make_pair(b.numerator, b.denominator == 0 ? -b.beatUnits : b.denominator),
              TimeText(a), TimeText(b));
    out.check(Aspect::Key, place, "key", KeyText(a), KeyText(b), KeyText(a), KeyText(b));
    out.check(Aspect::Barlines, place, "barline", a.barline, b.barline,
              kBarlineNames[(int)a.barline], kBarlineNames[(int)b.barline]);
    out.check(Aspect::Barlines, place, "start repeat", a.startRepeat, b.startRepeat,
              YesNo(a.startRepeat), YesNo(b.startRepeat));
    out.check(Aspect::Barlines, place, "end repeat", a.endRepeat, b.endRepeat, YesNo(a.endRepeat),
              YesNo(b.endRepeat));
}

// Ties per note of two figures with as many notes.
void CompareTies(const FigureView& a, const FigureView& b, const std::string& place,
                 Differences& out) {
    // Both lists run from the lowest note up, so note 1 is the lowest and not the first one
    // stored.
    for (size_t i = 0; i < a.ties.size() && i < b.ties.size(); ++i) {
        std::string at = place + ", note " + std::to_string(i + 1);
        out.check(Aspect::Ties, at, "tie start", a.ties[i].start, b.ties[i].start,
                  YesNo(a.ties[i].start), YesNo(b.ties[i].start));
        out.check(Aspect::Ties, at, "tie end", a.ties[i].end, b.ties[i].end, YesNo(a.ties[i].end),
                  YesNo(b.ties[i].end));
    }
}

void CompareTuplets(const FigureView& a, const FigureView& b, const std::string& place,
                    Differences& out) {
    out.check(Aspect::Tuplets, place, "tuplet", a.tuplet, b.tuplet, TupletText(a.tuplet),
              TupletText(b.tuplet));
    out.check(Aspect::Tuplets, place, "in tuplet", a.inTuplet, b.inTuplet, YesNo(a.inTuplet),
              YesNo(b.inTuplet));
}

void CompareSlurs(const FigureView& a, const FigureView& b, const std::string& place,
                  Differences& out) {
    out.check(Aspect::Slurs, place, "slur mark", a.slur, b.slur, YesNo(a.slur), YesNo(b.slur));
}

// How full the layer is, against each side's own time signature.
void CompareFullness(int64_t lengthA, int unitsA, int64_t lengthB, int unitsB,
                     const std::string& place, Differences& out) {
    // The lengths alone decide. A changed time signature over the same length is not reported
    // again here, since CompareMeasures has already named it.
    if (lengthA != lengthB)
        out.add(Aspect::Fullness, place,
                "fills " + FillText(lengthA, unitsA) + " -> " + FillText(lengthB, unitsB));
}

void CompareFigures(const FigureView& a, const FigureView& b, const std::string& place,
                    Differences& out) {
    // A note against a rest or a chord is told in one line with both figures in full; comparing
    // their details would add lines about the same change.
    if (a.kind != b.kind) {
        out.add(Aspect::Figures, place, FigureText(a) + " -> " + FigureText(b));
        return;
    }
    out.check(Aspect::Figures, place, "duration", std::make_pair(a.baseUnits, a.dots),
              std::make_pair(b.baseUnits, b.dots), DurationName(a.baseUnits, a.dots),
              DurationName(b.baseUnits, b.dots));
    // The kinds are equal from here on, so testing one side is enough.
    if (a.kind != FigureKind::Rest)
        out.check(Aspect::Figures, place, "stem", a.stemUp, b.stemUp,
                  std::string(a.stemUp ? "up" : "down"), std::string(b.stemUp ? "up" : "down"));
    out.check(Aspect::GraceNotes, place, "grace", a.grace, b.grace, YesNo(a.grace), YesNo(b.grace));
    out.check(Aspect::Figures, place, "hidden", a.hidden, b.hidden, YesNo(a.hidden),
              YesNo(b.hidden));
    CompareTuplets(a, b, place, out);
    CompareSlurs(a, b, place, out);
    // With different note counts the indexes no longer pair up the same notes, so pitches and ties
    // are left out and the line shows both figures.
    if (a.pitches.size() != b.pitches.size()) {
        out.add(Aspect::Figures, place, "notes " + FigureText(a) + " -> " + FigureText(b));
        return;
    }
    for (size_t i = 0; i < a.pitches.size(); ++i)
        out.check(Aspect::Pitches, place + ", note " + std::to_string(i + 1), "pitch", a.pitches[i],
                  b.pitches[i], PitchName(a.pitches[i]), PitchName(b.pitches[i]));
    CompareTies(a, b, place, out);
}

void CompareLayer(const std::vector<FigureView>& a, const std::vector<FigureView>& b,
                  const std::string& place, Differences& out) {
    // Figures are paired by index and not realigned. If C, D, E becomes D, E, the lines are C to
    // D, D to E, and E to missing.
    size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        std::string at = place + ", figure " + std::to_string(i + 1);
        if (i >= a.size())
            out.add(Aspect::Figures, at, "missing -> " + FigureText(b[i]));
        else if (i >= b.size())
            out.add(Aspect::Figures, at, FigureText(a[i]) + " -> missing");
        else
            CompareFigures(a[i], b[i], at, out);
    }
}

}  // namespace

ScoreView ReadScoreView(const Document& document) {
    ScoreView view;
    for (int m = 1; m <= document.measureCount(); ++m)
        view.measures.push_back(ReadMeasure(document, m));
    // Slot order matters, because CompareViews pairs staves by slot and not by staff number.
    for (int16_t staffId : document.slots())
        view.staves.push_back(ReadStaff(document, staffId, view.measures));
    return view;
}

std::vector<std::string> CompareScores(const ScoreView& a, const ScoreView& b) {
    std::vector<std::string> lines;
    for (const Difference& difference : CompareViews(a, b))
        if (AspectRowOf(difference.aspect).carried) lines.push_back(difference.line);
    return lines;
}

std::vector<Difference> CompareViews(const ScoreView& a, const ScoreView& b) {
    Differences out;
    // Different counts are reported once here. The loops below stop at the smaller count, so
    // surplus measures or staves give no further lines.
    out.check(Aspect::Staves, "document", "staves", a.staves.size(), b.staves.size(),
              std::to_string(a.staves.size()), std::to_string(b.staves.size()));
    out.check(Aspect::Staves, "document", "measures", a.measures.size(), b.measures.size(),
              std::to_string(a.measures.size()), std::to_string(b.measures.size()));
    size_t measures = std::min(a.measures.size(), b.measures.size());
    for (size_t m = 0; m < measures; ++m)
        CompareMeasures(a.measures[m], b.measures[m], "measure " + std::to_string(m + 1), out);

    size_t staves = std::min(a.staves.size(), b.staves.size());
    for (size_t s = 0; s < staves; ++s) {
        const StaffView& sa = a.staves[s];
        const StaffView& sb = b.staves[s];
        std::string slot = "slot " + std::to_string(s + 1);
        out.check(Aspect::Staves, slot, "lines", sa.lines, sb.lines, std::to_string(sa.lines),
                  std::to_string(sb.lines));
        for (size_t m = 0; m < measures; ++m) {
            std::string place = slot + ", measure " + std::to_string(m + 1);
            // Each staff must hold at least as many measures as its view's measure list;
            // ReadScoreView fills them that way.
            const StaffMeasureView& ma = sa.measures[m];
            const StaffMeasureView& mb = sb.measures[m];
            out.check(Aspect::Clefs, place, "clef", ma.clef, mb.clef, ClefName(ma.clef),
                      ClefName(mb.clef));
            for (int layer = 0; layer < kLayersCarried; ++layer) {
                std::string at = place + ", layer " + std::to_string(layer + 1);
                CompareLayer(ma.layers[layer], mb.layers[layer], at, out);
                CompareFullness(ma.lengths[layer], a.measures[m].units, mb.lengths[layer],
                                b.measures[m].units, at, out);
            }
        }
    }
    return out.found;
}

std::string PitchName(const PitchView& pitch) {
    static const char kLetters[] = "CDEFGAB";
    // Taking the letter off first makes the division exact below middle C: step -1 is letter 6,
    // and (-1 - 6) / 7 is -1, so B3. Dividing -1 by 7 directly would give 0 and the wrong octave.
    int octave = 4 + (pitch.step - Letter(pitch.step)) / 7;
    std::string name(1, kLetters[Letter(pitch.step)]);
    // Alterations beyond a double sharp or flat only come from odd host values; they are
    // shown as a number so that the name stays short.
    int n = pitch.alter < 0 ? -pitch.alter : pitch.alter;
    if (n <= 3)
        name += std::string(n, pitch.alter > 0 ? '#' : 'b');
    else
        name += "(" + std::to_string(pitch.alter) + ")";
    return name + std::to_string(octave);
}

std::string DurationName(int baseUnits, int dots) {
    // Must come before the lookup, since the dots index kDotNames. SplitDuration's -1 ends here.
    if (dots < 0 || dots > 3) return std::to_string(baseUnits) + " units";
    for (const ValueRow& row : kValues)
        if (row.units == baseUnits) return std::string(kDotNames[dots]) + row.name;
    return std::to_string(baseUnits) + " units";
}

std::string ClefName(int clef) {
    const ClefFacts* facts = FindKnownClef(clef);
    // A clef number the table does not know is still shown, so two unknown clefs can be told apart
    // in a difference line.
    return facts != nullptr ? facts->typeName : "clef " + std::to_string(clef);
}

}  // namespace zcli
