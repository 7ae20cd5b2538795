#include "cli/pitch_names.h"

#include <cstdio>

namespace zcli {

namespace {

const char kLetters[] = "CDEFGAB";

// Tonic letter (C 0 .. B 6) of the major and the minor key of each accidental count.
struct KeyRow {
    int count;
    int majorTonic;
    int minorTonic;
};
const KeyRow kKeys[] = {
    {-7, 0, 5}, {-6, 4, 2}, {-5, 1, 6}, {-4, 5, 3}, {-3, 2, 0}, {-2, 6, 4}, {-1, 3, 1},
    {0, 0, 5},  {1, 4, 2},  {2, 1, 6},  {3, 5, 3},  {4, 2, 0},  {5, 6, 4},  {6, 3, 1},
    {7, 0, 5},
};

// The order in which a key signature adds its sharps; flats come in the reverse order.
const int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B

// Beat duration -> how many of which note value one beat is (a dotted beat is three).
struct BeatRow {
    int beatDuration;
    int multiplier;
    int denominator;
};
const BeatRow kBeats[] = {
    {128, 1, 32},  {192, 3, 64}, {256, 1, 16}, {384, 3, 32},  {512, 1, 8},  {768, 3, 16},
    {1024, 1, 4},  {1536, 3, 8}, {2048, 1, 2}, {3072, 3, 4},  {4096, 1, 1},
};

// Undotted note values, longest first, with the text of DurationText.
struct ValueRow {
    int units;
    const char* text;
};
const ValueRow kValues[] = {
    {16384, "4M"}, {8192, "2M"}, {4096, "1"}, {2048, "2"}, {1024, "4"}, {512, "8"},
    {256, "16"},   {128, "32"},  {64, "64"},  {32, "128"}, {16, "256"},
};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

KeyFacts ReadKey(uint16_t keyValue) {
    KeyFacts key;
    key.value = keyValue;
    int count = (int8_t)(keyValue & 0xFF);
    int mode = keyValue >> 8;
    key.count = count;
    key.mode = mode;
    if (keyValue > 0x3FFF || mode > 1 || count < -7 || count > 7) {
        key.standard = false;
        key.count = 0;
        return key;
    }
    const KeyRow& row = kKeys[count + 7];
    key.tonicStep = mode == 0 ? row.majorTonic : row.minorTonic;
    return key;
}

int KeyAlteration(int count, int letter) {
    for (int i = 0; i < 7; ++i) {
        if (count > 0 && i < count && kSharpOrder[i] == letter) return 1;
        if (count < 0 && i < -count && kSharpOrder[6 - i] == letter) return -1;
    }
    return 0;
}

std::string KeyName(const KeyFacts& key) {
    char text[40];
    if (!key.standard) {
        snprintf(text, sizeof text, "non-standard key 0x%04X", (unsigned)key.value);
        return text;
    }
    int alter = KeyAlteration(key.count, key.tonicStep);
    snprintf(text, sizeof text, "%c%s %s", kLetters[key.tonicStep],
             alter > 0 ? "#" : alter < 0 ? "b" : "", key.mode == 0 ? "major" : "minor");
    return text;
}

int PitchLetter(int step) { return step - 7 * FloorDiv(step, 7); }
int PitchOctave(int step) { return 4 + FloorDiv(step, 7); }

Pitch SoundingPitch(int displacement, int alteration, const KeyFacts& key) {
    Pitch pitch;
    pitch.step = key.tonicStep + displacement;
    pitch.alter = KeyAlteration(key.count, PitchLetter(pitch.step)) + alteration;
    return pitch;
}

std::string PitchText(const Pitch& pitch) {
    std::string text(1, kLetters[PitchLetter(pitch.step)]);
    if (pitch.alter > 0 && pitch.alter <= 3) text.append(pitch.alter, '#');
    if (pitch.alter < 0 && pitch.alter >= -3) text.append(-pitch.alter, 'b');
    if (pitch.alter > 3 || pitch.alter < -3) text += "(" + std::to_string(pitch.alter) + ")";
    return text + std::to_string(PitchOctave(pitch.step));
}

bool SplitDuration(int units, int* baseUnits, int* dots) {
    for (const ValueRow& value : kValues) {
        int total = value.units;
        for (int d = 0; d <= 3; ++d) {
            if (units == total) {
                *baseUnits = value.units;
                *dots = d;
                return true;
            }
            total += value.units >> (d + 1);
        }
    }
    return false;
}

std::string DurationText(int units) {
    int base = 0, dots = 0;
    if (!SplitDuration(units, &base, &dots)) return std::to_string(units) + "u";
    for (const ValueRow& value : kValues)
        if (value.units == base) return value.text + std::string(dots, '.');
    return std::to_string(units) + "u";
}

bool TimeSignature(int beats, int beatDuration, int* numerator, int* denominator) {
    for (const BeatRow& row : kBeats) {
        if (row.beatDuration == beatDuration) {
            *numerator = row.multiplier * beats;
            *denominator = row.denominator;
            return true;
        }
    }
    *numerator = beats;
    *denominator = 4;
    return false;
}

}  // namespace zcli
