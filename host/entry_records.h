// Layout of the host's entry record, note record and notehead record, with every flag
// bit that either plug-in reads or sets. All access goes through host/le_access.h; the
// other records are laid out in host/score_records.h.
#pragma once
#include <stdint.h>
#include "host/le_access.h"

// --- entry record (146 bytes) -------------------------------------------------------------
#define ENTRY_RECORD_SIZE 146
#define ENTRY_OFF_NUMBER 0       // 32-bit entry number
#define ENTRY_OFF_DURATION 4     // 16-bit signed, 1024 per quarter, dots included
#define ENTRY_OFF_FLAGS 8        // 32-bit entry flags
#define ENTRY_OFF_MARKS 12       // 16-bit entry marks
#define ENTRY_OFF_NOTE_COUNT 14  // 16-bit signed
#define ENTRY_OFF_NOTES 16       // ENTRY_MAX_NOTES note records
#define ENTRY_OFF_POSITION 136   // 32-bit signed position in the measure
#define ENTRY_MAX_NOTES 12

// Entry flags.
#define ENTRY_FLAG_STEM_UP 0x00000001u
#define ENTRY_FLAG_SPLIT_STEMS 0x00000002u
#define ENTRY_FLAG_DOUBLE_STEM 0x00000004u
#define ENTRY_FLAG_REVERSE_DOWN_STEMS 0x00000008u
#define ENTRY_FLAG_REVERSE_UP_STEMS 0x00000010u
#define ENTRY_FLAG_CROSS_STAFF_DOWN 0x00000020u
#define ENTRY_FLAG_CROSS_STAFF_UP 0x00000040u
#define ENTRY_FLAG_STEM_TAIL 0x00000080u
#define ENTRY_FLAG_STEM_FROZEN 0x00000100u
#define ENTRY_FLAG_HIDDEN 0x00008000u
#define ENTRY_FLAG_TUPLET_START 0x00080000u
#define ENTRY_FLAG_LYRICS 0x00100000u
#define ENTRY_FLAG_ARTICULATIONS 0x00200000u
#define ENTRY_FLAG_NOTEHEAD 0x00400000u
#define ENTRY_FLAG_GRACE 0x00800000u
#define ENTRY_FLAG_CHORD_SYMBOLS 0x04000000u
#define ENTRY_FLAG_NOTE 0x40000000u
#define ENTRY_FLAG_IMPORTED 0x80000000u

// Entry marks.
#define ENTRY_MARK_EXPRESSIONS 0x0001u
#define ENTRY_MARK_IN_TUPLET 0x0008u
#define ENTRY_MARK_SLUR 0x0020u
#define ENTRY_MARK_GRACE_SLASH 0x0100u

// --- note record (10 bytes, inside the entry record) ---------------------------------------
#define NOTE_RECORD_SIZE 10
#define NOTE_OFF_DISPLACEMENT 0  // 16-bit signed, diatonic steps from the tonic at middle C
#define NOTE_OFF_ALTERATION 2    // 16-bit signed semitones relative to the key
#define NOTE_OFF_ID 4            // 16-bit note ID
#define NOTE_OFF_FLAGS 6         // 32-bit note flags

// Note flags.
#define NOTE_FLAG_ACC_PARENTHESES 0x00800000u
#define NOTE_FLAG_ACC_SHOWN 0x01000000u
#define NOTE_FLAG_DIVIDING_STEM 0x02000000u
#define NOTE_FLAG_CROSS_STAFF 0x10000000u
#define NOTE_FLAG_TIE_END 0x20000000u
#define NOTE_FLAG_TIE_START 0x40000000u
#define NOTE_FLAG_IMPORTED 0x80000000u

// --- notehead record (tag TAG_NOTEHEAD, key {entry number low, high, note index}) ------------
#define NOTEHEAD_RECORD_SIZE 10
#define NOTEHEAD_OFF_NOTE_ID 0
#define NOTEHEAD_OFF_WORD2 2  // 100 when written by the importer
#define NOTEHEAD_OFF_WORD4 4  // 0 when written by the importer
#define NOTEHEAD_OFF_WORD6 6  // 0 when written by the importer
#define NOTEHEAD_OFF_GLYPH 8  // glyph code in the host's music font
// The heads the exporter names by their glyph: the cross, the thick and the thin slash, and
// the circled x, which the importer also reads back.
#define NOTEHEAD_GLYPH_X 11224
#define NOTEHEAD_GLYPH_THICK_SLASH 11440
#define NOTEHEAD_GLYPH_THIN_SLASH 25360
#define NOTEHEAD_GLYPH_CIRCLE_X 0x9440

// --- accessors -------------------------------------------------------------------------------
// `entry` points at one 146-byte entry record; `note` at one 10-byte note record.
static inline uint32_t EntryNumber(const uint8_t* entry) {
    return LeGetU32(entry, ENTRY_OFF_NUMBER);
}
static inline void SetEntryNumber(uint8_t* entry, uint32_t v) {
    LeSetU32(entry, ENTRY_OFF_NUMBER, v);
}
static inline int16_t EntryDuration(const uint8_t* entry) {
    return LeGetS16(entry, ENTRY_OFF_DURATION);
}
static inline void SetEntryDuration(uint8_t* entry, int16_t v) {
    LeSetS16(entry, ENTRY_OFF_DURATION, v);
}
static inline uint32_t EntryFlags(const uint8_t* entry) { return LeGetU32(entry, ENTRY_OFF_FLAGS); }
static inline void SetEntryFlags(uint8_t* entry, uint32_t v) {
    LeSetU32(entry, ENTRY_OFF_FLAGS, v);
}
static inline uint16_t EntryMarks(const uint8_t* entry) { return LeGetU16(entry, ENTRY_OFF_MARKS); }
static inline void SetEntryMarks(uint8_t* entry, uint16_t v) {
    LeSetU16(entry, ENTRY_OFF_MARKS, v);
}
static inline int16_t EntryNoteCount(const uint8_t* entry) {
    return LeGetS16(entry, ENTRY_OFF_NOTE_COUNT);
}
static inline void SetEntryNoteCount(uint8_t* entry, int16_t v) {
    LeSetS16(entry, ENTRY_OFF_NOTE_COUNT, v);
}
static inline int32_t EntryPosition(const uint8_t* entry) {
    return LeGetS32(entry, ENTRY_OFF_POSITION);
}
static inline void SetEntryPosition(uint8_t* entry, int32_t v) {
    LeSetS32(entry, ENTRY_OFF_POSITION, v);
}

// The note record at `index`; the caller keeps index within 0..ENTRY_MAX_NOTES-1.
static inline uint8_t* EntryNote(uint8_t* entry, int index) {
    return entry + ENTRY_OFF_NOTES + index * NOTE_RECORD_SIZE;
}
static inline const uint8_t* EntryNoteConst(const uint8_t* entry, int index) {
    return entry + ENTRY_OFF_NOTES + index * NOTE_RECORD_SIZE;
}
// The number of note records that can be read safely: the note count clamped to 0..12.
static inline int EntryReadableNotes(const uint8_t* entry) {
    int n = EntryNoteCount(entry);
    return n < 0 ? 0 : (n > ENTRY_MAX_NOTES ? ENTRY_MAX_NOTES : n);
}
// The entry record at `index` of a frame's entry array.
static inline uint8_t* FrameEntry(uint8_t* entries, int index) {
    return entries + index * ENTRY_RECORD_SIZE;
}

static inline int16_t NoteDisplacement(const uint8_t* note) {
    return LeGetS16(note, NOTE_OFF_DISPLACEMENT);
}
static inline void SetNoteDisplacement(uint8_t* note, int16_t v) {
    LeSetS16(note, NOTE_OFF_DISPLACEMENT, v);
}
static inline int16_t NoteAlteration(const uint8_t* note) {
    return LeGetS16(note, NOTE_OFF_ALTERATION);
}
static inline void SetNoteAlteration(uint8_t* note, int16_t v) {
    LeSetS16(note, NOTE_OFF_ALTERATION, v);
}
static inline uint16_t NoteId(const uint8_t* note) { return LeGetU16(note, NOTE_OFF_ID); }
static inline void SetNoteId(uint8_t* note, uint16_t v) { LeSetU16(note, NOTE_OFF_ID, v); }
static inline uint32_t NoteFlags(const uint8_t* note) { return LeGetU32(note, NOTE_OFF_FLAGS); }
static inline void SetNoteFlags(uint8_t* note, uint32_t v) { LeSetU32(note, NOTE_OFF_FLAGS, v); }

// Record keys with a 32-bit entry number: the number takes two words, low word first.
static inline void KeyPutEntryNumber(uint16_t* key, uint32_t entryNumber) {
    key[0] = (uint16_t)(entryNumber & 0xFFFF);
    key[1] = (uint16_t)(entryNumber >> 16);
}
