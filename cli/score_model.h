// A host document read as music, for `show`, `diff` and the checks `render` prints: the
// measures with their time and key signatures, barlines and repeat marks, and per staff the
// clef of each measure and the figures of each layer with sounding pitches. It is read once
// from the records and frames and owns copies of everything it needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/pitch_names.h"
#include "platform/document.h"

namespace zcli {

constexpr int kScoreLayers = 4;

struct NoteFacts {
    Pitch pitch;
    bool tieStart = false;
};

// A single-character text expression or a shape expression attached to a figure or a
// measure: a sign of the music font or a shape, whose meaning only the mapping table gives.
struct SignFacts {
    bool shape = false;
    int number = 0;    // the text expression definition, or the shape definition
    std::string text;  // the character of a text expression
};

struct FigureFacts {
    bool rest = true;
    int units = 0;  // the host duration, dots included
    bool stemUp = false;
    bool grace = false;
    bool hidden = false;
    int tupletNumber = 0;            // a tuplet of this many notes starts here
    bool slurMark = false;           // a slur starts or ends here (marks pair up in turn per staff)
    std::string chordSymbol;         // "D7", "Am"; empty when none
    std::string lyric;               // the syllable sung on it; empty when none
    std::vector<std::string> texts;  // text expressions of more than one character
    std::vector<SignFacts> signs;    // single-character and shape expressions
    std::vector<int> articulations;  // articulation definition numbers
    std::vector<NoteFacts> notes;    // in the host's order
};

struct StaffMeasureFacts {
    int clef = 0;
    std::vector<FigureFacts> layers[kScoreLayers];
    int64_t lengths[kScoreLayers] =
        {};  // how long each layer's figures last, tuplets at their real length
};

struct RepeatMark {
    int text = 0;  // the host's repeat text number
    int target = 0;
};

struct MeasureFacts {
    int beats = 4;
    int beatDuration = 1024;
    int numerator = 4;
    int denominator = 4;
    bool timeKnown = true;  // the beat duration is a note value
    KeyFacts key;
    int barline = 1;  // the host's barline kind, 0 (none) .. 15
    bool startRepeat = false;
    bool endRepeat = false;
    bool ending = false;
    std::vector<RepeatMark> repeatMarks;
    std::vector<SignFacts> signs;    // measure expressions: single characters and shapes
    std::vector<std::string> texts;  // measure expressions of more than one character
};

struct StaffFacts {
    int16_t id = 0;
    std::string name;  // UTF-8, format commands removed
    std::string shortName;
    int lines = 5;
    std::vector<StaffMeasureFacts> measures;  // one per measure
};

struct ScoreFacts {
    std::vector<MeasureFacts> measures;
    std::vector<StaffFacts> staves;  // in slot order
};

ScoreFacts ReadScoreFacts(const zhost::Document& document);

// The words of a repeat mark: "segno", "coda", "D.S. al Coda", "To coda 2", ...
std::string RepeatMarkText(const RepeatMark& mark);

// "single", "double", "dashed", "thick", "final", "partial", "none", "custom 9".
std::string BarlineName(int kind);

}  // namespace zcli
