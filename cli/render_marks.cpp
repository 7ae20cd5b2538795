/*
 * Turns symbol meanings into SVG marks: articulations, dynamic letters and shapes such as a breath
 * mark. FindSign maps a meaning to one of a few known signs. DrawArticulation and DrawDynamic
 * return the room they used, so a caller can place the next sign beyond it. An articulation or
 * shape that is not recognised is written out with its number rather than dropped.
 */
#include "cli/render_marks.h"

#include <cctype>
#include <cstring>

namespace zcli {

namespace {

enum class Sign { Staccato, Staccatissimo, Accent, Tenuto, Marcato, Fermata, Unknown };

// The score document's marker types and the sign each one is drawn as.
struct SignRow {
    const char* element;
    const char* kind;  // empty: any
    Sign sign;
};
// Several kinds may share a sign, as TENUTO and PORTATO do.
const SignRow kSigns[] = {
    {"marker", "STACCATO", Sign::Staccato},  {"marker", "STACCATISSIMO", Sign::Staccatissimo},
    {"marker", "ACCENTO", Sign::Accent},     {"marker", "TENUTO", Sign::Tenuto},
    {"marker", "MARTELLATO", Sign::Marcato}, {"marker", "PORTATO", Sign::Tenuto},
    {"fermata", "", Sign::Fermata},
};

Sign FindSign(const SymbolMeaning* meaning) {
    if (meaning == nullptr) return Sign::Unknown;
    for (const SignRow& row : kSigns)
        if (meaning->element == row.element && (row.kind[0] == 0 || meaning->kind == row.kind))
            return row.sign;
    return Sign::Unknown;
}

const char kPath[] = "fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"";

}  // namespace

// A null meaning counts as unknown and gives false, so such a sign is not forced above the staff.
bool ArticulationAbove(const SymbolMeaning* meaning) { return FindSign(meaning) == Sign::Fermata; }

// y is the edge nearest the figure and dir the way the sign grows from it, 1 down and -1 up. The
// return value is the depth to step over before the next sign.
double DrawArticulation(Pen& pen, const SymbolMeaning* meaning, int number, double x, double y,
                        int dir) {
    Sign sign = FindSign(meaning);
    std::string& out = pen.out;
    out += "<g class=\"articulation\" data-sign=\"" + SvgText(meaning ? meaning->kind : "") + "\">";
    double mid = y + dir * 4;  // the sign's centre, a little off the near edge
    switch (sign) {
        case Sign::Staccato:
            out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(mid) + "\" r=\"1.9\"/>";
            break;
        case Sign::Staccatissimo:
            // The wedge has its flat side at the near edge and its point 9 further on along dir.
            out += "<path d=\"M " + Num(x - 2) + "," + Num(y) + " L " + Num(x + 2) + "," + Num(y) +
                   " L " + Num(x) + "," + Num(y + dir * 9) + " Z\"/>";
            break;
        case Sign::Accent:
            out += "<path d=\"M " + Num(x - 6) + "," + Num(mid - 3) + " L " + Num(x + 6) + "," +
                   Num(mid) + " L " + Num(x - 6) + "," + Num(mid + 3) + "\" " + kPath + "/>";
            break;
        case Sign::Tenuto: pen.line(x - 5.5, mid, x + 5.5, mid, 1.6); break;
        case Sign::Marcato:
            out += "<path d=\"M " + Num(x - 4.5) + "," + Num(mid + 4) + " L " + Num(x) + "," +
                   Num(mid - 4) + " L " + Num(x + 4.5) + "," + Num(mid + 4) + "\" " + kPath + "/>";
            break;
        case Sign::Fermata:
            // The arch rises from y whatever dir says, which suits a call with dir -1. This case
            // returns early with a larger depth, so it must close the SVG group itself.
            out += "<path d=\"M " + Num(x - 9) + "," + Num(y) + " C " + Num(x - 8) + "," +
                   Num(y - 12) + " " + Num(x + 8) + "," + Num(y - 12) + " " + Num(x + 9) + "," +
                   Num(y) + "\" " + kPath + "/>";
            out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y - 2) + "\" r=\"1.9\"/>";
            out += "</g>";
            return 14;
        case Sign::Unknown:
            pen.text(
                x, mid + 3.5, std::to_string(number),
                "font-family=\"DejaVu Sans, sans-serif\" font-size=\"8\" text-anchor=\"middle\"");
            break;
    }
    out += "</g>";
    return 10;
}

std::string DynamicLetters(const SymbolMeaning* meaning, const std::string& character) {
    if (meaning == nullptr || meaning->kind.empty()) return character;  // the font's own letter
    std::string letters = meaning->kind;
    // tolower is undefined for negative values other than EOF, which a plain char can hold; hence
    // the cast.
    for (char& c : letters) c = (char)tolower((unsigned char)c);
    return letters;
}

double DrawDynamic(Pen& pen, const std::string& letters, double x, double y) {
    pen.text(x, y, letters,
             "class=\"dynamic\" font-family=\"DejaVu Serif, serif\" font-size=\"15\" "
             "font-weight=\"bold\" font-style=\"italic\"");
    // An estimate from the number of bytes, not a measured width: "mf" gives 8.5 * 2 + 2 = 19.
    return 8.5 * letters.size() + 2;
}

void DrawShape(Pen& pen, const SymbolMeaning* meaning, int number, double x, double y) {
    if (meaning != nullptr && meaning->element == "breath") {
        pen.out += "<path class=\"breath\" d=\"M " + Num(x) + "," + Num(y - 8) + " C " +
                   Num(x + 4) + "," + Num(y - 8) + " " + Num(x + 4) + "," + Num(y - 3) + " " +
                   Num(x + 1) + "," + Num(y) +
                   "\" fill=\"none\" stroke=\"#000\" stroke-width=\"2\"/>";
        return;
    }
    pen.text(x, y, "shape " + std::to_string(number),
             "class=\"shape\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"8\"");
}

}  // namespace zcli
