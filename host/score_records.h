// Layout of the host's score records other than entries and notes (those are in
// host/entry_records.h): staff, measure, per-staff measure, text spec, clef list, repeat
// records, tuplet, expressions, articulation, chord symbol, lyric, measure and page texts,
// smart shapes, page and staff system. Each record's size, the offsets of the words either
// plug-in or the stand-in host reads or writes, and their flag bits are written here once.
// Every 16-bit word is little-endian; all access goes through host/le_access.h. The tags and
// keys are in host/record_tags.h.
#pragma once
#include <stdint.h>
#include "host/le_access.h"

// --- staff (66 bytes) ------------------------------------------------------------------------
#define STAFF_RECORD_SIZE 66
#define STAFF_OFF_WORD0 0  // -48 on a one-line staff built by the importer
#define STAFF_OFF_WORD6 6  // 7 on a one-line staff built by the importer
#define STAFF_OFF_FLAGS 10
#define STAFF_OFF_CLEFS 12      // two clef numbers: low byte and high byte
#define STAFF_OFF_TOP_LINES 14  // top line count (0: take the bottom line count)
#define STAFF_OFF_BOTTOM_LINES 16
#define STAFF_OFF_WORD18 18      // 48 on a one-line staff built by the importer
#define STAFF_OFF_CLEF_FLAGS 20  // which byte of the clef word is the staff's clef
#define STAFF_OFF_FULL_NAME 30   // text spec number of the full name
#define STAFF_OFF_SHORT_NAME 32  // text spec number of the short name
#define STAFF_OFF_SCORE_ID 36    // ID of the imported score element

// Staff flags.
#define STAFF_FLAG_FLAT_BEAMS 0x4000u
#define STAFF_FLAG_PERCUSSION 0x2000u
#define STAFF_FLAG_NEG_REHEARSAL_MARK 0x0400u
#define STAFF_FLAG_TABLATURE 0x0200u
#define STAFF_FLAG_BLANK_MEASURE 0x0100u  // the importer sets it on every staff it builds
#define STAFF_FLAG_SHAPE_NOTES 0x0080u
#define STAFF_FLAG_HIDE_REPEAT_TOP_DOT 0x0040u
#define STAFF_FLAGS_ONE_LINE 0x2020u  // what the importer adds for a one-line staff

// Clef flags.
#define STAFF_CLEF_HIGH_BYTE 0x8000u  // the staff's clef is the high byte of the clef word

// --- staff slot (24 bytes, made by the host from its slot list) ------------------------------
#define STAFF_SLOT_RECORD_SIZE 24
#define STAFF_SLOT_OFF_STAFF 0  // staff id held by the slot

// --- text spec (48 bytes) and text block (variable) ------------------------------------------
#define TEXT_SPEC_RECORD_SIZE 48
#define TEXT_SPEC_OFF_BLOCK 0  // text block number

// --- measure (24 bytes) ----------------------------------------------------------------------
#define MEASURE_RECORD_SIZE 24
#define MEASURE_OFF_KEY 2  // high byte 0 major, 1 minor; low byte signed sharps/flats
#define MEASURE_OFF_BEATS 4
#define MEASURE_OFF_BEAT_DURATION 6  // 1024 per quarter note
#define MEASURE_OFF_SHAPE_FLAGS 8
#define MEASURE_OFF_FLAGS 10

// Measure flags.
#define MEASURE_FLAG_REPEAT_TEXTS 0x0001u
#define MEASURE_FLAG_ENDING 0x0002u
#define MEASURE_FLAG_REPEAT_END 0x0004u
#define MEASURE_FLAG_REPEAT_START 0x0008u
#define MEASURE_FLAGS_ANY_REPEAT 0x000Fu
#define MEASURE_FLAG_TEXTS 0x0100u
#define MEASURE_FLAG_BREAK_REST 0x2000u
#define MEASURE_FLAG_EXPRESSIONS 0x4000u
// Bits 4 to 7 of the flags hold the barline kind.
#define MEASURE_BARLINE_SHIFT 4
#define MEASURE_BARLINE_MASK 0x000Fu
#define MEASURE_BARLINE_BITS 0x00F0u

// Measure shape flags.
#define MEASURE_SHAPE_FLAG_SMART_SHAPES 0x2000u

// Barline kinds.
#define BARLINE_INVISIBLE 0
#define BARLINE_NORMAL 1
#define BARLINE_DOUBLE 2
#define BARLINE_DASHED 3
#define BARLINE_THICK 4
#define BARLINE_FINAL 5

// --- per-staff measure (12 bytes) ------------------------------------------------------------
#define STAFF_MEASURE_RECORD_SIZE 12
#define STAFF_MEASURE_OFF_CLEF 0  // host clef number, or a clef list number
#define STAFF_MEASURE_OFF_FLAGS 2
#define STAFF_MEASURE_FLAG_CLEF_LIST 0x0400u  // the clef word is the number of a clef list

// --- clef list entry (12 bytes) --------------------------------------------------------------
#define CLEF_LIST_RECORD_SIZE 12
#define CLEF_LIST_OFF_CLEF 0
#define CLEF_LIST_OFF_POSITION 2      // where the clef takes effect: host units into the measure
#define CLEF_LIST_MAX_ENTRIES 0xFFFF  // entry indexes are one key word

// --- repeat text (12 bytes), backward repeat (24 bytes), repeat detail (28 bytes) ------------
#define REPEAT_TEXT_RECORD_SIZE 12
#define REPEAT_TEXT_OFF_TARGET 4  // target measure, or the number shown in the text
#define REPEAT_TEXT_OFF_NUMBER 6  // repeat text number

// The importer writes the backward repeat of a measure that ends a repeat, and the repeat
// detail the host keeps for it, with fixed values the host expects of an imported repeat.
#define BACKWARD_REPEAT_RECORD_SIZE 24
#define BACKWARD_REPEAT_OFF_WORD2 2  // 2 when written by the importer
#define BACKWARD_REPEAT_OFF_START 4  // measure where the repeat starts
#define BACKWARD_REPEAT_OFF_FLAGS 10
#define BACKWARD_REPEAT_FLAGS_IMPORTED 0x0840u

#define REPEAT_DETAIL_RECORD_SIZE 28
#define REPEAT_DETAIL_OFF_WORD2 2  // 0 when written by the importer
#define REPEAT_DETAIL_OFF_FLAGS 10
#define REPEAT_DETAIL_OFF_WORD24 24  // 1 when written by the importer
#define REPEAT_DETAIL_OFF_WORD26 26  // 1 when written by the importer
#define REPEAT_DETAIL_FLAGS_IMPORTED 0x3400u

// --- tuplet (30 bytes) -----------------------------------------------------------------------
// "number notes of unit in the time of refNumber notes of refUnit", starting at the entry that
// carries ENTRY_FLAG_TUPLET_START; the later entries of the tuplet carry ENTRY_MARK_IN_TUPLET.
#define TUPLET_RECORD_SIZE 30
#define TUPLET_OFF_NUMBER 0           // notes in the tuplet
#define TUPLET_OFF_SYMBOL_DURATION 2  // their duration unit
#define TUPLET_OFF_REF_NUMBER 4       // number of notes the tuplet stands for
#define TUPLET_OFF_REF_DURATION 6     // their duration unit
#define TUPLET_OFF_FLAGS 18

// Tuplet flags.
#define TUPLET_FLAG_NUMBER_SHOWN 0x0001u
#define TUPLET_FLAG_ABOVE 0x0030u  // either bit places it above
#define TUPLET_FLAG_BELOW 0x0040u
#define TUPLET_FLAG_LINE 0x1000u
#define TUPLET_FLAG_BEND 0x2000u

// --- smart shapes: per measure (12 bytes), detail of an entry (10 bytes) ---------------------
#define SMART_SHAPE_MEASURE_RECORD_SIZE 12
#define SMART_SHAPE_MEASURE_OFF_SHAPE 0   // smart shape number
#define SMART_SHAPE_MEASURE_OFF_CENTER 2  // "center" value
#define SMART_SHAPE_DETAIL_RECORD_SIZE 10
#define SMART_SHAPE_DETAIL_OFF_VALUE 0

// --- expressions -----------------------------------------------------------------------------
// Entry expression (10 bytes).
#define ENTRY_EXPRESSION_RECORD_SIZE 10
#define ENTRY_EXPRESSION_OFF_DEFINITION 0
#define ENTRY_EXPRESSION_OFF_FLAGS 8
#define ENTRY_EXPRESSION_FLAG_TEXT 0x8000u  // a text expression (clear: a shape expression)

// Measure expression (12 bytes).
#define MEASURE_EXPRESSION_RECORD_SIZE 12
#define MEASURE_EXPRESSION_OFF_DEFINITION 0
#define MEASURE_EXPRESSION_OFF_FLAGS 10
#define MEASURE_EXPRESSION_FLAG_ONE_STAFF 0x1000u
#define MEASURE_EXPRESSION_FLAG_SHAPE 0x2000u  // a shape expression (clear: a text expression)

// Text expression definition (variable): a 12-byte head, then the text to a zero byte.
#define TEXT_EXPRESSION_DEF_OFF_FLAGS 10
#define TEXT_EXPRESSION_DEF_OFF_TEXT 12

// Shape expression definition (12 bytes).
#define SHAPE_EXPRESSION_DEF_RECORD_SIZE 12
#define SHAPE_EXPRESSION_DEF_OFF_SHAPE 0
#define SHAPE_EXPRESSION_DEF_OFF_VALUE 4
#define SHAPE_EXPRESSION_DEF_OFF_FLAGS 10

// --- articulation (10 bytes) -----------------------------------------------------------------
#define ARTICULATION_RECORD_SIZE 10
#define ARTICULATION_OFF_DEFINITION 0

// --- chord symbol (20 bytes) and chord suffix element (12 bytes) -----------------------------
#define CHORD_SYMBOL_RECORD_SIZE 20
#define CHORD_SYMBOL_OFF_REG 0  // bits 0 to 3: root (0 F, 1 G, 2 A, 3 B, 4 C, 5 D, 6 E)
#define CHORD_SYMBOL_OFF_ALT_BASS 2
#define CHORD_SYMBOL_OFF_SUFFIX 4  // chord suffix number
#define CHORD_SYMBOL_OFF_POS_ADD 6
#define CHORD_SYMBOL_OFF_LINE_ADD 8
#define CHORD_SYMBOL_ROOT_MASK 0x000Fu

#define CHORD_SUFFIX_RECORD_SIZE 12
#define CHORD_SUFFIX_OFF_SYMBOL 0  // a character code, or a number with CHORD_SUFFIX_FLAG_NUMBER
#define CHORD_SUFFIX_OFF_EFX 8
#define CHORD_SUFFIX_OFF_FLAGS 10
#define CHORD_SUFFIX_FLAG_MINUS 0x0010u
#define CHORD_SUFFIX_FLAG_PLUS 0x0020u
#define CHORD_SUFFIX_FLAG_SHARP 0x0040u
#define CHORD_SUFFIX_FLAG_FLAT 0x0080u
#define CHORD_SUFFIX_FLAG_NUMBER 0x0800u

// --- lyric, chorus and section syllables (10 bytes each) -------------------------------------
#define LYRIC_RECORD_SIZE 10
#define LYRIC_OFF_VERSE 0
#define LYRIC_OFF_SYLLABLE 2  // from 1

// --- measure text (10 bytes), page text (24 bytes), page graphic (34 bytes) ------------------
#define MEASURE_TEXT_RECORD_SIZE 10
#define MEASURE_TEXT_OFF_SPEC 0

#define PAGE_TEXT_RECORD_SIZE 24
#define PAGE_TEXT_OFF_SPEC 0
#define PAGE_TEXT_OFF_FIRST_PAGE 6
#define PAGE_TEXT_OFF_LAST_PAGE 8  // 0: no limit
#define PAGE_TEXT_OFF_FLAGS 10
#define PAGE_TEXT_CHOICE_MASK 0x0003u  // 1: odd pages only, 2: even pages only

#define PAGE_GRAPHIC_RECORD_SIZE 34
#define PAGE_GRAPHIC_OFF_FLAGS 14
#define PAGE_GRAPHIC_OFF_FIRST_PAGE 18
#define PAGE_GRAPHIC_OFF_LAST_PAGE 20     // 0: no limit
#define PAGE_GRAPHIC_CHOICE_MASK 0x000Fu  // 2: every page, 4: odd pages, 8: even pages

// --- page (22 bytes) and staff system (20 bytes) ---------------------------------------------
#define PAGE_RECORD_SIZE 22
#define PAGE_OFF_FIRST_SYSTEM 8

#define STAFF_SYSTEM_RECORD_SIZE 20
#define STAFF_SYSTEM_OFF_FIRST_MEASURE 8
#define STAFF_SYSTEM_OFF_NEXT_FIRST_MEASURE 10  // first measure of the next system

// --- accessors -------------------------------------------------------------------------------
// Each takes a whole record of the kind its name says.
static inline uint16_t StaffFlags(const uint8_t* staff) { return LeGetU16(staff, STAFF_OFF_FLAGS); }
static inline int16_t StaffTopLines(const uint8_t* staff) {
    return LeGetS16(staff, STAFF_OFF_TOP_LINES);
}
static inline int16_t StaffBottomLines(const uint8_t* staff) {
    return LeGetS16(staff, STAFF_OFF_BOTTOM_LINES);
}
// The staff's own clef: the byte of the clef word that the clef flags choose.
static inline int StaffClef(const uint8_t* staff) {
    uint16_t clefs = LeGetU16(staff, STAFF_OFF_CLEFS);
    return (LeGetU16(staff, STAFF_OFF_CLEF_FLAGS) & STAFF_CLEF_HIGH_BYTE) ? clefs >> 8
                                                                          : clefs & 0xFF;
}

static inline uint16_t MeasureFlags(const uint8_t* measure) {
    return LeGetU16(measure, MEASURE_OFF_FLAGS);
}
static inline void SetMeasureFlags(uint8_t* measure, uint16_t v) {
    LeSetU16(measure, MEASURE_OFF_FLAGS, v);
}
static inline uint16_t MeasureShapeFlags(const uint8_t* measure) {
    return LeGetU16(measure, MEASURE_OFF_SHAPE_FLAGS);
}
static inline int16_t MeasureKey(const uint8_t* measure) {
    return LeGetS16(measure, MEASURE_OFF_KEY);
}
static inline int16_t MeasureBeats(const uint8_t* measure) {
    return LeGetS16(measure, MEASURE_OFF_BEATS);
}
static inline int16_t MeasureBeatDuration(const uint8_t* measure) {
    return LeGetS16(measure, MEASURE_OFF_BEAT_DURATION);
}
static inline int MeasureBarlineKind(uint16_t measureFlags) {
    return (measureFlags >> MEASURE_BARLINE_SHIFT) & MEASURE_BARLINE_MASK;
}

static inline int16_t StaffMeasureClef(const uint8_t* staffMeasure) {
    return LeGetS16(staffMeasure, STAFF_MEASURE_OFF_CLEF);
}
static inline int StaffMeasureHasClefList(const uint8_t* staffMeasure) {
    return (LeGetU16(staffMeasure, STAFF_MEASURE_OFF_FLAGS) & STAFF_MEASURE_FLAG_CLEF_LIST) != 0;
}
