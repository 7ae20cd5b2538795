// The signs of a staff that do not belong to one figure: the staff lines, clefs, key and
// time signatures, barlines and repeat signs.
#pragma once
#include <vector>

#include "cli/clef_table.h"
#include "cli/score_model.h"
#include "cli/svg_pen.h"

namespace zcli {

void DrawStaffLines(Pen& pen, double x1, double x2, double middleY, int lines);
// The sharps or flats of `count` from index `first` of the signature's order, drawn from x
// on; with `naturals`, the naturals that cancel them. Returns the x after them.
double DrawKey(Pen& pen, const ClefFacts& clef, int count, int first, bool naturals, double x,
               double middleY);
void DrawTime(Pen& pen, const MeasureFacts& measure, double x, double middleY);
void DrawClefOn(Pen& pen, int clefNumber, double x, double middleY, double scale);
// The barline at a measure's end, across the system from `top` to `bottom`; `middles` are
// the staves' middle lines, where repeat dots stand.
void DrawBarline(Pen& pen, int kind, bool endRepeat, double x, double top, double bottom,
                 const std::vector<double>& middles);
void DrawStartRepeat(Pen& pen, double x, double top, double bottom,
                     const std::vector<double>& middles);

}  // namespace zcli
