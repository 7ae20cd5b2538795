// The importer's run state and reader state, shared by the driver, the score reader and the
// element handlers. Module-level, as the plug-in's design has it: one import at a time.
#pragma once
#include <cstdint>
#include <cstdio>
#include "host/host_services.h"

#define IMPORT_PATH_SIZE 256        // chosen path: 255 characters
#define IMPORT_LIST_ENTRIES 255     // score document list
#define IMPORT_LIST_ENTRY_SIZE 255  // 254 characters
#define IMPORT_DIR_SIZE 255

// --- run state (import_driver.cpp) -----------------------------------------------------------
extern char gChosenPath[IMPORT_PATH_SIZE];
extern char gScoreDocuments[IMPORT_LIST_ENTRIES][IMPORT_LIST_ENTRY_SIZE];
extern char gImportDirectory[IMPORT_DIR_SIZE];
extern FILE* gReportLog;          // null when the log could not be created
extern HostProgress gProgress;    // progress display of the document being read

// --- reader state (score_reader.cpp) -----------------------------------------------------------
extern int16_t currentMeasure;
extern int16_t currentLayer;
extern int32_t currentClef;
extern int32_t currentKey;

// --- state of the builders ----------------------------------------------------------------------
// staff_builder.cpp
extern bool pendingStartRepeat;
extern int16_t lastStartRepeatMeasure;
extern bool repeatRecordMade;
// figure_builder.cpp
extern int16_t lastFigureId;
extern int16_t lastNoteIndex;
extern int32_t lastPitch;
extern int16_t accidentalFigureId, accidentalNoteIndex, accidentalMeasure, accidentalLayer;
void ClearLastAccidentalNote();

// --- messages ---------------------------------------------------------------------------------
// A line in the report log (our own format strings only); nothing when there is no log.
void ReportLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An alert with a literal text (context, kind and id 0).
void ShowAlertText(const char* text);
// "not implemented\nelement: %s\nattribute: %s=%s", cut to 199 characters.
void ReportNotImplemented(const char* element, const char* attribute, const char* value);

// --- driver (import_driver.cpp) ---------------------------------------------------------------------
void ShowImportDialog(HostContext context, int16_t menuIndex);
int16_t ImportDialogProc(HostDialog dialog, uint32_t message, uintptr_t wParam, intptr_t lParam,
                         void* unused);
int16_t CountTags(const char* path, const char* name);
void ReadHeaderFileNames(const char* path);
void DirectoryOf(const char* path);
void ResetDocument(const SelectionRegion* region);
void DeleteLastMeasures(int16_t count);
void RemoveAllStaves(const SelectionRegion* region);
// Loads string `id` of this plug-in; false (and "importzorvexml: invalid resource id") when
// there is none.
bool LoadPluginString(uint32_t id, char* buffer, int size);

// --- reader (score_reader.cpp) --------------------------------------------------------------------
bool ParseScoreDocument(const char* path);

// The current staff: the staff in the last slot of the document region.
int16_t CurrentStaffId();
