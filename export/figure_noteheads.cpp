// Noteheads: the entry's notehead record (note index 0) applies to every note of the entry;
// its glyph code in the host's music font selects the HEAD attribute.
#include "export/export_state.h"
#include "export/export_output.h"
#include "export/figure_parts.h"
#include "host/entry_records.h"
#include "host/record_tags.h"

namespace {

struct NoteheadRow {
    int16_t glyph;
    const char* logLine;
    const char* headText;
};

constexpr NoteheadRow kNoteheads[] = {
    {NOTEHEAD_GLYPH_X, "Note with Notehead X\n", "HEAD=\"X\""},
    {NOTEHEAD_GLYPH_THICK_SLASH, "Note with Notehead THIK LINE / \n", "HEAD=\"RHYTHMIC\""},
    {NOTEHEAD_GLYPH_THIN_SLASH, "Note with Notehead THIN LINE / \n", "HEAD=\"RHYTHMIC\""},
    {(int16_t)NOTEHEAD_GLYPH_CIRCLE_X, "Note with Notehead hole note O \n", "HEAD=\"CIRCLEX\""},
};

constexpr char kUnknownNotehead[] = "WARNING: Unknown/Custom Notehead\n";

}  // namespace

const char* NoteheadText(const uint8_t* entry) {
    if ((EntryFlags(entry) & ENTRY_FLAG_NOTEHEAD) == 0) return "";
    LogText("Note details\n");

    uint16_t key[3];
    KeyPutEntryNumber(key, EntryNumber(entry));
    key[2] = 0;
    uint8_t record[NOTEHEAD_RECORD_SIZE] = {0};
    uint32_t size = sizeof(record);
    if (!HostLoadRecord(TAG_NOTEHEAD, key, record, &size, HOST_INTERFACE_VERSION)) {
        // The flag promises a record the host does not have: treat it as an unknown head
        // rather than reporting whatever a buffer held.
        LogText(kUnknownNotehead);
        return "";
    }
    int16_t noteId = LeGetS16(record, NOTEHEAD_OFF_NOTE_ID);
    int16_t glyph = LeGetS16(record, NOTEHEAD_OFF_GLYPH);
    // Both words widened as signed numbers, so a high glyph code shows as ffff....
    LogPrintf("Note IDinternal %d, alternated head %x \n", (int)noteId, (unsigned)(int)glyph);
    for (const NoteheadRow& row : kNoteheads) {
        if (row.glyph != glyph) continue;
        LogText(row.logLine);
        return row.headText;
    }
    LogText(kUnknownNotehead);
    return "";
}
