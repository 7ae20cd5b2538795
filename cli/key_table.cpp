#include "cli/key_table.h"

namespace zcli {

namespace {

// Tonic letter (C 0 .. B 6) of the major and the minor key of each accidental count.
struct KeyRow {
    int count;
    int majorTonic;
    int minorTonic;
};
const KeyRow kKeys[] = {
    {-7, 0, 5}, {-6, 4, 2}, {-5, 1, 6}, {-4, 5, 3}, {-3, 2, 0}, {-2, 6, 4}, {-1, 3, 1}, {0, 0, 5},
    {1, 4, 2},  {2, 1, 6},  {3, 5, 3},  {4, 2, 0},  {5, 6, 4},  {6, 3, 1},  {7, 0, 5},
};

const int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B

}  // namespace

int SharpLetter(int i) { return kSharpOrder[i]; }
int FlatLetter(int i) { return kSharpOrder[6 - i]; }

int KeyTonic(int count, int mode) {
    for (const KeyRow& row : kKeys)
        if (row.count == count) return mode == 0 ? row.majorTonic : mode == 1 ? row.minorTonic : 0;
    return 0;
}

int KeyAlteration(int count, int letter) {
    for (int i = 0; i < 7; ++i) {
        if (count > 0 && i < count && SharpLetter(i) == letter) return 1;
        if (count < 0 && i < -count && FlatLetter(i) == letter) return -1;
    }
    return 0;
}

}  // namespace zcli
