#include "cli/beat_table.h"

namespace zcli {

namespace {

// Beat duration -> how many of which note value one beat is (a dotted beat is three).
struct BeatRow {
    int beatDuration;
    int multiplier;
    int denominator;
};
const BeatRow kBeats[] = {
    {128, 1, 32}, {192, 3, 64}, {256, 1, 16}, {384, 3, 32}, {512, 1, 8},  {768, 3, 16},
    {1024, 1, 4}, {1536, 3, 8}, {2048, 1, 2}, {3072, 3, 4}, {4096, 1, 1},
};

}  // namespace

bool BeatValue(int beatDuration, int* multiplier, int* denominator) {
    for (const BeatRow& row : kBeats) {
        if (row.beatDuration == beatDuration) {
            *multiplier = row.multiplier;
            *denominator = row.denominator;
            return true;
        }
    }
    return false;
}

}  // namespace zcli
