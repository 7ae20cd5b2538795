#include "cli/clef_table.h"

namespace zcli {

namespace {

// Position offsets are the ones the exporter writes heights with; octave clefs differ from
// their plain clef by 7. The key signature windows follow the usual engraving: in treble
// the sharps run from A4 up to G5 and the flats from F4 up to E5, the other clefs shifted
// with their lines (the tenor clef keeps its sharps inside the staff).
const ClefFacts kClefs[] = {
    {0, "treble", 0, ClefSign::G, 2, 0, 3, 1},
    {1, "alto", 6, ClefSign::C, 4, 0, 2, 0},
    {2, "tenor", 8, ClefSign::C, 6, 0, 2, 2},
    {3, "bass", 12, ClefSign::F, 6, 0, 1, -1},
    {4, "percussion", 0, ClefSign::Percussion, 4, 0, 3, 1},
    {5, "treble 8vb", 7, ClefSign::G, 2, -1, 3, 1},
    {6, "bass 8vb", 19, ClefSign::F, 6, -1, 1, -1},
    {7, "baritone", 10, ClefSign::F, 4, 0, 3, 1},
    {8, "old bass", -2, ClefSign::F, 6, 0, 1, -1},
    {9, "tenor 8vb", 15, ClefSign::C, 6, -1, 2, 2},
    {10, "mezzo-soprano", 4, ClefSign::C, 2, 0, 0, -2},
    {11, "soprano", 2, ClefSign::C, 0, 0, 3, 3},
    {12, "percussion (two lines)", 0, ClefSign::Percussion, 4, 0, 3, 1},
    {13, "treble 8va", -7, ClefSign::G, 2, 1, 3, 1},
    {14, "bass 8va", 5, ClefSign::F, 6, 1, 1, -1},
    {15, "no clef", 0, ClefSign::None, 4, 0, 3, 1},
    {101, "tablature", 0, ClefSign::Tab, 4, 0, 3, 1},
};

}  // namespace

const ClefFacts& FindClef(int number) {
    for (const ClefFacts& clef : kClefs)
        if (clef.number == number) return clef;
    return kClefs[0];
}

int StaffPosition(const ClefFacts& clef, int step) { return step + clef.positionOffset - 2; }

}  // namespace zcli
