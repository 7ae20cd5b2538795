// What a ZORVE XML package carries of a document: the one table of the aspects `zorve diff`
// compares, each marked carried (it comes back after an export and a complete import) or
// not carried by design. The round-trip test checks the carried aspects and nothing else;
// diff marks each difference with its aspect's row and counts them by aspect.
#pragma once
#include <cstddef>
#include <string>

namespace zcli {

enum class Aspect {
    Staves,  // staves, their line counts, the number of measures
    Time,
    Key,
    Barlines,  // barline kinds, start and end repeats
    Clefs,
    Figures,  // notes, chords and rests, values and dots, stems, hidden figures
    Pitches,
    Ties,
    Tuplets,
    Slurs,
    GraceNotes,
    Fullness,  // how long a layer's figures last against the time signature
    RepeatTexts,
    Expressions,
    Articulations,
    ChordSymbols,
    StaffNames,
    Endings,
    Lyrics,
    UpperLayers,  // layers 3 and 4
};

struct AspectRow {
    Aspect aspect;
    const char* name;  // as the counts name it: "ties", "chord symbols"
    bool carried;
    const char* why;  // what the package does with it
};

// One difference between two documents: its line ("slot 1, measure 2: clef TREBLE -> ALTO")
// and the aspect it belongs to.
struct Difference {
    Aspect aspect;
    std::string line;
};

// Every aspect, carried ones first, in the order diff counts them.
const AspectRow* PackageAspects(size_t* count);
const AspectRow& AspectRowOf(Aspect aspect);

}  // namespace zcli
