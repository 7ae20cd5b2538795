/*
 * Turns an already read score into plain text: a count, the staves, a legend, then measure by
 * measure the problems found and the figures of each filled layer. PrintScore walks the measures,
 * and within each one the staves and their layers, while the other functions build the pieces of a
 * line. Two things carry over between measures: whether each staff has a slur open, and a cursor
 * into the list of problems. Both rely on that forward walk, so reordering the loops changes
 * brackets or drops problem lines.
 */
#include "cli/show_score.h"

#include <algorithm>

#include "cli/clef_table.h"
#include "cli/score_checks.h"
#include "platform/shown_text.h"

namespace zcli {

namespace {

// The marks explained here are produced in FigureText, SlurredText and PrintScore, so a changed
// mark must be changed in both places.
const char kLegend[] =
    "figures: pitch/value (1 whole, 2 half, 4 quarter, 8 eighth, ... 2M breve; a '.' per dot),\n"
    "  ^ stem up, v stem down, + joins the notes of a chord, ~ a tie to the next note,\n"
    "  (3) starts a tuplet of three, [ and ] open and close a slur,\n"
    "  grace: and hidden: mark grace and hidden figures,\n"
    "  ! a key neither major nor minor, a layer over- or under-full, a tie without an end\n";

// With neither name set, the zero-based slot 0 gives "slot 1". Names come back raw; the caller
// passes the label through TerminalText.
std::string StaffLabel(const StaffFacts& staff, size_t slot) {
    if (!staff.shortName.empty()) return staff.shortName;
    if (!staff.name.empty()) return staff.name;
    return "slot " + std::to_string(slot + 1);
}

// A beat duration that is no note value has no denominator, so the raw numbers are given instead,
// as in "3 beats of 1000".
std::string MeasureLine(const MeasureFacts& measure, int number) {
    std::string line = "measure " + std::to_string(number) + ": ";
    if (measure.timeKnown)
        line += std::to_string(measure.numerator) + "/" + std::to_string(measure.denominator);
    else
        line += std::to_string(measure.beats) + " beats of " + std::to_string(measure.beatDuration);
    line += ", " + KeyName(measure.key) + ", barline " + BarlineName(measure.barline);
    if (measure.startRepeat) line += ", start repeat";
    if (measure.endRepeat) line += ", end repeat";
    if (measure.ending) line += ", ending";
    for (const RepeatMark& mark : measure.repeatMarks) line += ", " + RepeatMarkText(mark);
    return line;
}

// A figure with its slur mark: the staff's marks pair up in turn, the first opening a slur
// and the next closing it.
std::string SlurredText(const FigureFacts& figure, bool* slurOpen) {
    std::string text = FigureText(figure);
    // Without a mark the state stays as it is. A mark flips it before the side is picked, so three
    // marked figures in a row give "[", "]" and "[".
    if (!figure.slurMark) return text;
    *slurOpen = !*slurOpen;
    return *slurOpen ? "[" + text : text + "]";
}

}  // namespace

std::string FigureText(const FigureFacts& figure) {
    std::string text;
    if (figure.hidden) text += "hidden:";
    if (figure.grace) text += "grace:";
    if (figure.tupletNumber > 0) text += "(" + std::to_string(figure.tupletNumber) + ")";
    if (figure.rest) {
        text += "rest";
    } else {
        // Sorted in a copy, because the figure itself keeps the host's order. Notes equal in step
        // and alter stay in that order.
        std::vector<NoteFacts> notes = figure.notes;
        std::stable_sort(notes.begin(), notes.end(), [](const NoteFacts& a, const NoteFacts& b) {
            return a.pitch.step != b.pitch.step ? a.pitch.step < b.pitch.step
                                                : a.pitch.alter < b.pitch.alter;
        });
        for (size_t i = 0; i < notes.size(); ++i) {
            if (i > 0) text += "+";
            text += PitchText(notes[i].pitch);
            // The tie belongs to the single note, so a chord tied in one voice reads "C4~+E4".
            if (notes[i].tieStart) text += "~";
        }
        if (notes.empty()) text += "(no notes)";
    }
    text += "/" + DurationText(figure.units);
    if (!figure.rest) text += figure.stemUp ? "^" : "v";
    return text;
}

void PrintScore(const ScoreFacts& score, FILE* out) {
    size_t staves = score.staves.size(), measures = score.measures.size();
    fprintf(out, "%zu %s, %zu measure%s\n", staves, staves == 1 ? "staff" : "staves", measures,
            measures == 1 ? "" : "s");
    for (size_t s = 0; s < score.staves.size(); ++s) {
        const StaffFacts& staff = score.staves[s];
        // Names come from the document: their control characters are shown, not obeyed.
        fprintf(out, "  slot %zu: staff %d, \"%s\" (\"%s\"), %d line%s\n", s + 1, staff.id,
                zhost::TerminalText(staff.name).c_str(),
                zhost::TerminalText(staff.shortName).c_str(), staff.lines,
                staff.lines == 1 ? "" : "s");
    }
    fputs(kLegend, out);
    std::vector<bool> slurOpen(score.staves.size(), false);
    const std::vector<ScoreProblem> problems = FindScoreProblems(score);
    // This cursor never moves back, so the problems must be ordered by measure, numbered from 1.
    size_t nextProblem = 0;
    for (size_t m = 0; m < score.measures.size(); ++m) {
        fprintf(out, "%s\n", MeasureLine(score.measures[m], (int)m + 1).c_str());
        for (; nextProblem < problems.size() && problems[nextProblem].measure == (int)m + 1;
             ++nextProblem)
            fprintf(out, "  ! %s\n", problems[nextProblem].text.c_str());
        for (size_t s = 0; s < score.staves.size(); ++s) {
            const StaffFacts& staff = score.staves[s];
            // Not bounds-checked: each staff must hold one entry per measure of the score.
            const StaffMeasureFacts& measure = staff.measures[m];
            std::string label = zhost::TerminalText(StaffLabel(staff, s)) + ", " +
                                ClefFactsName(FindClef(measure.clef));
            bool any = false;
            for (int layer = 0; layer < kScoreLayers; ++layer) {
                if (measure.layers[layer].empty()) continue;
                any = true;
                std::string line = "  " + label + ", layer " + std::to_string(layer + 1) + ":";
                for (const FigureFacts& figure : measure.layers[layer]) {
                    // vector<bool> packs its bits and can't give a bool* to an element, so the
                    // flag goes through a local. All layers of a staff share it: a slur opened in
                    // layer 1 can be closed by a mark in layer 2.
                    bool open = slurOpen[s];
                    line += " " + SlurredText(figure, &open);
                    slurOpen[s] = open;
                }
                fprintf(out, "%s\n", line.c_str());
            }
            if (!any) fprintf(out, "  %s: no entries\n", label.c_str());
        }
    }
}

}  // namespace zcli
