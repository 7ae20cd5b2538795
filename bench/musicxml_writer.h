// Writes the planned synthetic score (bench/score_plan.h) as MusicXML, through the same
// writer as `zorve to-musicxml`, so that a desktop converter can be timed on the same music.
#pragma once
#include <string>

#include "bench/score_plan.h"

namespace zbench {

// False when the file cannot be written.
bool WriteMusicXml(const ScoreSize& size, const std::string& path);

}  // namespace zbench
