// Accidentals of the notes of one layer of one measure. The memory (per pitch letter and
// octave) makes an accidental hold until the end of the measure in its layer, and gives a
// note that returns to the key signature the key's own sign again.
#include <cstring>

#include "export/export_state.h"
#include "export/export_output.h"
#include "export/figure_parts.h"
#include "export/measure_header.h"
#include "format/vocabulary.h"
#include "host/entry_records.h"

namespace {

constexpr int32_t FloorDiv7(int32_t x) { return x >= 0 ? x / 7 : -((-x + 6) / 7); }

// The memory has a cell for every letter of every octave a note record can hold: its 16-bit
// displacement, moved by the clef and the key's tonic (x below). Two pitches never share a
// cell, so an accidental another octave showed is never taken for this note's: the importer
// reads every such pitch back as itself. The octave index is floor(x / 7) + 2, so middle C
// is in octave 2 and the lowest octaves have negative indices.
constexpr int32_t kLowestStep = INT16_MIN + kClefShiftMin;
constexpr int32_t kHighestStep = INT16_MAX + kClefShiftMax + kTonicStepMax;
constexpr int32_t kLowestOctave = FloorDiv7(kLowestStep) + 2;
constexpr int32_t kHighestOctave = FloorDiv7(kHighestStep) + 2;
constexpr int32_t kOctaves = kHighestOctave - kLowestOctave + 1;

// A cell holds its alteration for the layer whose stamp it carries; any other stamp reads
// as a cell never set. Clearing the memory for the next layer is a new stamp, so the layers
// of a long score do not each wipe the whole table.
struct AccidentalCell {
    int16_t alteration;
    uint16_t stamp;
};
AccidentalCell gMemory[kOctaves][7];
uint16_t gStamp = 1;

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

void WriteAccidental(int type, const char* roundBracket) {
    ScorePrintf("<accidental TYPE=\"%s\" ROUNDBRACKET=\"%s\"/>", zorve::kAccidentalTypes[type],
                roundBracket);
}

}  // namespace

void ClearAccidentalMemory() {
    if (++gStamp == 0) {
        // After 65,535 layers the stamps start over: cells of the first round must not pass
        // for the new one.
        memset(gMemory, 0, sizeof gMemory);
        gStamp = 1;
    }
}

void WriteAccidentals(int32_t height, const uint8_t* note) {
    int32_t x = height - gExport.clefBaseOffset + 2;
    int pitch = ((x % 7) + 7) % 7;
    int32_t octave = FloorDiv7(x) + 2;
    // Only a height no note record gives lies outside the memory.
    if (octave > kHighestOctave) {
        LogText("WARNING: Too high note accidentals may be incorrect\n");
        octave = kHighestOctave;
    } else if (octave < kLowestOctave) {
        LogText("WARNING: Too low note accidentals may be incorrect\n");
        octave = kLowestOctave;
    }
    LogPrintf("Note --> pitch:%d octave:%d\n", pitch, (int)octave);

    AccidentalCell& cell = gMemory[octave - kLowestOctave][pitch];
    if (cell.stamp != gStamp) cell = AccidentalCell{0, gStamp};
    int32_t keySign = gExport.keyAlteration[pitch];
    int alteration = NoteAlteration(note);

    // A cell holds an alteration other than 0 exactly while the note's accidental holds.
    if (alteration == 0) {
        if (cell.alteration == 0) return;
        cell.alteration = 0;
        if (keySign >= -1 && keySign <= 1) WriteAccidental(kKeySign[keySign + 1], "NO");
        return;
    }

    LogPrintf("Alteration %d \n", alteration);
    if (alteration == cell.alteration) return;
    cell.alteration = (int16_t)alteration;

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
