// A host document seen as the ZORVE XML package carries it, and the comparison of two such
// views. `zorve diff` and the round-trip test use the same comparison, so "equal" means the
// same thing in both: the same staves and measures, time and key signatures, barlines and
// repeats, clefs, and in layers 1 and 2 the same figures with the same sounding pitches.
//
// Ties, tuplets, slurs and grace notes are compared too: the package carries them, and a
// complete import brings them back. How full each layer of a measure is (its figures'
// real length, tuplet notes at their real length, grace notes taking no time) is compared
// with it, so that a tuplet or a grace note lost on the way shows as a fuller measure.
//
// What the view leaves out on purpose: staff names, layers 3 and 4 (never exported),
// noteheads, attached symbols, texts and layout. Pitches are sounding
// pitches: the note's displacement is taken from the key's tonic and its alteration is
// added to the key signature's, so an F natural in G major is the same note whether the
// host stores it as alteration -1 under one sharp or 0 under no key at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/package_carries.h"
#include "platform/document.h"

namespace zcli {

// Barline kinds as the format knows them (the host's partial and custom kinds are written
// as a single line, so they are read as one).
enum class BarlineKind { Invisible = 0, Single = 1, Double = 2, Dashed = 3, Thick = 4, Final = 5 };

struct MeasureView {
    int numerator = 4;
    int denominator = 4;   // 0: a beat duration that is no note value (see beatUnits)
    int beatUnits = 1024;  // the host's beat duration, kept for the text of an odd one
    int keyCount = 0;      // sharps positive, flats negative
    int keyMode = 0;       // 0 major, 1 minor, other: a non-standard key (keyRaw)
    int keyRaw = 0;
    BarlineKind barline = BarlineKind::Single;
    bool startRepeat = false;
    bool endRepeat = false;
    int units = 4096;  // the length the time signature gives, in host units
};

// A sounding pitch: diatonic steps from middle C (C4 = 0, D4 = 1, B3 = -1) and the
// alteration in semitones from the natural note.
struct PitchView {
    int step = 0;
    int alter = 0;
    bool operator==(const PitchView& o) const { return step == o.step && alter == o.alter; }
    bool operator<(const PitchView& o) const {
        return step != o.step ? step < o.step : alter < o.alter;
    }
};

enum class FigureKind { Note, Chord, Rest };

struct TieView {
    bool start = false;
    bool end = false;
    bool operator==(const TieView& o) const { return start == o.start && end == o.end; }
};

// A tuplet starting at a figure, as the package carries it: its number of notes, how long
// they really last against their written length (a reduced fraction), where it is placed
// and whether it is drawn with a line. A number of 0: no tuplet starts there.
struct TupletView {
    int number = 0;
    int64_t realNum = 1, realDen = 1;
    bool below = false;
    bool line = false;
    bool operator==(const TupletView& o) const {
        return number == o.number &&
               (number == 0 || (realNum == o.realNum && realDen == o.realDen && below == o.below &&
                                line == o.line));
    }
};

struct FigureView {
    FigureKind kind = FigureKind::Rest;
    int baseUnits = 1024;  // the undotted value in host units; the whole duration when odd
    int dots = 0;          // -1: a duration that no value with 0 to 3 dots gives
    bool stemUp = false;   // notes and chords only
    bool grace = false;
    bool hidden = false;
    std::vector<PitchView> pitches;  // notes and chords, lowest first
    std::vector<TieView> ties;       // the ties of those notes, in the same order
    TupletView tuplet;
    bool inTuplet = false;  // a later figure of a tuplet
    bool slur = false;      // a slur starts or ends here (marks pair up in turn per staff)
};

constexpr int kLayersCarried = 2;

struct StaffMeasureView {
    int clef = 0;  // host clef number
    std::vector<FigureView> layers[kLayersCarried];
    int64_t lengths[kLayersCarried] = {};  // how long each layer's figures really last
};

struct StaffView {
    int lines = 5;
    std::vector<StaffMeasureView> measures;  // one per measure of the document
};

struct ScoreView {
    std::vector<MeasureView> measures;
    std::vector<StaffView> staves;  // in slot order
};

ScoreView ReadScoreView(const zhost::Document& document);

// One readable line per difference in what the package carries (cli/package_carries.h),
// naming its place (slot, measure, layer, figure and note) and the two values as "A -> B";
// empty when the views are equal.
std::vector<std::string> CompareScores(const ScoreView& a, const ScoreView& b);
// Every difference of the views, with its aspect.
std::vector<Difference> CompareViews(const ScoreView& a, const ScoreView& b);

// Texts used in the difference lines, for the show-like outputs of tests and tools.
std::string PitchName(const PitchView& pitch);  // "C4", "F#5", "Bbb3"
std::string DurationName(int baseUnits, int dots);
std::string ClefName(int clef);

}  // namespace zcli
