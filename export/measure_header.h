// The measure header of every exported measure: clef, key and time signature.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void LookUpClef(int16_t staffId, int16_t measure);

// How far a clef's staff position offset lies from its clef base offset: the octave clefs
// move it by up to two octaves down and one up. The key's tonic then adds 0 to 6 steps.
constexpr int32_t kClefShiftMin = -14;
constexpr int32_t kClefShiftMax = 7;
constexpr int32_t kTonicStepMax = 6;

void WriteClef(int16_t clef);

// Writes the keysignature element and its log line, raises the staff position offset and
// fills the key alteration table.
void WriteKeySignature(int16_t staffId, int16_t measure);

void WriteTimeSignature(int16_t beats, int16_t beatDuration);

// The whole measure header: clef lookup, <header>, clef, key, </header>, time signature,
// counters, first-measure log line.
void WriteMeasureHeader(ExportStatistics* stats, int16_t staffId, int16_t measure,
                        const uint8_t* measureRecord, bool firstMeasureOfRegion);

void TrackClefChange(ClefTracker* tracker, ExportStatistics* stats, int16_t staffId,
                     int16_t measure, const uint8_t* staffRecord);
