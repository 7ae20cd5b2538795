/*
 * Joins each host clef number to the package's clef name in one fixed table. Both lookups search
 * that table by number and differ in how they treat an unknown one: FindKnownClef returns null,
 * FindClef falls back to treble. The document file's name is not stored here but asked of the
 * host.
 */
#include "cli/clef_table.h"

#include "format/vocabulary.h"
#include "host/music_facts.h"
#include "platform/value_names.h"

namespace zcli {

namespace {

// The package's name of each host clef, from the vocabulary.
constexpr const char* Named(zorve::ClefIndex index) { return zorve::kClefNames[index]; }

// Treble must stay the first row, since FindClef falls back to kClefs[0]. Numbers jump from 15 to
// 101, so a number is no index.
const ClefFacts kClefs[] = {
    {0, Named(zorve::kClefTreble)},        {1, Named(zorve::kClefAlto)},
    {2, Named(zorve::kClefTenor)},         {3, Named(zorve::kClefBass)},
    {4, Named(zorve::kClefPercusBox)},     {5, Named(zorve::kClefTreble8)},
    {6, Named(zorve::kClefBass8)},         {7, Named(zorve::kClefBaritone)},
    {8, Named(zorve::kClefBassOld)},       {9, Named(zorve::kClefTenor8)},
    {10, Named(zorve::kClefMezzoSoprano)}, {11, Named(zorve::kClefSoprano)},
    {12, Named(zorve::kClefPercus2Lines)}, {13, Named(zorve::kClef8Treble)},
    {14, Named(zorve::kClef8Bass)},        {15, Named(zorve::kClefEmpty)},
    {101, Named(zorve::kClefTab)},
};
static_assert(sizeof kClefs / sizeof kClefs[0] == HOST_CLEF_COUNT, "one row per host clef");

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

}  // namespace zcli
