/*
 * Walks a score measure by measure, then slot by slot and layer by layer, and turns what it finds
 * into problem texts. FindScoreProblems tests the key itself and hands the layers to CheckLayer,
 * which appends to the same vector, so the order of the loops is the order of the report. A tie is
 * judged by looking ahead: NextFigure finds the following figure and HoldsPitch tests it.
 */
#include "cli/score_checks.h"

#include <cstdio>

#include "cli/pitch_names.h"

namespace zcli {

namespace {

std::string StaffName(const ScoreFacts& score, size_t slot) {
    const StaffFacts& staff = score.staves[slot];
    if (!staff.shortName.empty()) return staff.shortName;
    if (!staff.name.empty()) return staff.name;
    return "slot " + std::to_string(slot + 1);
}

// The next figure after (measure m, index i) in the same staff and layer, across barlines;
// null at the end of the staff.
const FigureFacts* NextFigure(const StaffFacts& staff, int layer, size_t m, size_t i) {
    // The index restarts at 0 once the search leaves measure m. A measure whose layer is empty
    // adds nothing, so the search runs on into the one after it.
    for (size_t at = m, from = i + 1; at < staff.measures.size(); ++at, from = 0) {
        const std::vector<FigureFacts>& figures = staff.measures[at].layers[layer];
        for (size_t k = from; k < figures.size(); ++k)
            if (!figures[k].grace) return &figures[k];
    }
    return nullptr;
}

bool HoldsPitch(const FigureFacts* figure, const Pitch& pitch) {
    // The end of the staff and a rest both leave a tie without an end.
    if (figure == nullptr || figure->rest) return false;
    for (const NoteFacts& note : figure->notes)
        if (note.pitch.step == pitch.step && note.pitch.alter == pitch.alter) return true;
    return false;
}

void CheckLayer(const ScoreFacts& score, size_t slot, size_t m, int layer,
                std::vector<ScoreProblem>* problems) {
    const StaffFacts& staff = score.staves[slot];
    const StaffMeasureFacts& measure = staff.measures[m];
    const std::vector<FigureFacts>& figures = measure.layers[layer];
    // An unused layer is not reported as under-full.
    if (figures.empty()) return;
    const std::string place =
        StaffName(score, slot) + ", layer " + std::to_string(layer + 1) + ": ";
    const MeasureFacts& time = score.measures[m];
    // Three beats of 1024 units expect 3072, so a length of 3584 is over-full. A product of zero
    // or less gives nothing to measure against and skips the length check.
    const int64_t expected = (int64_t)time.beats * time.beatDuration;
    const int64_t length = measure.lengths[layer];
    if (expected > 0 && length != expected)
        problems->push_back({(int)m + 1, place + (length > expected ? "over-full" : "under-full") +
                                             ": " + std::to_string(length) + " of " +
                                             std::to_string(expected) + " units"});
    for (size_t i = 0; i < figures.size(); ++i) {
        // Ties from grace notes are not checked, and NextFigure steps over grace notes when it
        // looks for a tie's end.
        if (figures[i].grace) continue;
        for (const NoteFacts& note : figures[i].notes) {
            if (!note.tieStart || HoldsPitch(NextFigure(staff, layer, m, i), note.pitch)) continue;
            problems->push_back({(int)m + 1, place + "the tie from " + PitchText(note.pitch) +
                                                 " has no end: the next note is not " +
                                                 PitchText(note.pitch)});
        }
    }
}

}  // namespace

std::vector<ScoreProblem> FindScoreProblems(const ScoreFacts& score) {
    std::vector<ScoreProblem> problems;
    for (size_t m = 0; m < score.measures.size(); ++m) {
        if (!score.measures[m].key.standard) {
            char text[64];
            snprintf(text, sizeof text, "the key 0x%04X is neither major nor minor",
                     (unsigned)score.measures[m].key.value);
            problems.push_back({(int)m + 1, text});
        }
        for (size_t slot = 0; slot < score.staves.size(); ++slot)
            for (int layer = 0; layer < kScoreLayers; ++layer)
                CheckLayer(score, slot, m, layer, &problems);
    }
    return problems;
}

}  // namespace zcli
