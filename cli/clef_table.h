// The host's clefs as a reader needs them: the document file's name and the package's.
#pragma once

namespace zcli {

struct ClefFacts {
    int number;            // host clef number; its name is zhost::ClefName's
    const char* typeName;  // the package's name: "TREBLE", "BASS", "TENOR", ...
};

// The clef of a host clef number; a number the host does not know reads as treble.
const ClefFacts& FindClef(int number);
// Null for a number the host does not know.
const ClefFacts* FindKnownClef(int number);

// "treble", "bass", "tenor", ... (the document file's names for the clef numbers).
const char* ClefFactsName(const ClefFacts& clef);

}  // namespace zcli
