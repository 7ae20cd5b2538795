// STUB: to be written.
#include "import/element_handlers.h"
#include "import/import_state.h"

void StartBracket(ScoreReader&, const xercesc::AttributeList&) {}
void StartAnchorage(ScoreReader&, const xercesc::AttributeList&) {}
void StartRepetition(ScoreReader&, const xercesc::AttributeList&) {}
void StartHorizontal(ScoreReader&, const xercesc::AttributeList&) {}
void StartAddress(ScoreReader&, const xercesc::AttributeList&) {}
void StartUserSpacing(ScoreReader&, const xercesc::AttributeList&) {}
void StartOrnament(ScoreReader&, const xercesc::AttributeList&) {}
void StartArpeggio(ScoreReader&, const xercesc::AttributeList&) {}
void StartText(ScoreReader&, const xercesc::AttributeList&) {}
void StartAnnotation(ScoreReader&, const xercesc::AttributeList&) {}
void StartFingering(ScoreReader&, const xercesc::AttributeList&) {}
void StartStrings(ScoreReader&, const xercesc::AttributeList&) {}
void StartMute(ScoreReader&, const xercesc::AttributeList&) {}
void StartHarmonic(ScoreReader&, const xercesc::AttributeList&) {}
void StartFretboard(ScoreReader&, const xercesc::AttributeList&) {}
void StartFermata(ScoreReader&, const xercesc::AttributeList&) {}
void StartDynamicText(ScoreReader&, const xercesc::AttributeList&) {}
void StartGlasses(ScoreReader&, const xercesc::AttributeList&) {}
void StartBreath(ScoreReader&, const xercesc::AttributeList&) {}
void StartPiano(ScoreReader&, const xercesc::AttributeList&) {}
void StartDrum(ScoreReader&, const xercesc::AttributeList&) {}
void StartMarker(ScoreReader&, const xercesc::AttributeList&) {}
