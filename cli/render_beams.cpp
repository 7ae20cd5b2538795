#include "cli/render_beams.h"

#include <algorithm>
#include <cmath>

#include "cli/figure_geometry.h"

namespace zcli {

namespace {

const double kBeamThickness = 4.5;
const double kBeamDistance = 7.5;  // from one beam to the next, toward the heads
const double kShortestStem = 26;   // from the nearest head of a beamed figure to its beam
const double kSteepest = 0.2;      // the beam's largest slope
const double kStubLength = 9;      // a beam of one figure only

// How many beams a value takes: 1 for an eighth, 2 for a sixteenth, ... 0 for longer.
int BeamCount(const FigureFacts& figure) {
    int count = 0;
    for (int units = 512; units >= figure.baseUnits && units >= 16; units /= 2) ++count;
    return figure.baseUnits > 0 ? count : 0;
}

bool Beamable(const FigureFacts& figure) {
    return !figure.rest && !figure.grace && !figure.notes.empty() && BeamCount(figure) > 0;
}

// The drawn positions of a figure's highest and lowest notes.
void Extremes(const FigureFacts& figure, int lines, int* lowest, int* highest) {
    *lowest = 1 << 20;
    *highest = -(1 << 20);
    for (const NoteFacts& note : figure.notes) {
        int position = DrawnPosition(note.position, lines);
        *lowest = std::min(*lowest, position);
        *highest = std::max(*highest, position);
    }
}

// Stems go the way most of the group's own stems go; a tie goes by the notes' side of the
// middle line, so the beam stands on the roomier side.
bool GroupUp(const std::vector<FigureFacts>& figures, size_t first, size_t last, int lines) {
    int up = 0, down = 0, sum = 0, count = 0;
    for (size_t f = first; f <= last; ++f) {
        (figures[f].stemUp ? up : down) += 1;
        int lowest, highest;
        Extremes(figures[f], lines, &lowest, &highest);
        sum += lowest + highest;
        count += 2;
    }
    if (up != down) return up > down;
    return sum < 4 * count;  // below the middle line: stems up
}

BeamGroup PlanGroup(const std::vector<FigureFacts>& figures, const std::vector<double>& xs,
                    size_t first, size_t last, double middleY, int lines) {
    BeamGroup group;
    group.first = first;
    group.last = last;
    bool up = GroupUp(figures, first, last, lines);
    double dir = up ? -1 : 1;
    // The beam through the natural stem ends of the outer figures, flattened, then moved
    // away from the heads until every stem is long enough.
    std::vector<double> nearest;  // y of each figure's head nearest to the beam
    for (size_t f = first; f <= last; ++f) {
        int lowest, highest;
        Extremes(figures[f], lines, &lowest, &highest);
        nearest.push_back(PositionY(middleY, up ? highest : lowest));
    }
    double x1 = StemX(xs[first], up), x2 = StemX(xs[last], up);
    double y1 = nearest.front() + dir * kStemLength, y2 = nearest.back() + dir * kStemLength;
    double slope = x2 > x1 ? (y2 - y1) / (x2 - x1) : 0;
    slope = std::max(-kSteepest, std::min(kSteepest, slope));
    double shift = 0;
    int deepest = 0;
    for (size_t f = first; f <= last; ++f) deepest = std::max(deepest, BeamCount(figures[f]));
    double needed = kShortestStem + (deepest - 1) * kBeamDistance;
    for (size_t k = 0; k < nearest.size(); ++k) {
        double y = y1 + slope * (StemX(xs[first + k], up) - x1);
        double length = (nearest[k] - y) * -dir;  // from the head to the beam
        shift = std::max(shift, needed - length);
    }
    for (size_t k = 0; k < nearest.size(); ++k) {
        BeamedStem stem;
        stem.up = up;
        stem.x = StemX(xs[first + k], up);
        stem.endY = y1 + slope * (stem.x - x1) + dir * shift;
        // A beam far from the staff still reaches the middle line.
        if (up && stem.endY > middleY) stem.endY = middleY;
        if (!up && stem.endY < middleY) stem.endY = middleY;
        group.stems.push_back(stem);
    }
    return group;
}

void Beam(Pen& pen, double x1, double y1, double x2, double y2, bool up) {
    double t = up ? kBeamThickness : -kBeamThickness;
    pen.out += "<path class=\"beam\" d=\"M " + Num(x1) + "," + Num(y1) + " L " + Num(x2) + "," +
               Num(y2) + " L " + Num(x2) + "," + Num(y2 + t) + " L " + Num(x1) + "," + Num(y1 + t) +
               " Z\"/>";
}

}  // namespace

std::vector<BeamGroup> PlanBeams(const std::vector<FigureFacts>& figures,
                                 const std::vector<double>& xs, double middleY, int lines,
                                 int beatUnits) {
    std::vector<BeamGroup> groups;
    int beat = beatUnits > 0 ? beatUnits : 1024;
    size_t f = 0;
    while (f < figures.size()) {
        if (!Beamable(figures[f])) {
            ++f;
            continue;
        }
        size_t last = f;
        while (last + 1 < figures.size() && Beamable(figures[last + 1]) &&
               figures[last + 1].onset / beat == figures[f].onset / beat)
            ++last;
        if (last > f) groups.push_back(PlanGroup(figures, xs, f, last, middleY, lines));
        f = last + 1;
    }
    return groups;
}

void DrawBeams(Pen& pen, const BeamGroup& group, const std::vector<FigureFacts>& figures) {
    const BeamedStem& a = group.stems.front();
    const BeamedStem& b = group.stems.back();
    double slope = b.x > a.x ? (b.endY - a.endY) / (b.x - a.x) : 0;
    double toward = a.up ? kBeamDistance : -kBeamDistance;
    auto at = [&](double x, int level) { return a.endY + slope * (x - a.x) + level * toward; };
    Beam(pen, a.x, at(a.x, 0), b.x, at(b.x, 0), a.up);
    // Further beams join neighbours that both have them; a figure that has one its
    // neighbours lack gets a short beam, toward the figure before it when it has one.
    size_t count = group.last - group.first + 1;
    for (int level = 1; level < 8; ++level) {
        bool any = false;
        for (size_t k = 0; k < count; ++k) {
            if (BeamCount(figures[group.first + k]) <= level) continue;
            any = true;
            bool withNext = k + 1 < count && BeamCount(figures[group.first + k + 1]) > level;
            bool withBefore = k > 0 && BeamCount(figures[group.first + k - 1]) > level;
            double x = group.stems[k].x;
            if (withNext) {
                double next = group.stems[k + 1].x;
                Beam(pen, x, at(x, level), next, at(next, level), a.up);
            } else if (!withBefore) {
                double stub = k > 0 ? x - kStubLength : x + kStubLength;
                Beam(pen, std::min(x, stub), at(std::min(x, stub), level), std::max(x, stub),
                     at(std::max(x, stub), level), a.up);
            }
        }
        if (!any) break;
    }
}

}  // namespace zcli
