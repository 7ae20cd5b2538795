// Sizes of a figure's parts that the figure drawer and the beam planner share, in drawing
// units (a staff space is 10).
#pragma once
#include <algorithm>

#include "cli/svg_pen.h"

namespace zcli {

constexpr double kStemLength = 34;
constexpr double kHeadHalf = 5.2;  // half a notehead's width
constexpr int kLedgerReach = 16;   // notes further from the staff are drawn at this distance

// The staff position a note is drawn at: far-off notes are pulled in to the ledger reach.
inline int DrawnPosition(int position, int lines) {
    return std::min(std::max(position, BottomPosition(lines) - kLedgerReach),
                    TopPosition(lines) + kLedgerReach);
}

// Where the stem of a note head drawn at `x` stands.
inline double StemX(double x, bool up, double scale = 1) {
    return up ? x + kHeadHalf * scale - 0.6 : x - kHeadHalf * scale + 0.6;
}

}  // namespace zcli
