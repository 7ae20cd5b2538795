// The words of the score documents, once for both plug-ins: every enumeration in the order
// the format lists it, and the lookup from a name to its entry (exact byte comparison).
// The plug-ins attach their host values (clef numbers, key codes, duration units) to these
// entries by index.
#pragma once
#include <cstring>

namespace zorve {

// Index of `name` in `names`, or -1. Byte-for-byte comparison: case matters.
inline int FindName(const char* const* names, int count, const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0) return i;
    return -1;
}
template <int N>
inline int FindName(const char* const (&names)[N], const char* name) {
    return FindName(names, N, name);
}

// The rows of a list; each enumeration below is checked against the lists it indexes.
template <typename T, int N>
constexpr int RowCount(const T (&)[N]) {
    return N;
}

// Durations: an undotted value; dots come in an augmentation element.
inline constexpr const char* kDurationNames[] = {"D4M",   "D2M",   "D2",     "D1",
                                                 "D1_2",  "D1_4",  "D1_8",   "D1_16",
                                                 "D1_32", "D1_64", "D1_128", "D1_256"};
// Host duration units (1024 per quarter) of each duration name, by the same index.
inline constexpr int kDurationUnits[] = {16384, 8192, 8192, 4096, 2048, 1024,
                                         512,   256,  128,  64,   32,   16};
enum DurationIndex {
    kD4M,
    kD2M,
    kD2,
    kD1,
    kD1_2,
    kD1_4,
    kD1_8,
    kD1_16,
    kD1_32,
    kD1_64,
    kD1_128,
    kD1_256
};
static_assert(RowCount(kDurationNames) == kD1_256 + 1 && RowCount(kDurationUnits) == kD1_256 + 1,
              "one name and one duration per DurationIndex");

inline constexpr const char* kClefNames[] = {
    "TREBLE",  "TREBLE8",   "8TREBLE",      "SOPRANO", "MEZZOSOPRANO", "ALTO",
    "TENOR",   "TENOR8",    "BARITONE",     "BASS",    "BASS8",        "8BASS",
    "BASSOLD", "PERCUSBOX", "PERCUS2LINES", "EMPTY",   "TAB"};
enum ClefIndex {
    kClefTreble,
    kClefTreble8,
    kClef8Treble,
    kClefSoprano,
    kClefMezzoSoprano,
    kClefAlto,
    kClefTenor,
    kClefTenor8,
    kClefBaritone,
    kClefBass,
    kClefBass8,
    kClef8Bass,
    kClefBassOld,
    kClefPercusBox,
    kClefPercus2Lines,
    kClefEmpty,
    kClefTab
};
static_assert(RowCount(kClefNames) == kClefTab + 1, "one name per ClefIndex");

// Key names by accidental count -7..7 (index count + 7).
inline constexpr const char* kMajorKeyNames[] = {"DObM", "SOLbM", "REbM", "LAbM", "MIbM",
                                                 "SIbM", "FAM",   "DOM",  "SOLM", "REM",
                                                 "LAM",  "MIM",   "SIM",  "FAdM", "DOdM"};
inline constexpr const char* kMinorKeyNames[] = {"LAbm", "MIbm", "SIbm",  "FAm",  "DOm",
                                                 "SOLm", "REm",  "LAm",   "MIm",  "SIm",
                                                 "FAdm", "DOdm", "SOLdm", "REdm", "LAdm"};
inline constexpr int kKeyCountMin = -7;
inline constexpr int kKeyCountMax = 7;
static_assert(RowCount(kMajorKeyNames) == kKeyCountMax - kKeyCountMin + 1 &&
                  RowCount(kMinorKeyNames) == kKeyCountMax - kKeyCountMin + 1,
              "one major and one minor key name per accidental count");

// The key named `name`: its accidental count (sharps positive) and whether it is minor.
// False when the name is not a key of the vocabulary.
inline bool FindKeyName(const char* name, int* count, bool* minor) {
    int i = FindName(kMajorKeyNames, name);
    bool isMinor = false;
    if (i < 0) {
        i = FindName(kMinorKeyNames, name);
        isMinor = true;
    }
    if (i < 0) return false;
    if (count) *count = i + kKeyCountMin;
    if (minor) *minor = isMinor;
    return true;
}

inline constexpr const char* kTimeSignatureTypes[] = {"C", "CSLASH", "FRACTION"};
enum TimeSignatureIndex { kTimeCommon, kTimeCut, kTimeFraction };
static_assert(RowCount(kTimeSignatureTypes) == kTimeFraction + 1,
              "one name per TimeSignatureIndex");

inline constexpr const char* kBarlineTypes[] = {
    "SINGLE", "DOUBLE", "END", "START_REFRAIN", "END_REFRAIN", "START_END_REFRAIN", "INVISIBLE"};
enum BarlineIndex {
    kBarSingle,
    kBarDouble,
    kBarEnd,
    kBarStartRefrain,
    kBarEndRefrain,
    kBarStartEndRefrain,
    kBarInvisible
};
static_assert(RowCount(kBarlineTypes) == kBarInvisible + 1, "one name per BarlineIndex");
inline constexpr const char* kLineTypes[] = {"SOLID", "DASH", "DOT"};
enum LineTypeIndex { kLineSolid, kLineDash, kLineDot };
static_assert(RowCount(kLineTypes) == kLineDot + 1, "one name per LineTypeIndex");

inline constexpr const char* kAccidentalTypes[] = {"NATURAL", "SHARP", "DSHARP", "FLAT", "DFLAT"};

inline constexpr const char* kNoteheadNames[] = {"CLASSIC",  "ALPHANUM", "X",          "DSHARP",
                                                 "DIAMOND",  "UPTRIANG", "DOWNTRIANG", "MOON",
                                                 "RHYTHMIC", "SQUARE",   "PLUS",       "CIRCLEX"};

inline constexpr const char* kHorizontalTypes[] = {
    "SLUR",    "TIE",        "TUPLE",   "SLURDOT", "SLURDASH",  "WAVE",     "ARROW",     "OCTVA",
    "OCTBA",   "QUINDMA",    "QUINDBA", "BEND",    "BENDDOT",   "BENDDASH", "CRESCENDO", "CREDOT",
    "CREDASH", "DIMINUENDO", "DIMDOT",  "DIMDASH", "CHANGEREF", "TRILL",    "PIANOPEDAL"};

inline constexpr const char* kUpDown[] = {"UP", "DOWN"};

}  // namespace zorve
