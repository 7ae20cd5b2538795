#include "cli/key_table.h"

#include "host/music_facts.h"

namespace zcli {

int SharpLetter(int i) { return kHostSharpOrder[i]; }
int FlatLetter(int i) { return kHostSharpOrder[6 - i]; }

int KeyTonic(int count, int mode) { return HostKeyTonic(count, mode); }

int KeyAlteration(int count, int letter) {
    for (int i = 0; i < 7; ++i) {
        if (count > 0 && i < count && SharpLetter(i) == letter) return 1;
        if (count < 0 && i < -count && FlatLetter(i) == letter) return -1;
    }
    return 0;
}

}  // namespace zcli
