#include "import/header_scanner.h"
#include <cstring>
#include "host/win_facilities.h"
#include "import/import_state.h"
#include "import/shown_text.h"
#include "import/tag_scanner.h"
#include "import/report_log.h"
#include "import/import_driver.h"

namespace {

constexpr int kFilenameValueSize = 256;  // a Filename value holds 255 characters while scanning

struct SkipMessage {
    SkipReason reason;
    const char* alert;  // followed by the first name
    const char* log;    // "Error: " this, then the name
};

constexpr SkipMessage kSkipMessages[] = {
    {kSkipNameTooLong, "File name too long, skipped! ", "file name too long, skipped: "},
    {kSkipNameOutsidePackage, "File name outside the package, skipped! ",
     "file name outside the package, skipped: "},
    {kSkipListFull, "Too many score files, skipped! ", "too many score files, skipped: "},
    {kSkipNotFound, "Score file not found, skipped! ", "score file not found, skipped: "},
    {kSkipNameNotInCodePage, "File name not in the system's code page, skipped! ",
     "file name not in the system's code page, skipped: "},
};

// The names skipped for each reason since the alerts were last shown.
struct SkipTally {
    int count;
    char first[SHOWN_TEXT_SIZE(kImportPathSize)];
};
SkipTally gSkipped[kSkipReasonCount];

}  // namespace

void ReportSkippedScoreFile(SkipReason reason, const char* name) {
    for (const SkipMessage& message : kSkipMessages) {
        if (message.reason != reason) continue;
        char shown[SHOWN_TEXT_SIZE(kImportPathSize)];
        ShownText(name, shown, sizeof shown);
        SkipTally& tally = gSkipped[reason];
        if (tally.count == 0) snprintf(tally.first, sizeof tally.first, "%s", shown);
        if (tally.count < INT32_MAX) ++tally.count;
        ReportLog("Error: %s%s\n", message.log, shown);
        return;
    }
}

void ShowSkippedScoreFiles() {
    for (const SkipMessage& message : kSkipMessages) {
        SkipTally& tally = gSkipped[message.reason];
        if (tally.count == 0) continue;
        char text[sizeof tally.first + 64];
        if (tally.count == 1)
            snprintf(text, sizeof text, "%s%s", message.alert, tally.first);
        else
            snprintf(text, sizeof text, "%s%s and %d more", message.alert, tally.first,
                     tally.count - 1);
        ShowAlertText(text);
        tally.count = 0;
    }
}

bool IsBareFileName(const char* name) {
    if (name[0] == '\0') return false;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
    // A ':' names a drive or a stream. It is never part of a double-byte character, but a '\'
    // may be, so separators are looked for as the system splits paths.
    if (strchr(name, ':') != nullptr) return false;
    char directory[kImportPathSize];
    WinSplitPath(name, nullptr, 0, directory, sizeof directory, nullptr, 0, nullptr, 0);
    return directory[0] == '\0';
}

int16_t CountTagsInFile(FILE* file, const char* name) {
    TagScanner scanner;
    TagScannerStart(&scanner, file);
    int count = 0;
    bool same = false;
    while (TagScannerNextTagIs(&scanner, name, &same)) {
        // The count is 16-bit: a larger file saturates instead of wrapping to a negative size.
        if (same && count < INT16_MAX) ++count;
    }
    return (int16_t)count;
}

// Files are opened only as regular files: a pipe put in a document's place must not stall the
// import.
int16_t CountTags(const char* path, const char* name) {
    FILE* file = WinOpenPlainFile(path);
    if (file == nullptr) return 0;
    int16_t count = CountTagsInFile(file, name);
    fclose(file);
    return count;
}

namespace {

int FirstEmptyEntry() {
    for (int i = 0; i < kImportListEntries; ++i)
        if (gImport.run.scoreDocuments[i][0] == '\0') return i;
    return kImportListEntries;
}

// Reads a Filename value: everything up to the next "<", which is left for the next tag.
// Returns false when the value did not fit and was cut.
bool ReadValue(TagScanner* scanner, char* value, size_t size) {
    size_t length = 0;
    bool fits = true;
    for (;;) {
        int c = TagScannerNext(scanner);
        if (c == EOF) break;
        if (c == '<') {
            TagScannerUnread(scanner);
            break;
        }
        if (length + 1 < size)
            value[length++] = (char)c;
        else
            fits = false;
    }
    value[length] = '\0';
    return fits;
}

}  // namespace

void ReadHeaderFileNamesFromFile(FILE* file, const char* directory) {
    TagScanner scanner;
    TagScannerStart(&scanner, file);
    char tag[kTagNameSize];
    char value[kFilenameValueSize];
    int next = FirstEmptyEntry();
    size_t directoryLength = strlen(directory);

    // The value's file name as the system names it; never longer than the value.
    char name[kFilenameValueSize];

    while (TagScannerNextTag(&scanner, tag, sizeof tag)) {
        if (strcmp(tag, "Filename") != 0) continue;
        bool fits = ReadValue(&scanner, value, sizeof value);
        // Only part score documents, named with their staff number first, are imported.
        if (value[0] < '0' || value[0] > '9') continue;
        bool named = fits && WinFileNameFromUtf8(value, name, sizeof name);

        if (!fits || directoryLength + strlen(named ? name : value) >= kImportListEntrySize) {
            ReportSkippedScoreFile(kSkipNameTooLong, value);
        } else if (!named) {
            ReportSkippedScoreFile(kSkipNameNotInCodePage, value);
        } else if (!IsBareFileName(name)) {
            // The part documents lie beside the header; a name that points elsewhere
            // would let a package read any file.
            ReportSkippedScoreFile(kSkipNameOutsidePackage, name);
        } else if (next >= kImportListEntries) {
            ReportSkippedScoreFile(kSkipListFull, name);
        } else {
            snprintf(gImport.run.scoreDocuments[next], kImportListEntrySize, "%s%s", directory,
                     name);
            ++next;
        }
    }
}

void ReadHeaderFileNames(const char* path) {
    DirectoryOf(path);
    FILE* file = WinOpenPlainFile(path);
    if (file == nullptr) return;
    ReadHeaderFileNamesFromFile(file, gImport.run.importDirectory);
    fclose(file);
}
