#include "import/clef_key_tables.h"

#include <cstring>

#include "format/vocabulary.h"

namespace {

// Host clef numbers, by the index of the clef name in the vocabulary.
constexpr int16_t kHostClefByName[] = {
    0,   // TREBLE
    5,   // TREBLE8
    13,  // 8TREBLE
    11,  // SOPRANO
    10,  // MEZZOSOPRANO
    1,   // ALTO
    2,   // TENOR
    2,   // TENOR8: imported as the plain tenor clef
    7,   // BARITONE
    3,   // BASS
    6,   // BASS8
    14,  // 8BASS
    3,   // BASSOLD: imported as the plain bass clef
    4,   // PERCUSBOX
    12,  // PERCUS2LINES
    15,  // EMPTY
    15,  // TAB: imported as the empty clef
};
static_assert(sizeof(kHostClefByName) / sizeof(kHostClefByName[0]) ==
                  sizeof(zorve::kClefNames) / sizeof(zorve::kClefNames[0]),
              "one host clef per clef name");

struct ClefOffsetRow {
    int32_t clef;
    int offset;
};
constexpr ClefOffsetRow kClefOffsets[] = {
    {0, 0},  {1, 6},  {2, 8},  {3, 12}, {4, 0},   {5, 7},  {6, 19},
    {7, 10}, {10, 4}, {11, 2}, {12, 0}, {13, -7}, {14, 5}, {15, 0},
};

}  // namespace

bool FindHostClef(const char* name, int32_t* clef) {
    int index = zorve::FindName(zorve::kClefNames, name);
    *clef = index < 0 ? 0 : kHostClefByName[index];
    return index >= 0;
}

int ClefOffset(int32_t clef) {
    for (const ClefOffsetRow& row : kClefOffsets)
        if (row.clef == clef) return row.offset;
    return 0;
}

namespace {

// The key codes, each with the signature it names (mode and signed accidental count, which
// also index the vocabulary's key names) and the pitch letter of its tonic.
struct KeyRow {
    int32_t code;
    bool minor;
    int count;      // sharps positive, flats negative
    int tonicStep;  // C 0 ... B 6
};
constexpr KeyRow kKeys[] = {
    {1, false, -7, 0}, {2, false, 7, 0},   {3, false, 0, 0},  {4, false, 6, 3},
    {5, false, -1, 3}, {6, false, -4, 5},  {7, false, 3, 5},  {8, false, -3, 2},
    {9, false, 4, 2},  {10, false, -5, 1}, {11, false, 2, 1}, {12, false, -2, 6},
    {13, false, 5, 6}, {14, false, -6, 4}, {15, false, 1, 4}, {16, true, 4, 0},
    {17, true, -3, 0}, {18, true, 3, 3},   {19, true, -4, 3}, {20, true, 7, 5},
    {21, true, 0, 5},  {22, true, -6, 2},  {23, true, 1, 2},  {24, true, 6, 1},
    {25, true, -1, 1}, {26, true, -5, 6},  {27, true, 2, 6},  {28, true, 5, 4},
    {29, true, -2, 4}, {30, true, -7, 5},
};

const char* KeyName(const KeyRow& row) {
    const char* const* names = row.minor ? zorve::kMinorKeyNames : zorve::kMajorKeyNames;
    return names[row.count - zorve::kKeyCountMin];
}

const KeyRow* KeyOfCode(int32_t code) {
    if (code < KEY_CODE_MIN || code > KEY_CODE_MAX) return nullptr;
    return &kKeys[code - KEY_CODE_MIN];
}

}  // namespace

int32_t FindKeyCode(const char* name) {
    if (name == nullptr) return 0;
    for (const KeyRow& row : kKeys)
        if (std::strcmp(KeyName(row), name) == 0) return row.code;
    return 0;
}

uint16_t KeyWordOf(int32_t code) {
    const KeyRow* row = KeyOfCode(code);
    if (row == nullptr) return 0;
    return (uint16_t)((row->minor ? 0x0100 : 0) | (uint8_t)(int8_t)row->count);
}

int TonicStep(int32_t code) {
    const KeyRow* row = KeyOfCode(code);
    return row == nullptr ? 0 : row->tonicStep;
}

namespace {

// Pitch letters in the order a signature adds its sharps, and its flats.
constexpr int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B
constexpr int kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};   // B E A D G C F

}  // namespace

int KeyAlteration(int32_t code, int letter) {
    const KeyRow* row = KeyOfCode(code);
    if (row == nullptr) return 0;
    const int* order = row->count > 0 ? kSharpOrder : kFlatOrder;
    int n = row->count > 0 ? row->count : -row->count;
    for (int i = 0; i < n; ++i)
        if (order[i] == letter) return row->count > 0 ? 1 : -1;
    return 0;
}

int PitchLetter(int displacement, int32_t code) {
    int letter = (displacement + TonicStep(code)) % 7;
    return letter < 0 ? letter + 7 : letter;
}
