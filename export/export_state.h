// The exporter's shared state and the writers that the export driver calls, one module
// each. The driver (export_score.cpp) keeps the state; every writer reads and sets the
// pieces it is responsible for. One instance for the plug-in, valid during a run.
#pragma once
#include <cstdint>
#include <cstdio>
#include "host/host_services.h"

// --- statistics -----------------------------------------------------------------------------
#define STAT_ROWS 22
#define STAT_COUNTERS 47
#define STAT_TOTAL 44
#define STAT_SAVED_TOTAL 45
#define STAT_PERCENTAGE 46

enum StatRow {
    kRowMeasure = 0, kRowNotes, kRowGraceNotes, kRowRests, kRowTuplets, kRowNoteExpressions,
    kRowMeasureExpressions, kRowArticulations, kRowLyrics, kRowMeasureText, kRowPageText,
    kRowKeyChanges, kRowTimeSigChanges, kRowClefChanges, kRowRepeats, kRowTextRepeats,
    kRowMeasureNumbers, kRowChordSymbols, kRowMeasureGraphics, kRowPageGraphics,
    kRowStaffSystems, kRowSmartShapes
};

struct ExportStatistics {
    int32_t counters[STAT_COUNTERS];
};
inline void CountFound(ExportStatistics* s, int row) { s->counters[row] += 1; }
inline void CountSaved(ExportStatistics* s, int row) { s->counters[STAT_ROWS + row] += 1; }

// --- horizontals (ties, slurs, tuplets) ----------------------------------------------------
enum HorizontalKind { kHorizontalSlur = 0, kHorizontalTie = 1, kHorizontalTuplet = 2 };

struct FigureAddress {
    int32_t measure, layer, figure, chordIndex, inBeamIndex;
};
struct HorizontalRecord {
    FigureAddress start, end;
    int32_t kind;
    uint8_t closed;
    uint8_t up;
    int32_t tieHeight;
    int32_t tupletNumber;
    uint8_t tupletLine;
    HorizontalRecord* next;
};
struct HorizontalList {
    HorizontalRecord* first;
    HorizontalRecord* last;
    HorizontalRecord* pendingTie;
    HorizontalRecord* currentTuplet;
    HorizontalRecord* openSlur;
    // A slur whose first mark is outside the region is open: the next mark ends it, and
    // neither is written.
    bool slurOpenOutside;
};

#define SMART_SHAPE_TRACK_MAX 100
struct SmartShapeTracker {
    uint16_t shapes[SMART_SHAPE_TRACK_MAX];
    int32_t count;
};

// --- page and system placement (first staff only) ------------------------------------------
// The layout's words are unsigned 16-bit: the first measure after the last system of a
// 32,767-measure score is 32768, so the fields are wider than the words they hold.
struct PageSystemLocator {
    int32_t page, pageFirstSystem, nextPageFirstSystem;
    int32_t system, systemFirstMeasure, nextSystemFirstMeasure;
};
struct PageSystemState {
    PageSystemLocator locator;
    int16_t lastPage;
    int16_t lastSystem;
};

// --- mapping tables -------------------------------------------------------------------------
#define MAPPING_TABLE_ENTRIES 600
#define MAPPING_NAME_SIZE 10       // 9 characters and the NUL
#define MAPPING_TEMPLATE_SIZE 300  // 299 characters and the NUL
enum MappingTableKind { kTableArticulations = 0, kTableSingleChar, kTableShape, kTableChords };

struct MappingEntry {
    int32_t number;  // -1 = empty
    char name[MAPPING_NAME_SIZE];
    char templateText[MAPPING_TEMPLATE_SIZE];
};
struct MappingTables {
    MappingEntry entries[4][MAPPING_TABLE_ENTRIES];
    int32_t loaded;
    int32_t alertShown[4];
};

// --- clef change tracking (one per staff) ---------------------------------------------------
struct ClefTracker {
    int16_t initialized;
    int16_t lastClef;
};

// The host's layers 1 and 2 are exported; layers 3 and 4 never are.
#define ENTRY_LAYERS_EXPORTED 2

// --- the shared state ------------------------------------------------------------------------
struct ExportState {
    FILE* log;    // current staff log
    FILE* score;  // current part score document
    int32_t measure;
    int32_t layer;          // 1 or 2
    int32_t figureCounter;  // per layer of a measure
    int16_t measureClef;    // survives from measure to measure and staff to staff
    int32_t staffPositionOffset;
    int32_t clefBaseOffset;
    int32_t keyAlteration[7];
    int32_t accidentalAlteration[7][7];  // [octave][pitch letter]
    uint8_t accidentalSet[7][7];
    HorizontalList horizontals;
    SmartShapeTracker smartShapes;
    PageSystemState pages;
};

extern ExportState gExport;
extern MappingTables gMappingTables;

// --- output (export_output.cpp) --------------------------------------------------------------
// Literal text and formatted text (our own format strings only, never user text) to the part
// score document and the staff log. A failed write is remembered: see OutputFailed.
void ScoreText(const char* text);
void ScorePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogText(const char* text);
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Host text (Windows-1252) as XML character data or attribute value: & < > " escaped and
// converted to UTF-8.
void ScoreEscapedText(const char* hostText);
// Writes `text` to `file` unbuffered; false when it was not written whole.
bool WriteAll(FILE* file, const char* text, size_t length);
// Writes out what is pending for `file` and closes it (when not null); false when any write
// to it or the close failed.
bool CloseChecked(FILE* file);
// True when a write to the current part score (or log) failed since it was opened. Output
// is buffered, so a failure may show only when CloseChecked writes out the rest.
bool ScoreOutputFailed();
bool LogOutputFailed();
// Forgets failures, and what is pending for a file given up without CloseChecked; called
// before a staff's files are opened.
void ResetOutputFailures();

// --- the package folder (package_folder.cpp) ----------------------------------------------
// A run writes into a fresh folder beside the package directory, which takes the previous
// package's place only at the end: a run that is killed or ends with an alert leaves the
// previous package whole.
enum PackagePlace { kPackageNew, kPackageExists, kPackageBlocked };
// What stands at the package directory's path: nothing, a folder (or a link to one), or
// anything else, which the package cannot replace. Remembers the place for the calls below.
int FindPackagePlace(const char* packageDirectory);
// Creates the fresh folder beside the package directory.
bool BeginPackageFolder();
// Creates a new file of the package in the fresh folder, its name formatted from our own
// format; never through a link. Null when it cannot be made, or when a folder of the
// previous package has that name.
FILE* CreatePackageFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Carries the previous package's other entries over and puts the fresh folder in its place;
// false when that could not be done, and the previous package is then as it was.
bool PlacePackageFolder();
// Removes the fresh folder and what the run wrote into it.
void DiscardPackageFolder();

// --- export driver (export_score.cpp) ----------------------------------------------------------
int16_t ExportScore(HostContext context, SelectionRegion* first, SelectionRegion* second);
// Removes leading host format commands: the text after the count-th ")" becomes the text.
void StripFormatCommands(int count, char* text);

// --- measure header (measure_header.cpp) --------------------------------------------------------
void LookUpClef(int16_t staffId, int16_t measure);
void WriteClef(int16_t clef);
// Writes the keysignature element and its log line, raises the staff position offset and
// fills the key alteration table.
void WriteKeySignature(int16_t staffId, int16_t measure);
void WriteTimeSignature(int16_t beats, int16_t beatDuration);
// The whole measure header: clef lookup, <header>, clef, key, </header>, time signature,
// counters, first-measure log line.
void WriteMeasureHeader(ExportStatistics* stats, int16_t staffId, int16_t measure,
                        const uint8_t* measureRecord, bool firstMeasureOfRegion);
void TrackClefChange(ClefTracker* tracker, ExportStatistics* stats, int16_t staffId,
                     int16_t measure, const uint8_t* staffRecord);

// --- barlines and repeats (barlines.cpp) ----------------------------------------------------
void WriteRepeatTexts(int pass, ExportStatistics* stats, const uint8_t* measureRecord,
                      int16_t measure);
void WriteBarline(ExportStatistics* stats, const uint8_t* measureRecord, int16_t measure);

// --- figures (figure_writer.cpp) ------------------------------------------------------------
void WriteFigures(HostContext context, ExportStatistics* stats, HostEntryFrame* frame,
                  int32_t lowerBound, int32_t upperBound);
void ClearAccidentalMemory();

// --- horizontals (horizontals.cpp) ----------------------------------------------------------
void AppendHorizontal(HorizontalRecord* record);
void TieBookkeeping(int32_t measure, int32_t layer, int32_t figure, int32_t chordIndex,
                    int32_t height, bool chord, uint32_t noteFlags);
void StartTuplets(const uint8_t* entry, ExportStatistics* stats);
void ContinueTuplet(const uint8_t* entry);
void SlurStep(const uint8_t* entry);
// Slur marks are paired in turn from the staff's first measure: the marks before the region
// and those of entries the region leaves out open and close slurs that are not written, so
// that the marks inside the region pair as they do in the whole staff.
void PairSlursBeforeRegion(int16_t regionContext, int16_t slot, int16_t firstMeasure);
void SkipSlurMark();
void WriteHorizontals(ExportStatistics* stats);
void ClearHorizontals();
void CountSmartShapes(SmartShapeTracker* tracker, ExportStatistics* stats, int16_t measure);

// --- mapping table and attachments (mapping_table.cpp) --------------------------------------
void ReadMappingTable(HostContext context, const char* directoryPrefix);
// restFlag 1 = rest; restFlag and contextFlag both -1 = anchorage; else note or chord.
int16_t AttachFromTable(HostContext context, int table, int32_t number, bool up, int restFlag,
                        int contextFlag);
void LookUpChord(HostContext context, ExportStatistics* stats, const char* chordName, bool up);
void WriteEntryExpressions(HostContext context, ExportStatistics* stats, const uint8_t* entry,
                           int restFlag, int chordFlag);
void WriteArticulations(HostContext context, ExportStatistics* stats, const uint8_t* entry,
                        int restFlag, int chordFlag);
void WriteMeasureExpressions(HostContext context, ExportStatistics* stats,
                             const uint8_t* measureRecord, int16_t measure);

// --- lyrics, chord symbols, texts (text_export.cpp) -----------------------------------------
void WriteChordSymbols(HostContext context, ExportStatistics* stats, const uint8_t* entry);
void CountLyrics(ExportStatistics* stats, const uint8_t* entry);
void CountMeasureTexts(ExportStatistics* stats, int16_t measure, int16_t staffId,
                       const uint8_t* measureRecord);
void CountPageTexts(ExportStatistics* stats, int16_t page);

// --- page and system locator (page_locator.cpp) -----------------------------------------------
int16_t PageOf(PageSystemLocator* locator, int16_t measure);
int16_t SystemOf(PageSystemLocator* locator, int16_t measure);
void ResetPageSystemState();
// 1 when the measure was placed, 0 when the driver must leave the first staff's measure loop.
int16_t PlaceMeasure(ExportStatistics* stats, int16_t measure, const uint8_t* measureRecord);

// --- statistics report (statistics_report.cpp) ------------------------------------------------
void ComputeTotals(ExportStatistics* stats);
void ShowStatisticsReport(HostContext context, ExportStatistics* stats);

// --- the library (export_plugin.cpp) ----------------------------------------------------------
// Loads string `id` of this plug-in (exporter rule: size 0 gives null; else truncated and
// NUL-terminated).
char* LoadExporterString(uint32_t id, char* buffer, int size);
