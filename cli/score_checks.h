// What a reader of a score would call a mistake, for `show` and `render` to point out: a key
// that is neither major nor minor, a layer that holds more or less than its measure's time
// signature, and a tie whose next note is not the same pitch.
#pragma once
#include <string>
#include <vector>

#include "cli/score_model.h"

namespace zcli {

struct ScoreProblem {
    int measure = 0;   // from 1
    std::string text;  // "R.H., layer 1: over-full: 3584 of 3072 units"
};

// In measure order; empty for a sound score.
std::vector<ScoreProblem> FindScoreProblems(const ScoreFacts& score);

}  // namespace zcli
