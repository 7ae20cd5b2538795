// The element handlers, called by the score reader's dispatch with the element's
// attributes. staff_builder.cpp: score and measure level; figure_builder.cpp: figures;
// symbol_checks.cpp: attached symbols, checked and reported, never built.
#pragma once
#include <xercesc/sax/AttributeList.hpp>
#include "import/score_reader.h"

using StartHandler = void (*)(ScoreReader& reader, const xercesc::AttributeList& attributes);

// staff_builder.cpp
void StartScore(ScoreReader&, const xercesc::AttributeList&);
void StartMidiInfo(ScoreReader&, const xercesc::AttributeList&);
void StartMidiDynMap(ScoreReader&, const xercesc::AttributeList&);
void StartMeasure(ScoreReader&, const xercesc::AttributeList&);
void StartBarline(ScoreReader&, const xercesc::AttributeList&);
void StartJustification(ScoreReader&, const xercesc::AttributeList&);
void StartLabel(ScoreReader&, const xercesc::AttributeList&);
void StartJump(ScoreReader&, const xercesc::AttributeList&);
void StartHeader(ScoreReader&, const xercesc::AttributeList&);
void StartClef(ScoreReader&, const xercesc::AttributeList&);
void StartKeySignature(ScoreReader&, const xercesc::AttributeList&);
void StartTimeSignature(ScoreReader&, const xercesc::AttributeList&);
void StartBeatScan(ScoreReader&, const xercesc::AttributeList&);
void StartMetronome(ScoreReader&, const xercesc::AttributeList&);
void StartLayer(ScoreReader&, const xercesc::AttributeList&);
// Clef and key name lookups shared with changeclef/changekeysignature (report unknown names
// in their own words; return the host clef number / key code, 0 when unknown).
int32_t LookUpClefName(const char* name);
int32_t LookUpKeyName(const char* name);

// figure_builder.cpp
void StartNote(ScoreReader&, const xercesc::AttributeList&);
void StartRest(ScoreReader&, const xercesc::AttributeList&);
void StartBeam(ScoreReader&, const xercesc::AttributeList&);
void StartChord(ScoreReader&, const xercesc::AttributeList&);
void StartChordNote(ScoreReader&, const xercesc::AttributeList&);
void StartAccidental(ScoreReader&, const xercesc::AttributeList&);
void StartAugmentation(ScoreReader&, const xercesc::AttributeList&);
void StartChangeClef(ScoreReader&, const xercesc::AttributeList&);
void StartChangeKeySignature(ScoreReader&, const xercesc::AttributeList&);
void EndChord(ScoreReader&);
// After a document: one alert and one report log line for each kind of figure not built.
void ReportDroppedFigures(ScoreReader&);

// symbol_checks.cpp
void StartBracket(ScoreReader&, const xercesc::AttributeList&);
void StartAnchorage(ScoreReader&, const xercesc::AttributeList&);
void StartRepetition(ScoreReader&, const xercesc::AttributeList&);
void StartHorizontal(ScoreReader&, const xercesc::AttributeList&);
void StartAddress(ScoreReader&, const xercesc::AttributeList&);
void StartUserSpacing(ScoreReader&, const xercesc::AttributeList&);
void StartOrnament(ScoreReader&, const xercesc::AttributeList&);
void StartArpeggio(ScoreReader&, const xercesc::AttributeList&);
void StartText(ScoreReader&, const xercesc::AttributeList&);
void StartAnnotation(ScoreReader&, const xercesc::AttributeList&);
void StartFingering(ScoreReader&, const xercesc::AttributeList&);
void StartStrings(ScoreReader&, const xercesc::AttributeList&);
void StartMute(ScoreReader&, const xercesc::AttributeList&);
void StartHarmonic(ScoreReader&, const xercesc::AttributeList&);
void StartFretboard(ScoreReader&, const xercesc::AttributeList&);
void StartFermata(ScoreReader&, const xercesc::AttributeList&);
void StartDynamicText(ScoreReader&, const xercesc::AttributeList&);
void StartGlasses(ScoreReader&, const xercesc::AttributeList&);
void StartBreath(ScoreReader&, const xercesc::AttributeList&);
void StartPiano(ScoreReader&, const xercesc::AttributeList&);
void StartDrum(ScoreReader&, const xercesc::AttributeList&);
void StartMarker(ScoreReader&, const xercesc::AttributeList&);
