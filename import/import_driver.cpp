// The import command: the file dialog, the kind of file, the document reset, the report log
// and the walk over the score documents.
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <system_error>
#include "import/header_scanner.h"
#include "import/import_state.h"
#include "import/xml_library.h"
#include "resources/import_resource_ids.h"

#define V HOST_INTERFACE_VERSION
#define REPORT_LOG_NAME "report.log"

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

void ShowAlertText(const char* text) { HostAlert(nullptr, 0, 0, text, V); }

void DirectoryOf(const char* path) {
    gImportDirectory[0] = '\0';
    int last = -1;
    for (int i = 0; path[i] != '\0'; ++i)
        if (IsPathSeparator(path[i])) last = i;
    // No separator, or only a leading one: the directory is the current one.
    if (last <= 0) return;
    int length = last + 1;
    if (length > IMPORT_DIR_SIZE - 1) length = IMPORT_DIR_SIZE - 1;
    memcpy(gImportDirectory, path, (size_t)length);
    gImportDirectory[length] = '\0';
}

// The report log is truncated once per run. When it cannot be created the import goes on
// without it: ReportLog then writes nothing.
static void OpenReportLog() {
    char path[IMPORT_DIR_SIZE + sizeof REPORT_LOG_NAME];
    snprintf(path, sizeof path, "%s%s", gImportDirectory, REPORT_LOG_NAME);
    gReportLog = fopen(path, "w+");
}

static void CloseReportLog() {
    if (gReportLog != nullptr) fclose(gReportLog);
    gReportLog = nullptr;
}

// True for a regular file that opens. A folder would open on some systems without being
// readable, and opening a pipe or reading a device could wait or run forever.
static bool CanRead(const char* path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    FILE* file = fopen(path, "rb");
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

// One score document with its own progress display, sized by its measures.
static void ReadScoreDocument(const char* path) {
    ClearLastAccidentalNote();
    gProgress = HostProgressStart(0, CountTags(path, "measure"), V);
    ParseScoreDocument(path);
    HostProgressEnd(gProgress, 0, V);
    gProgress = 0;
}

static void ImportSingleDocument(const SelectionRegion* region) {
    ClearLastAccidentalNote();
    ResetDocument(region);
    gProgress = HostProgressStart(0, CountTags(gChosenPath, "measure"), V);
    DirectoryOf(gChosenPath);
    OpenReportLog();
    ParseScoreDocument(gChosenPath);
    CloseReportLog();
    HostProgressEnd(gProgress, 0, V);
    gProgress = 0;
}

static void ImportHeaderDocument(const SelectionRegion* region) {
    memset(gScoreDocuments, 0, sizeof gScoreDocuments);
    // The log is opened before the header is read, so that the names the header reader
    // skips are in it.
    DirectoryOf(gChosenPath);
    OpenReportLog();
    ReadHeaderFileNames(gChosenPath);
    ResetDocument(region);
    for (int i = 0; i < IMPORT_LIST_ENTRIES && gScoreDocuments[i][0] != '\0'; ++i) {
        if (!CanRead(gScoreDocuments[i])) {
            ReportSkippedScoreFile(kSkipNotFound, gScoreDocuments[i]);
            continue;
        }
        ReadScoreDocument(gScoreDocuments[i]);
    }
    CloseReportLog();
}

// The import steps on OK. The dialog stays open only when the typed path cannot be read.
static void ImportChosenFile(HostDialog dialog) {
    HostGetDialogItemText(dialog, IMPORT_ITEM_PATH, gChosenPath, IMPORT_PATH_SIZE, V);
    if (!CanRead(gChosenPath)) {
        ShowAlertText(IMPORT_TEXT_NOT_FOUND);
        HostFocusDialogItem(dialog, IMPORT_ITEM_PATH, V);
        return;
    }
    HostEndDialog(dialog, V);
    repeatRecordMade = false;

    SelectionRegion region;
    HostGetDocumentRegion(nullptr, nullptr, &region, V);
    // A score document is read as it is, even when it also holds header items.
    bool single = CountTags(gChosenPath, "score") > 0;
    if (!single && CountTags(gChosenPath, "Zdfitem") == 0) {
        ShowAlertText(IMPORT_TEXT_NO_INFORMATION);
        return;
    }
    HoldXmlLibrary();
    if (single)
        ImportSingleDocument(&region);
    else
        ImportHeaderDocument(&region);
    HostLayoutUpdate(1, 1, V);
    HostUpdateRegion(&region, 0, V);
    HostRefreshRegion(&region, V);
}

int16_t ImportDialogProc(HostDialog dialog, uint32_t message, uintptr_t wParam, intptr_t,
                         void*) {
    if (message != HOST_MSG_COMMAND) return 0;
    switch (wParam & 0xFFFF) {
    case HOST_CONTROL_CANCEL:
        HostEndDialog(dialog, V);
        return 1;
    case HOST_CONTROL_OK:
        ImportChosenFile(dialog);
        return 1;
    default:
        return 0;
    }
}

void ShowImportDialog(HostContext context, int16_t menuIndex) {
    if (menuIndex > 0) return;
    HostRunModalDialog(IMPORT_DIALOG_FILE, ImportDialogProc, context, 0, nullptr, V);
}
