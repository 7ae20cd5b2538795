// Music signs drawn as SVG shapes, so that a rendering needs no music font. Each function
// appends elements to `out`; sizes are for a staff space of 10 units. `x` is the sign's
// horizontal centre (an accidental's right edge), `y` the line or note it stands on.
#pragma once
#include <string>

#include "cli/clef_table.h"

namespace zcli {

constexpr double kSpace = 10.0;  // distance between two staff lines

void DrawClef(std::string& out, ClefSign sign, int octave, double x, double lineY, double scale);
// A note's accidental, as a group of class "accidental"; the sign alone for key signatures.
void DrawAccidental(std::string& out, int alter, bool bracketed, double right, double y);
void DrawAccidentalSign(std::string& out, int alter, bool bracketed, double right, double y);
// Note values in host units: 4096 whole, 2048 half, ... 16384 four wholes.
void DrawRest(std::string& out, int baseUnits, double x, double middleY);
void DrawNotehead(std::string& out, int baseUnits, double x, double y, double scale);
void DrawFlags(std::string& out, int count, double stemX, double stemEndY, bool up, double scale);
void DrawSegno(std::string& out, double x, double y);
void DrawCoda(std::string& out, double x, double y);

// Text with <, > and & escaped, for names and texts taken from a document.
std::string SvgText(const std::string& text);
// A number with one decimal, as the drawing's coordinates are written.
std::string Num(double value);

}  // namespace zcli
