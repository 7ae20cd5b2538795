// STUB: to be written.
#include "import/element_handlers.h"
#include "import/import_state.h"

bool pendingStartRepeat = false;
int16_t lastStartRepeatMeasure = 0;
bool repeatRecordMade = false;
int32_t LookUpClefName(const char*) { return 0; }
int32_t LookUpKeyName(const char*) { return 0; }
void StartScore(ScoreReader&, const xercesc::AttributeList&) {}
void StartMidiInfo(ScoreReader&, const xercesc::AttributeList&) {}
void StartMidiDynMap(ScoreReader&, const xercesc::AttributeList&) {}
void StartMeasure(ScoreReader&, const xercesc::AttributeList&) {}
void StartBarline(ScoreReader&, const xercesc::AttributeList&) {}
void StartJustification(ScoreReader&, const xercesc::AttributeList&) {}
void StartLabel(ScoreReader&, const xercesc::AttributeList&) {}
void StartJump(ScoreReader&, const xercesc::AttributeList&) {}
void StartHeader(ScoreReader&, const xercesc::AttributeList&) {}
void StartClef(ScoreReader&, const xercesc::AttributeList&) {}
void StartKeySignature(ScoreReader&, const xercesc::AttributeList&) {}
void StartTimeSignature(ScoreReader&, const xercesc::AttributeList&) {}
void StartBeatScan(ScoreReader&, const xercesc::AttributeList&) {}
void StartMetronome(ScoreReader&, const xercesc::AttributeList&) {}
void StartLayer(ScoreReader&, const xercesc::AttributeList&) {}
int16_t CurrentStaffId() { return 0; }
