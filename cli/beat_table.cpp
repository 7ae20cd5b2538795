/*
 * Looks the duration up in the host's beat facts; an unknown one returns false with both outputs
 * untouched.
 */
#include "cli/beat_table.h"

#include "host/music_facts.h"

namespace zcli {

bool BeatValue(int beatDuration, int* multiplier, int* denominator) {
    const HostBeatFacts* beat = HostFindBeat(beatDuration);
    if (beat == nullptr) return false;
    *multiplier = beat->multiplier;
    *denominator = beat->denominator;
    return true;
}

}  // namespace zcli
