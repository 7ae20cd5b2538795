// Accidentals of the notes of one layer of one measure. The memory (per pitch letter and
// octave) makes an accidental hold until the end of the measure in its layer, and gives a
// note that returns to the key signature the key's own sign again.
#include <cstring>

#include "export/export_state.h"
#include "export/export_output.h"
#include "export/figure_parts.h"
#include "format/vocabulary.h"
#include "host/entry_records.h"

namespace {

// Indices into zorve::kAccidentalTypes, in the vocabulary's order.
enum AccidentalType { kAccNatural = 0, kAccSharp, kAccDSharp, kAccFlat, kAccDFlat };

// Elements for the sum of the key's alteration and the note's, -3..+3; -1 = none.
struct AccidentalRow {
    int first;
    int second;
};
constexpr AccidentalRow kAccidentalsBySum[7] = {
    {kAccFlat, kAccDFlat},    // -3
    {kAccDFlat, -1},          // -2
    {kAccFlat, -1},           // -1
    {kAccNatural, -1},        // 0
    {kAccSharp, -1},          // +1
    {kAccDSharp, -1},         // +2
    {kAccSharp, kAccDSharp},  // +3
};

// The key's own sign of a letter, -1..+1.
constexpr int kKeySign[3] = {kAccFlat, kAccNatural, kAccSharp};

int FloorDiv7(int32_t x) { return x >= 0 ? x / 7 : -((-x + 6) / 7); }

void WriteAccidental(int type, const char* roundBracket) {
    ScorePrintf("<accidental TYPE=\"%s\" ROUNDBRACKET=\"%s\"/>", zorve::kAccidentalTypes[type],
                roundBracket);
}

}  // namespace

void ClearAccidentalMemory() {
    memset(gExport.accidentalAlteration, 0, sizeof(gExport.accidentalAlteration));
    memset(gExport.accidentalSet, 0, sizeof(gExport.accidentalSet));
}

void WriteAccidentals(int32_t height, const uint8_t* note) {
    int32_t x = height - gExport.clefBaseOffset + 2;
    int pitch = ((x % 7) + 7) % 7;
    int octave = FloorDiv7(x) + 2;
    if (octave > 6) {
        LogText("WARNING: Too high note accidentals may be incorrect\n");
        octave = 6;
    } else if (octave < 0) {
        LogText("WARNING: Too low note accidentals may be incorrect\n");
        octave = 0;
    }
    LogPrintf("Note --> pitch:%d octave:%d\n", pitch, octave);

    int32_t& current = gExport.accidentalAlteration[octave][pitch];
    uint8_t& altered = gExport.accidentalSet[octave][pitch];
    int32_t keySign = gExport.keyAlteration[pitch];
    int alteration = NoteAlteration(note);

    if (alteration == 0) {
        if (!altered) return;
        altered = 0;
        current = 0;
        if (keySign >= -1 && keySign <= 1) WriteAccidental(kKeySign[keySign + 1], "NO");
        return;
    }

    LogPrintf("Alteration %d \n", alteration);
    if (alteration == current) return;
    current = alteration;
    altered = 1;

    int32_t sum = keySign + alteration;
    if (sum < -3 || sum > 3) return;
    const AccidentalRow& row = kAccidentalsBySum[sum + 3];
    const char* roundBracket = "NO";
    if (NoteFlags(note) & NOTE_FLAG_ACC_PARENTHESES) {
        LogText("Note with an accidental with round brakets \n");
        roundBracket = "YES";
    }
    WriteAccidental(row.first, roundBracket);
    if (row.second >= 0) WriteAccidental(row.second, roundBracket);
}
