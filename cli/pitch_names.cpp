/*
 * Turns packed key values, step offsets and duration units into text a musician reads. ReadKey
 * comes first: its KeyFacts feed KeyName and SoundingPitch, whose Pitch goes on to PitchText.
 * Steps are split into letter and octave by floored division, which keeps them right below middle
 * C. SplitDuration and DurationText share one table of undotted values.
 */
#include "cli/pitch_names.h"

#include <cstdio>

#include "cli/beat_table.h"
#include "cli/key_table.h"

namespace zcli {

namespace {

const char kLetters[] = "CDEFGAB";

// Undotted note values, longest first, with the text of DurationText.
struct ValueRow {
    int units;
    const char* text;
};
const ValueRow kValues[] = {
    {16384, "4M"}, {8192, "2M"}, {4096, "1"}, {2048, "2"}, {1024, "4"}, {512, "8"},
    {256, "16"},   {128, "32"},  {64, "64"},  {32, "128"}, {16, "256"},
};

// Rounds down where C++ division rounds toward zero; b must be positive. FloorDiv(-1, 7) is -((1 +
// 6) / 7) = -1, so step -1 has letter 6 and octave 3: B3.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

KeyFacts ReadKey(uint16_t keyValue) {
    KeyFacts key;
    key.value = keyValue;
    // The low byte is signed: 0xFF is -1, one flat.
    int count = (int8_t)(keyValue & 0xFF);
    int mode = keyValue >> 8;
    key.count = count;
    key.mode = mode;
    if (keyValue > 0x3FFF || mode > 1 || count < -7 || count > 7) {
        key.standard = false;
        // Clears a count that may be out of range; tonicStep stays 0, while mode keeps the raw
        // high byte.
        key.count = 0;
        return key;
    }
    key.tonicStep = KeyTonic(count, mode);
    return key;
}

std::string KeyName(const KeyFacts& key) {
    char text[40];
    if (!key.standard) {
        snprintf(text, sizeof text, "non-standard key 0x%04X", (unsigned)key.value);
        return text;
    }
    int alter = KeyAlteration(key.count, key.tonicStep);
    snprintf(text, sizeof text, "%c%s %s", kLetters[key.tonicStep],
             alter > 0   ? "#"
             : alter < 0 ? "b"
                         : "",
             key.mode == 0 ? "major" : "minor");
    return text;
}

int PitchLetter(int step) { return step - 7 * FloorDiv(step, 7); }
int PitchOctave(int step) { return 4 + FloorDiv(step, 7); }

Pitch SoundingPitch(int displacement, int alteration, const KeyFacts& key) {
    Pitch pitch;
    // In G major (tonicStep 4), displacement 6 gives step 10: letter 3, octave 5. With the key's
    // sharp on F that is F#5.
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
            // Each dot adds half of what the one before added: 1024, 1536, 1792, 1920.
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
    int multiplier = 1;
    if (BeatValue(beatDuration, &multiplier, denominator)) {
        *numerator = multiplier * beats;
        return true;
    }
    *numerator = beats;
    *denominator = 4;
    return false;
}

}  // namespace zcli
