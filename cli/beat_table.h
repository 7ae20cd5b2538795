// The written time signature of a measure's beat: a beat of a plain note value counts one of
// it, a dotted beat three of the next smaller value (two beats of 1536 units are 6/8).
#pragma once

namespace zcli {

// False for a beat duration (host units, 1024 per quarter) the table does not have.
bool BeatValue(int beatDuration, int* multiplier, int* denominator);

}  // namespace zcli
