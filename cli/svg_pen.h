// The pen the renderer draws with, and where staff positions stand on the page: SVG lines
// and texts appended to one string, positions counted up from the bottom line of a
// five-line staff (0) with the middle line at 4.
#pragma once
#include <algorithm>
#include <string>

#include "cli/svg_glyphs.h"

namespace zcli {

struct Pen {
    std::string out;
    void line(double x1, double y1, double x2, double y2, double width, const char* extra = "") {
        out += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
               Num(y2) + "\" stroke=\"#000\" stroke-width=\"" + Num(width) + "\"" + extra + "/>";
    }
    void text(double x, double y, const std::string& words, const char* attributes) {
        out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + attributes + ">" +
               SvgText(words) + "</text>";
    }
};

// Vertical place of a staff position (0 = bottom line of a five-line staff, 4 the middle).
inline double PositionY(double middleY, int position) {
    return middleY - (position - 4) * kSpace / 2;
}

// A staff of any line count is centred on the middle line of a five-line staff; counts the
// host cannot mean are drawn as one line or as the largest staff it keeps.
constexpr int kMostLines = 64;
inline int TopPosition(int lines) { return 4 + std::min(std::max(lines - 1, 0), kMostLines); }
inline int BottomPosition(int lines) { return 4 - std::min(std::max(lines - 1, 0), kMostLines); }

}  // namespace zcli
