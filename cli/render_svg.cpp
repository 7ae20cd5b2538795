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
const double kTopMargin = 90;
const double kSlurRestart = 30;     // where a slur goes on in the next system, after its left edge
const int kCodaText = 8, kSegnoText = 9;  // the host's repeat text numbers of the two signs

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
void DrawMeasureSigns(Pen& pen, const ScoreFacts& score, int m, const MeasurePlan& plan,
                      double x, const SystemFrame& frame) {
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
    if (measure.startRepeat) DrawStartRepeat(pen, x + plan.prefix, frame.top, frame.bottom, frame.middles);
}

// Segno and coda at the measure's start and jumps at its end, above the first staff; the
// ending bracket, over the next measure too when that one ends the repeat.
void DrawMarksAbove(Pen& pen, const ScoreFacts& score, const PagePlan& page, int m, int last,
                    int ending, double x, const SystemFrame& frame) {
    const MeasurePlan& plan = page.measures[m];
    const MeasureFacts& measure = score.measures[m];
    double above = frame.top - 14;
    for (const RepeatMark& mark : measure.repeatMarks) {
        if (mark.text == kSegnoText || mark.text == kCodaText) {
            bool segno = mark.text == kSegnoText;
            pen.out += segno ? "<g class=\"segno\">" : "<g class=\"coda\">";
            if (segno)
                DrawSegno(pen.out, x + plan.prefix + 14, above - 30);
            else
                DrawCoda(pen.out, x + plan.prefix + 14, above - 30);
            pen.out += "</g>";
        } else {
            pen.text(x + plan.width - 4, above - 14, RepeatMarkText(mark),
                     "class=\"jump\" font-family=\"DejaVu Serif, serif\" font-size=\"12\" "
                     "font-style=\"italic\" text-anchor=\"end\"");
        }
    }
    if (ending == 0) return;
    double right = x + plan.width;
    if (!measure.endRepeat && m + 1 <= last && score.measures[m + 1].endRepeat)
        right += page.measures[m + 1].width;
    double line = frame.top - 30;  // above the measure number a system's first measure shows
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
    for (size_t s = 0; s < score.staves.size(); ++s) frame.middles.push_back(top + s * kStaffDistance);
    frame.top = frame.middles.empty() ? top
                                      : PositionY(frame.middles.front(), TopPosition(score.staves.front().lines));
    frame.bottom = frame.middles.empty()
                       ? top
                       : PositionY(frame.middles.back(), BottomPosition(score.staves.back().lines));
    frame.left = frame.right = page.left;
    for (int m = system.first; m <= system.last; ++m) frame.right += page.measures[m].width;

    DrawSystemStart(pen, score, system, frame);
    figures.startSystem(frame.middles);
    double x = frame.left;
    for (int m = system.first; m <= system.last; ++m) {
        const MeasurePlan& plan = page.measures[m];
        const MeasureFacts& measure = score.measures[m];
        DrawMeasureSigns(pen, score, m, plan, x, frame);
        DrawMarksAbove(pen, score, page, m, system.last, endings[m], x, frame);
        for (size_t s = 0; s < score.staves.size(); ++s) {
            const StaffMeasureFacts& staffMeasure = score.staves[s].measures[m];
            int layersUsed = 0;
            for (const auto& layer : staffMeasure.layers) layersUsed += layer.empty() ? 0 : 1;
            for (int l = 0; l < kScoreLayers; ++l)
                figures.drawLayer(staffMeasure.layers[l], measure.key, s, l, layersUsed > 1, x, plan);
        }
        x += plan.width;
        DrawBarline(pen, measure.barline, measure.endRepeat, x, frame.top, frame.bottom, frame.middles);
    }
    figures.endSystem(frame.right, page.left + kSlurRestart);
}

}  // namespace

std::string RenderSvg(const ScoreFacts& score) {
    PagePlan page = PlanPage(score, kPageWidth);
    double systemHeight = std::max<size_t>(score.staves.size(), 1) * kStaffDistance + kSystemGap;
    double height = kTopMargin + page.systems.size() * systemHeight;
    Pen pen;
    pen.out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kPageWidth) +
              "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(kPageWidth) + " " +
              Num(height) + "\">";
    pen.out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
    std::vector<int> endings = EndingNumbers(score);
    FigureDrawer figures(score, pen);
    for (size_t s = 0; s < page.systems.size(); ++s) {
        pen.out += "<g class=\"system\">";
        DrawSystem(pen, figures, score, page, page.systems[s], kTopMargin + s * systemHeight, endings);
        pen.out += "</g>";
    }
    pen.out += "</svg>\n";
    return pen.out;
}

std::string RenderHtml(const std::string& svg, const std::string& title) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>" + SvgText(title) +
           "</title>\n<style>body{margin:0;background:#fff}svg{display:block}</style></head>\n"
           "<body>\n" + svg + "</body></html>\n";
}

}  // namespace zcli
