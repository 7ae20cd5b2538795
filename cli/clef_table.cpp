#include "cli/clef_table.h"

#include "platform/value_names.h"

namespace zcli {

namespace {

// Position offsets are the ones the exporter writes heights with; octave clefs differ from
// their plain clef by 7. The key signature windows follow the usual engraving: in treble
// the sharps run from A4 up to G5 and the flats from F4 up to E5, the other clefs shifted
// with their lines (the tenor clef keeps its sharps inside the staff).
const ClefFacts kClefs[] = {
    {0, "TREBLE", 0, ClefSign::G, 2, 0, 3, 1},
    {1, "ALTO", 6, ClefSign::C, 4, 0, 2, 0},
    {2, "TENOR", 8, ClefSign::C, 6, 0, 2, 2},
    {3, "BASS", 12, ClefSign::F, 6, 0, 1, -1},
    {4, "PERCUSBOX", 0, ClefSign::Percussion, 4, 0, 3, 1},
    {5, "TREBLE8", 7, ClefSign::G, 2, -1, 3, 1},
    {6, "BASS8", 19, ClefSign::F, 6, -1, 1, -1},
    {7, "BARITONE", 10, ClefSign::F, 4, 0, 3, 1},
    {8, "BASSOLD", -2, ClefSign::F, 6, 0, 1, -1},
    {9, "TENOR8", 15, ClefSign::C, 6, -1, 2, 2},
    {10, "MEZZOSOPRANO", 4, ClefSign::C, 2, 0, 0, -2},
    {11, "SOPRANO", 2, ClefSign::C, 0, 0, 3, 3},
    {12, "PERCUS2LINES", 0, ClefSign::Percussion, 4, 0, 3, 1},
    {13, "8TREBLE", -7, ClefSign::G, 2, 1, 3, 1},
    {14, "8BASS", 5, ClefSign::F, 6, 1, 1, -1},
    {15, "EMPTY", 0, ClefSign::None, 4, 0, 3, 1},
    {101, "TAB", 0, ClefSign::Tab, 4, 0, 3, 1},
};

}  // namespace

const ClefFacts* FindKnownClef(int number) {
    for (const ClefFacts& clef : kClefs)
        if (clef.number == number) return &clef;
    return nullptr;
}

const ClefFacts& FindClef(int number) {
    const ClefFacts* clef = FindKnownClef(number);
    return clef != nullptr ? *clef : kClefs[0];
}

const char* ClefFactsName(const ClefFacts& clef) {
    const char* name = zhost::ClefName(clef.number);
    return name != nullptr ? name : "treble";
}

int StaffPosition(const ClefFacts& clef, int step) { return step + clef.positionOffset - 2; }

}  // namespace zcli
