// STUB: to be written.
#include "export/export_state.h"

int16_t PageOf(PageSystemLocator*, int16_t) { return 0; }
int16_t SystemOf(PageSystemLocator*, int16_t) { return 0; }
void ResetPageSystemState() {}
int16_t PlaceMeasure(ExportStatistics*, int16_t, const uint8_t*) { return 1; }
