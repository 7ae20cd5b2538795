/*
 * Builds music signs as SVG markup from paths, lines, circles, rectangles and text. The drawing
 * functions append to the string the caller passes in and keep no state, so the order of calls is
 * simply the painting order. Positions are in the caller's coordinates with y growing downward,
 * which makes a negative offset mean higher on the page. Shapes stored as paths are placed and
 * scaled by a transform, while the others have their coordinates computed before they are written.
 * Numbers pass through Num, which keeps the markup short.
 */
#include "cli/svg_glyphs.h"

#include <cmath>
#include <cstdio>

namespace zcli {

namespace {

// A path given in units around (0, 0), moved to (x, y) and scaled.
void Path(std::string& out, const char* d, double x, double y, double scale, const char* style) {
    // The transform scales the stroke width along with the shape. Num rounds the scale as well, so
    // it takes effect in steps of a tenth: 0.64 is written as 0.6.
    out += "<path transform=\"translate(" + Num(x) + " " + Num(y) + ") scale(" + Num(scale) +
           ")\" d=\"" + d + "\" " + style + "/>";
}

const char kStroke[] = "fill=\"none\" stroke=\"#000\" stroke-width=\"2\" stroke-linecap=\"round\"";
const char kFill[] = "fill=\"#000\"";

// The treble clef around its G line: the hook below the staff, the stem up to the loop at
// the top, and the body that circles the G line.
const char kGClef[] =
    "M -3,22 C -8,22 -7,29 -1,28 C 3,27 3,22 2,16 L -1,-32 C -2,-44 9,-47 7,-35 "
    "C 5,-27 -11,-20 -11,-3 C -11,8 1,11 7,7 C 12,3 10,-10 1,-9 C -5,-8 -5,0 1,1";
// The bass clef's arc from its F line.
const char kFClefArc[] = "M -7,-1 C -7,-9 9,-10 9,0 C 9,10 -1,18 -9,22";
// The two curls of the C clef, from its middle line up and down.
const char kCClefCurls[] =
    "M -1,0 C 4,-3 9,-6 9,-12 C 9,-19 3,-21 0,-17 M -1,0 C 4,3 9,6 9,12 C 9,19 3,21 0,17";
const char kQuarterRest[] =
    "M -1,-15 L 5,-7.5 C 2,-5 1.5,-2 5,2.5 L 4.5,3 C 1,1.5 -3,3 1,8.5 L 0.5,9 "
    "C -6,5 -4,-1.5 0,0 L -4.5,-5.5 C -1.5,-8 -1,-11 -2.5,-14 Z";
// The stem stands at x -6 and the bowl ends near x 0, so the x given to Path acts as the sign's
// right edge.
const char kFlat[] = "M -6,-13 L -6,5 C 2,1 3,-6 -6,-2";

// No transform here or in Dot and Rect: callers multiply offsets and widths by their scale
// themselves.
void Line(std::string& out, double x1, double y1, double x2, double y2, double width) {
    out += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
           Num(y2) + "\" stroke=\"#000\" stroke-width=\"" + Num(width) + "\"/>";
}

// No fill is given here or in Rect, so both take SVG's default black unless an enclosing element
// sets another.
void Dot(std::string& out, double x, double y, double r) {
    out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r) + "\"/>";
}

void Rect(std::string& out, double x, double y, double w, double h) {
    out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
           Num(h) + "\"/>";
}

// The small 8 of an octave clef, above or below the sign.
void OctaveMark(std::string& out, double x, double y) {
    out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) +
           "\" font-size=\"9\" font-style=\"italic\" text-anchor=\"middle\">8</text>";
}

}  // namespace

// Rounds to one decimal and drops a trailing ".0": 12.04 becomes "12", 3.25 stays a decimal. A
// tiny negative such as -0.04 prints as "-0.0", is cut to "-0" and ends as "0". Both the
// comparison and SVG need a point as the decimal sign, so the numeric locale must use one.
std::string Num(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.1f", value);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s == "-0" ? "0" : s;
}

// One pass over the input, so the ampersands it adds are not escaped again. The bytes of
// multi-byte UTF-8 characters never equal these four and pass unchanged. Apostrophes are kept, so
// an attribute holding the result must use double quotes.
std::string SvgText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// lineY is the height of the line the clef names, not the top of the staff. For G and F, a
// negative octave puts the 8 below the sign and a positive one above: a G clef at lineY 100 and
// scale 1 has it at 138 or 50. The offset of the 8 follows the scale, but its font size doesn't.
void DrawClef(std::string& out, ClefSign sign, int octave, double x, double lineY, double scale) {
    switch (sign) {
        case ClefSign::G:
            Path(out, kGClef, x, lineY, scale, kStroke);
            if (octave != 0) OctaveMark(out, x, lineY + (octave < 0 ? 38 : -50) * scale);
            break;
        case ClefSign::F:
            Path(out, kFClefArc, x, lineY, scale, kStroke);
            Dot(out, x - 5 * scale, lineY, 3.2 * scale);
            // The two dots sit 4 units above and below the F line, leaving the line itself free
            // between them.
            Dot(out, x + 13 * scale, lineY - 4 * scale, 1.6 * scale);
            Dot(out, x + 13 * scale, lineY + 4 * scale, 1.6 * scale);
            if (octave != 0) OctaveMark(out, x, lineY + (octave < 0 ? 32 : -14) * scale);
            break;
        case ClefSign::C:
            Rect(out, x - 10 * scale, lineY - 20 * scale, 4 * scale, 40 * scale);
            Line(out, x - 3 * scale, lineY - 20 * scale, x - 3 * scale, lineY + 20 * scale,
                 1.5 * scale);
            Path(out, kCClefCurls, x, lineY, scale, kStroke);
            if (octave != 0) OctaveMark(out, x, lineY + 30 * scale);
            break;
        case ClefSign::Percussion:
            Rect(out, x - 5 * scale, lineY - 10 * scale, 3 * scale, 20 * scale);
            Rect(out, x + 2 * scale, lineY - 10 * scale, 3 * scale, 20 * scale);
            break;
        case ClefSign::Tab:
            // Text of a fixed size: neither scale nor octave affects it.
            out += "<text x=\"" + Num(x) + "\" y=\"" + Num(lineY) +
                   "\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\">TAB</text>";
            break;
        case ClefSign::None: break;
    }
}

// The group carries the alteration as data. Composite signs recurse into DrawAccidentalSign rather
// than here, so a triple sharp still yields one group.
void DrawAccidental(std::string& out, int alter, bool bracketed, double right, double y) {
    out += "<g class=\"accidental\" data-alter=\"" + std::to_string(alter) + "\">";
    DrawAccidentalSign(out, alter, bracketed, right, y);
    out += "</g>";
}

void DrawAccidentalSign(std::string& out, int alter, bool bracketed, double right, double y) {
    // With brackets the sign moves 5 units left to make room for the closing one. The opening
    // bracket is placed from this shifted x, at right - 19.
    double x = right - (bracketed ? 5 : 0);
    if (bracketed) {
        out +=
            "<text x=\"" + Num(right - 2) + "\" y=\"" + Num(y + 4) + "\" font-size=\"12\">)</text>";
    }
    switch (alter) {
        case 1:
        case 3:
            Line(out, x - 5, y - 8, x - 5, y + 9, 1.2);
            Line(out, x - 1, y - 9, x - 1, y + 8, 1.2);
            Line(out, x - 8, y - 2, x + 2, y - 4.5, 2.6);
            Line(out, x - 8, y + 4.5, x + 2, y + 2, 2.6);
            // A triple sharp is a sharp with a double sharp to its left: for x 100 the second
            // sign's right edge is at 89. The recursive call passes no brackets, since this call
            // draws the pair.
            if (alter == 3) DrawAccidentalSign(out, 2, false, x - 11, y);
            break;
        case 2:
            Line(out, x - 8, y - 4, x, y + 4, 2);
            Line(out, x - 8, y + 4, x, y - 4, 2);
            break;
        case -1:
        case -3:
            Path(out, kFlat, x, y, 1, "fill=\"none\" stroke=\"#000\" stroke-width=\"1.8\"");
            // The remaining two flats come from the -2 case, so for x 100 the three stand at 100,
            // 92 and 85.
            if (alter == -3) DrawAccidentalSign(out, -2, false, x - 8, y);
            break;
        case -2:
            Path(out, kFlat, x, y, 1, "fill=\"none\" stroke=\"#000\" stroke-width=\"1.8\"");
            Path(out, kFlat, x - 7, y, 1, "fill=\"none\" stroke=\"#000\" stroke-width=\"1.8\"");
            break;
        case 0:
            Line(out, x - 6, y - 10, x - 6, y + 4, 1.2);
            Line(out, x - 1, y - 4, x - 1, y + 10, 1.2);
            Line(out, x - 6, y - 2, x - 1, y - 4, 2.6);
            Line(out, x - 6, y + 4, x - 1, y + 2, 2.6);
            break;
        default: break;
    }
    if (bracketed) {
        out += "<text x=\"" + Num(x - 14) + "\" y=\"" + Num(y + 4) + "\" font-size=\"12\">(</text>";
    }
}

// A quarter is 1024 units. The tests run from long to short and use lower bounds, so a value
// between two steps takes the shorter one's sign: 1536 draws a quarter rest.
void DrawRest(std::string& out, int baseUnits, double x, double middleY) {
    if (baseUnits >= 16384) {  // four wholes: the thick bar of a several-measure rest
        Rect(out, x - 14, middleY - 4, 28, 8);
        Line(out, x - 14, middleY - 9, x - 14, middleY + 9, 1.5);
        Line(out, x + 14, middleY - 9, x + 14, middleY + 9, 1.5);
    } else if (baseUnits >= 8192) {
        Rect(out, x - 3, middleY - kSpace, 6, kSpace);
    } else if (baseUnits >= 4096) {
        // Hangs from one kSpace above the middle, whereas the half rest below has its bottom edge
        // on middleY.
        Rect(out, x - 6, middleY - kSpace, 12, kSpace / 2);
    } else if (baseUnits >= 2048) {
        Rect(out, x - 6, middleY - kSpace / 2, 12, kSpace / 2);
    } else if (baseUnits >= 1024) {
        Path(out, kQuarterRest, x, middleY, 1, kFill);
    } else {
        // Eighth and shorter: a slanted stem with one hook per flag.
        int hooks = 1;
        // Adds a hook for each halving below 512: 512 gives 1, 256 gives 2, 128 gives 3. The lower
        // limit of 16 caps the count at 6 and ends the loop for smaller values.
        for (int units = 512; units > baseUnits && units > 16; units /= 2) ++hooks;
        double top = middleY - 6;
        Line(out, x + 4, top, x - 1, top + 10 + 6 * hooks, 1.6);
        for (int i = 0; i < hooks; ++i) {
            double hookY = top + 6 * i;
            // Each hook is 6 units lower and 1.2 further left than the last, following the slant
            // of the stem.
            Dot(out, x - 3 - 1.2 * i, hookY + 1, 2.6);
            Line(out, x - 3 - 1.2 * i, hookY + 2, x + 4 - 1.2 * i, hookY, 1.4);
        }
    }
}

void DrawNotehead(std::string& out, int baseUnits, double x, double y, double scale) {
    // Heads are open from a half (2048) up, and wider from a whole (4096) up.
    bool open = baseUnits >= 2048;
    double rx = (baseUnits >= 4096 ? 6.5 : 5.4) * scale, ry = 3.9 * scale;
    out += "<ellipse class=\"head\" cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" rx=\"" + Num(rx) +
           "\" ry=\"" + Num(ry) + "\" transform=\"rotate(-20 " + Num(x) + " " + Num(y) + ")\"";
    // The tag was left unclosed above; this adds the fill and closes it.
    out += open ? " fill=\"none\" stroke=\"#000\" stroke-width=\"1.8\"/>" : " fill=\"#000\"/>";
    if (baseUnits >= 8192) {  // a breve: the open head between two bars on each side
        Line(out, x - rx - 2, y - 6, x - rx - 2, y + 6, 1.2);
        Line(out, x + rx + 2, y - 6, x + rx + 2, y + 6, 1.2);
    }
}

// stemEndY is the free end of the stem. Flags stack from there back toward the head: with the stem
// up, scale 1 and the end at 40, two flags start at 40 and 47. The curve is mirrored vertically
// for a stem down.
void DrawFlags(std::string& out, int count, double stemX, double stemEndY, bool up, double scale) {
    for (int i = 0; i < count; ++i) {
        double y = stemEndY + (up ? 7 : -7) * i * scale;
        char d[96];
        snprintf(d, sizeof d, "M 0,0 C 1,%d 10,%d 7,%d", up ? 6 : -6, up ? 8 : -8, up ? 17 : -17);
        Path(out, d, stemX, y, scale, "fill=\"none\" stroke=\"#000\" stroke-width=\"1.8\"");
    }
}

void DrawSegno(std::string& out, double x, double y) {
    Path(out, "M 6,-9 C 2,-13 -6,-11 -5,-6 C -4,-1 5,1 5,6 C 5,11 -3,12 -6,8", x, y, 1,
         "fill=\"none\" stroke=\"#000\" stroke-width=\"2.4\"");
    Line(out, x - 7, y + 10, x + 7, y - 10, 1.4);
    Dot(out, x - 6, y - 2, 1.6);
    Dot(out, x + 6, y + 2, 1.6);
}

// The cross reaches 4 units past the ellipse at the sides and 3 at top and bottom.
void DrawCoda(std::string& out, double x, double y) {
    out += "<ellipse cx=\"" + Num(x) + "\" cy=\"" + Num(y) +
           "\" rx=\"6\" ry=\"8\" fill=\"none\" stroke=\"#000\" stroke-width=\"2.2\"/>";
    Line(out, x - 10, y, x + 10, y, 1.4);
    Line(out, x, y - 11, x, y + 11, 1.4);
}

}  // namespace zcli
