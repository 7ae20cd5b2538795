// The importer's state, shared by the driver, the score reader and the element handlers: one
// record (one import at a time, as the plug-in's design has it), grouped by how long each
// part lives, with one reset for a run and one for a score document.
#pragma once
#include <cstdint>
#include <cstdio>
#include "host/host_services.h"

constexpr int kImportPathSize = 256;       // chosen path: 255 characters
constexpr int kImportListEntries = 255;    // score document list
constexpr int kImportListEntrySize = 255;  // 254 characters
constexpr int kImportDirSize = 255;

// --- the importer's state, grouped by lifetime -------------------------------------------------
// For as long as the plug-in is loaded: the path last typed into the dialog.
struct ImportProcessState {
    char chosenPath[kImportPathSize];
};
// One import run, from the dialog's OK to the end of its last score document.
struct ImportRunState {
    char scoreDocuments[kImportListEntries][kImportListEntrySize];
    char importDirectory[kImportDirSize];
    FILE* reportLog;        // null when the log could not be created (or is not open)
    bool repeatRecordMade;  // the repeat records of a repeat's end were made in this run
};
// One score document.
struct ImportDocumentState {
    HostProgress progress;  // progress display of the document being read
    int16_t currentMeasure;
    // The note that had the last accidental: a document's first accidental is always its
    // note's first.
    int16_t accidentalFigureId, accidentalNoteIndex, accidentalMeasure, accidentalLayer;
};
// The reader's state that runs on from one score document to the next and from one run to
// the next, as the staves of a package share their clef, key, layer and open repeat: no
// reset. A document's figures before its first layer element go into the layer the previous
// document ended in. The last figure, note and pitch are only ever overwritten: what reads
// them reaches only the last entry of the document's own staff.
struct ImportReaderState {
    int32_t currentClef;
    int32_t currentKey;
    int16_t currentLayer;
    int16_t lastFigureId;
    int16_t lastNoteIndex;
    int32_t lastPitch;
    bool pendingStartRepeat;
    int16_t lastStartRepeatMeasure;
};
struct ImportState {
    ImportProcessState process;
    ImportRunState run;
    ImportDocumentState document;
    ImportReaderState reader;
};
extern ImportState gImport;

// The driver's two resets: at the start of a run (after the dialog's OK, before anything is
// read; no report log is open then), and before each score document is read.
void ResetImportRun();
void ResetImportDocument();
