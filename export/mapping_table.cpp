// The user's mapping table "ExportZORVEXML.tab": reading it into the four tables, and writing
// a table entry's fragment wherever an articulation, a single-character or shape expression
// or a chord symbol is attached.
#include "export/mapping_table.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "export/export_state.h"
#include "export/export_output.h"
#include "export/fragment_check.h"
#include "export/text_encoding.h"
#include "format/package_texts.h"
#include "host/win_facilities.h"
#include "resources/export_resource_ids.h"

namespace {

constexpr int16_t kAlertNoTableFile = EXPORT_ALERT_NO_TABLE_FILE;
constexpr int16_t kAlertMissingChord = EXPORT_ALERT_MISSING_CHORD;
// A line holds at most this many characters; a longer physical line reads as several lines.
constexpr int kLineLength = 519;

struct SectionKeyword {
    const char* keyword;
    int table;
};
// Compared in this order, each over the keyword's length.
constexpr SectionKeyword kSections[] = {
    {"articulations", kTableArticulations},
    {"single-char-expressions", kTableSingleChar},
    {"shape-expressions", kTableShape},
    {"chords", kTableChords},
};

// The tables that attach-from-table serves, with the word for their log lines and the alert
// shown (once per export) when an entry is missing.
struct AttachTable {
    const char* kindText;
    int16_t missingAlert;
};
constexpr AttachTable kAttachTables[] = {
    {"Articulation", EXPORT_ALERT_MISSING_ARTICULATION},           // kTableArticulations
    {"Single char expression", EXPORT_ALERT_MISSING_SINGLE_CHAR},  // kTableSingleChar
    {"shape expression", EXPORT_ALERT_MISSING_SHAPE},              // kTableShape
};

// A fragment may stand on a rest, or in an anchorage, only when it mentions one of these.
constexpr const char* kRestWords[] = {"fermata", "dynamictext", "text",     "annotation",
                                      "glasses", "flute",       "drum",     "harp",
                                      "piano",   "organ",       "fretboard"};
constexpr const char* kAnchorageWords[] = {"breath", "dynamictext", "text", "annotation",
                                           "glasses"};

template <int N>
bool MentionsAny(const char* text, const char* const (&words)[N]) {
    for (const char* word : words)
        if (strstr(text, word) != nullptr) return true;
    return false;
}

void CopyCut(char* destination, size_t size, const char* source, size_t length) {
    if (length > size - 1) length = size - 1;
    memcpy(destination, source, length);
    destination[length] = '\0';
}

void EmptyTables() {
    for (auto& table : gMappingTables.entries)
        for (MappingEntry& entry : table) {
            entry.number = -1;
            entry.name[0] = '\0';
            entry.templateText[0] = '\0';
        }
    for (int32_t& shown : gMappingTables.alertShown) shown = 0;
    gMappingTables.loaded = 0;
}

const char* SkipBlanks(const char* p) {
    while (*p != '\0' && isspace((unsigned char)*p)) ++p;
    return p;
}

// A template as it is written: "%s" becomes the direction word, "%%" one "%", and any other
// "%" stands as it is. The template is never a printf format. An entry's template always
// fits `out` (each "%s" grows by two characters at most).
constexpr int kFilledTemplateSize = 2 * kMappingTemplateSize + 8;
void FillTemplate(const char* templateText, const char* word, char* out) {
    size_t used = 0;
    size_t wordLength = strlen(word);
    for (const char* p = templateText; *p != '\0' && used + wordLength < kFilledTemplateSize; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            memcpy(out + used, word, wordLength);
            used += wordLength;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out[used++] = '%';
            ++p;
        } else {
            out[used++] = *p;
        }
    }
    out[used] = '\0';
}

// A template is a fragment of the score document. One that does not fit an entry would be
// cut and leave an element open; one that is not well-formed would break the part score.
// Such a line is ignored like any other malformed line (the number then counts as missing).
bool UsableTemplate(const char* templateText) {
    if (strlen(templateText) >= kMappingTemplateSize) return false;
    char filled[kFilledTemplateSize];
    FillTemplate(templateText, "UP", filled);
    return IsWellFormedFragment(filled);
}

// "number template": the number in C notation (sign, decimal, 0x hex, leading-0 octal), then
// optional blanks, then a template that is not empty.
void ReadNumberLine(int table, const char* line) {
    char* end = nullptr;
    long number = strtol(line, &end, 0);
    if (end == line) return;
    const char* templateText = SkipBlanks(end);
    if (*templateText == '\0' || !UsableTemplate(templateText)) return;
    if (number < 0 || number >= kMappingTableEntries) return;
    MappingEntry& entry = gMappingTables.entries[table][number];
    entry.number = (int32_t)number;
    CopyCut(entry.templateText, sizeof(entry.templateText), templateText, strlen(templateText));
}

// "name template": the chord name is the first blank-free word. Chords are numbered in the
// order of their lines, 1 to 599.
void ReadChordLine(int* chordCount, const char* line) {
    const char* name = SkipBlanks(line);
    const char* nameEnd = name;
    while (*nameEnd != '\0' && !isspace((unsigned char)*nameEnd)) ++nameEnd;
    if (nameEnd == name) return;
    const char* templateText = SkipBlanks(nameEnd);
    if (*templateText == '\0' || !UsableTemplate(templateText)) return;
    if (*chordCount >= kMappingTableEntries - 1) return;
    *chordCount += 1;
    MappingEntry& entry = gMappingTables.entries[kTableChords][*chordCount];
    entry.number = *chordCount;
    // The line is UTF-8 by now: a longer name is cut after its 9th character, whole.
    CopyCut(entry.name, sizeof(entry.name), name,
            Utf8PrefixLength(name, (size_t)(nameEnd - name), kMappingNameCharacters));
    CopyCut(entry.templateText, sizeof(entry.templateText), templateText, strlen(templateText));
}

void ReadLine(int* section, int* chordCount, const char* line) {
    for (const SectionKeyword& s : kSections) {
        if (strncmp(line, s.keyword, strlen(s.keyword)) == 0) {
            *section = s.table;
            return;
        }
    }
    if (*section == kTableChords)
        ReadChordLine(chordCount, line);
    else
        ReadNumberLine(*section, line);
}

void WriteTemplate(const char* templateText, const char* word) {
    char filled[kFilledTemplateSize];
    FillTemplate(templateText, word, filled);
    ScoreText(filled);
}

const char* DirectionWord(bool up) { return up ? "UP" : "DOWN"; }

}  // namespace

void ReadMappingTable(HostContext context, const char* directoryPrefix) {
    EmptyTables();
    char path[2 * WIN_MAX_PATH];
    int length = snprintf(path, sizeof(path), "%s%s", directoryPrefix ? directoryPrefix : "",
                          zorve::kMappingTableFileName);
    FILE* file = nullptr;
    // Only a regular file is read: a pipe of that name would block the export, and a folder
    // would read as an empty table without the missing-table notice.
    if (length > 0 && (size_t)length < sizeof(path)) file = WinOpenPlainFile(path);
    if (file == nullptr) {
        HostAlert(context, HOST_ALERT_NOTICE, kAlertNoTableFile, nullptr, HOST_INTERFACE_VERSION);
        return;
    }
    int section = kTableArticulations;
    int chordCount = 0;
    char buffer[kLineLength + 1];
    // Each Windows-1252 character becomes at most three bytes of UTF-8.
    char converted[3 * kLineLength + 1];
    for (bool first = true; fgets(buffer, sizeof(buffer), file) != nullptr; first = false) {
        // A byte-order mark before the first line would hide its section keyword.
        char* line = buffer;
        const size_t markLength = sizeof zorve::kUtf8ByteOrderMark - 1;
        if (first && strncmp(line, zorve::kUtf8ByteOrderMark, markLength) == 0) line += markLength;
        // The line break is no part of a field; a table saved with CR LF reads the same.
        size_t n = strlen(line);
        if (n > 0 && line[n - 1] == '\n') line[--n] = '\0';
        if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
        // The documents are UTF-8; a table saved by an editor in the Windows code page is
        // read in it.
        if (IsUtf8(line)) {
            ReadLine(&section, &chordCount, line);
        } else {
            Cp1252ToUtf8(line, converted, sizeof(converted));
            ReadLine(&section, &chordCount, converted);
        }
    }
    fclose(file);
    gMappingTables.loaded = 1;
}

int16_t AttachFromTable(HostContext context, int table, int32_t number, bool up, int restFlag,
                        int contextFlag) {
    if (!gMappingTables.loaded) return 0;
    if (table < kTableArticulations || table > kTableShape) return 0;
    const char* kind = kAttachTables[table].kindText;

    if (number >= 0 && number < kMappingTableEntries &&
        gMappingTables.entries[table][number].number != -1) {
        const char* templateText = gMappingTables.entries[table][number].templateText;
        if (restFlag == 1 && !MentionsAny(templateText, kRestWords)) {
            LogPrintf("WARNING: Impossible to link on a rest: %s: number %d, zorvedesc:%s\n", kind,
                      (int)number, templateText);
            return 0;
        }
        if (restFlag == -1 && contextFlag == -1 && !MentionsAny(templateText, kAnchorageWords)) {
            LogPrintf("WARNING: Impossible to link on an achorage: %s: number %d, zorvedesc:%s\n",
                      kind, (int)number, templateText);
            return 0;
        }
        LogPrintf("%s: number %d, zorvedesc:%s\n", kind, (int)number, templateText);
        WriteTemplate(templateText, DirectionWord(up));
        return 1;
    }

    char missing[64];
    snprintf(missing, sizeof(missing), "Missing %s: number %d !", kind, (int)number);
    if (gMappingTables.alertShown[table] == 0)
        HostAlert(context, HOST_ALERT_NOTICE, kAttachTables[table].missingAlert, missing,
                  HOST_INTERFACE_VERSION);
    gMappingTables.alertShown[table] += 1;
    LogPrintf("WARNING: %s number %d not defined in table\n", kind, (int)number);
    return 0;
}

void LookUpChord(HostContext context, ExportStatistics* stats, const char* chordName, bool up) {
    if (chordName == nullptr) chordName = "";
    // The table's names are UTF-8 once read; the host's (under 32 characters) is
    // Windows-1252, and a character becomes at most three bytes.
    char wanted[3 * 32];
    Cp1252ToUtf8(chordName, wanted, sizeof(wanted));
    for (int i = 1; i < kMappingTableEntries; ++i) {
        const MappingEntry& entry = gMappingTables.entries[kTableChords][i];
        if (entry.number == -1) {
            // Chords are numbered without gaps: the first empty entry ends the table.
            if (gMappingTables.alertShown[kTableChords] == 0) {
                HostAlert(context, HOST_ALERT_NOTICE, kAlertMissingChord, nullptr,
                          HOST_INTERFACE_VERSION);
                gMappingTables.alertShown[kTableChords] += 1;
                LogPrintf("WARNING: chord %s is not defined in table\n", chordName);
            }
            return;
        }
        if (strcmp(entry.name, wanted) == 0) {
            LogPrintf("Fretboard/chord recognised, %s as %s\n", chordName, entry.templateText);
            WriteTemplate(entry.templateText, DirectionWord(up));
            CountSaved(stats, kRowChordSymbols);
            return;
        }
    }
}
