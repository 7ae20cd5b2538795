/*
 * Answers both key lookups by passing the arguments unchanged to the host's own functions.
 */
#include "cli/key_table.h"

#include "host/music_facts.h"

namespace zcli {

int KeyTonic(int count, int mode) { return HostKeyTonic(count, mode); }

int KeyAlteration(int count, int letter) { return HostKeyAlteration(count, letter); }

}  // namespace zcli
