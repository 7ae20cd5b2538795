// The export driver: asks for the package directory, writes the header and main score
// documents, and walks the selected region staff by staff and measure by measure, writing
// one part score document and one staff log per staff. The content of each measure comes
// from the writers declared in export_state.h, called here in their fixed order.
#include "export/export_score.h"

#include <cstdarg>
#include <cstring>

#include "export/export_state.h"
#include "export/attached_symbols.h"
#include "export/barlines.h"
#include "export/export_output.h"
#include "export/figure_parts.h"
#include "export/figure_writer.h"
#include "export/horizontals.h"
#include "export/mapping_table.h"
#include "export/measure_header.h"
#include "export/package_folder.h"
#include "export/page_locator.h"
#include "export/statistics_report.h"
#include "export/text_export.h"
#include "export/tuplets_and_slurs.h"
#include "format/package_texts.h"
#include "format/vocabulary.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/win_facilities.h"
#include "host/score_records.h"
#include "resources/export_resource_ids.h"

namespace {

constexpr char kRegistryKey[] = "Software\\FinalePlugIn";
constexpr char kRegistryValue[] = "Export-ZORVEXML";

constexpr int kNameBufferSize = 100;  // a name is at most 99 characters

// The staff flags that are worth a log line; only the first one set (in this order) is
// logged.
struct StaffFlagLine {
    uint16_t bit;
    const char* line;
};
constexpr StaffFlagLine kStaffFlagLines[] = {
    {STAFF_FLAG_FLAT_BEAMS, "Flat Beams\n"},
    {STAFF_FLAG_PERCUSSION, "Do Percussion\n"},
    {STAFF_FLAG_NEG_REHEARSAL_MARK, "Neg Rehearsal Mark\n"},
    {STAFF_FLAG_TABLATURE, "Tablature notes\n"},
    {STAFF_FLAG_BLANK_MEASURE, "Blank Measure\n"},
    {STAFF_FLAG_SHAPE_NOTES, "Do shape notes\n"},
    {STAFF_FLAG_HIDE_REPEAT_TOP_DOT, "Hide repeat top dot\n"},
};

struct StaffName {
    uint16_t textNumberOffset;  // in the staff record
    const char* idLine;
    const char* nameLine;
};
// The full name is read first, then the short name into the same buffer: a staff without
// a short name keeps its full name.
constexpr StaffName kStaffNames[] = {
    {STAFF_OFF_FULL_NAME, "Part with text ID %d (full name)\n", "Part with full name: %s \n"},
    {STAFF_OFF_SHORT_NAME, "Part with text ID %d (short name)\n", "Part with short name: %s \n"},
};

// The files of a run, in the order it opens them, each with the alert that ends the run when
// it cannot be written: the main score and the header once, the staff log and the part score
// for each staff.
struct RunFile {
    bool perStaff;  // named "SLOT.NAME.EXT", else "NAME.EXT"
    const char* extension;
    int16_t alert;
};
constexpr RunFile kMainScoreFile = {false, zorve::kScoreExtension, EXPORT_ALERT_MAIN_SCORE_FILE};
constexpr RunFile kHeaderFile = {false, zorve::kHeaderExtension, EXPORT_ALERT_HEADER_FILE};
constexpr RunFile kLogFile = {true, zorve::kLogExtension, EXPORT_ALERT_LOG_FILE};
constexpr RunFile kPartScoreFile = {true, zorve::kScoreExtension, EXPORT_ALERT_PART_SCORE_FILE};
constexpr const RunFile* kPackageFiles[] = {&kMainScoreFile, &kHeaderFile};
constexpr const RunFile* kStaffFiles[] = {&kLogFile, &kPartScoreFile};

// What the directory dialog's procedure shares with the run.
struct DirectoryDialogData {
    char* buffer;  // WIN_MAX_PATH bytes
    bool confirmed;
    bool tooLong;  // the typed text does not fit the buffer
};

// Everything one call of ExportScore keeps. Buffers that the host fills are kept from staff
// to staff: a record the host does not have leaves the values read before in use.
struct RunState {
    SelectionRegion region;
    char directory[WIN_MAX_PATH];
    char drive[WIN_MAX_PATH];
    char dir[WIN_MAX_PATH];
    char name[WIN_MAX_PATH];
    char ext[WIN_MAX_PATH];
    char headerName[3 * WIN_MAX_PATH];  // `name` as the header's UTF-8 names it
    int32_t staffCount;
    int32_t measureCount;
    HostProgress progress;
    bool progressRunning;
    int16_t stop;
    ExportStatistics stats;
    FILE* header;
    bool headerFailed;
    uint8_t staffRecord[STAFF_RECORD_SIZE];
    uint8_t textSpec[TEXT_SPEC_RECORD_SIZE];
    uint8_t measureRecord[MEASURE_RECORD_SIZE];
    char nameText[kNameBufferSize];
    int16_t lineCount;
    ClefTracker clefTracker;
};
RunState run;

// --- small helpers ----------------------------------------------------------------------

void Alert(HostContext context, int16_t id) {
    HostAlert(context, HOST_ALERT_NOTICE, id, nullptr, HOST_INTERFACE_VERSION);
}

void HeaderText(const char* text) {
    if (!WriteAll(run.header, text, strlen(text))) run.headerFailed = true;
}

void HeaderPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void HeaderPrintf(const char* format, ...) {
    if (run.header == nullptr) return;
    va_list args;
    va_start(args, format);
    if (vfprintf(run.header, format, args) < 0) run.headerFailed = true;
    va_end(args);
}

// Composes a path into a WIN_MAX_PATH buffer; false when it does not fit, so that a cut
// path is never opened in place of the right one.
bool ComposePath(char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool ComposePath(char* path, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsnprintf(path, WIN_MAX_PATH, format, args);
    va_end(args);
    return n >= 0 && n < WIN_MAX_PATH;
}

void EndProgress() {
    if (!run.progressRunning) return;
    HostProgressEnd(run.progress, run.stop, HOST_INTERFACE_VERSION);
    run.progressRunning = false;
}

// Ends a run through alert `id`: every open file is closed and the progress display ended
// first, so nothing is left open behind the alert. What the run wrote goes; the previous
// package stays as it was.
void AbortRun(HostContext context, int16_t id) {
    ClosePackageFile(gExport.score, false);
    ClosePackageFile(gExport.log, false);
    ClosePackageFile(run.header, false);
    gExport.score = nullptr;
    gExport.log = nullptr;
    run.header = nullptr;
    ClearHorizontals();
    DiscardPackageFolder();
    EndProgress();
    Alert(context, id);
}

// --- registry -----------------------------------------------------------------------------

void ReadSavedDirectory() {
    memset(run.directory, 0, sizeof(run.directory));
    WinRegKey key = nullptr;
    if (WinRegOpenKey(kRegistryKey, 0, &key) != WIN_ERROR_SUCCESS) return;
    uint32_t size = sizeof(run.directory);
    int32_t result = WinRegQueryValue(key, kRegistryValue, run.directory, &size);
    WinRegCloseKey(key);
    if (result != WIN_ERROR_SUCCESS) {
        memset(run.directory, 0, sizeof(run.directory));
        return;
    }
    if (size < sizeof(run.directory)) memset(run.directory + size, 0, sizeof(run.directory) - size);
    // The value is 260 bytes that need not end in a NUL.
    run.directory[WIN_MAX_PATH - 1] = '\0';
}

void SaveDirectory() {
    WinRegKey key = nullptr;
    if (WinRegOpenKey(kRegistryKey, 1, &key) != WIN_ERROR_SUCCESS) return;
    WinRegSetValue(key, kRegistryValue, run.directory, sizeof(run.directory));
    WinRegCloseKey(key);
}

// --- directory dialog -------------------------------------------------------------------

int16_t HOST_API DirectoryDialogProc(HostDialog dialog, uint32_t message, uintptr_t wParam,
                                     intptr_t, void* userData) {
    DirectoryDialogData* data = (DirectoryDialogData*)userData;
    if (message == HOST_MSG_INITDIALOG) {
        HostSetDialogItemText(dialog, EXPORT_ITEM_DIRECTORY_EDIT, data->buffer,
                              HOST_INTERFACE_VERSION);
        return 1;
    }
    if (message != HOST_MSG_COMMAND) return 0;
    unsigned control = (unsigned)(wParam & 0xFFFF);
    if (control == HOST_CONTROL_OK) {
        // One byte more than the buffer: a text that fills it has no room for its NUL.
        char typed[WIN_MAX_PATH + 1];
        typed[0] = '\0';
        HostGetDialogItemText(dialog, EXPORT_ITEM_DIRECTORY_EDIT, typed, sizeof(typed),
                              HOST_INTERFACE_VERSION);
        typed[WIN_MAX_PATH] = '\0';
        data->tooLong = strlen(typed) >= WIN_MAX_PATH;
        if (!data->tooLong) memcpy(data->buffer, typed, strlen(typed) + 1);
        data->confirmed = true;
        HostEndDialog(dialog, HOST_INTERFACE_VERSION);
        return 1;
    }
    if (control == HOST_CONTROL_CANCEL) {
        data->confirmed = false;
        HostEndDialog(dialog, HOST_INTERFACE_VERSION);
        return 1;
    }
    return 0;
}

// Runs the dialog and turns its text into the package directory.
// False when the run must end with alert 4.
bool AskPackageDirectory(HostContext context) {
    DirectoryDialogData data = {run.directory, false, false};
    HostRunModalDialog(EXPORT_DIALOG_DIRECTORY, DirectoryDialogProc, context, 0, &data,
                       HOST_INTERFACE_VERSION);
    if (!data.confirmed || data.tooLong) return false;

    WinSplitPath(run.directory, run.drive, sizeof(run.drive), run.dir, sizeof(run.dir), run.name,
                 sizeof(run.name), run.ext, sizeof(run.ext));
    // Without a file-name part there is no package name to build the file names from. The
    // header lists the files by name as plain text, where "<" and "&" would break the XML
    // (and, escaped, the reader that takes the name up to the next "<").
    if (run.name[0] == '\0' || strpbrk(run.name, "<&") != nullptr) return false;
    if (!WinFileNameToUtf8(run.name, run.headerName, sizeof(run.headerName))) return false;
    if (run.ext[0] == '\0') {
        size_t length = strlen(run.directory);
        size_t extension = strlen(zorve::kHeaderExtension);
        if (length + extension >= sizeof(run.directory)) return false;
        memcpy(run.directory + length, zorve::kHeaderExtension, extension + 1);
    }
    return true;
}

// Turns the package directory into its full path, so that the registry names the same
// folder whichever folder the next run starts in: the folder the files went to (see
// WinFullPath). A path that would not fit stays as typed.
void MakeDirectoryAbsolute() {
    char full[WIN_MAX_PATH];
    if (!WinFullPath(run.directory, full, sizeof(full)) || full[0] == '\0') return;
    memset(run.directory, 0, sizeof(run.directory));
    memcpy(run.directory, full, strlen(full));
}

// --- documents ----------------------------------------------------------------------------

// The name of a file of the run; false when it does not fit.
bool RunFileName(char* fileName, const RunFile& file, int16_t slot) {
    int n = file.perStaff
                ? snprintf(fileName, WIN_MAX_PATH, "%d.%s%s", slot, run.name, file.extension)
                : snprintf(fileName, WIN_MAX_PATH, "%s%s", run.name, file.extension);
    return n >= 0 && n < WIN_MAX_PATH;
}

FILE* CreateRunFile(const RunFile& file, int16_t slot) {
    char fileName[WIN_MAX_PATH];
    return RunFileName(fileName, file, slot) ? CreatePackageFile(fileName) : nullptr;
}

// The alert that ends the run when the previous package holds a file the run would replace
// and may not; 0 when it may replace them all. Every file is looked at before the first
// write, so that such a run writes nothing. `longest` gets the longest file name.
int16_t CheckReplacedFile(const RunFile& file, int16_t slot, size_t* longest) {
    char fileName[WIN_MAX_PATH];
    if (!RunFileName(fileName, file, slot)) return file.alert;
    size_t length = strlen(fileName);
    if (length > *longest) *longest = length;
    switch (PackageFileState(fileName)) {
        case WIN_REPLACE_READ_ONLY: return file.alert;
        case WIN_REPLACE_HELD: return EXPORT_ALERT_PACKAGE_PLACE;
        default: return 0;
    }
}

int16_t CheckReplacedFiles(size_t* longest) {
    *longest = 0;
    for (const RunFile* file : kPackageFiles)
        if (int16_t alert = CheckReplacedFile(*file, 0, longest)) return alert;
    for (int s = run.region.startSlot; s <= run.region.endSlot; ++s)
        for (const RunFile* file : kStaffFiles)
            if (int16_t alert = CheckReplacedFile(*file, (int16_t)s, longest)) return alert;
    // A file held open anywhere in the previous package keeps it from being replaced whole.
    return PackageHeld() ? EXPORT_ALERT_PACKAGE_PLACE : 0;
}

bool WriteMainScore() {
    FILE* file = CreateRunFile(kMainScoreFile, 0);
    if (file == nullptr) return false;
    bool ok = true;
    const char* parts[] = {zorve::kXmlDeclaration, zorve::kMainRootOpen,
                           zorve::kScoreIdentification, zorve::kMainRootClose};
    for (const char* part : parts) ok = WriteAll(file, part, strlen(part)) && ok;
    return ClosePackageFile(file, ok);
}

bool OpenHeader() {
    run.header = CreateRunFile(kHeaderFile, 0);
    if (run.header == nullptr) return false;
    run.headerFailed = false;
    HeaderText(zorve::kHeaderOpening);
    HeaderPrintf(zorve::kHeaderMainItem, run.headerName);
    return true;
}

// --- StripFormatCommands ------------------------------------------------------------------

// Removes the "^word(...)" groups at the start of `text`.
void StripLeadingCommandGroups(char* text) {
    char* p = text;
    while (*p == '^') {
        char* q = p + 1;
        while ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || (*q >= '0' && *q <= '9'))
            ++q;
        if (q == p + 1 || *q != '(') break;
        char* close = strchr(q, ')');
        if (close == nullptr) break;
        p = close + 1;
    }
    if (p != text) memmove(text, p, strlen(p) + 1);
}

}  // namespace

void StripFormatCommands(int count, char* text) {
    if (text == nullptr) return;
    size_t length = strlen(text);
    int seen = 0;
    for (size_t i = 0; i + 1 < length; ++i) {
        if (text[i] != ')') continue;
        if (++seen == count) {
            memmove(text, text + i + 1, length - i);
            return;
        }
    }
    // Fewer closing brackets than commands: a name such as "Violin (solo)" with no or only
    // some commands in front. Only the commands go.
    StripLeadingCommandGroups(text);
}

namespace {

// --- staff steps ------------------------------------------------------------------------

// Reads one of the staff's names into run.nameText. A name whose text spec
// the host does not have leaves the buffer as it is: empty for the full name, the full name
// for the short name.
void ReadStaffName(const StaffName& which) {
    uint16_t key[2] = {LeGetU16(run.staffRecord, which.textNumberOffset), 0};
    uint32_t size = sizeof(run.textSpec);
    bool specFound =
        HostLoadRecord(TAG_TEXT_SPEC, key, run.textSpec, &size, HOST_INTERFACE_VERSION) != 0;
    uint16_t block = LeGetU16(run.textSpec, TEXT_SPEC_OFF_BLOCK);
    LogPrintf(which.idLine, block);

    uint16_t blockKey[2] = {block, 0};
    uint32_t blockSize = 0;
    if (specFound &&
        HostLoadRecord(TAG_TEXT_BLOCK, blockKey, nullptr, &blockSize, HOST_INTERFACE_VERSION)) {
        char text[kNameBufferSize];
        uint32_t wanted = blockSize < kNameBufferSize - 1 ? blockSize : kNameBufferSize - 1;
        uint32_t got = wanted;
        if (wanted == 0 ||
            !HostLoadRecord(TAG_TEXT_BLOCK, blockKey, text, &got, HOST_INTERFACE_VERSION))
            wanted = 0;
        text[wanted] = '\0';
        memcpy(run.nameText, text, wanted + 1);
        StripFormatCommands(strstr(run.nameText, "absolute") ? 4 : 3, run.nameText);
    }
    LogPrintf(which.nameLine, run.nameText);
}

// The start of a part score: the staff record, its line count and names, the score element.
void WriteScoreElement(int16_t slot, int16_t staffId) {
    uint16_t key[2] = {(uint16_t)staffId, 0};
    uint32_t size = sizeof(run.staffRecord);
    bool staffFound =
        HostLoadRecord(TAG_STAFF, key, run.staffRecord, &size, HOST_INTERFACE_VERSION) != 0;
    uint16_t flags = StaffFlags(run.staffRecord);
    for (const StaffFlagLine& row : kStaffFlagLines) {
        if (flags & row.bit) {
            LogText(row.line);
            break;
        }
    }

    int16_t top = StaffTopLines(run.staffRecord);
    int16_t bottom = StaffBottomLines(run.staffRecord);
    run.lineCount = top != 0 ? top : bottom;
    LogPrintf("Staff with %d lines\n", run.lineCount);
    LogPrintf("BotLines %d, TopLines %d \n", bottom, top);

    // The names are the staff's own: nothing of the previous staff's names stays, and a
    // staff without its record or its name records gets an empty name.
    run.nameText[0] = '\0';
    memset(run.textSpec, 0, sizeof(run.textSpec));
    if (staffFound)
        for (const StaffName& which : kStaffNames) ReadStaffName(which);

    // The instrument name is printable ASCII; XML's special characters are escaped by
    // ScoreEscapedText so that the part score stays well-formed.
    char instrument[kNameBufferSize];
    size_t i = 0;
    for (; run.nameText[i] != '\0' && i < sizeof(instrument) - 1; ++i) {
        unsigned char c = (unsigned char)run.nameText[i];
        instrument[i] = (c >= 0x20 && c <= 0x7E) ? (char)c : '?';
    }
    instrument[i] = '\0';

    ScorePrintf("<score ID=\"%d\" TYPE=\"NORMAL\" INSTRUMENT=\"", slot);
    ScoreEscapedText(instrument);
    if (run.lineCount == 5)
        ScoreText("\" >");
    else
        ScorePrintf("\" TABLATURESIZE1=\"%d\">", run.lineCount);
    ScoreText(zorve::kOriginElement);
}

// The layers of a measure: host layers 1 and 2, or the whole rest of an empty measure.
void WriteLayers(HostContext context, int16_t slot, int16_t measure) {
    const SelectionRegion& r = run.region;
    int32_t lower = measure == r.startMeasure ? r.startPosition : 0;
    int32_t upper = measure == r.endMeasure ? r.endPosition : REGION_POSITION_END;
    bool anyEntries = false;
    for (int k = 0; k < kEntryLayersExported; ++k) {
        gExport.layer = k + 1;
        gExport.figureCounter = 0;
        HostEntryFrame* frame = HostLoadEntryFrame(r.regionContext, slot, measure, (int16_t)k, 1,
                                                   HOST_INTERFACE_VERSION);
        if (frame != nullptr && frame->count > 0) {
            LogPrintf("...........Begin Layer %d...........\n", k);
            ScorePrintf("<layer NUMBER=\"%d\">", k + 1);
            if (!anyEntries)
                WriteMeasureExpressions(context, &run.stats, run.measureRecord, measure);
            anyEntries = true;
            ClearAccidentalMemory();
            WriteFigures(context, &run.stats, frame, lower, upper);
            LogPrintf("...........End Layer %d...........\n", k);
            ScoreText("</layer>");
        }
        if (frame != nullptr) HostReleaseEntryFrame(frame, HOST_INTERFACE_VERSION);
    }
    for (int k = kEntryLayersExported; k < kEntryLayers; ++k) {
        HostEntryFrame* frame = HostLoadEntryFrame(r.regionContext, slot, measure, (int16_t)k, 1,
                                                   HOST_INTERFACE_VERSION);
        gExport.unwrittenEntries += CountUnwrittenFigures(&run.stats, frame, lower, upper);
        if (frame != nullptr) HostReleaseEntryFrame(frame, HOST_INTERFACE_VERSION);
    }
    if (anyEntries) return;

    // A measure without entries still carries its measure expressions and a whole rest.
    gExport.layer = 1;
    gExport.figureCounter = 0;
    ScoreText("<layer NUMBER=\"1\">");
    WriteMeasureExpressions(context, &run.stats, run.measureRecord, measure);
    ScorePrintf("<rest ID=\"%d\" DURATION=\"%s\" HEIGHT=\"6\"></rest>", ++gExport.figureCounter,
                zorve::kDurationNames[zorve::kD1]);
    ScoreText("</layer>");
}

// The measure steps; false when the staff's measure loop must stop after this measure.
bool ExportMeasure(HostContext context, int16_t slot, int16_t staffId, int16_t measure) {
    if (HostProgressStep(run.progress, 1, staffId, measure, -1, HOST_INTERFACE_VERSION) == 0) {
        run.stop = 1;
        return false;
    }
    CountFound(&run.stats, kRowMeasure);
    CountSaved(&run.stats, kRowMeasure);

    uint16_t key[2] = {(uint16_t)measure, 0};
    uint32_t size = sizeof(run.measureRecord);
    HostLoadRecord(TAG_MEASURE, key, run.measureRecord, &size, HOST_INTERFACE_VERSION);
    gExport.measure = measure;

    LogPrintf("----------------- Begin Measure %d ------------------- \n", measure);
    ScorePrintf("<measure PROGRESSIVE=\"%d\" ID=\"%d\">", measure, measure);
    WriteRepeatTexts(1, &run.stats, run.measureRecord, measure);
    WriteRepeatTexts(2, &run.stats, run.measureRecord, measure);
    WriteMeasureHeader(&run.stats, staffId, measure, run.measureRecord,
                       measure == run.region.startMeasure);

    // A measure of the first staff that has no place in the layout ends that staff's
    // measures; it is still completed so that the part score stays well-formed.
    bool placed = true;
    if (slot == run.region.startSlot)
        placed = PlaceMeasure(&run.stats, measure, run.measureRecord) != 0;

    CountMeasureTexts(&run.stats, measure, staffId, run.measureRecord);
    TrackClefChange(&run.clefTracker, &run.stats, staffId, measure, run.staffRecord);
    WriteLayers(context, slot, measure);
    WriteBarline(&run.stats, run.measureRecord, measure);

    LogPrintf("----------------- End Measure %d ------------------- \n", measure);
    ScoreText("</measure>");
    CountFound(&run.stats, kRowMeasureNumbers);
    CountSaved(&run.stats, kRowMeasureNumbers);
    // A file that can no longer be written ends the staff; the close reports it.
    if (ScoreOutputFailed() || LogOutputFailed()) return false;
    return placed;
}

// The staff steps; false when the run ended through an alert.
bool ExportStaff(HostContext context, int16_t slot) {
    run.clefTracker = ClefTracker{0, 0};
    ResetPageSystemState();
    gExport.smartShapes.count = 0;
    gExport.unwrittenEntries = 0;
    CountFound(&run.stats, kRowStaffSystems);
    CountSaved(&run.stats, kRowStaffSystems);

    ResetOutputFailures();
    gExport.log = CreateRunFile(kLogFile, slot);
    if (gExport.log == nullptr) {
        AbortRun(context, EXPORT_ALERT_LOG_FILE);
        return false;
    }
    gExport.score = CreateRunFile(kPartScoreFile, slot);
    if (gExport.score == nullptr) {
        AbortRun(context, EXPORT_ALERT_PART_SCORE_FILE);
        return false;
    }

    ScoreText(zorve::kXmlDeclaration);
    ScoreText(zorve::kPartRootOpen);
    ScoreText(zorve::kScoreIdentification);
    HeaderPrintf(zorve::kHeaderPartItem, slot, run.headerName, slot);

    int16_t staffId =
        HostStaffSlotToStaffId(slot, run.region.regionContext, HOST_INTERFACE_VERSION);
    WriteScoreElement(slot, staffId);
    PairSlursBeforeRegion(run.region.regionContext, slot, run.region.startMeasure);

    for (int m = run.region.startMeasure; m <= run.region.endMeasure && !run.stop; ++m)
        if (!ExportMeasure(context, slot, staffId, (int16_t)m)) break;
    if (gExport.unwrittenEntries > 0)
        LogPrintf("Layers 3 and 4 not exported: %d entries\n", gExport.unwrittenEntries);

    WriteHorizontals(&run.stats);
    ScoreText("</score>");
    ScoreText(zorve::kPartRootClose);

    bool logOk = ClosePackageFile(gExport.log, !LogOutputFailed());
    gExport.log = nullptr;
    bool scoreOk = ClosePackageFile(gExport.score, !ScoreOutputFailed());
    gExport.score = nullptr;
    ClearHorizontals();
    if (!scoreOk) {
        AbortRun(context, EXPORT_ALERT_PART_SCORE_FILE);
        return false;
    }
    if (!logOk) {
        AbortRun(context, EXPORT_ALERT_LOG_FILE);
        return false;
    }
    return true;
}

}  // namespace

int16_t ExportScore(HostContext context, SelectionRegion* first, SelectionRegion* second) {
    // A fresh run with its own copy of the region.
    memset(&run, 0, sizeof(run));
    gExport.score = nullptr;
    gExport.log = nullptr;
    gExport.measureClef = zorve::kClefTreble;  // the host's clef 0, until a measure says otherwise
    SelectionRegion* region = first != nullptr ? first : second;
    if (region == nullptr) return 0;
    memcpy(&run.region, region, sizeof(run.region));

    // The layout must exist before pages and systems are looked up.
    uint8_t page[PAGE_RECORD_SIZE];
    uint16_t pageKey[2] = {1, 0};
    uint32_t pageSize = sizeof(page);
    if (!HostLoadRecord(TAG_PAGE, pageKey, page, &pageSize, HOST_INTERFACE_VERSION))
        HostLayoutUpdate(1, 0, HOST_INTERFACE_VERSION);

    // The size of the region.
    run.stop = 0;
    run.staffCount = run.region.endSlot - run.region.startSlot + 1;
    run.measureCount = run.region.endMeasure - run.region.startMeasure + 1;

    // The package directory: the saved one offered, the typed one checked.
    ReadSavedDirectory();
    if (!AskPackageDirectory(context)) {
        Alert(context, EXPORT_ALERT_PATH);
        return 0;
    }
    // An existing package is asked about first, as it will be replaced; a file of it that
    // the run may not replace ends the run before anything is written.
    int place = FindPackagePlace(run.directory);
    size_t longestName = 0;
    if (place == kPackageExists) {
        if (HostAlert(context, HOST_ALERT_QUESTION, EXPORT_QUESTION_OVERWRITE, nullptr,
                      HOST_INTERFACE_VERSION) == HOST_ANSWER_NO)
            return 0;
    }
    if (place != kPackageBlocked) {
        if (int16_t alert = CheckReplacedFiles(&longestName)) {
            Alert(context, alert);
            return 0;
        }
    }
    if (place == kPackageBlocked || !BeginPackageFolder(longestName)) {
        Alert(context, EXPORT_ALERT_PATH);
        return 0;
    }
    MakeDirectoryAbsolute();

    // The progress display, one step per staff and measure. Both counts come from 16-bit fields, so their product can pass 32 bits.
    int64_t total = 0;
    if (run.staffCount > 0 && run.measureCount > 0)
        total = (int64_t)run.staffCount * run.measureCount;
    if (total > INT32_MAX) total = INT32_MAX;
    run.progress = HostProgressStart(0, (int32_t)total, HOST_INTERFACE_VERSION);
    run.progressRunning = true;

    // The mapping table, which sits beside the package directory.
    char prefix[WIN_MAX_PATH];
    if (!ComposePath(prefix, "%s%s", run.drive, run.dir)) prefix[0] = '\0';
    ReadMappingTable(context, prefix);

    // The main score and the header document.
    if (!WriteMainScore()) {
        AbortRun(context, EXPORT_ALERT_MAIN_SCORE_FILE);
        return 0;
    }
    if (!OpenHeader()) {
        AbortRun(context, EXPORT_ALERT_HEADER_FILE);
        return 0;
    }

    // Every staff of the region: its part score and its staff log.
    for (int s = run.region.startSlot; s <= run.region.endSlot && !run.stop; ++s)
        if (!ExportStaff(context, (int16_t)s)) return 0;

    // The header document closed.
    HeaderText(zorve::kHeaderClosing);
    bool headerOk = ClosePackageFile(run.header, !run.headerFailed);
    run.header = nullptr;
    if (!headerOk) {
        AbortRun(context, EXPORT_ALERT_HEADER_FILE);
        return 0;
    }
    EndProgress();

    // Everything is written: the package takes the previous one's place. A cancelled run
    // keeps what it wrote, so its package goes in place too.
    if (!PlacePackageFolder()) {
        Alert(context, EXPORT_ALERT_PACKAGE_PLACE);
        return 0;
    }

    // The report and the saved directory: a cancelled run shows no report but keeps its
    // directory.
    if (!run.stop) {
        ComputeTotals(&run.stats);
        ShowStatisticsReport(context, &run.stats);
    }
    SaveDirectory();
    return 0;
}
