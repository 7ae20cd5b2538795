// Where `render` puts things: the accidentals a reader needs to see, the width of each
// measure from the figures all staves start in it, and the systems that fill the page
// width. Drawing (render_svg.cpp) works from these numbers only.
#pragma once
#include <climits>
#include <vector>

#include "cli/score_model.h"

namespace zcli {

constexpr int kNoAccidental = INT_MIN;
// The room of a clef change, which stands before the barline of the measure before it.
constexpr double kClefChangeWidth = 24;

// Per figure and note of one layer of one measure: the accidental to draw (its alteration)
// or kNoAccidental. An alteration holds for the rest of the measure within the layer, per
// letter and octave, and a return to the key signature's note shows the key's sign again.
std::vector<std::vector<int>> ShownAccidentals(const std::vector<FigureFacts>& figures,
                                               const KeyFacts& key);

// The horizontal plan of one measure. Offsets are from the measure's left edge.
struct MeasurePlan {
    std::vector<int> onsets;     // times at which figures start, ascending
    std::vector<double> onsetX;  // their offsets
    std::vector<double> gaps;    // the stretchable space after each onset
    double prefix = 0;           // clef, key and time signs drawn at the measure's start
    double width = 0;
    bool clefChange = false, keyChange = false, timeChange = false;
    bool systemStart = false;  // first measure of its system: full clef and key
};

struct SystemPlan {
    int first = 0, last = 0;  // measure indices, 0-based, inclusive
};

struct PagePlan {
    std::vector<MeasurePlan> measures;
    std::vector<SystemPlan> systems;
    double left = 0;   // x of the systems' left edge (after the staff names)
    double right = 0;  // x of their right edge
};

// Space the system's signs take before the first measure's figures.
double SystemStartWidth(const ScoreFacts& score, int measure);
double KeySignatureWidth(int count);
// The naturals a key change shows before the new key: the accidentals of `before` that the
// new key drops, from index *first of the signature's order; their number is returned.
int CancelledAccidentals(int before, int after, int* first);

PagePlan PlanPage(const ScoreFacts& score, double pageWidth);

// Offset of a figure's onset in a measure (the nearest planned onset at or before it).
double OnsetOffset(const MeasurePlan& plan, int onset);

}  // namespace zcli
