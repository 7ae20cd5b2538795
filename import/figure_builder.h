// The builders of figures: each adds to or changes the last entry of the entry frame of
// (staff in the last slot, measure, layer), in one load-change-save-release round trip.
#pragma once
#include <cstdint>

#include "import/figure_tables.h"

// Entry flags of a STATUS (0 for a normal figure).
constexpr uint32_t kStatusNormal = 0u;

// What became of a note, rest or chord.
enum FigureResult {
    kFigureBuilt,
    kFigureNoFrame,  // the host has no frame for it (no such staff, measure or layer)
    kFigureRefused,  // the host refused the entry: the layer holds no more
};

FigureResult AddNote(int16_t figureId, int duration, bool stemUp, int32_t height, int32_t clef,
                     int32_t keyCode, uint32_t status, int glyph, int16_t measure, int16_t layer);
FigureResult AddRest(int16_t figureId, int duration, int32_t height, int16_t measure, int16_t layer,
                     int32_t clef, int32_t keyCode, uint32_t status);
FigureResult AddChord(int16_t figureId, int duration, bool stemUp, int16_t measure, int16_t layer,
                      uint32_t status);
void AddChordNote(int16_t noteId, int32_t height, int32_t clef, int32_t keyCode, int16_t measure,
                  int16_t layer, int glyph);
void SetAccidental(AccidentalKind kind, bool inParentheses, int16_t measure, int16_t layer,
                   int32_t keyCode, int32_t clef);
void AddDots(int dots, int16_t measure, int16_t layer);

// An accidental name that the importer does not know (also the accessory accidentals of an
// ornament): the not-implemented report and its report log line.
void ReportUnknownAccidental(const char* value);

// Forgets the alterations held in the layer: a score document starts with none (part of the
// document reset).
void ClearLastAccidentalNote();
