// STUB: the six entry points, to be written.
#include "host/plugin_entry.h"
uint32_t FinaleExtensionVersion(uint32_t) { return PLUGIN_INTERFACE_VERSION; }
int16_t FinaleExtensionInit(uint32_t, uint32_t* out) { if (out) *out = 0; return 1; }
int16_t FinaleExtensionEnumerate(uint32_t, int16_t, void*) { return 0; }
int16_t FinaleExtensionGetMenuStatus(uint32_t) { return 1; }
int16_t FinaleExtensionInvoke(HostContext, int16_t, SelectionRegion*, SelectionRegion*) { return 0; }
void FinaleExtensionTerminate(uint32_t) {}
