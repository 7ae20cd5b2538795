// The import command: the file dialog, the kind of file, the document reset, the report log
// and the walk over the score documents.
#include <cstdarg>
#include <cstring>
#include "host/win_facilities.h"
#include "import/document_reset.h"
#include "import/header_scanner.h"
#include "import/import_driver.h"
#include "import/import_state.h"
#include "import/report_log.h"
#include "import/score_reader.h"
#include "import/shown_text.h"
#include "import/xml_library.h"
#include "resources/import_resource_ids.h"

namespace {

constexpr auto V = HOST_INTERFACE_VERSION;
constexpr char kReportLogName[] = "report.log";

}  // namespace

void DirectoryOf(const char* path) {
    gImport.run.importDirectory[0] = '\0';
    // The path is split as the system splits it: in a double-byte code page the second byte
    // of a character may be a '\'.
    char drive[kImportPathSize], folder[kImportPathSize];
    WinSplitPath(path, drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
    size_t length = strlen(drive) + strlen(folder);
    // No separator, or only a leading one: the directory is the current one.
    if (folder[0] == '\0' || length <= 1) return;
    if (length > kImportDirSize - 1) length = kImportDirSize - 1;
    memcpy(gImport.run.importDirectory, path, length);
    gImport.run.importDirectory[length] = '\0';
}

namespace {

// The report log is truncated once per run. It is written only as a plain file of its own:
// a package may bring a "report.log" that is a link to another file, a pipe that would stall
// the import, or a device. When it cannot be made the import goes on without it (ReportLog
// then writes nothing), and the user is told once.
void OpenReportLog() {
    char path[kImportDirSize + sizeof kReportLogName];
    snprintf(path, sizeof path, "%s%s", gImport.run.importDirectory, kReportLogName);
    gImport.run.reportLog = WinCreatePlainFile(path);
    if (gImport.run.reportLog != nullptr) return;
    char shown[SHOWN_TEXT_SIZE(sizeof path)];
    char alert[sizeof shown + 64];
    snprintf(alert, sizeof alert, "Report log cannot be written, importing without it! %s",
             ShownText(path, shown, sizeof shown));
    ShowAlertText(alert);
}

void CloseReportLog() {
    if (gImport.run.reportLog != nullptr) fclose(gImport.run.reportLog);
    gImport.run.reportLog = nullptr;
}

// True for a regular file that opens. A folder would open on some systems without being
// readable, and opening a pipe or reading a device could wait or run forever.
bool CanRead(const char* path) {
    FILE* file = WinOpenPlainFile(path);
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

// One score document with its own progress display, sized by its measures.
void ReadScoreDocument(const char* path) {
    ResetImportDocument();
    gImport.document.progress = HostProgressStart(0, CountTags(path, "measure"), V);
    ParseScoreDocument(path);
    HostProgressEnd(gImport.document.progress, 0, V);
    gImport.document.progress = 0;
}

void ImportSingleDocument(const SelectionRegion* region) {
    ResetImportDocument();
    ResetDocument(region);
    gImport.document.progress =
        HostProgressStart(0, CountTags(gImport.process.chosenPath, "measure"), V);
    DirectoryOf(gImport.process.chosenPath);
    OpenReportLog();
    ParseScoreDocument(gImport.process.chosenPath);
    CloseReportLog();
    HostProgressEnd(gImport.document.progress, 0, V);
    gImport.document.progress = 0;
}

constexpr int kResolvedPathSize = 4096;

// True when `path` ends in a separator ("C:\", "/"), as the system splits paths: a
// character of a double-byte code page may end in a '\' byte (0x83 0x5C in code page 932).
bool EndsInSeparator(const char* path) {
    char folder[2], name[2], extension[2];
    WinSplitPath(path, nullptr, 0, folder, sizeof folder, name, sizeof name, extension,
                 sizeof extension);
    return folder[0] != '\0' && name[0] == '\0' && extension[0] == '\0';
}

// True when `file`, a resolved path, is in `folder` (resolved here) or below it. The byte
// after the common start begins a character of `file`.
bool LiesIn(const char* file, const char* folder) {
    char home[kResolvedPathSize];
    if (!WinResolvePath(folder[0] != '\0' ? folder : ".", home, sizeof home)) return false;
    size_t length = strlen(home);
    return length > 0 && strncmp(file, home, length) == 0 &&
           (EndsInSeparator(home) || IsPathSeparator(file[length]));
}

// Why a listed score document cannot be read, or kSkipReasonCount when it can: a bare name
// may still be a link, and only a regular file inside the package is read.
SkipReason UnreadableBecause(const char* path) {
    char file[kResolvedPathSize];
    if (!WinResolvePath(path, file, sizeof file)) return kSkipNotFound;  // a link to nowhere too
    if (!LiesIn(file, gImport.run.importDirectory)) return kSkipNameOutsidePackage;
    if (WinEntryKind(file) != WIN_ENTRY_FILE || !CanRead(file)) return kSkipNotFound;
    return kSkipReasonCount;
}

// Drops the entries of the score document list that cannot be read, each with its log line.
void KeepReadableScoreDocuments() {
    int kept = 0;
    for (int i = 0; i < kImportListEntries && gImport.run.scoreDocuments[i][0] != '\0'; ++i) {
        SkipReason reason = UnreadableBecause(gImport.run.scoreDocuments[i]);
        if (reason != kSkipReasonCount) {
            ReportSkippedScoreFile(reason, gImport.run.scoreDocuments[i]);
            continue;
        }
        if (kept != i)
            memcpy(gImport.run.scoreDocuments[kept], gImport.run.scoreDocuments[i],
                   kImportListEntrySize);
        ++kept;
    }
    for (int i = kept; i < kImportListEntries; ++i) gImport.run.scoreDocuments[i][0] = '\0';
}

void ImportHeaderDocument(const SelectionRegion* region) {
    memset(gImport.run.scoreDocuments, 0, sizeof gImport.run.scoreDocuments);
    // The log is opened before the header is read, so that the names the header reader
    // skips are in it.
    DirectoryOf(gImport.process.chosenPath);
    OpenReportLog();
    ReadHeaderFileNames(gImport.process.chosenPath);
    KeepReadableScoreDocuments();
    // One alert for each reason any names were skipped, before the first part is read.
    ShowSkippedScoreFiles();
    ResetDocument(region);
    for (int i = 0; i < kImportListEntries && gImport.run.scoreDocuments[i][0] != '\0'; ++i) {
        // A part that went away while the others were read is skipped all the same.
        if (!CanRead(gImport.run.scoreDocuments[i])) {
            ReportSkippedScoreFile(kSkipNotFound, gImport.run.scoreDocuments[i]);
            continue;
        }
        ReadScoreDocument(gImport.run.scoreDocuments[i]);
    }
    ShowSkippedScoreFiles();
    CloseReportLog();
}

// The import steps on OK. The dialog stays open only when the typed path cannot be read.
void ImportChosenFile(HostDialog dialog) {
    HostGetDialogItemText(dialog, IMPORT_ITEM_PATH, gImport.process.chosenPath, kImportPathSize, V);
    if (!CanRead(gImport.process.chosenPath)) {
        ShowAlertText(IMPORT_TEXT_NOT_FOUND);
        HostFocusDialogItem(dialog, IMPORT_ITEM_PATH, V);
        return;
    }
    HostEndDialog(dialog, V);
    ResetImportRun();

    SelectionRegion region;
    HostGetDocumentRegion(nullptr, nullptr, &region, V);
    // A score document is read as it is, even when it also holds header items.
    bool single = CountTags(gImport.process.chosenPath, "score") > 0;
    if (!single && CountTags(gImport.process.chosenPath, "Zdfitem") == 0) {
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

}  // namespace

int16_t HOST_API ImportDialogProc(HostDialog dialog, uint32_t message, uintptr_t wParam, intptr_t,
                                  void*) {
    if (message != HOST_MSG_COMMAND) return 0;
    switch (wParam & 0xFFFF) {
        case HOST_CONTROL_CANCEL: HostEndDialog(dialog, V); return 1;
        case HOST_CONTROL_OK: ImportChosenFile(dialog); return 1;
        default: return 0;
    }
}

void ShowImportDialog(HostContext context, int16_t menuIndex) {
    if (menuIndex > 0) return;
    HostRunModalDialog(IMPORT_DIALOG_FILE, ImportDialogProc, context, 0, nullptr, V);
}
