// STUB: the import driver, to be written.
#include <cstdarg>
#include "import/import_state.h"

char gChosenPath[IMPORT_PATH_SIZE];
char gScoreDocuments[IMPORT_LIST_ENTRIES][IMPORT_LIST_ENTRY_SIZE];
char gImportDirectory[IMPORT_DIR_SIZE];
FILE* gReportLog = nullptr;
HostProgress gProgress = 0;

void ReportLog(const char* format, ...) {
    if (gReportLog == nullptr) return;
    va_list args;
    va_start(args, format);
    vfprintf(gReportLog, format, args);
    va_end(args);
}
void ShowAlertText(const char* text) { HostAlert(nullptr, 0, 0, text, HOST_INTERFACE_VERSION); }
void ShowImportDialog(HostContext, int16_t) {}
int16_t ImportDialogProc(HostDialog, uint32_t, uintptr_t, intptr_t, void*) { return 0; }
int16_t CountTags(const char*, const char*) { return 0; }
void ReadHeaderFileNames(const char*) {}
void DirectoryOf(const char*) {}
void ResetDocument(const SelectionRegion*) {}
void DeleteLastMeasures(int16_t) {}
void RemoveAllStaves(const SelectionRegion*) {}
