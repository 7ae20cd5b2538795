#include "cli/render_svg.h"

#include <cstdlib>

#include "cli/clef_table.h"
#include "cli/render_figures.h"
#include "cli/render_layout.h"
#include "cli/render_signs.h"
#include "cli/svg_glyphs.h"
#include "cli/svg_pen.h"

namespace zcli {

namespace {

const double kStaffDistance = 120;  // between the middle lines of two staves of a system
const double kSystemGap = 70;       // from the last staff of a system to the next system
const double kTopMargin = 90;       // above the first staff of a page: room for signs above it
const double kBottomMargin = 60;
const double kPageGap = 20;      // between pages drawn one below the other
const double kSlurRestart = 30;  // where a slur goes on in the next system, after its left edge
// The host's repeat text numbers of the two signs, and of the jump to the coda.
const int kCodaText = 8, kSegnoText = 9, kToCodaText = 6;

// Endings are numbered from the last start repeat: the first bracket is 1., the next 2.
std::vector<int> EndingNumbers(const ScoreFacts& score) {
    std::vector<int> numbers(score.measures.size(), 0);
    int count = 0;
    for (size_t m = 0; m < score.measures.size(); ++m) {
        if (score.measures[m].startRepeat) count = 0;
        if (score.measures[m].ending) numbers[m] = ++count;
    }
    return numbers;
}

// One system being drawn: its staves' middle lines, its top and bottom, and where it ends.
struct SystemFrame {
    std::vector<double> middles;
    double top = 0, bottom = 0;
    double left = 0, right = 0;
};

// Staff lines, names (full on the first system, short after), the system's left line and
// the number of its first measure.
void DrawSystemStart(Pen& pen, const ScoreFacts& score, const SystemPlan& system,
                     const SystemFrame& frame) {
    for (size_t s = 0; s < score.staves.size(); ++s) {
        const StaffFacts& staff = score.staves[s];
        DrawStaffLines(pen, frame.left, frame.right, frame.middles[s], staff.lines);
        bool full = system.first == 0 || staff.shortName.empty();
        pen.text(frame.left - 8, frame.middles[s] + 4, full ? staff.name : staff.shortName,
                 "class=\"staff-name\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\" "
                 "text-anchor=\"end\"");
    }
    pen.line(frame.left, frame.top, frame.left, frame.bottom, 1.2);
    pen.text(frame.left + 2, frame.top - 8, std::to_string(system.first + 1),
             "font-family=\"DejaVu Sans, sans-serif\" font-size=\"9\" font-style=\"italic\"");
}

// The clef, key and time signs at a measure's start: all of them where a system starts,
// else what changed since the measure before.
void DrawMeasureSigns(Pen& pen, const ScoreFacts& score, int m, const MeasurePlan& plan, double x,
                      const SystemFrame& frame) {
    const MeasureFacts& measure = score.measures[m];
    for (size_t s = 0; s < score.staves.size(); ++s) {
        const StaffFacts& staff = score.staves[s];
        const ClefFacts& clef = FindClef(staff.measures[m].clef);
        double middle = frame.middles[s];
        double at = x + 4;
        if (plan.systemStart) {
            DrawClefOn(pen, staff.measures[m].clef, at + 14, middle, 1);
            at += 34;
        } else if (plan.clefChange) {
            if (staff.measures[m].clef != staff.measures[m - 1].clef)
                DrawClefOn(pen, staff.measures[m].clef, at + 10, middle, 0.75);
            at += 24;
        }
        // Percussion and tablature staves carry no key.
        bool keyed = clef.sign != ClefSign::Percussion && clef.sign != ClefSign::Tab;
        if (plan.systemStart) {
            if (keyed) DrawKey(pen, clef, measure.key.count, 0, false, at, middle);
            at += KeySignatureWidth(measure.key.count);
        } else if (plan.keyChange) {
            int before = score.measures[m - 1].key.count, first = 0;
            int naturals = CancelledAccidentals(before, measure.key.count, &first);
            if (keyed) {
                double after = DrawKey(pen, clef, before, first, true, at, middle);
                DrawKey(pen, clef, measure.key.count, 0, false, after, middle);
            }
            at += KeySignatureWidth(naturals + std::abs(measure.key.count));
        }
        if (plan.timeChange || m == 0) DrawTime(pen, measure, at + 12, middle);
    }
    if (measure.startRepeat)
        DrawStartRepeat(pen, x + plan.prefix, frame.top, frame.bottom, frame.middles);
}

// Segno and coda at the measure's start, above the first staff.
void DrawSigns(Pen& pen, const ScoreFacts& score, const MeasurePlan& plan, int m, double x,
               const SystemFrame& frame) {
    for (const RepeatMark& mark : score.measures[m].repeatMarks) {
        if (mark.text != kSegnoText && mark.text != kCodaText) continue;
        bool segno = mark.text == kSegnoText;
        pen.out += segno ? "<g class=\"segno\">" : "<g class=\"coda\">";
        if (segno)
            DrawSegno(pen.out, x + plan.prefix + 14, frame.top - 44);
        else
            DrawCoda(pen.out, x + plan.prefix + 14, frame.top - 44);
        pen.out += "</g>";
    }
}

// Jumps at the measure's end and the ending bracket, over the next measure too when that one
// ends the repeat; both stand at `line`, above the chord symbols of the system.
void DrawJumpsAndEnding(Pen& pen, const ScoreFacts& score, const PagePlan& page, int m, int last,
                        int ending, double x, double line) {
    const MeasurePlan& plan = page.measures[m];
    const MeasureFacts& measure = score.measures[m];
    for (const RepeatMark& mark : measure.repeatMarks) {
        if (mark.text == kSegnoText || mark.text == kCodaText) continue;
        double right = x + plan.width - 4;
        if (mark.text == kToCodaText) {
            // Read as a musician writes it: the words, then the coda sign.
            pen.out += "<g class=\"coda\">";
            DrawCoda(pen.out, right - 8, line - 6);
            pen.out += "</g>";
            right -= 22;
        }
        pen.text(right, line - 2, mark.text == kToCodaText ? "To Coda" : RepeatMarkText(mark),
                 "class=\"jump\" font-family=\"DejaVu Serif, serif\" font-size=\"12\" "
                 "font-style=\"italic\" text-anchor=\"end\"");
    }
    if (ending == 0) return;
    double right = x + plan.width;
    if (!measure.endRepeat && m + 1 <= last && score.measures[m + 1].endRepeat)
        right += page.measures[m + 1].width;
    pen.out += "<g class=\"ending\">";
    pen.line(x + 2, line, right - 4, line, 1.2);
    pen.line(x + 2, line, x + 2, line + 12, 1.2);
    pen.text(x + 6, line + 11, std::to_string(ending) + ".",
             "font-family=\"DejaVu Sans, sans-serif\" font-size=\"11\"");
    pen.out += "</g>";
}

void DrawSystem(Pen& pen, FigureDrawer& figures, const ScoreFacts& score, const PagePlan& page,
                const SystemPlan& system, double top, const std::vector<int>& endings) {
    SystemFrame frame;
    for (size_t s = 0; s < score.staves.size(); ++s)
        frame.middles.push_back(top + s * kStaffDistance);
    frame.top = frame.middles.empty()
                    ? top
                    : PositionY(frame.middles.front(), TopPosition(score.staves.front().lines));
    frame.bottom = frame.middles.empty()
                       ? top
                       : PositionY(frame.middles.back(), BottomPosition(score.staves.back().lines));
    frame.left = frame.right = page.left;
    for (int m = system.first; m <= system.last; ++m) frame.right += page.measures[m].width;

    DrawSystemStart(pen, score, system, frame);
    figures.startSystem(frame.middles);
    double x = frame.left;
    std::vector<double> starts;
    for (int m = system.first; m <= system.last; ++m) {
        const MeasurePlan& plan = page.measures[m];
        const MeasureFacts& measure = score.measures[m];
        starts.push_back(x);
        DrawMeasureSigns(pen, score, m, plan, x, frame);
        DrawSigns(pen, score, plan, m, x, frame);
        for (size_t s = 0; s < score.staves.size(); ++s) {
            const StaffMeasureFacts& staffMeasure = score.staves[s].measures[m];
            int layersUsed = 0;
            for (const auto& layer : staffMeasure.layers) layersUsed += layer.empty() ? 0 : 1;
            for (int l = 0; l < kScoreLayers; ++l)
                figures.drawLayer(staffMeasure.layers[l], measure.key, s, l, layersUsed > 1, x,
                                  plan, measure.beatDuration);
        }
        x += plan.width;
        // A clef change stands before the barline, at the end of the measure before it.
        bool clefNext = m < system.last && page.measures[m + 1].clefChange;
        DrawBarline(pen, measure.barline, measure.endRepeat, x + (clefNext ? kClefChangeWidth : 0),
                    frame.top, frame.bottom, frame.middles);
    }
    figures.endSystem(frame.right, page.left + kSlurRestart);
    // Above the measure number a system's first measure shows, and above the chord symbols.
    double line = std::min(frame.top - 30, figures.topmost() - 16);
    for (int m = system.first; m <= system.last; ++m)
        DrawJumpsAndEnding(pen, score, page, m, system.last, endings[m], starts[m - system.first],
                           line);
}

// A measure's expressions are drawn with the first figure of the top staff, where a reader
// looks for them; a measure without one there leaves them out.
ScoreFacts WithMeasureExpressions(const ScoreFacts& facts) {
    ScoreFacts score = facts;
    for (size_t m = 0; m < score.measures.size() && !score.staves.empty(); ++m) {
        MeasureFacts& measure = score.measures[m];
        for (FigureFacts& figure : score.staves[0].measures[m].layers[0]) {
            if (figure.grace) continue;
            figure.signs.insert(figure.signs.begin(), measure.signs.begin(), measure.signs.end());
            figure.texts.insert(figure.texts.begin(), measure.texts.begin(), measure.texts.end());
            break;
        }
    }
    return score;
}

}  // namespace

std::vector<std::string> RenderPages(const ScoreFacts& facts, const SymbolMeanings& meanings,
                                     const PageSize& size) {
    const ScoreFacts score = WithMeasureExpressions(facts);
    PagePlan plan = PlanPage(score, kPageWidth);
    const double height = PageHeight(size);
    const double systemHeight =
        std::max<size_t>(score.staves.size(), 1) * kStaffDistance + kSystemGap;
    std::vector<int> endings = EndingNumbers(score);
    std::vector<std::string> pages;
    Pen pen;
    FigureDrawer figures(score, meanings,
                         pen);  // one drawer for every page: slurs go on across pages
    size_t s = 0;
    do {
        int number = (int)pages.size() + 1;
        pen.out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"page\" width=\"" +
                  Num(size.widthMm) + "mm\" height=\"" + Num(size.heightMm) +
                  "mm\" viewBox=\"0 0 " + Num(kPageWidth) + " " + Num(height) + "\">";
        pen.out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
        if (number > 1)
            pen.text(kPageWidth / 2, height - kBottomMargin / 2, std::to_string(number),
                     "class=\"page-number\" font-family=\"DejaVu Serif, serif\" font-size=\"12\" "
                     "text-anchor=\"middle\"");
        // At least one system on each page, so that a system taller than a page still shows.
        double top = kTopMargin;
        do {
            pen.out += "<g class=\"system\">";
            DrawSystem(pen, figures, score, plan, plan.systems[s], top, endings);
            pen.out += "</g>";
            top += systemHeight;
            ++s;
        } while (s < plan.systems.size() &&
                 top + systemHeight - kSystemGap <= height - kBottomMargin);
        pen.out += "</svg>\n";
        pages.push_back(pen.out);
    } while (s < plan.systems.size());
    return pages;
}

std::string StackPages(const std::vector<std::string>& pages, const PageSize& size) {
    const double height = PageHeight(size);
    const double total = pages.size() * (height + kPageGap) - kPageGap;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kPageWidth) +
                      "\" height=\"" + Num(total) + "\" viewBox=\"0 0 " + Num(kPageWidth) + " " +
                      Num(total) + "\">";
    for (size_t p = 0; p < pages.size(); ++p) {
        // Each page keeps its own viewBox; placed by x, y and a size in drawing units.
        std::string page = pages[p];
        size_t open = page.find(" width=\"");
        size_t close = page.find(" viewBox=");
        page.replace(open, close - open,
                     " x=\"0\" y=\"" + Num(p * (height + kPageGap)) + "\" width=\"" +
                         Num(kPageWidth) + "\" height=\"" + Num(height) + "\"");
        out += page;
    }
    out += "</svg>\n";
    return out;
}

std::string RenderHtml(const std::vector<std::string>& pages, const std::string& title) {
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>" +
                       SvgText(title) +
                       "</title>\n<style>body{margin:0;background:#ddd}"
                       "svg{display:block;margin:0 auto 16px;background:#fff;"
                       "width:min(100%,210mm);height:auto;box-shadow:0 1px 4px #888}</style>"
                       "</head>\n<body>\n";
    for (const std::string& page : pages) html += page;
    return html + "</body></html>\n";
}

}  // namespace zcli
