/*
 * Works out the horizontal spacing in three steps: PlanMeasure gives a measure its natural width,
 * PlanPage breaks the measures into systems, and then it widens the gaps to fill the page width.
 * Onsets from all staves and layers go into one sorted map, so figures that start together share
 * one x. Until the last step a plan's offsets leave out the signs at the measure's start, so
 * OnsetOffset belongs with finished plans, which include them. ShownAccidentals serves both this
 * spacing and the drawing, so the two agree on which accidentals appear.
 */
#include "cli/render_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cli/clef_table.h"

namespace zcli {

namespace {

const double kNameColumn = 100;  // left of the first system: the full staff names
const double kMargin = 20;
const double kClefWidth = 34, kTimeWidth = 26;
const double kMeasurePad = 12, kRepeatWidth = 14;
const double kAccidentalLead = 12, kAccidentalColumn = 9, kGraceLead = 14;
const double kLastSystemFill = 0.7;  // a last system fuller than this is stretched too

// Space after a figure that lasts `units` until the next onset; beyond four wholes the space
// grows no further, so that an odd duration cannot push a measure off the page.
double GapFor(long units) {
    // A span of 1024 gives 16 + 22 = 38 and four times that only 60, because the root flattens
    // long spans. From 64 down the result stays at 21.5, so short or zero spans still get room.
    return 16 + 22 * std::sqrt(std::min(std::max(units, 64L), 16384L) / 1024.0);
}

const double kSecondShift = 10;  // a head moved aside for a second

bool HasSecond(const FigureFacts& figure) {
    for (size_t a = 0; a < figure.notes.size(); ++a)
        for (size_t b = a + 1; b < figure.notes.size(); ++b)
            if (std::abs(figure.notes[a].position - figure.notes[b].position) == 1) return true;
    return false;
}

bool AnyClefChange(const ScoreFacts& score, int m) {
    if (m == 0) return false;
    for (const StaffFacts& staff : score.staves)
        if (staff.measures[m].clef != staff.measures[m - 1].clef) return true;
    return false;
}

MeasurePlan PlanMeasure(const ScoreFacts& score, int m) {
    MeasurePlan plan;
    const MeasureFacts& measure = score.measures[m];
    if (m > 0) {
        const MeasureFacts& before = score.measures[m - 1];
        plan.keyChange = measure.key.count != before.key.count;
        plan.timeChange =
            measure.numerator != before.numerator || measure.denominator != before.denominator;
        plan.clefChange = AnyClefChange(score, m);
    }
    // Every onset of every staff and layer, with what must stand before it.
    std::map<int, double> lead;
    long end = std::max(0L, (long)measure.beats * measure.beatDuration);
    for (const StaffFacts& staff : score.staves) {
        for (const std::vector<FigureFacts>& layer : staff.measures[m].layers) {
            std::vector<std::vector<int>> accidentals = ShownAccidentals(layer, measure.key);
            // Grace figures add no onset of their own; their room goes to the next full figure of
            // the layer, so graces at the layer's end take none.
            int graces = 0;
            for (size_t f = 0; f < layer.size(); ++f) {
                const FigureFacts& figure = layer[f];
                if (figure.grace) {
                    ++graces;
                    continue;
                }
                int shown = 0;
                for (int a : accidentals[f]) shown += a != kNoAccidental ? 1 : 0;
                // Accidentals of a chord stand in two columns; seconds push heads aside.
                double need =
                    (shown > 0 ? kAccidentalLead + (shown > 1 ? kAccidentalColumn : 0) : 0) +
                    graces * kGraceLead + (HasSecond(figure) ? kSecondShift : 0);
                // The widest need at an onset holds for all staves. Two accidentals and one grace
                // figure, without a second, ask for 12 + 9 + 14 = 35.
                lead[figure.onset] = std::max(lead[figure.onset], need);
                // Half of `units` counts as length on the onset scale, so 1024 units from onset 0
                // end at 512.
                end = std::max(end, (long)figure.onset + std::max(figure.units, 0) / 2);
                graces = 0;
            }
        }
    }
    // A measure without full figures still gets one onset, and with it a gap that can stretch.
    if (lead.empty()) lead[0] = 0;
    double x = kMeasurePad + (measure.startRepeat ? kRepeatWidth : 0);
    for (auto it = lead.begin(); it != lead.end(); ++it) {
        auto next = std::next(it);
        long until = next == lead.end() ? std::max(end, (long)it->first + 256) : next->first;
        x += it->second;
        plan.onsets.push_back(it->first);
        plan.onsetX.push_back(x);
        plan.gaps.push_back(GapFor(until - it->first));
        x += plan.gaps.back();
    }
    plan.width = x + (measure.endRepeat ? kRepeatWidth : 0);
    return plan;
}

// The signs drawn inside a measure that does not start a system.
double InlinePrefix(const ScoreFacts& score, int m, const MeasurePlan& plan) {
    double width = 0;
    if (plan.clefChange) width += kClefChangeWidth;
    if (plan.keyChange) {
        int first = 0, after = score.measures[m].key.count;
        // Going from 3 to 1 leaves two naturals and one sign of the new key, which is 8 * 3 + 8 =
        // 32 wide.
        int naturals = CancelledAccidentals(score.measures[m - 1].key.count, after, &first);
        width += KeySignatureWidth(naturals + std::abs(after));
    }
    if (plan.timeChange) width += kTimeWidth;
    return width;
}

void Shift(MeasurePlan& plan, double by) {
    for (double& x : plan.onsetX) x += by;
    plan.width += by;
}

}  // namespace

std::vector<std::vector<int>> ShownAccidentals(const std::vector<FigureFacts>& figures,
                                               const KeyFacts& key) {
    std::map<int, int> current;  // step -> alteration in force in this measure and layer
    std::vector<std::vector<int>> shown;
    for (const FigureFacts& figure : figures) {
        std::vector<int> marks;
        for (const NoteFacts& note : figure.notes) {
            int step = note.pitch.step;
            auto held = current.find(step);
            int inForce =
                held != current.end() ? held->second : KeyAlteration(key.count, PitchLetter(step));
            // Compares the note with what the reader already assumes: where the key alters
            // nothing, alterations 1, 1, 0 on one step show 1, nothing, 0. A bracketed note shows
            // its sign in any case.
            marks.push_back(note.pitch.alter != inForce || note.bracketed ? note.pitch.alter
                                                                          : kNoAccidental);
            current[step] = note.pitch.alter;
        }
        shown.push_back(marks);
    }
    return shown;
}

int CancelledAccidentals(int before, int after, int* first) {
    // From 3 to 1 drops 2, starting at index 1; from 3 to -2 drops all 3, starting at index 0;
    // from 1 to 3 drops none.
    bool sameSide = (before > 0 && after > 0) || (before < 0 && after < 0);
    *first = sameSide ? std::abs(after) : 0;
    return std::max(0, std::abs(before) - *first);
}

double KeySignatureWidth(int count) { return count == 0 ? 0 : 8.0 * std::abs(count) + 8; }

double SystemStartWidth(const ScoreFacts& score, int m) {
    const MeasureFacts& measure = score.measures[m];
    bool time = m == 0 || measure.numerator != score.measures[m - 1].numerator ||
                measure.denominator != score.measures[m - 1].denominator;
    return kClefWidth + KeySignatureWidth(measure.key.count) + (time ? kTimeWidth : 0);
}

double OnsetOffset(const MeasurePlan& plan, int onset) {
    // An onset before the first planned one falls back to the first offset. The loop stops at the
    // first later onset, so it relies on ascending order.
    double x = plan.onsetX.empty() ? plan.prefix : plan.onsetX[0];
    for (size_t i = 0; i < plan.onsets.size() && plan.onsets[i] <= onset; ++i) x = plan.onsetX[i];
    return x;
}

PagePlan PlanPage(const ScoreFacts& score, double pageWidth) {
    PagePlan page;
    page.left = kMargin + kNameColumn;
    page.right = pageWidth - kMargin;
    double available = page.right - page.left;
    for (int m = 0; m < (int)score.measures.size(); ++m)
        page.measures.push_back(PlanMeasure(score, m));

    // Fill systems greedily; a measure starting a system carries the full clef and key.
    int m = 0;
    while (m < (int)page.measures.size()) {
        SystemPlan system;
        system.first = m;
        double used = 0;
        while (m < (int)page.measures.size()) {
            MeasurePlan& plan = page.measures[m];
            bool first = m == system.first;
            double prefix = first ? SystemStartWidth(score, m) : InlinePrefix(score, m, plan);
            // The first measure of a system is taken even if it is too wide, so the outer loop
            // always moves on.
            if (!first && used + plan.width + prefix > available) break;
            plan.systemStart = first;
            plan.prefix = prefix;
            used += plan.width + prefix;
            ++m;
        }
        system.last = m - 1;
        page.systems.push_back(system);
    }

    // Stretch each system's gaps to the page width, and move the figures past the prefixes.
    for (size_t s = 0; s < page.systems.size(); ++s) {
        const SystemPlan& system = page.systems[s];
        double used = 0, stretchable = 0;
        for (int i = system.first; i <= system.last; ++i) {
            used += page.measures[i].width + page.measures[i].prefix;
            for (double gap : page.measures[i].gaps) stretchable += gap;
        }
        bool last = s + 1 == page.systems.size();
        double factor = 1;
        // With 600 used of 800 and 400 of it in gaps, the factor is 1 + 200 / 400 = 1.5. A system
        // that is too wide is not squeezed, and a last one using 560 or less of 800 keeps its
        // natural spacing.
        if (stretchable > 0 && used < available && (!last || used > kLastSystemFill * available))
            factor = 1 + (available - used) / stretchable;
        for (int i = system.first; i <= system.last; ++i) {
            MeasurePlan& plan = page.measures[i];
            double grown = 0;
            for (size_t k = 0; k < plan.gaps.size(); ++k) {
                // An onset moves by the growth of the gaps before it; its own gap pushes the later
                // ones.
                plan.onsetX[k] += grown;
                double wider = plan.gaps[k] * factor;
                grown += wider - plan.gaps[k];
                plan.gaps[k] = wider;
            }
            plan.width += grown;
            // From here on the offsets and the width include the signs at the measure's start.
            Shift(plan, plan.prefix);
        }
    }
    return page;
}

}  // namespace zcli
