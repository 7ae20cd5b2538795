// The host values of the figure vocabulary: duration units, notehead glyph codes, the staff
// positions of rests and the accidental kinds.
#pragma once
#include <cstdint>

constexpr int kDurationQuarter = 1024;
constexpr int kDurationWhole = 4096;

// Host units of a figure's DURATION; 0 for a value the importer does not take. "D2M" (the
// breve rest) is taken only when `isRest`.
int FigureDuration(const char* name, bool isRest);

constexpr int kGlyphNone = 0;
constexpr int kGlyphUnknown = 0xCA;
// Glyph code of a HEAD for a figure of `duration` units (before dots); kGlyphNone for the
// ordinary head. *known is false for a HEAD the importer does not know (kGlyphUnknown).
// "ALPHANUM" is resolved with AlphanumGlyph.
int NoteheadGlyph(const char* head, int duration, bool* known, bool* alphanumeric);
// Glyph code of a HEAD_ALPHANUM digit; kGlyphUnknown (and *known false) for anything else.
int AlphanumGlyph(const char* digit, bool* known);

// Steps a rest of `duration` units stands above its HEIGHT.
int RestOffset(int duration);

// Accidental kinds of an accidental TYPE (also the accessory accidentals of an ornament).
enum AccidentalKind {
    kNoAccidental = 0,
    kSharp = 1,
    kFlat = 2,
    kNatural = 3,
    kDoubleSharp = 4,
    kDoubleFlat = 5
};
AccidentalKind FindAccidentalKind(const char* type);
// Semitones a kind adds: SHARP +1, FLAT -1, NATURAL 0, DSHARP +2, DFLAT -2.
int AccidentalSemitones(AccidentalKind kind);
