#include "cli/clef_table.h"

#include "platform/value_names.h"

namespace zcli {

namespace {

const ClefFacts kClefs[] = {
    {0, "TREBLE"},        {1, "ALTO"},     {2, "TENOR"},         {3, "BASS"},     {4, "PERCUSBOX"},
    {5, "TREBLE8"},       {6, "BASS8"},    {7, "BARITONE"},      {8, "BASSOLD"},  {9, "TENOR8"},
    {10, "MEZZOSOPRANO"}, {11, "SOPRANO"}, {12, "PERCUS2LINES"}, {13, "8TREBLE"}, {14, "8BASS"},
    {15, "EMPTY"},        {101, "TAB"},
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

}  // namespace zcli
