// Chord symbols (written through the chords table), and the lyrics, measure texts, page texts
// and graphics that the exporter reads, logs and counts but cannot write.
#include "export/text_export.h"

#include <cstdio>
#include <cstring>
#include "export/export_state.h"
#include "export/export_output.h"
#include "export/export_score.h"
#include "export/mapping_table.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace {

// Texts are read into one buffer of 4096 bytes: at most 4095 characters and the NUL.
constexpr uint32_t kTextBufferSize = 4096;
// Holds the text that LoadText read last. The next load overwrites it, so a caller must log or
// copy the text before loading another.
char gText[kTextBufferSize];
// Copy of a verse in which CountLyrics turns hyphens into blanks. It is as large as gText, so the
// copy fits.
char gSyllables[kTextBufferSize];

// Chord names: the root letter and the suffix, at most 19 characters.
constexpr size_t kChordNameSize = 20;

// Root letters by the reg's bits 0..3.
constexpr char kRootLetters[] = {'F', 'G', 'A', 'B', 'C', 'D', 'E'};
// Used for root values 7 and up, so that the chord still gets a name and goes to the lookup after
// the warning.
constexpr char kUnknownRoot = 'A';

struct SuffixPrefix {
    uint16_t flag;
    const char* logText;
};
constexpr SuffixPrefix kSuffixPrefixes[] = {
    {CHORD_SUFFIX_FLAG_FLAT, "Fretboard/chord: prefix with flat, b \n"},
    {CHORD_SUFFIX_FLAG_SHARP, "Fretboard/chord: prefix with sharp, #\n"},
    {CHORD_SUFFIX_FLAG_PLUS, "Fretboard/chord: prefix with PLUS, + \n"},
    {CHORD_SUFFIX_FLAG_MINUS, "Fretboard/chord: prefix with MINUS, -\n"},
};

// Which pages a page text or page graphic stands on: the choice value and the pages it
// selects.
enum PageParity { kAnyPage, kOddPages, kEvenPages };
struct PageChoice {
    uint16_t value;
    PageParity parity;
};
constexpr PageChoice kPageTextChoices[] = {{0, kAnyPage}, {1, kOddPages}, {2, kEvenPages}};
// Value 2 selects even pages for a text but any page for a graphic, so each kind needs its own
// table.
constexpr PageChoice kPageGraphicChoices[] = {{2, kAnyPage}, {4, kOddPages}, {8, kEvenPages}};

template <int N>
bool StandsOnPage(int page, int firstPage, int secondPage, uint16_t choice,
                  const PageChoice (&choices)[N]) {
    if (firstPage < page) return false;
    if (secondPage != 0 && secondPage < page) return false;
    for (const PageChoice& c : choices) {
        if (c.value != choice) continue;
        if (c.parity == kAnyPage) return true;
        // True when the parity fits: for a text with choice 1, page 3 compares true with true,
        // page 4 true with false.
        return (c.parity == kOddPages) == (page % 2 == 1);
    }
    // A choice value without a row, such as 0 for a graphic, selects no page.
    return false;
}

// Reads a text record into the shared text buffer, cut to 4095 characters; empty when the
// host has none.
void LoadText(uint32_t tag, const uint16_t* key) {
    // Clearing first leaves an empty string when the record is missing, and a NUL after a record
    // shorter than the buffer.
    memset(gText, 0, sizeof(gText));
    uint32_t size = HostRecordSize(tag, key);
    // A 5000-byte record is cut to 4095, which keeps the last byte free for the NUL.
    if (size > kTextBufferSize - 1) size = kTextBufferSize - 1;
    if (size > 0) HostLoadRecord(tag, key, gText, &size, HOST_INTERFACE_VERSION);
    gText[kTextBufferSize - 1] = '\0';
}

// Field `number` (1-based) of `text` split at every single blank; empty when the text has
// fewer fields.
void TakeField(const char* text, int number, char* out, size_t outSize) {
    out[0] = '\0';
    if (number < 1) return;
    const char* start = text;
    for (int field = 1; field < number; ++field) {
        start = strchr(start, ' ');
        if (start == nullptr) return;
        ++start;
    }
    size_t length = strcspn(start, " ");
    if (length > outSize - 1) length = outSize - 1;
    memcpy(out, start, length);
    out[length] = '\0';
}

// Appends as much of `tail` as fits, always leaving a NUL. `name` must already end within `size`,
// or the unsigned room left would wrap round.
void AppendCut(char* name, size_t size, const char* tail) {
    size_t used = strlen(name);
    size_t length = strlen(tail);
    // With size 20, a name of 18 characters and the tail "13", the sum 20 exceeds 19, so only the
    // "1" is appended.
    if (used + length > size - 1) length = size - 1 - used;
    memcpy(name + used, tail, length);
    name[used + length] = '\0';
}

// Appends the chord suffix elements of `suffix` to the chord name, logging each.
void AppendSuffix(uint16_t suffix, char* name, size_t nameSize) {
    uint16_t key[2] = {suffix, 0};
    uint8_t record[CHORD_SUFFIX_RECORD_SIZE];
    for (uint32_t index = 0;
         HostLoadIncident(TAG_CHORD_SUFFIX, key, 1, index, record, sizeof record); ++index) {
        int16_t symbol = LeGetS16(record, CHORD_SUFFIX_OFF_SYMBOL);
        uint16_t efx = LeGetU16(record, CHORD_SUFFIX_OFF_EFX);
        uint16_t flags = LeGetU16(record, CHORD_SUFFIX_OFF_FLAGS);
        LogPrintf("Fretboard/chord definition, symbol %d, efx %x, flag %x \n", (int)symbol,
                  (unsigned)efx, (unsigned)flags);
        for (const SuffixPrefix& prefix : kSuffixPrefixes)
            if (flags & prefix.flag) LogText(prefix.logText);
        // Room for the longest 16-bit number, "-32768", with its NUL.
        char piece[8];
        if (flags & CHORD_SUFFIX_FLAG_NUMBER) {
            LogText("Fretboard/chord: suffix is number \n");
            snprintf(piece, sizeof(piece), "%d", (int)symbol);
        } else {
            // Without the number flag the symbol is a character code: root A, symbol 109 ('m') and
            // then a number element 7 give "Am7".
            piece[0] = (char)symbol;
            piece[1] = '\0';
        }
        AppendCut(name, nameSize, piece);
    }
}

// Reads the text spec's text block into the shared buffer, logging the block's size with
// `sizeLog`; returns the block number.
int16_t LoadSpecText(int16_t spec, const char* sizeLog) {
    // The spec does not hold the text itself: its record names a block, and that block's number is
    // the key of the text.
    uint16_t specKey[2] = {(uint16_t)spec, 0};
    uint8_t specRecord[TEXT_SPEC_RECORD_SIZE];
    HostLoadFixedRecord(TAG_TEXT_SPEC, specKey, specRecord, sizeof(specRecord));
    int16_t block = LeGetS16(specRecord, TEXT_SPEC_OFF_BLOCK);
    uint16_t blockKey[2] = {(uint16_t)block, 0};
    // `sizeLog` is used as a format string and must take exactly one int. The size shown is the
    // host's, which can exceed the 4095 bytes LoadText keeps.
    LogPrintf(sizeLog, (int)HostRecordSize(TAG_TEXT_BLOCK, blockKey));
    LoadText(TAG_TEXT_BLOCK, blockKey);
    return block;
}

}  // namespace

// Builds a name for each chord symbol of the entry from its root letter and suffix elements, then
// passes it to the table lookup. An entry without the flag returns before any host record is read.
void WriteChordSymbols(HostContext context, ExportStatistics* stats, const uint8_t* entry) {
    if ((EntryFlags(entry) & ENTRY_FLAG_CHORD_SYMBOLS) == 0) return;
    uint16_t key[3];
    KeyPutEntryNumber(key, EntryNumber(entry));
    uint8_t record[CHORD_SYMBOL_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_CHORD_SYMBOL, key, 2, incident, record, sizeof record); ++incident) {
        uint16_t reg = LeGetU16(record, CHORD_SYMBOL_OFF_REG);
        LogPrintf("Fretboard/chord: reg %x, altbass %x, posadd %d, lineadd %d\n", (unsigned)reg,
                  (unsigned)LeGetU16(record, CHORD_SYMBOL_OFF_ALT_BASS),
                  (int)LeGetS16(record, CHORD_SYMBOL_OFF_POS_ADD),
                  (int)LeGetS16(record, CHORD_SYMBOL_OFF_LINE_ADD));

        char name[kChordNameSize];
        unsigned root = reg & CHORD_SYMBOL_ROOT_MASK;
        if (root < sizeof(kRootLetters)) {
            name[0] = kRootLetters[root];
        } else {
            name[0] = kUnknownRoot;
            LogText("WARNING: unknown main note of Fretboard/chord\n");
        }
        name[1] = '\0';
        // Counted before the lookup, so this count does not depend on whether the table has the
        // name.
        CountFound(stats, kRowChordSymbols);

        AppendSuffix(LeGetU16(record, CHORD_SYMBOL_OFF_SUFFIX), name, sizeof(name));
        LogPrintf("Fretboard/Chord string %s\n", name);
        LookUpChord(context, stats, name, true);
    }
}

// Counts the entry's lyric, chorus and section records in one statistics row. For a lyric it also
// logs the whole verse and the syllable that falls on this entry.
void CountLyrics(ExportStatistics* stats, const uint8_t* entry) {
    if ((EntryFlags(entry) & ENTRY_FLAG_LYRICS) == 0) return;
    uint32_t entryNumber = EntryNumber(entry);
    uint16_t key[3];
    KeyPutEntryNumber(key, entryNumber);

    uint8_t record[LYRIC_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_LYRIC, key, 2, incident, record, sizeof record); ++incident) {
        CountFound(stats, kRowLyrics);
        int16_t verse = LeGetS16(record, LYRIC_OFF_VERSE);
        int16_t syllable = LeGetS16(record, LYRIC_OFF_SYLLABLE);

        uint16_t verseKey[2] = {(uint16_t)verse, 0};
        LoadText(TAG_VERSE_TEXT, verseKey);
        StripFormatCommands(3, gText);
        LogPrintf("Sillaba %d del Verso: %s \n", (int)syllable, gText);

        // Hyphens separate syllables within a word, blanks between words: both split.
        strcpy(gSyllables, gText);
        for (char* p = gSyllables; *p != '\0'; ++p)
            if (*p == '-') *p = ' ';
        char field[kTextBufferSize];
        // For the verse "A-ve Ma-ri-a" gSyllables holds "A ve Ma ri a", and syllable 3 yields
        // "Ma". A number below 1 or past the last field logs an empty string.
        TakeField(gSyllables, syllable, field, sizeof(field));
        LogPrintf("Sillaba: %s \n", field);
    }

    const struct {
        uint32_t tag;
        const char* logText;
    } kAssignments[] = {{TAG_CHORUS, "Coro Lyric \n"}, {TAG_SECTION, "Section of Lyric \n"}};
    // Only the existence of these records matters; their contents are not read.
    for (const auto& assignment : kAssignments) {
        for (uint32_t incident = 0; HostIncidentExists(assignment.tag, key, 2, incident);
             ++incident) {
            LogText(assignment.logText);
            CountFound(stats, kRowLyrics);
        }
    }
}

// Logs and counts the measure's texts only when its flag announces them. The graphics are looked
// up whatever that flag says.
void CountMeasureTexts(ExportStatistics* stats, int16_t measure, int16_t staffId,
                       const uint8_t* measureRecord) {
    uint16_t key[3] = {(uint16_t)staffId, (uint16_t)measure, 0};
    if (MeasureFlags(measureRecord) & MEASURE_FLAG_TEXTS) {
        uint8_t record[MEASURE_TEXT_RECORD_SIZE];
        for (uint32_t incident = 0;
             HostLoadIncident(TAG_MEASURE_TEXT, key, 2, incident, record, sizeof record);
             ++incident) {
            CountFound(stats, kRowMeasureText);
            int16_t block = LoadSpecText(LeGetS16(record, MEASURE_TEXT_OFF_SPEC),
                                         "Text on Measure, bufsize %d \n");
            LogPrintf("Measure Text %d on Measure %d: %s\n", (int)block, (int)measure, gText);
        }
    }
    for (uint32_t incident = 0; HostIncidentExists(TAG_MEASURE_GRAPHIC, key, 2, incident);
         ++incident)
        CountFound(stats, kRowMeasureGraphics);
}

// Handles the page's own texts and graphics first, then the graphics shared through page 0. A
// shared graphic is counted again in each call whose page it stands on.
void CountPageTexts(ExportStatistics* stats, int16_t page) {
    uint16_t key[2] = {(uint16_t)page, 0};
    uint8_t record[PAGE_TEXT_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_PAGE_TEXT, key, 1, incident, record, sizeof record); ++incident) {
        int16_t block =
            LoadSpecText(LeGetS16(record, PAGE_TEXT_OFF_SPEC), "Text on Page, bufsize %d \n");
        LogPrintf("Text %d on page %d: %s\n", (int)block, (int)page, gText);
        // Each text found under the page's key is logged, but only one that passes this test is
        // counted.
        if (StandsOnPage(page, LeGetS16(record, PAGE_TEXT_OFF_FIRST_PAGE),
                         LeGetS16(record, PAGE_TEXT_OFF_LAST_PAGE),
                         LeGetU16(record, PAGE_TEXT_OFF_FLAGS) & PAGE_TEXT_CHOICE_MASK,
                         kPageTextChoices))
            CountFound(stats, kRowPageText);
    }
    // Graphics kept under the page's own key are counted without a parity test.
    for (uint32_t incident = 0; HostIncidentExists(TAG_PAGE_GRAPHIC, key, 1, incident); ++incident)
        CountFound(stats, kRowPageGraphics);
    // Graphics kept under page 0 stand on every page their page fields and choice select.
    uint16_t sharedKey[2] = {0, 0};
    uint8_t graphic[PAGE_GRAPHIC_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_PAGE_GRAPHIC, sharedKey, 1, incident, graphic, sizeof graphic);
         ++incident) {
        if (StandsOnPage(page, LeGetS16(graphic, PAGE_GRAPHIC_OFF_FIRST_PAGE),
                         LeGetS16(graphic, PAGE_GRAPHIC_OFF_LAST_PAGE),
                         LeGetU16(graphic, PAGE_GRAPHIC_OFF_FLAGS) & PAGE_GRAPHIC_CHOICE_MASK,
                         kPageGraphicChoices)) {
            LogText("Graphic on Page \n");
            CountFound(stats, kRowPageGraphics);
        }
    }
}
