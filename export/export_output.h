// Writing the part score document and the staff log of the staff being exported.
#pragma once
#include <cstdio>
#include <cstdint>
#include "export/export_state.h"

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
