/*
 * Holds one constant table that says, for each aspect of a document, whether a package carries it
 * and how. One function hands out the whole table for walking in order, the other finds the row of
 * a single aspect, so both give the same answer.
 */
#include "cli/package_carries.h"

namespace zcli {

namespace {

// Carried rows come first, since the table's order is the order callers see. An aspect added to
// the enum needs a row here too.
const AspectRow kAspects[] = {
    {Aspect::Staves, "staves and measures", true,
     "a part score per staff, a measure element per measure"},
    {Aspect::Time, "time signatures", true, "every measure's time signature"},
    {Aspect::Key, "key signatures", true, "every measure's key"},
    {Aspect::Barlines, "barlines and repeats", true, "barline kinds and repeat barlines"},
    {Aspect::Clefs, "clefs", true, "every measure's clef"},
    {Aspect::Figures, "figures", true,
     "notes, chords and rests of layers 1 and 2, their values, dots and stems"},
    {Aspect::Pitches, "pitches", true, "heights with their accidentals"},
    {Aspect::Ties, "ties", true, "horizontal elements, restored by a complete import"},
    {Aspect::Tuplets, "tuplets", true, "horizontal elements, restored by a complete import"},
    {Aspect::Slurs, "slurs", true, "horizontal elements, restored by a complete import"},
    {Aspect::GraceNotes, "grace notes", true, "marked figures, restored by a complete import"},
    {Aspect::Fullness, "fullness", true, "follows from the figures, tuplets and grace notes"},
    {Aspect::RepeatTexts, "repeat texts", true,
     "segno and coda labels and jumps, restored by a complete import"},
    {Aspect::Expressions, "expressions", true,
     "through the mapping table and as texts, restored by a complete import"},
    {Aspect::Articulations, "articulations", true,
     "through the mapping table, restored by a complete import"},
    {Aspect::ChordSymbols, "chord symbols", true,
     "through the mapping table, restored by a complete import"},
    {Aspect::StaffNames, "staff names", false,
     "a part score names its staff by the short name only"},
    {Aspect::Endings, "endings", false, "counted by the exporter, never written"},
    {Aspect::Lyrics, "lyrics", false, "counted by the exporter, never written"},
    {Aspect::UpperLayers, "layers 3 and 4", false, "never exported"},
};

}  // namespace

// The count follows from the array's size, so a new row needs no change here.
const AspectRow* PackageAspects(size_t* count) {
    *count = sizeof kAspects / sizeof kAspects[0];
    // Points at static data: it stays valid for the whole run and is not the caller's to free.
    return kAspects;
}

// Searches by the aspect field and not by position, so reordering rows cannot mismatch them.
const AspectRow& AspectRowOf(Aspect aspect) {
    for (const AspectRow& row : kAspects)
        if (row.aspect == aspect) return row;
    // Reached only for an aspect without a row, which would then pass as "staves and measures", a
    // carried one.
    return kAspects[0];
}

}  // namespace zcli
