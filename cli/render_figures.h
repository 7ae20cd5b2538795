// The figures of a layer drawn on their staff: notes and chords with ledger lines, stems,
// flags, dots and accidentals, rests, grace notes before the figure they lead to, ties,
// slurs and tuplet numbers, chord symbols above the staff and the sung syllable and text
// expressions below it. Ties end within a system; slurs carry on into the next one.
#pragma once
#include <vector>

#include "cli/render_beams.h"
#include "cli/render_layout.h"
#include "cli/score_model.h"
#include "cli/svg_pen.h"
#include "cli/symbol_meanings.h"

namespace zcli {

class FigureDrawer {
public:
    FigureDrawer(const ScoreFacts& score, const SymbolMeanings& meanings, Pen& pen)
        : score_(score), meanings_(meanings), pen_(pen), slurs_(score.staves.size()) {}

    // The middle lines of the staves of the system being drawn.
    void startSystem(const std::vector<double>& middles);
    // The top of what the system's figures drew above its first staff.
    double topmost() const { return topmost_; }
    // One layer (0-based) of one staff in a measure that starts at `measureX`.
    void drawLayer(const std::vector<FigureFacts>& figures, const KeyFacts& key, size_t staff,
                   int layer, bool otherLayers, double measureX, const MeasurePlan& plan,
                   int beatUnits);
    // At the end of a system: open ties run to its edge, open slurs go on from `nextLeft`.
    void endSystem(double end, double nextLeft);

private:
    // A tie waiting for its end note: where it starts and on which step.
    struct OpenTie {
        size_t staff;
        int layer;
        int step;
        double x, y;
        bool below;
    };
    // A slur begun and not yet ended on a staff: where it starts and on which side it bends.
    struct OpenSlur {
        bool open = false;
        double x = 0, y = 0;
        bool below = false;
    };

    void tie(const OpenTie& from, double toX);
    void curve(double x1, double y1, double x2, double y2, bool below, const char* cls);
    void slur(size_t staff, const FigureFacts& figure, double x);
    void marks(const FigureFacts& figure, size_t staff, double x, double* highest);
    void words(const FigureFacts& figure, size_t staff, double x, double highest);
    void endTies(size_t staff, int layer, int step, double x);
    void figure(const FigureFacts& figure, const std::vector<int>& accidentals, size_t staff,
                int layer, bool otherLayers, double x, int lines, const BeamedStem* beamed,
                double* stemEnd);
    void notes(const FigureFacts& figure, const std::vector<int>& accidentals, size_t staff,
               int layer, double x, double middle, int lines, double scale, int base,
               const BeamedStem* beamed, double* stemEnd);

    const ScoreFacts& score_;
    const SymbolMeanings& meanings_;
    Pen& pen_;
    std::vector<double> middles_;
    std::vector<OpenTie> ties_;
    std::vector<OpenSlur> slurs_;          // per staff, kept from system to system
    double headTop_ = 0, headBottom_ = 0;  // extent of the noteheads last drawn
    bool lastUp_ = true;                   // the way the last stem was drawn
    double topmost_ = 1e9;
};

}  // namespace zcli
