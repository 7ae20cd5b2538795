#include "import/clef_key_tables.h"

#include <cstring>

#include "format/vocabulary.h"
#include "host/music_facts.h"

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

constexpr bool HostKnowsEveryClef() {
    for (int16_t clef : kHostClefByName)
        if (HostFindClef(clef) == nullptr) return false;
    return true;
}
static_assert(HostKnowsEveryClef(), "a clef name imported as a clef the host does not know");

}  // namespace

bool FindHostClef(const char* name, int32_t* clef) {
    int index = zorve::FindName(zorve::kClefNames, name);
    *clef = index < 0 ? 0 : kHostClefByName[index];
    return index >= 0;
}

int ClefOffset(int32_t clef) {
    const HostClefFacts* facts = HostFindClef(clef);
    return facts == nullptr ? 0 : facts->positionOffset;
}

namespace {

// The key codes, each with the signature it names (mode and signed accidental count, which
// also index the vocabulary's key names); the tonic and the alterations are the host's.
struct KeyRow {
    int32_t code;
    bool minor;
    int count;  // sharps positive, flats negative
};
constexpr KeyRow kKeys[] = {
    {1, false, -7}, {2, false, 7},   {3, false, 0},  {4, false, 6},   {5, false, -1},
    {6, false, -4}, {7, false, 3},   {8, false, -3}, {9, false, 4},   {10, false, -5},
    {11, false, 2}, {12, false, -2}, {13, false, 5}, {14, false, -6}, {15, false, 1},
    {16, true, 4},  {17, true, -3},  {18, true, 3},  {19, true, -4},  {20, true, 7},
    {21, true, 0},  {22, true, -6},  {23, true, 1},  {24, true, 6},   {25, true, -1},
    {26, true, -5}, {27, true, 2},   {28, true, 5},  {29, true, -2},  {30, true, -7},
};

const char* KeyName(const KeyRow& row) {
    const char* const* names = row.minor ? zorve::kMinorKeyNames : zorve::kMajorKeyNames;
    return names[row.count - zorve::kKeyCountMin];
}

const KeyRow* KeyOfCode(int32_t code) {
    if (code < kKeyCodeMin || code > kKeyCodeMax) return nullptr;
    return &kKeys[code - kKeyCodeMin];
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
    return row == nullptr ? 0 : HostKeyTonic(row->count, row->minor ? 1 : 0);
}

int KeyAlteration(int32_t code, int letter) {
    const KeyRow* row = KeyOfCode(code);
    return row == nullptr ? 0 : HostKeyAlteration(row->count, letter);
}

int PitchLetter(int displacement, int32_t code) {
    int letter = (displacement + TonicStep(code)) % 7;
    return letter < 0 ? letter + 7 : letter;
}
