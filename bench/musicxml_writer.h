// Writes the planned synthetic score (bench/score_plan.h) as a MusicXML 3.1 partwise file:
// the same notes, rests, chords, accidentals, ties, slurs, triplets, articulations,
// dynamics, texts, chord symbols, lyrics, clef, key and time changes and repeats, so that a
// desktop converter can be timed on the same music.
#pragma once
#include <string>

#include "bench/score_plan.h"

namespace zbench {

// False when the file cannot be written.
bool WriteMusicXml(const ScoreSize& size, const std::string& path);

}  // namespace zbench
