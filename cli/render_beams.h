// Beams for eighths and shorter: the figures of a layer that share a beat are joined, their
// stems turned one way and run to a straight beam, with a second beam for sixteenths (and
// more for shorter values) and a short one where a shorter value stands beside a longer.
#pragma once
#include <vector>

#include "cli/score_model.h"
#include "cli/svg_pen.h"

namespace zcli {

// One beamed stem: its direction and where it ends on the beam.
struct BeamedStem {
    bool up = true;
    double x = 0;     // the stem's x
    double endY = 0;  // where it meets the beam
};

struct BeamGroup {
    size_t first = 0, last = 0;     // figure indices in the layer, inclusive
    std::vector<BeamedStem> stems;  // one per figure of the group
};

// The groups of a layer. `xs` are the figures' head positions, `beatUnits` the measure's
// beat; beams never cross a beat, a rest, a grace figure or a value of a quarter or more.
std::vector<BeamGroup> PlanBeams(const std::vector<FigureFacts>& figures,
                                 const std::vector<double>& xs, double middleY, int lines,
                                 int beatUnits);

// The beams of a group, drawn after its stems.
void DrawBeams(Pen& pen, const BeamGroup& group, const std::vector<FigureFacts>& figures);

}  // namespace zcli
