// STUB: to be written.
#include "import/element_handlers.h"
#include "import/import_state.h"

int16_t lastFigureId = 0;
int16_t lastNoteIndex = 0;
int32_t lastPitch = 0;
int16_t accidentalFigureId = 0, accidentalNoteIndex = 0, accidentalMeasure = 0, accidentalLayer = 0;
void ClearLastAccidentalNote() {}
void EndChord(ScoreReader&) {}
void StartNote(ScoreReader&, const xercesc::AttributeList&) {}
void StartRest(ScoreReader&, const xercesc::AttributeList&) {}
void StartBeam(ScoreReader&, const xercesc::AttributeList&) {}
void StartChord(ScoreReader&, const xercesc::AttributeList&) {}
void StartChordNote(ScoreReader&, const xercesc::AttributeList&) {}
void StartAccidental(ScoreReader&, const xercesc::AttributeList&) {}
void StartAugmentation(ScoreReader&, const xercesc::AttributeList&) {}
void StartChangeClef(ScoreReader&, const xercesc::AttributeList&) {}
void StartChangeKeySignature(ScoreReader&, const xercesc::AttributeList&) {}
