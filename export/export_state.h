// The exporter's shared state: the statistics, the horizontals, the page locator, the mapping
// tables and the run state. The driver (export_score.cpp) keeps it; every step reads and sets
// the pieces it is responsible for. One instance for the plug-in, valid during a run. Each
// step's functions are declared in its module's own header.
#pragma once
#include <cstdint>
#include <cstdio>
#include "host/host_services.h"

// --- statistics -----------------------------------------------------------------------------
constexpr int kStatRows = 22;
constexpr int kStatCounters = 47;
constexpr int kStatTotal = 44;
constexpr int kStatSavedTotal = 45;
constexpr int kStatPercentage = 46;

enum StatRow {
    kRowMeasure = 0,
    kRowNotes,
    kRowGraceNotes,
    kRowRests,
    kRowTuplets,
    kRowNoteExpressions,
    kRowMeasureExpressions,
    kRowArticulations,
    kRowLyrics,
    kRowMeasureText,
    kRowPageText,
    kRowKeyChanges,
    kRowTimeSigChanges,
    kRowClefChanges,
    kRowRepeats,
    kRowTextRepeats,
    kRowMeasureNumbers,
    kRowChordSymbols,
    kRowMeasureGraphics,
    kRowPageGraphics,
    kRowStaffSystems,
    kRowSmartShapes
};

struct ExportStatistics {
    int32_t counters[kStatCounters];
};
inline void CountFound(ExportStatistics* s, int row) { s->counters[row] += 1; }
inline void CountSaved(ExportStatistics* s, int row) { s->counters[kStatRows + row] += 1; }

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

constexpr int kSmartShapeTrackMax = 100;
struct SmartShapeTracker {
    uint16_t shapes[kSmartShapeTrackMax];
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
constexpr int kMappingTableEntries = 600;
constexpr int kMappingNameCharacters = 9;
// A chord name is held in UTF-8, the one encoding names are compared in: room for 9
// characters of up to 4 bytes (a Windows-1252 letter takes at most 3) and the NUL.
constexpr int kMappingNameSize = 4 * kMappingNameCharacters + 1;
constexpr int kMappingTemplateSize = 300;  // 299 characters and the NUL
enum MappingTableKind { kTableArticulations = 0, kTableSingleChar, kTableShape, kTableChords };

struct MappingEntry {
    int32_t number;  // -1 = empty
    char name[kMappingNameSize];
    char templateText[kMappingTemplateSize];
};
struct MappingTables {
    MappingEntry entries[4][kMappingTableEntries];
    int32_t loaded;
    int32_t alertShown[4];
};

// --- clef change tracking (one per staff) ---------------------------------------------------
struct ClefTracker {
    int16_t initialized;
    int16_t lastClef;
};

// The host's layers 1 and 2 are exported; layers 3 and 4 never are, and their entries are
// only counted.
constexpr int kEntryLayersExported = 2;
constexpr int kEntryLayers = 4;

// --- the shared state ------------------------------------------------------------------------
struct ExportState {
    FILE* log;    // current staff log
    FILE* score;  // current part score document
    int32_t measure;
    int32_t layer;             // 1 or 2
    int32_t figureCounter;     // per layer of a measure
    int32_t unwrittenEntries;  // of the staff's layers 3 and 4, in the region
    int16_t measureClef;       // survives from measure to measure and staff to staff
    int32_t staffPositionOffset;
    int32_t clefBaseOffset;
    int32_t keyAlteration[7];
    HorizontalList horizontals;
    SmartShapeTracker smartShapes;
    PageSystemState pages;
};

extern ExportState gExport;
extern MappingTables gMappingTables;
