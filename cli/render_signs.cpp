/*
 * Appends staff-level signs to the pen as SVG, in groups whose classes tell what they are. Signs
 * on a staff are placed relative to its middle line, while barlines and repeats run from the
 * system's top to its bottom and use the middle lines for dots or short strokes. Nothing is kept
 * between calls except the text growing in the pen, so the order of calls is also the painting
 * order.
 */
#include "cli/render_signs.h"

#include <cstdlib>

#include "cli/key_table.h"

namespace zcli {

namespace {

// The letter's place in the key signature window of the clef.
int KeyPosition(const ClefFacts& clef, int letter, bool sharp) {
    int low = sharp ? clef.sharpsLow : clef.flatsLow;
    // Seven positions make an octave, so steps of 7 keep the letter, and the window from low to
    // low + 6 holds it exactly once. With low at 3, a start of -1 becomes 6 and a start of 12
    // becomes 5.
    int position = letter + clef.positionOffset - 2;
    while (position < low) position += 7;
    while (position > low + 6) position -= 7;
    return position;
}

void BarlineStrokes(Pen& pen, int kind, bool endRepeat, double x, double top, double bottom,
                    const std::vector<double>& middles) {
    // An end repeat overrides the kind. Its strokes reach left from x: the thick one, 4 wide and
    // centred on x - 1.5, ends at x + 0.5.
    if (endRepeat) {
        for (double middle : middles) {
            pen.out += "<circle cx=\"" + Num(x - 11) + "\" cy=\"" + Num(middle - kSpace / 2) +
                       "\" r=\"2\"/>";
            pen.out += "<circle cx=\"" + Num(x - 11) + "\" cy=\"" + Num(middle + kSpace / 2) +
                       "\" r=\"2\"/>";
        }
        pen.line(x - 6, top, x - 6, bottom, 1.2);
        pen.line(x - 1.5, top, x - 1.5, bottom, 4);
        return;
    }
    switch (kind) {
        case 0: break;
        case 2:
            pen.line(x - 4, top, x - 4, bottom, 1.2);
            pen.line(x, top, x, bottom, 1.2);
            break;
        case 3: pen.line(x, top, x, bottom, 1.2, " stroke-dasharray=\"4 3\""); break;
        case 4: pen.line(x - 1.5, top, x - 1.5, bottom, 4); break;
        case 5:
            pen.line(x - 7, top, x - 7, bottom, 1.2);
            pen.line(x - 2, top, x - 2, bottom, 5);
            break;
        case 6:
            // Short strokes around each middle line, leaving the rest of the system's height open.
            for (double middle : middles) pen.line(x, middle - kSpace, x, middle + kSpace, 1.2);
            break;
        // Kind 1 and numbers without a case get a single thin line.
        default: pen.line(x, top, x, bottom, 1.2); break;
    }
}

}  // namespace

void DrawStaffLines(Pen& pen, double x1, double x2, double middleY, int lines) {
    pen.out += "<g class=\"staff\" data-lines=\"" + std::to_string(lines) + "\">";
    // Lines lie on every other position, with the spaces between them; bounds of -4 and 4 would
    // give five lines.
    for (int p = BottomPosition(lines); p <= TopPosition(lines); p += 2)
        pen.line(x1, PositionY(middleY, p), x2, PositionY(middleY, p), 1);
    pen.out += "</g>";
}

double DrawKey(Pen& pen, const ClefFacts& clef, int count, int first, bool naturals, double x,
               double middleY) {
    pen.out += std::string("<g class=\"") + (naturals ? "key-cancel" : "key") + "\" data-count=\"" +
               std::to_string(count) + "\">";
    // The sign of count chooses sharps or flats, its size how many. A count of 3 with first 1 from
    // x = 100 draws two signs, at 108 and 116, and returns 116; a count of 0 returns x unchanged.
    for (int i = first; i < std::abs(count); ++i) {
        int letter = count > 0 ? SharpLetter(i) : FlatLetter(i);
        int position = KeyPosition(clef, letter, count > 0);
        // Naturals take the positions of the sharps or flats they cancel, since the position
        // depends on count alone.
        DrawAccidentalSign(pen.out, naturals ? 0 : (count > 0 ? 1 : -1), false, x + 8,
                           PositionY(middleY, position));
        x += 8;
    }
    pen.out += "</g>";
    return x;
}

void DrawTime(Pen& pen, const MeasureFacts& measure, double x, double middleY) {
    const char* style =
        "font-family=\"DejaVu Serif, serif\" font-weight=\"bold\" font-size=\"21\" "
        "text-anchor=\"middle\"";
    pen.out += "<g class=\"time\">";
    // Text is centred on x, and y is its baseline: the two numbers stand 20 units apart, either
    // side of the middle line.
    pen.text(x, middleY - 2, std::to_string(measure.numerator), style);
    pen.text(x, middleY + 18, std::to_string(measure.denominator), style);
    pen.out += "</g>";
}

void DrawClefOn(Pen& pen, int clefNumber, double x, double middleY, double scale) {
    const ClefFacts& clef = FindClef(clefNumber);
    pen.out += std::string("<g class=\"clef\" data-clef=\"") + ClefFactsName(clef) + "\">";
    // The scale changes the glyph alone; its anchor stays on the clef's own line.
    DrawClef(pen.out, clef.sign, clef.octave, x, PositionY(middleY, clef.signLine), scale);
    pen.out += "</g>";
}

void DrawBarline(Pen& pen, int kind, bool endRepeat, double x, double top, double bottom,
                 const std::vector<double>& middles) {
    pen.out += "<g class=\"barline\" data-kind=\"" +
               (endRepeat ? std::string("end-repeat") : BarlineName(kind)) + "\">";
    BarlineStrokes(pen, kind, endRepeat, x, top, bottom, middles);
    pen.out += "</g>";
}

void DrawStartRepeat(Pen& pen, double x, double top, double bottom,
                     const std::vector<double>& middles) {
    pen.out += "<g class=\"repeat-start\">";
    // Mirrors the end repeat about x, with the thick stroke first and the dots last, so it takes
    // room to the right up to x + 13.
    pen.line(x + 1.5, top, x + 1.5, bottom, 4);
    pen.line(x + 6, top, x + 6, bottom, 1.2);
    for (double middle : middles) {
        pen.out +=
            "<circle cx=\"" + Num(x + 11) + "\" cy=\"" + Num(middle - kSpace / 2) + "\" r=\"2\"/>";
        pen.out +=
            "<circle cx=\"" + Num(x + 11) + "\" cy=\"" + Num(middle + kSpace / 2) + "\" r=\"2\"/>";
    }
    pen.out += "</g>";
}

}  // namespace zcli
