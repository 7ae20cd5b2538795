// Classifying a file by its tags and reading the part score documents a header document
// lists. CountTags and ReadHeaderFileNames open the file by path; the ...FromFile forms work
// on an open file, so that the fuzz target can feed them memory.
#pragma once
#include <cstdint>
#include <cstdio>

// How many elements named `name` the file at `path` holds.
int16_t CountTags(const char* path, const char* name);
// Keeps the folder of `path` as the run's import directory, and reads the file there as
// ReadHeaderFileNamesFromFile does.
void ReadHeaderFileNames(const char* path);

int16_t CountTagsInFile(FILE* file, const char* name);
// Appends, after the last filled entry of the score document list, `directory` followed by
// each Filename value that begins with a digit, as the system names that file (UTF-8 in the
// code page's form on Windows). Values that cannot be imported safely are skipped with a
// report log line each, and counted for ShowSkippedScoreFiles.
void ReadHeaderFileNamesFromFile(FILE* file, const char* directory);

// Why a score document named by the header is not read.
enum SkipReason {
    kSkipNameTooLong,
    kSkipNameOutsidePackage,
    kSkipListFull,
    kSkipNotFound,
    kSkipNameNotInCodePage,  // a UTF-8 name the system's code page cannot name (Windows)
    kSkipReasonCount
};
// Tells the report log that `name` is not imported, and why, and counts it for the alerts.
void ReportSkippedScoreFile(SkipReason reason, const char* name);
// One alert for each reason that skipped names since the last call: the first name, and how
// many more there were. A header of thousands of bad names is thus a few alerts, not thousands.
void ShowSkippedScoreFiles();
// Both separators count on every platform: a package may come from either kind of system.
inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }
// True for a bare file name: not empty, no drive or path separator, not "." or "..". The name
// is the system's, and separators are found as the system splits paths.
bool IsBareFileName(const char* name);
