// STUB: the host services, to be written.
#include "host/host_services.h"
#include "host/win_facilities.h"

int16_t HostLoadRecord(uint32_t tag, const uint16_t* key, void* buffer, uint32_t* size, uint32_t version) { return 0; }
void HostSaveRecord(uint32_t tag, const uint16_t* key, const void* data, uint32_t size, uint32_t version) {}
int16_t HostCreateRecord(uint32_t tag, uint16_t* key, const void* data, uint32_t size, uint32_t version) { return 0; }
void HostDeleteRecord(uint32_t tag, const uint16_t* key, uint32_t version) {}
HostEntryFrame* HostLoadEntryFrame(int16_t listWord, int16_t slot, int16_t measure, int16_t layer, int16_t one, uint32_t version) { return 0; }
void HostSaveEntryFrame(HostEntryFrame* frame, uint32_t version) {}
void HostReleaseEntryFrame(HostEntryFrame* frame, uint32_t version) {}
int16_t HostInsertEntries(HostEntryFrame* frame, int16_t position, int16_t count, uint32_t version) { return 0; }
int16_t HostStaffSlotToStaffId(int16_t slot, int16_t listWord, uint32_t version) { return 0; }
int16_t HostKeySignatureAtMeasure(int16_t measure, int16_t staffId, int16_t zero1, int16_t zero2, uint32_t version) { return 0; }
void HostGetDocumentRegion(SelectionRegion* first, SelectionRegion* second, SelectionRegion* whole, uint32_t version) {}
void HostUpdateRegion(const SelectionRegion* region, int16_t zero, uint32_t version) {}
void HostRefreshRegion(const SelectionRegion* region, uint32_t version) {}
void HostLayoutUpdate(int16_t a, int16_t b, uint32_t version) {}
void HostInsertMeasures(int16_t before, int16_t count, uint32_t version) {}
HostProgress HostProgressStart(int16_t zero, int32_t totalSteps, uint32_t version) { return 0; }
int16_t HostProgressStep(HostProgress handle, int16_t one, int16_t staffId, int16_t measure, int16_t minusOne, uint32_t version) { return 0; }
void HostProgressEnd(HostProgress handle, int16_t cancelled, uint32_t version) {}
int16_t HostAlert(HostContext context, int16_t kind, int16_t stringId, const char* extra, uint32_t version) { return 0; }
int16_t HostRunModalDialog(int16_t dialogId, HostDialogProc proc, HostContext context, int16_t flag, void* userData, uint32_t version) { return 0; }
void HostEndDialog(HostDialog dialog, uint32_t version) {}
int16_t HostGetDialogItemText(HostDialog dialog, int16_t item, char* buffer, int16_t capacity, uint32_t version) { return 0; }
void HostSetDialogItemText(HostDialog dialog, int16_t item, const char* text, uint32_t version) {}
void HostSetDialogItemNumber(HostDialog dialog, int16_t item, int16_t zero, int32_t value, uint32_t version) {}
void HostFocusDialogItem(HostDialog dialog, int16_t item, uint32_t version) {}
int32_t WinLoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t bufferSize) { return 0; }
int32_t WinRegOpenKey(const char* subKey, int32_t create, WinRegKey* key) { return 0; }
int32_t WinRegQueryValue(WinRegKey key, const char* valueName, void* data, uint32_t* size) { return 0; }
int32_t WinRegSetValue(WinRegKey key, const char* valueName, const void* data, uint32_t size) { return 0; }
void WinRegCloseKey(WinRegKey key) {}
void WinSplitPath(const char* path, char* drive, int32_t driveSize, char* dir, int32_t dirSize, char* fname, int32_t fnameSize, char* ext, int32_t extSize) {}
int32_t WinCreateDirectory(const char* path) { return 0; }
