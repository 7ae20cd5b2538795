// Articulations and dynamics as `render` draws them. What a number means comes from the
// mapping table (`SymbolMeanings`); a sign the table does not name is drawn as its number
// (articulations) or as the music font's character it is (dynamics).
#pragma once
#include <string>

#include "cli/symbol_meanings.h"
#include "cli/svg_pen.h"

namespace zcli {

// True for signs that stand above the staff whatever the stem does (fermatas).
bool ArticulationAbove(const SymbolMeaning* meaning);
// One articulation centred on x, its near edge at y, on the side `dir` points to (-1 above
// the note, 1 below). Returns the room it took, in units.
double DrawArticulation(Pen& pen, const SymbolMeaning* meaning, int number, double x, double y,
                        int dir);
// The letters of a dynamic ("p", "mf", "sfz") from the table's meaning; without one, the
// music font's character as it stands.
std::string DynamicLetters(const SymbolMeaning* meaning, const std::string& character);
// A dynamic starting at x on the baseline y; returns its width.
double DrawDynamic(Pen& pen, const std::string& letters, double x, double y);
// A breath mark or another shape above the staff at x.
void DrawShape(Pen& pen, const SymbolMeaning* meaning, int number, double x, double y);

}  // namespace zcli
