// The host's clefs as a reader and a drawing need them: the name, where a pitch stands on
// the staff, and which sign is drawn on which line.
#pragma once

namespace zcli {

enum class ClefSign { G, F, C, Percussion, Tab, None };

struct ClefFacts {
    int number;            // host clef number; its name is zhost::ClefName's
    const char* typeName;  // the package's name: "TREBLE", "BASS", "TENOR", ...
    int positionOffset;    // staff position = steps from middle C + positionOffset - 2
    ClefSign sign;
    int signLine;   // staff position of the line the sign marks (0 = bottom line)
    int octave;     // +1 an octave sign above, -1 below, 0 none
    int sharpsLow;  // lowest staff position of the key signature's sharps
    int flatsLow;   // lowest staff position of its flats
};

// The clef of a host clef number; a number the host does not know reads as treble.
const ClefFacts& FindClef(int number);
// Null for a number the host does not know.
const ClefFacts* FindKnownClef(int number);

// "treble", "bass", "tenor", ... (the document file's names for the clef numbers).
const char* ClefFactsName(const ClefFacts& clef);

// Staff position (0 = bottom line, one per line and space) of a pitch step from middle C.
int StaffPosition(const ClefFacts& clef, int step);

}  // namespace zcli
