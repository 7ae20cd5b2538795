/*
 * Looks up figure values in small constant tables and returns a fallback when no row matches.
 * Nothing is kept between calls. A notehead needs its figure's duration first, and an ALPHANUM
 * head is finished by a second lookup with its digit.
 */
#include "import/figure_tables.h"

#include <cstring>

#include "format/vocabulary.h"
#include "host/entry_records.h"

// The index found among the names also picks the units, so both vocabulary tables must keep the
// same order.
int FigureDuration(const char* name, bool isRest) {
    int index = zorve::FindName(zorve::kDurationNames, name);
    if (index < 0 || index == zorve::kD4M) return 0;  // four wholes are never read
    if (index == zorve::kD2M && !isRest) return 0;
    return zorve::kDurationUnits[index];
}

namespace {

struct GlyphRow {
    const char* head;
    int shortGlyph;  // duration up to a quarter
    int longGlyph;
};
constexpr GlyphRow kGlyphs[] = {
    {"CLASSIC", kGlyphNone, kGlyphNone},
    {"", kGlyphNone, kGlyphNone},
    {"X", 0xC0, 0xC0},
    {"DSHARP", 0xDC, 0xDC},
    {"DIAMOND", 0xE2, 0xE1},
    {"UPTRIANG", 0xD1, 0xB1},
    {"DOWNTRIANG", 0xE0, 0xC6},
    {"MOON", 0x59, 0x59},
    {"RHYTHMIC", 0xF3, 0xDA},
    {"SQUARE", 0xD0, 0xC2},
    {"PLUS", 0xF6, 0xF6},
    // Written by the exporter for the host's circled-x head, and read back as that head.
    {"CIRCLEX", NOTEHEAD_GLYPH_CIRCLE_X, NOTEHEAD_GLYPH_CIRCLE_X},
};

}  // namespace

// A quarter still counts as short: DIAMOND gives 0xE2 at 1024 units and 0xE1 at 2048. Both flags
// are written on every call, so neither pointer may be null.
int NoteheadGlyph(const char* head, int duration, bool* known, bool* alphanumeric) {
    *known = true;
    *alphanumeric = std::strcmp(head, "ALPHANUM") == 0;
    // ALPHANUM counts as known although no glyph is chosen yet; only the flag tells this
    // kGlyphNone from an ordinary head's.
    if (*alphanumeric) return kGlyphNone;
    for (const GlyphRow& row : kGlyphs)
        if (std::strcmp(row.head, head) == 0)
            return duration <= kDurationQuarter ? row.shortGlyph : row.longGlyph;
    *known = false;
    return kGlyphUnknown;
}

namespace {

struct AlphanumRow {
    const char* digit;
    int glyph;
};
constexpr AlphanumRow kAlphanumGlyphs[] = {
    {"0", 0xBC}, {"1", 0xC1}, {"2", 0xAA}, {"3", 0xA3}, {"4", 0xA2},
    {"5", 0xB0}, {"6", 0xA4}, {"7", 0xA6}, {"8", 0xA5}, {"9", 0xBB},
};

}  // namespace

int AlphanumGlyph(const char* digit, bool* known) {
    for (const AlphanumRow& row : kAlphanumGlyphs)
        if (std::strcmp(row.digit, digit) == 0) {
            *known = true;
            return row.glyph;
        }
    *known = false;
    return kGlyphUnknown;
}

namespace {

struct RestOffsetRow {
    int duration;
    int offset;
};
constexpr RestOffsetRow kRestOffsets[] = {
    {8192, 1}, {4096, 0}, {2048, 2}, {1024, 5}, {512, 4},
    {256, 6},  {128, 6},  {64, 6},   {32, 6},   {16, 6},
};

}  // namespace

// Only exact lengths match: 1536, a dotted quarter, finds no row and gets 0, just as a whole rest
// does.
int RestOffset(int duration) {
    for (const RestOffsetRow& row : kRestOffsets)
        if (row.duration == duration) return row.offset;
    return 0;
}

namespace {

struct AccidentalRow {
    const char* type;
    AccidentalKind kind;
    int semitones;
};
constexpr AccidentalRow kAccidentals[] = {
    {"SHARP", kSharp, 1},        {"FLAT", kFlat, -1},        {"NATURAL", kNatural, 0},
    {"DSHARP", kDoubleSharp, 2}, {"DFLAT", kDoubleFlat, -2},
};

}  // namespace

AccidentalKind FindAccidentalKind(const char* type) {
    for (const AccidentalRow& row : kAccidentals)
        if (std::strcmp(row.type, type) == 0) return row.kind;
    return kNoAccidental;
}

int AccidentalSemitones(AccidentalKind kind) {
    for (const AccidentalRow& row : kAccidentals)
        if (row.kind == kind) return row.semitones;
    // kNoAccidental ends here with the same 0 as kNatural, so the result alone cannot tell them
    // apart.
    return 0;
}
