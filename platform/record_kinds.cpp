// The table of record kinds. Field names are the document file's; offsets, widths and
// signedness are the host's record layouts as the plug-ins read and write them. Bytes that
// no field names are kept as they are (the document file gives them as a hex base).
#include "platform/record_kinds.h"
#include "platform/stand_in_records.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/value_names.h"

namespace zhost {
namespace {

// Takes the array by reference, so the count comes from its type. A pointer does not compile here,
// where a quotient of sizeofs would quietly give a wrong count. Being constexpr, it can be used
// inside the constexpr tables below.
template <typename T, size_t N>
constexpr size_t CountOf(const T (&)[N]) {
    return N;
}

// --- names of flag bits ---------------------------------------------------------------------

constexpr FlagName kMeasureFlagNames[] = {
    {"repeatTexts", MEASURE_FLAG_REPEAT_TEXTS, "repeat texts are assigned to the measure"},
    {"ending", MEASURE_FLAG_ENDING, "the measure has an ending bracket"},
    {"endRepeat", MEASURE_FLAG_REPEAT_END, "a repeat ends here (right-hand repeat barline)"},
    {"startRepeat", MEASURE_FLAG_REPEAT_START, "a repeat starts here (left-hand repeat barline)"},
    // Bits 4 to 7 hold the barline kind, a 4-bit value; give at most one of these.
    {"barlineNormal", 0x0010, "barline kind 1: single", MEASURE_BARLINE_BITS},
    {"barlineDouble", 0x0020, "barline kind 2: double", MEASURE_BARLINE_BITS},
    {"barlineDashed", 0x0030, "barline kind 3: dashed", MEASURE_BARLINE_BITS},
    {"barlineThick", 0x0040, "barline kind 4: thick", MEASURE_BARLINE_BITS},
    {"barlineFinal", 0x0050, "barline kind 5: final (no kind bits: invisible)",
     MEASURE_BARLINE_BITS},
    {"measureTexts", MEASURE_FLAG_TEXTS, "measure texts are assigned to the measure"},
    {"breakRest", MEASURE_FLAG_BREAK_REST, "measure break rest (only logged)"},
    {"expressions", MEASURE_FLAG_EXPRESSIONS, "measure expressions are assigned to the measure"},
};
// The barline rows carry a mask as their fourth member because their values share bits: dashed,
// 0x0030, is also normal 0x0010 joined with double 0x0020. Only the whole 4-bit value tells them
// apart, and joining normal with double would turn the barline into a dashed one. A new barline
// kind needs the same mask.
constexpr FlagNameList kMeasureFlags = {kMeasureFlagNames, CountOf(kMeasureFlagNames)};

// Kept apart from kMeasureFlagNames because these bits belong to the measure's `shapeFlags` word
// and not to its `flags` word. A name put in the wrong list would set a bit in the wrong word.
constexpr FlagName kMeasureShapeFlagNames[] = {
    {"smartShapes", MEASURE_SHAPE_FLAG_SMART_SHAPES, "smart shapes are assigned to the measure"},
};
constexpr FlagNameList kMeasureShapeFlags = {kMeasureShapeFlagNames,
                                             CountOf(kMeasureShapeFlagNames)};

// Names for the staff's `flags` word. The choice between the two clefs of a staff is not among
// them: it sits in the `clefFlags` word, which has its own list.
constexpr FlagName kStaffFlagNames[] = {
    {"flatBeams", STAFF_FLAG_FLAT_BEAMS, "flat beams"},
    {"percussion", STAFF_FLAG_PERCUSSION, "percussion staff"},
    {"negativeRehearsalMark", STAFF_FLAG_NEG_REHEARSAL_MARK, "negative rehearsal mark"},
    {"tablature", STAFF_FLAG_TABLATURE, "tablature notes"},
    {"blankMeasure", STAFF_FLAG_BLANK_MEASURE,
     "blank measure (the importer sets it on every staff)"},
    {"shapeNotes", STAFF_FLAG_SHAPE_NOTES, "shape notes"},
    {"hideRepeatTopDot", STAFF_FLAG_HIDE_REPEAT_TOP_DOT, "hide the top dot of repeats"},
};
constexpr FlagNameList kStaffFlags = {kStaffFlagNames, CountOf(kStaffFlagNames)};

// Selects one byte of the `clefs` word. With `clefs` 0x0401 the staff's clef is 1 while this bit
// is clear and 4 once it is set.
constexpr FlagName kStaffClefFlagNames[] = {
    {"highClef", STAFF_CLEF_HIGH_BYTE,
     "the staff's clef is the high byte of `clefs` (else the low byte)"},
};
constexpr FlagNameList kStaffClefFlags = {kStaffClefFlagNames, CountOf(kStaffClefFlagNames)};

// Changes the meaning of the `clef` word in the same record. With the bit clear, 3 is host clef 3;
// with it set, 3 is clef list 3, whose clefs are the `clefListEntry` records with 3 as their
// `list` key word.
constexpr FlagName kStaffMeasureFlagNames[] = {
    {"clefList", STAFF_MEASURE_FLAG_CLEF_LIST, "`clef` is the number of a clef list"},
};
constexpr FlagNameList kStaffMeasureFlags = {kStaffMeasureFlagNames,
                                             CountOf(kStaffMeasureFlagNames)};

constexpr FlagName kTupletFlagNames[] = {
    {"numberShown", TUPLET_FLAG_NUMBER_SHOWN, "the tuplet number is shown"},
    {"above", TUPLET_FLAG_ABOVE, "placed above", TUPLET_FLAG_ABOVE},
    {"below", TUPLET_FLAG_BELOW, "placed below"},
    {"line", TUPLET_FLAG_LINE, "drawn with a line"},
    {"bend", TUPLET_FLAG_BEND, "drawn with a bent line"},
};
constexpr FlagNameList kTupletFlags = {kTupletFlagNames, CountOf(kTupletFlagNames)};

// Set means text here, while in kMeasureExpressionFlagNames a set bit means shape. A flags word of
// 0 is therefore a shape expression on an entry but a text expression on a measure, so the two
// lists cannot be swapped or merged.
constexpr FlagName kEntryExpressionFlagNames[] = {
    {"textExpression", ENTRY_EXPRESSION_FLAG_TEXT, "a text expression (clear: a shape expression)"},
};
constexpr FlagNameList kEntryExpressionFlags = {kEntryExpressionFlagNames,
                                                CountOf(kEntryExpressionFlagNames)};

// `shapeExpression` has the opposite sense of the entry's `textExpression`: leaving it out makes
// the expression a text expression.
constexpr FlagName kMeasureExpressionFlagNames[] = {
    {"oneStaff", MEASURE_EXPRESSION_FLAG_ONE_STAFF, "shown on one staff only"},
    {"shapeExpression", MEASURE_EXPRESSION_FLAG_SHAPE,
     "a shape expression (clear: a text expression)"},
};
constexpr FlagNameList kMeasureExpressionFlags = {kMeasureExpressionFlagNames,
                                                  CountOf(kMeasureExpressionFlagNames)};

// `number` decides how `symbol` is read. With it, a symbol of 7 is the number 7; without it, the
// digit 7 has to be given by its character code, 55.
constexpr FlagName kChordSuffixFlagNames[] = {
    {"minusPrefix", CHORD_SUFFIX_FLAG_MINUS, "minus prefix"},
    {"plusPrefix", CHORD_SUFFIX_FLAG_PLUS, "plus prefix"},
    {"sharpPrefix", CHORD_SUFFIX_FLAG_SHARP, "sharp prefix"},
    {"flatPrefix", CHORD_SUFFIX_FLAG_FLAT, "flat prefix"},
    {"number", CHORD_SUFFIX_FLAG_NUMBER, "the symbol is a number (else a character code)"},
};
constexpr FlagNameList kChordSuffixFlags = {kChordSuffixFlagNames, CountOf(kChordSuffixFlagNames)};

// The two names are values of one choice field and so share a mask. With neither given the choice
// is 0, and both together would make 3, which has no name here.
constexpr FlagName kPageTextFlagNames[] = {
    {"oddPages", 0x0001, "page choice 1: odd pages only", PAGE_TEXT_CHOICE_MASK},
    {"evenPages", 0x0002, "page choice 2: even pages only", PAGE_TEXT_CHOICE_MASK},
};
constexpr FlagNameList kPageTextFlags = {kPageTextFlagNames, CountOf(kPageTextFlagNames)};

// The choice values differ from those of page texts: 0x0002 means every page here but even pages
// in kPageTextFlagNames, and even pages are 0x0008 here. Code that handles both kinds must take
// the list that belongs to the record.
constexpr FlagName kPageGraphicFlagNames[] = {
    {"allPages", 0x0002, "page choice 2: every page (graphics of page 0)",
     PAGE_GRAPHIC_CHOICE_MASK},
    {"oddPages", 0x0004, "page choice 4: odd pages (graphics of page 0)", PAGE_GRAPHIC_CHOICE_MASK},
    {"evenPages", 0x0008, "page choice 8: even pages (graphics of page 0)",
     PAGE_GRAPHIC_CHOICE_MASK},
};
constexpr FlagNameList kPageGraphicFlags = {kPageGraphicFlagNames, CountOf(kPageGraphicFlagNames)};

// Several names describe their clear state too: a flags word of 0 is a rest with its stem down, so
// a sounding note needs `note`. Names such as `lyrics`, `articulations` and `notehead` announce
// records of other kinds that are keyed by this entry's number.
constexpr FlagName kEntryFlagNames[] = {
    {"stemUp", ENTRY_FLAG_STEM_UP, "stem up (clear: stem down)"},
    {"splitStems", ENTRY_FLAG_SPLIT_STEMS, "split stems"},
    {"doubleStem", ENTRY_FLAG_DOUBLE_STEM, "double stemming"},
    {"reverseDownStems", ENTRY_FLAG_REVERSE_DOWN_STEMS, "all down stems reversed"},
    {"reverseUpStems", ENTRY_FLAG_REVERSE_UP_STEMS, "all up stems reversed"},
    {"crossStaffDown", ENTRY_FLAG_CROSS_STAFF_DOWN, "cross-staff placement downwards"},
    {"crossStaffUp", ENTRY_FLAG_CROSS_STAFF_UP, "cross-staff placement upwards"},
    {"stemTail", ENTRY_FLAG_STEM_TAIL, "stem tail"},
    {"stemFrozen", ENTRY_FLAG_STEM_FROZEN, "stem direction frozen"},
    {"hidden", ENTRY_FLAG_HIDDEN, "hidden entry"},
    {"tupletStart", ENTRY_FLAG_TUPLET_START, "tuplets start at this entry"},
    {"lyrics", ENTRY_FLAG_LYRICS, "lyrics attached"},
    {"articulations", ENTRY_FLAG_ARTICULATIONS, "articulations attached"},
    {"notehead", ENTRY_FLAG_NOTEHEAD, "a notehead record exists for the entry"},
    {"grace", ENTRY_FLAG_GRACE, "grace note"},
    {"chordSymbols", ENTRY_FLAG_CHORD_SYMBOLS, "chord symbols attached"},
    {"note", ENTRY_FLAG_NOTE, "note entry (clear: rest)"},
    {"imported", ENTRY_FLAG_IMPORTED, "created by the importer"},
};
constexpr FlagNameList kEntryFlags = {kEntryFlagNames, CountOf(kEntryFlagNames)};

// Belongs to the separate 2-byte `marks` word. `expressions` is found here and not among the entry
// flags, although it announces attached records in the same way as `lyrics` does there.
constexpr FlagName kEntryMarkNames[] = {
    {"expressions", ENTRY_MARK_EXPRESSIONS, "entry expressions attached"},
    {"inTuplet", ENTRY_MARK_IN_TUPLET, "the entry lies inside a tuplet"},
    {"slur", ENTRY_MARK_SLUR, "a slur starts or ends at this entry"},
    {"graceSlash", ENTRY_MARK_GRACE_SLASH, "grace note with a slash"},
};
constexpr FlagNameList kEntryMarks = {kEntryMarkNames, CountOf(kEntryMarkNames)};

// Flags of a single note inside an entry. `imported` also exists as an entry flag; the names may
// repeat because each flags field refers to its own list, and the two constants are independent.
constexpr FlagName kNoteFlagNames[] = {
    {"accidentalParentheses", NOTE_FLAG_ACC_PARENTHESES, "the accidental is drawn in parentheses"},
    {"accidentalShown", NOTE_FLAG_ACC_SHOWN, "the accidental is shown"},
    {"dividingStem", NOTE_FLAG_DIVIDING_STEM, "dividing stem"},
    {"crossStaff", NOTE_FLAG_CROSS_STAFF, "the note crosses to another staff"},
    {"tieEnd", NOTE_FLAG_TIE_END, "a tie ends at this note"},
    {"tieStart", NOTE_FLAG_TIE_START, "a tie starts at this note"},
    {"imported", NOTE_FLAG_IMPORTED, "created by the importer"},
};
constexpr FlagNameList kNoteFlags = {kNoteFlagNames, CountOf(kNoteFlagNames)};

// --- keys -------------------------------------------------------------------------------------

constexpr KeyFieldDesc kKeyPage[] = {{"page", 1, false, "page number"}};
// Used by both `staff` and `partGroup`, so a change of these names changes the document form of
// both kinds.
constexpr KeyFieldDesc kKeyStaff[] = {
    {"staff", 1, false, "staff id"},
    {"variant", 1, true, "0: the staff; 1: the staff's record for the clef lookup"}};
// Names one word of a two-word key. The key length is the number stated in the kKinds row, not the
// number of words named here, so the second word simply has no name.
constexpr KeyFieldDesc kKeyTextSpec[] = {{"textSpec", 1, false, "text spec number"}};
constexpr KeyFieldDesc kKeyTextBlock[] = {{"block", 1, false, "text block number"}};
constexpr KeyFieldDesc kKeyMeasure[] = {{"measure", 1, false, "measure number"}};
// Names two words of a three-word key. There is no incident because a staff has one such record
// per measure; kinds that can repeat there use kKeyStaffMeasureIncident.
constexpr KeyFieldDesc kKeyStaffMeasure[] = {{"staff", 1, false, "staff id"},
                                             {"measure", 1, false, "measure number"}};
// A clef list is spread over several records that share `list`: a list of three clefs has the
// indexes 0, 1 and 2.
constexpr KeyFieldDesc kKeyClefList[] = {{"list", 1, false, "clef list number"},
                                         {"index", 1, false, "entry index in the list, from 0"}};
// Shared by `repeatText`, `smartShapeMeasure` and `measureExpression`. The second expression of
// measure 5 has the key words 5 and 1.
constexpr KeyFieldDesc kKeyMeasureIncident[] = {{"measure", 1, false, "measure number"},
                                                {"incident", 1, true, "0, 1, ... per measure"}};
// `entry` takes two key words, low word first, and `note` the third. Entry 70000 is 0x00011170, so
// the key of its first note is 0x1170, 0x0001, 0. The word counts add up to the key length of 3 in
// the kKinds row.
constexpr KeyFieldDesc kKeyNotehead[] = {
    {"entry", 2, false, "entry number"},
    {"note", 1, true, "note index in the entry (note ID - 1)"}};
// Same layout as the notehead key, but the last word only numbers the records of one kind on the
// entry and says nothing about a note. The order of the words must agree with the entry-keyed rows
// in record_keys.cpp, which expect the entry number in words 0 and 1.
constexpr KeyFieldDesc kKeyEntryIncident[] = {{"entry", 2, false, "entry number"},
                                              {"incident", 1, true, "0, 1, ... per entry"}};
// Only half of the entry number fits, so different entries can share a key: entries 4464 and 70000
// both have the low word 4464. The entry cannot be recovered from this key alone.
constexpr KeyFieldDesc kKeySmartShapeDetail[] = {
    {"entryLow", 1, false, "low 16 bits of the entry number"}};
// Used for text and for shape expression definitions alike. The tag keeps them apart, so
// definition 3 of one kind is not definition 3 of the other.
constexpr KeyFieldDesc kKeyDefinition[] = {{"definition", 1, false, "definition number"}};
// One suffix is made of several records: a suffix of three symbols has three records with the same
// `suffix` and the elements 0, 1 and 2.
constexpr KeyFieldDesc kKeyChordSuffix[] = {{"suffix", 1, false, "suffix number"},
                                            {"element", 1, false, "element index, from 0"}};
constexpr KeyFieldDesc kKeyVerse[] = {{"verse", 1, false, "verse number"}};
// All three key words are named, so several texts or graphics can stand on one staff in one
// measure, told apart by `incident`.
constexpr KeyFieldDesc kKeyStaffMeasureIncident[] = {
    {"staff", 1, false, "staff id"},
    {"measure", 1, false, "measure number"},
    {"incident", 1, true, "0, 1, ... per staff and measure"}};
// Page 0 is a key of its own that stands for every page, not a missing page number. `pageTextRole`
// uses this key too, so that a role has exactly the key words of the page text it describes.
constexpr KeyFieldDesc kKeyPageIncident[] = {{"page", 1, false, "page number (0: every page)"},
                                             {"incident", 1, true, "0, 1, ... per page"}};
constexpr KeyFieldDesc kKeySystem[] = {{"system", 1, false, "staff system number"}};
// The index is one less than the slot number: slot 1 is found at index 0.
constexpr KeyFieldDesc kKeyStaffSlot[] = {{"list", 1, false, "list word (slots exist in list 0)"},
                                          {"index", 1, false, "slot - 1"}};

// --- fields -----------------------------------------------------------------------------------

constexpr FieldDesc kPageFields[] = {
    {"firstSystem", PAGE_OFF_FIRST_SYSTEM, 2, true, "first staff system on the page", nullptr},
};
// The names of a staff are reached in two steps: `fullName` or `shortName` gives a text spec
// number, and that record's `textBlock` gives the record with the characters. `topLines` 0 does
// not mean a staff without lines; the count then comes from `bottomLines`.
constexpr FieldDesc kStaffFields[] = {
    {"word0", STAFF_OFF_WORD0, 2, true, "-48 on a one-line staff built by the importer", nullptr},
    {"word6", STAFF_OFF_WORD6, 2, true, "7 on a one-line staff built by the importer", nullptr},
    {"flags", STAFF_OFF_FLAGS, 2, false, "staff flags", &kStaffFlags},
    {"clefs", STAFF_OFF_CLEFS, 2, false,
     "two clef numbers: low byte and high byte (a name: the low byte)", nullptr, false,
     &kClefNames},
    {"topLines", STAFF_OFF_TOP_LINES, 2, true, "top line count (0: take the bottom line count)",
     nullptr},
    {"bottomLines", STAFF_OFF_BOTTOM_LINES, 2, true, "bottom line count", nullptr},
    {"word18", STAFF_OFF_WORD18, 2, true, "48 on a one-line staff built by the importer", nullptr},
    {"clefFlags", STAFF_OFF_CLEF_FLAGS, 2, false, "which byte of `clefs` is the staff's clef",
     &kStaffClefFlags},
    {"fullName", STAFF_OFF_FULL_NAME, 2, false, "text spec number of the full name", nullptr},
    {"shortName", STAFF_OFF_SHORT_NAME, 2, false, "text spec number of the short name", nullptr},
    {"scoreId", STAFF_OFF_SCORE_ID, 2, true, "ID of the imported score element", nullptr},
};
// The key holds the position and the record holds the staff id, so reordering staves changes this
// value and leaves the staff records' own keys alone.
constexpr FieldDesc kStaffSlotFields[] = {
    {"staff", STAFF_SLOT_OFF_STAFF, 2, true, "staff id held by the slot", nullptr},
};
// The middle link between a record that shows a text, such as a page text or a staff name, and the
// block that holds its characters.
constexpr FieldDesc kTextSpecFields[] = {
    {"textBlock", TEXT_SPEC_OFF_BLOCK, 2, false, "text block number", nullptr},
};
// The key packs mode and accidentals into one word: three sharps in major are 0x0003, and two
// flats in minor are 0x01FE, with 1 in the high byte and 0xFE as the signed value -2 in the low
// one. For the meter, 3/2 is `beats` 3 with `beatDuration` 2048, and 6/8 counted in eighths is 6
// with 512.
constexpr FieldDesc kMeasureFields[] = {
    {"keySignature", MEASURE_OFF_KEY, 2, true,
     "key: high byte 0 major, 1 minor; low byte the signed count of sharps (+) or flats (-)",
     nullptr, false, &kKeyNames},
    {"beats", MEASURE_OFF_BEATS, 2, true, "beats per measure", nullptr},
    {"beatDuration", MEASURE_OFF_BEAT_DURATION, 2, true, "beat duration, 1024 per quarter note",
     nullptr, false, &kDurationNames},
    {"shapeFlags", MEASURE_OFF_SHAPE_FLAGS, 2, false, "smart-shape flags", &kMeasureShapeFlags},
    {"flags", MEASURE_OFF_FLAGS, 2, false, "repeat and text flags; bits 4 to 7 the barline kind",
     &kMeasureFlags},
};
// `clef` accepts clef names, but these are clef numbers. When the `clefList` flag is set the same
// word is a list number, so it has to be given as a number then.
constexpr FieldDesc kStaffMeasureFields[] = {
    {"clef", STAFF_MEASURE_OFF_CLEF, 2, true,
     "host clef number (or clef list number with `clefList`)", nullptr, false, &kClefNames},
    {"flags", STAFF_MEASURE_OFF_FLAGS, 2, false, "flags", &kStaffMeasureFlags},
};
// Each record is one clef change. `position` is measured in host units from the start of the
// measure, not in the note durations used elsewhere, so 1024 is not a quarter note here.
constexpr FieldDesc kClefListFields[] = {
    {"clef", CLEF_LIST_OFF_CLEF, 2, true, "host clef number", nullptr, false, &kClefNames},
    {"position", CLEF_LIST_OFF_POSITION, 2, true,
     "where the clef takes effect: host units from the start of the measure", nullptr},
};
constexpr FieldDesc kRepeatTextFields[] = {
    {"target", REPEAT_TEXT_OFF_TARGET, 2, true, "target measure, or the number shown in the text",
     nullptr},
    {"repeatText", REPEAT_TEXT_OFF_NUMBER, 2, true, "repeat text number", nullptr, false,
     &kRepeatTextNames},
};
// `noteId` repeats what the key says, but counts from 1: the first note has key word 0 and note ID
// 1. The two have to be changed together.
constexpr FieldDesc kNoteheadFields[] = {
    {"noteId", NOTEHEAD_OFF_NOTE_ID, 2, false, "note ID", nullptr},
    {"word2", NOTEHEAD_OFF_WORD2, 2, false, "100 when written by the importer", nullptr},
    {"word4", NOTEHEAD_OFF_WORD4, 2, false, "0 when written by the importer", nullptr},
    {"word6", NOTEHEAD_OFF_WORD6, 2, false, "0 when written by the importer", nullptr},
    {"glyph", NOTEHEAD_OFF_GLYPH, 2, false, "notehead glyph code in the music font", nullptr},
};
// Two products describe the tuplet: number times unit as written, and number times unit as it
// sounds. An eighth-note triplet is 3 of 512 in the time of 2 of 512, so 1536 written units last
// 1024, one quarter.
constexpr FieldDesc kTupletFields[] = {
    {"tupletNumber", TUPLET_OFF_NUMBER, 2, true, "notes in the tuplet", nullptr},
    {"tupletDuration", TUPLET_OFF_SYMBOL_DURATION, 2, true, "duration unit of those notes", nullptr,
     false, &kDurationNames},
    {"referenceNumber", TUPLET_OFF_REF_NUMBER, 2, true, "number of notes the tuplet stands for",
     nullptr},
    {"referenceDuration", TUPLET_OFF_REF_DURATION, 2, true, "duration unit of those", nullptr,
     false, &kDurationNames},
    {"flags", TUPLET_OFF_FLAGS, 2, false, "placement and drawing", &kTupletFlags},
};
constexpr FieldDesc kSmartShapeDetailFields[] = {
    {"value", SMART_SHAPE_DETAIL_OFF_VALUE, 2, false, "first field (only logged)", nullptr},
};
constexpr FieldDesc kSmartShapeMeasureFields[] = {
    {"shape", SMART_SHAPE_MEASURE_OFF_SHAPE, 2, false, "smart shape number", nullptr},
    {"center", SMART_SHAPE_MEASURE_OFF_CENTER, 2, false, "center value", nullptr},
};
// `definition` alone is ambiguous: the `textExpression` flag decides whether it numbers a text or
// a shape expression definition.
constexpr FieldDesc kEntryExpressionFields[] = {
    {"definition", ENTRY_EXPRESSION_OFF_DEFINITION, 2, false, "expression definition number",
     nullptr},
    {"flags", ENTRY_EXPRESSION_OFF_FLAGS, 2, false, "flags", &kEntryExpressionFlags},
};
// Only the head before the text can have named fields. This kind has no fixed size, so the check
// below uses the start of the text as the limit.
constexpr FieldDesc kTextExpressionDefFields[] = {
    {"flags", TEXT_EXPRESSION_DEF_OFF_FLAGS, 2, false, "flags (only logged)", nullptr},
};
constexpr FieldDesc kShapeExpressionDefFields[] = {
    {"shape", SHAPE_EXPRESSION_DEF_OFF_SHAPE, 2, false, "shape definition number", nullptr},
    {"value", SHAPE_EXPRESSION_DEF_OFF_VALUE, 2, true, "value (only logged)", nullptr},
    {"flags", SHAPE_EXPRESSION_DEF_OFF_FLAGS, 2, false, "flags (only logged)", nullptr},
};
constexpr FieldDesc kArticulationFields[] = {
    {"definition", ARTICULATION_OFF_DEFINITION, 2, false, "articulation definition number",
     nullptr},
};
// As with entry expressions, the flags decide which kind of definition is meant, but 0 selects a
// text expression here.
constexpr FieldDesc kMeasureExpressionFields[] = {
    {"definition", MEASURE_EXPRESSION_OFF_DEFINITION, 2, false, "expression definition number",
     nullptr},
    {"flags", MEASURE_EXPRESSION_OFF_FLAGS, 2, false, "0: a text expression",
     &kMeasureExpressionFlags},
};
// `reg` holds a small number in its low bits and not a set of flags, so it has no flag list and is
// given as a whole number. Its roots count from F, not from C: a chord on C has 4 there and one on
// G has 1.
constexpr FieldDesc kChordSymbolFields[] = {
    {"reg", CHORD_SYMBOL_OFF_REG, 2, false, "bits 0 to 3: root (0 F, 1 G, 2 A, 3 B, 4 C, 5 D, 6 E)",
     nullptr},
    {"altBass", CHORD_SYMBOL_OFF_ALT_BASS, 2, false, "alternate bass (only logged)", nullptr},
    {"suffix", CHORD_SYMBOL_OFF_SUFFIX, 2, false, "chord suffix number", nullptr},
    {"posAdd", CHORD_SYMBOL_OFF_POS_ADD, 2, true, "position (only logged)", nullptr},
    {"lineAdd", CHORD_SYMBOL_OFF_LINE_ADD, 2, true, "line (only logged)", nullptr},
};
// Whether `symbol` is a character or a number can only be told from `flags`, so both must be read
// and changed together.
constexpr FieldDesc kChordSuffixFields[] = {
    {"symbol", CHORD_SUFFIX_OFF_SYMBOL, 2, true, "a character code, or a number with `number`",
     nullptr},
    {"efx", CHORD_SUFFIX_OFF_EFX, 2, false, "effects (only logged)", nullptr},
    {"flags", CHORD_SUFFIX_OFF_FLAGS, 2, false, "prefixes and kind of symbol", &kChordSuffixFlags},
};
// `chorus` and `section` records have the same size but do not use this list; their rows in kKinds
// name no fields.
constexpr FieldDesc kLyricFields[] = {
    {"verse", LYRIC_OFF_VERSE, 2, false, "verse number", nullptr},
    {"syllable", LYRIC_OFF_SYLLABLE, 2, true, "syllable number, from 1", nullptr},
};
constexpr FieldDesc kMeasureTextFields[] = {
    {"textSpec", MEASURE_TEXT_OFF_SPEC, 2, false, "text spec number", nullptr},
};
// The page fields and `flags` limit a text together: a text can have a range of pages and still
// appear on odd pages only. 0 in `lastPage` leaves the range open at the end.
constexpr FieldDesc kPageTextFields[] = {
    {"textSpec", PAGE_TEXT_OFF_SPEC, 2, false, "text spec number", nullptr},
    {"firstPage", PAGE_TEXT_OFF_FIRST_PAGE, 2, true, "first page field", nullptr},
    {"lastPage", PAGE_TEXT_OFF_LAST_PAGE, 2, true, "second page field (0: no limit)", nullptr},
    {"flags", PAGE_TEXT_OFF_FLAGS, 2, false, "bits 0 and 1: page choice", &kPageTextFlags},
};
// `staves` counts slots and includes the staff in the key: a value of 2 joins that staff with the
// one in the next slot. The count follows slot order, not staff ids.
constexpr FieldDesc kPartGroupFields[] = {
    {"staves", PART_GROUP_OFF_STAVES, 2, false, "how many slots from the first staff on",
     nullptr},
};
// The role is a plain number, so names cannot be combined as with flags. The text it describes is
// the `pageText` record with the same page and incident.
constexpr FieldDesc kPageTextRoleFields[] = {
    {"role", PAGE_TEXT_ROLE_OFF_ROLE, 2, false,
     "0 other, 1 title, 2 subtitle, 3 composer, 4 lyricist, 5 arranger, 6 rights", nullptr},
};
constexpr FieldDesc kPageGraphicFields[] = {
    {"flags", PAGE_GRAPHIC_OFF_FLAGS, 2, false, "bits 0 to 3: page choice", &kPageGraphicFlags},
    {"firstPage", PAGE_GRAPHIC_OFF_FIRST_PAGE, 2, true, "first page field", nullptr},
    {"lastPage", PAGE_GRAPHIC_OFF_LAST_PAGE, 2, true, "second page field (0: no limit)", nullptr},
};
// `nextFirstMeasure` is the first measure that is no longer part of the system. Measures 1 to 4
// give 1 and 5, and the difference is the number of measures.
constexpr FieldDesc kStaffSystemFields[] = {
    {"firstMeasure", STAFF_SYSTEM_OFF_FIRST_MEASURE, 2, true, "first measure of the system",
     nullptr},
    {"nextFirstMeasure", STAFF_SYSTEM_OFF_NEXT_FIRST_MEASURE, 2, true,
     "first measure of the next system", nullptr},
};
constexpr FieldDesc kBackwardRepeatFields[] = {
    {"word2", BACKWARD_REPEAT_OFF_WORD2, 2, true, "2 when written by the importer", nullptr},
    {"startMeasure", BACKWARD_REPEAT_OFF_START, 2, true, "measure where the repeat starts",
     nullptr},
    {"flags", BACKWARD_REPEAT_OFF_FLAGS, 2, false, "0x0840 when written by the importer", nullptr},
};
constexpr FieldDesc kRepeatDetailFields[] = {
    {"word2", REPEAT_DETAIL_OFF_WORD2, 2, true, "0 when written by the importer", nullptr},
    {"flags", REPEAT_DETAIL_OFF_FLAGS, 2, false, "0x3400 set by the importer", nullptr},
    {"word24", REPEAT_DETAIL_OFF_WORD24, 2, true, "1 when written by the importer", nullptr},
    {"word26", REPEAT_DETAIL_OFF_WORD26, 2, true, "1 when written by the importer", nullptr},
};

// Entries are not records and have no row in kKinds; this list is handed out by EntryFieldList. It
// covers the entry's own fields, while the notes have their own list. Durations include dots: a
// quarter is 1024, a dotted quarter 1536 and a sixteenth 256.
constexpr FieldDesc kEntryFields[] = {
    {"number", ENTRY_OFF_NUMBER, 4, false, "entry number (0 or absent: the host assigns one)",
     nullptr, true},
    {"duration", ENTRY_OFF_DURATION, 2, true, "duration, 1024 per quarter note, dots included",
     nullptr, true, &kDurationNames},
    {"flags", ENTRY_OFF_FLAGS, 4, false, "entry flags", &kEntryFlags},
    {"marks", ENTRY_OFF_MARKS, 2, false, "entry marks", &kEntryMarks},
};
// Offsets count from the start of a note, not of the entry. Pitch depends on the key: in C major
// displacement 0 is middle C, 7 the C above and -1 the B below. In G major 0 is the G above middle
// C and 6 is F sharp with alteration 0, since the signature already raises it; alteration -1 makes
// it F natural.
constexpr FieldDesc kNoteFields[] = {
    {"displacement", NOTE_OFF_DISPLACEMENT, 2, true,
     "diatonic steps from the tonic in the octave that starts at middle C", nullptr, true},
    {"alteration", NOTE_OFF_ALTERATION, 2, true, "semitones relative to the key signature",
     nullptr},
    {"id", NOTE_OFF_ID, 2, false, "note ID (0 or absent: the host assigns one)", nullptr},
    {"flags", NOTE_OFF_FLAGS, 4, false, "note flags", &kNoteFlags},
};

// Pairs an array with its count, so that a field added to an array reaches the table without a
// number to update.
#define FIELDS(array) \
    FieldList { array, CountOf(array) }
// For kinds whose bytes have no named parts. The null pointer is harmless with a count of 0, since
// loops over the list then never read it.
#define NO_FIELDS \
    FieldList { nullptr, 0 }
// Expands to two initializers without braces, because the key names and their count are separate
// neighbouring members of RecordKind. It therefore fills two places in a row.
#define KEY(array) array, CountOf(array)

// Initializers go by position: name, tag, key words, key names and their count, record size, text
// offset, fields, description. Size 0 marks a kind without a fixed size. Text offset -1 means no
// text, 0 means the text starts at the first byte, and a larger value means a head comes first.
// The key length has to equal the length of the tag's row in record_keys.cpp. Lookups take the
// first match, so a second row with the same name or tag would not be found.
constexpr RecordKind kKinds[] = {
    {"page", TAG_PAGE, 2, KEY(kKeyPage), PAGE_RECORD_SIZE, -1, FIELDS(kPageFields),
     "Page of the layout"},
    {"staffSystem", TAG_STAFF_SYSTEM, 2, KEY(kKeySystem), STAFF_SYSTEM_RECORD_SIZE, -1,
     FIELDS(kStaffSystemFields), "Staff system of the layout"},
    {"staff", TAG_STAFF, 2, KEY(kKeyStaff), STAFF_RECORD_SIZE, -1, FIELDS(kStaffFields),
     "A staff: its line counts, clefs and names"},
    // The host makes these from the slot list; the document file gives that list as "slots".
    {"staffSlot", TAG_STAFF_SLOT, 2, KEY(kKeyStaffSlot), STAFF_SLOT_RECORD_SIZE, -1,
     FIELDS(kStaffSlotFields),
     "The host's view of one staff slot, made from the slot list (`slots`); never given as a "
     "record"},
    {"textSpec", TAG_TEXT_SPEC, 2, KEY(kKeyTextSpec), TEXT_SPEC_RECORD_SIZE, -1,
     FIELDS(kTextSpecFields), "Text spec: names the text block of a text"},
    {"textBlock", TAG_TEXT_BLOCK, 2, KEY(kKeyTextBlock), 0, 0, NO_FIELDS,
     "Text block: the characters of a text, format commands included"},
    {"measure", TAG_MEASURE, 2, KEY(kKeyMeasure), MEASURE_RECORD_SIZE, -1, FIELDS(kMeasureFields),
     "Measure, numbered 1..n without gaps"},
    {"perStaffMeasure", TAG_STAFF_MEASURE, 3, KEY(kKeyStaffMeasure), STAFF_MEASURE_RECORD_SIZE, -1,
     FIELDS(kStaffMeasureFields), "Clef of one staff in one measure"},
    {"clefListEntry", TAG_CLEF_LIST, 3, KEY(kKeyClefList), CLEF_LIST_RECORD_SIZE, -1,
     FIELDS(kClefListFields), "One clef of a clef list (clef changes inside a measure)"},
    {"backwardRepeat", TAG_BACKWARD_REPEAT, 2, KEY(kKeyMeasure), BACKWARD_REPEAT_RECORD_SIZE, -1,
     FIELDS(kBackwardRepeatFields), "Backward repeat at the end of a measure"},
    {"repeatDetail", TAG_REPEAT_DETAIL, 2, KEY(kKeyMeasure), REPEAT_DETAIL_RECORD_SIZE, -1,
     FIELDS(kRepeatDetailFields), "Repeat details of a measure"},
    {"repeatText", TAG_REPEAT_TEXT, 2, KEY(kKeyMeasureIncident), REPEAT_TEXT_RECORD_SIZE, -1,
     FIELDS(kRepeatTextFields), "Repeat text assigned to a measure"},
    {"smartShapeMeasure", TAG_SMART_SHAPE_MEASURE, 2, KEY(kKeyMeasureIncident),
     SMART_SHAPE_MEASURE_RECORD_SIZE, -1, FIELDS(kSmartShapeMeasureFields),
     "Smart shape assigned to a measure"},
    {"measureExpression", TAG_MEASURE_EXPRESSION, 2, KEY(kKeyMeasureIncident),
     MEASURE_EXPRESSION_RECORD_SIZE, -1, FIELDS(kMeasureExpressionFields),
     "Expression assigned to a measure"},
    {"measureText", TAG_MEASURE_TEXT, 3, KEY(kKeyStaffMeasureIncident), MEASURE_TEXT_RECORD_SIZE,
     -1, FIELDS(kMeasureTextFields), "Text assigned to one staff in one measure"},
    {"measureGraphic", TAG_MEASURE_GRAPHIC, 3, KEY(kKeyStaffMeasureIncident), 0, -1, NO_FIELDS,
     "Graphic assigned to one staff in one measure (only its existence is read)"},
    {"notehead", TAG_NOTEHEAD, 3, KEY(kKeyNotehead), NOTEHEAD_RECORD_SIZE, -1,
     FIELDS(kNoteheadFields), "Notehead of an entry"},
    {"tuplet", TAG_TUPLET, 3, KEY(kKeyEntryIncident), TUPLET_RECORD_SIZE, -1, FIELDS(kTupletFields),
     "Tuplet starting at an entry"},
    {"smartShapeDetail", TAG_SMART_SHAPE_DETAIL, 2, KEY(kKeySmartShapeDetail),
     SMART_SHAPE_DETAIL_RECORD_SIZE, -1, FIELDS(kSmartShapeDetailFields),
     "Smart-shape detail of an entry"},
    {"entryExpression", TAG_ENTRY_EXPRESSION, 3, KEY(kKeyEntryIncident),
     ENTRY_EXPRESSION_RECORD_SIZE, -1, FIELDS(kEntryExpressionFields),
     "Expression attached to an entry"},
    {"articulation", TAG_ARTICULATION, 3, KEY(kKeyEntryIncident), ARTICULATION_RECORD_SIZE, -1,
     FIELDS(kArticulationFields), "Articulation attached to an entry"},
    {"chordSymbol", TAG_CHORD_SYMBOL, 3, KEY(kKeyEntryIncident), CHORD_SYMBOL_RECORD_SIZE, -1,
     FIELDS(kChordSymbolFields), "Chord symbol attached to an entry"},
    {"lyric", TAG_LYRIC, 3, KEY(kKeyEntryIncident), LYRIC_RECORD_SIZE, -1, FIELDS(kLyricFields),
     "Verse syllable attached to an entry"},
    {"chorus", TAG_CHORUS, 3, KEY(kKeyEntryIncident), LYRIC_RECORD_SIZE, -1, NO_FIELDS,
     "Chorus syllable attached to an entry (only its existence is read)"},
    {"section", TAG_SECTION, 3, KEY(kKeyEntryIncident), LYRIC_RECORD_SIZE, -1, NO_FIELDS,
     "Section syllable attached to an entry (only its existence is read)"},
    {"textExpressionDef", TAG_TEXT_EXPRESSION_DEF, 2, KEY(kKeyDefinition), 0,
     TEXT_EXPRESSION_DEF_OFF_TEXT, FIELDS(kTextExpressionDefFields),
     "Text expression definition: a 12-byte head, then the text"},
    {"shapeExpressionDef", TAG_SHAPE_EXPRESSION_DEF, 2, KEY(kKeyDefinition),
     SHAPE_EXPRESSION_DEF_RECORD_SIZE, -1, FIELDS(kShapeExpressionDefFields),
     "Shape expression definition"},
    {"chordSuffix", TAG_CHORD_SUFFIX, 2, KEY(kKeyChordSuffix), CHORD_SUFFIX_RECORD_SIZE, -1,
     FIELDS(kChordSuffixFields), "One element of a chord suffix"},
    {"verseText", TAG_VERSE_TEXT, 2, KEY(kKeyVerse), 0, 0, NO_FIELDS,
     "Text of a verse, format commands included"},
    {"pageText", TAG_PAGE_TEXT, 2, KEY(kKeyPageIncident), PAGE_TEXT_RECORD_SIZE, -1,
     FIELDS(kPageTextFields), "Text assigned to a page"},
    {"pageGraphic", TAG_PAGE_GRAPHIC, 2, KEY(kKeyPageIncident), PAGE_GRAPHIC_RECORD_SIZE, -1,
     FIELDS(kPageGraphicFields), "Graphic assigned to a page"},
    // The stand-in's own records (platform/stand_in_records.h): no plug-in reads them.
    {"partGroup", TAG_PART_GROUP, 2, KEY(kKeyStaff), PART_GROUP_RECORD_SIZE, -1,
     FIELDS(kPartGroupFields),
     "The stand-in's own: the staves, from this one on in slot order, that form one part"},
    {"pageTextRole", TAG_PAGE_TEXT_ROLE, 2, KEY(kKeyPageIncident), PAGE_TEXT_ROLE_RECORD_SIZE, -1,
     FIELDS(kPageTextRoleFields),
     "The stand-in's own: what the page text of the same key is (title, composer, ...)"},
};

#undef FIELDS
#undef NO_FIELDS
#undef KEY

// --- checks of the table against the record layouts -----------------------------------------

constexpr const RecordKind* KindOf(uint32_t tag) {
    // Works at compile time, which the checks below depend on; it gives the same answer as
    // FindRecordKindByTag, the first row with the tag.
    for (const RecordKind& kind : kKinds)
        if (kind.tag == tag) return &kind;
    // A tag without a row gives null, which KindSizeIs turns into false, so a deleted row stops
    // the build.
    return nullptr;
}
// The null test has to come first: reading through a null pointer is not allowed in a constant
// expression and would hide the assertion's own message behind another error.
constexpr bool KindSizeIs(uint32_t tag, uint16_t size) {
    return KindOf(tag) != nullptr && KindOf(tag)->size == size;
}
// Every named field lies inside its record: before the end of a fixed-size record, before
// the text of a text record.
constexpr bool FieldsFit(FieldList fields, unsigned end) {
    // The last byte of a field counts, not just its offset. In an entry of 146 bytes a 2-byte
    // field may start at 144, as 144 + 2 is 146, but not at 145. An empty list passes for any end,
    // even 0.
    for (size_t i = 0; i < fields.count; ++i)
        if (fields.items[i].offset + fields.items[i].width > end) return false;
    return true;
}
// Covers the whole table, so a new kind is checked without an assertion of its own.
constexpr bool EveryKindsFieldsFit() {
    for (const RecordKind& kind : kKinds) {
        // The limit is the fixed size if there is one, else the start of the text. When the text
        // starts at byte 0, or there is neither size nor text, the limit is 0 and any named field
        // fails the check.
        unsigned end = kind.size != 0 ? kind.size : (kind.textOffset > 0 ? kind.textOffset : 0);
        if (!FieldsFit(kind.fields, end)) return false;
    }
    return true;
}

// These assertions stop the build when a row is missing or was given the size of a different
// layout, for example after copying a neighbouring row. They cost nothing at run time.
static_assert(KindSizeIs(TAG_PAGE, PAGE_RECORD_SIZE), "page");
static_assert(KindSizeIs(TAG_STAFF_SYSTEM, STAFF_SYSTEM_RECORD_SIZE), "staff system");
static_assert(KindSizeIs(TAG_STAFF, STAFF_RECORD_SIZE), "staff");
static_assert(KindSizeIs(TAG_STAFF_SLOT, STAFF_SLOT_RECORD_SIZE), "staff slot");
static_assert(KindSizeIs(TAG_TEXT_SPEC, TEXT_SPEC_RECORD_SIZE), "text spec");
static_assert(KindSizeIs(TAG_MEASURE, MEASURE_RECORD_SIZE), "measure");
static_assert(KindSizeIs(TAG_STAFF_MEASURE, STAFF_MEASURE_RECORD_SIZE), "per-staff measure");
static_assert(KindSizeIs(TAG_CLEF_LIST, CLEF_LIST_RECORD_SIZE), "clef list");
static_assert(KindSizeIs(TAG_BACKWARD_REPEAT, BACKWARD_REPEAT_RECORD_SIZE), "backward repeat");
static_assert(KindSizeIs(TAG_REPEAT_DETAIL, REPEAT_DETAIL_RECORD_SIZE), "repeat detail");
static_assert(KindSizeIs(TAG_REPEAT_TEXT, REPEAT_TEXT_RECORD_SIZE), "repeat text");
static_assert(KindSizeIs(TAG_SMART_SHAPE_MEASURE, SMART_SHAPE_MEASURE_RECORD_SIZE), "smart shape");
static_assert(KindSizeIs(TAG_SMART_SHAPE_DETAIL, SMART_SHAPE_DETAIL_RECORD_SIZE), "shape detail");
static_assert(KindSizeIs(TAG_MEASURE_EXPRESSION, MEASURE_EXPRESSION_RECORD_SIZE), "measure expr.");
static_assert(KindSizeIs(TAG_ENTRY_EXPRESSION, ENTRY_EXPRESSION_RECORD_SIZE), "entry expression");
// Expects 0 because the length of this record depends on its text; the next line checks where that
// text begins.
static_assert(KindSizeIs(TAG_TEXT_EXPRESSION_DEF, 0), "text expression definition");
// Can read through KindOf without a null test because the assertion above has already required the
// row to exist.
static_assert(KindOf(TAG_TEXT_EXPRESSION_DEF)->textOffset == TEXT_EXPRESSION_DEF_OFF_TEXT, "text");
static_assert(KindSizeIs(TAG_SHAPE_EXPRESSION_DEF, SHAPE_EXPRESSION_DEF_RECORD_SIZE), "shape def.");
static_assert(KindSizeIs(TAG_ARTICULATION, ARTICULATION_RECORD_SIZE), "articulation");
static_assert(KindSizeIs(TAG_CHORD_SYMBOL, CHORD_SYMBOL_RECORD_SIZE), "chord symbol");
static_assert(KindSizeIs(TAG_CHORD_SUFFIX, CHORD_SUFFIX_RECORD_SIZE), "chord suffix");
// Lyric, chorus and section are three tags with one layout size, so a change of LYRIC_RECORD_SIZE
// affects all three.
static_assert(KindSizeIs(TAG_LYRIC, LYRIC_RECORD_SIZE), "lyric");
static_assert(KindSizeIs(TAG_CHORUS, LYRIC_RECORD_SIZE), "chorus");
static_assert(KindSizeIs(TAG_SECTION, LYRIC_RECORD_SIZE), "section");
static_assert(KindSizeIs(TAG_MEASURE_TEXT, MEASURE_TEXT_RECORD_SIZE), "measure text");
static_assert(KindSizeIs(TAG_PAGE_TEXT, PAGE_TEXT_RECORD_SIZE), "page text");
static_assert(KindSizeIs(TAG_PAGE_GRAPHIC, PAGE_GRAPHIC_RECORD_SIZE), "page graphic");
static_assert(KindSizeIs(TAG_NOTEHEAD, NOTEHEAD_RECORD_SIZE), "notehead");
// One message serves all kinds, so a failure does not name the field; look first at the field or
// size changed last.
static_assert(EveryKindsFieldsFit(), "a field lies past the end of its record");
// Entry and note lists are outside kKinds and are not reached by the check above, so they need
// their own.
static_assert(FieldsFit(FieldList{kEntryFields, CountOf(kEntryFields)}, ENTRY_RECORD_SIZE),
              "entry");
// Measured against one note, as the offsets in kNoteFields start at the note.
static_assert(FieldsFit(FieldList{kNoteFields, CountOf(kNoteFields)}, NOTE_RECORD_SIZE), "note");

}  // namespace

// Returns the table itself, not a copy: it lives as long as the program and must not be freed.
// `count` is written without a test and must not be null.
const RecordKind* RecordKindTable(size_t* count) {
    *count = CountOf(kKinds);
    return kKinds;
}

// The match is exact, including upper and lower case. The result points into kKinds, so it stays
// valid and may be kept, as DecodedRecord does.
const RecordKind* FindRecordKind(const std::string& name) {
    // By a table built once: a document file names a kind for each of its records.
    static const std::unordered_map<std::string_view, const RecordKind*> byName = [] {
        // The keys are views and own no characters. That works because the names are string
        // literals, which outlive the map; a name built at run time would leave a dangling key.
        std::unordered_map<std::string_view, const RecordKind*> names;
        // emplace leaves an existing key alone, which makes this lookup agree with the tag lookups
        // when a value occurs twice.
        for (const RecordKind& kind : kKinds) names.emplace(kind.name, &kind);  // first wins
        // The lambda runs once, at the first call, and the language guards the initialization of a
        // static local against concurrent first calls. Afterwards the map is only read.
        return names;
    }();
    // The string converts to a view for the search, so no copy of the name is made.
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

// A plain pass over the table, so its cost grows with the row's position. Returns null for a tag
// without a row, which callers must expect because raw records may carry such tags.
const RecordKind* FindRecordKindByTag(uint32_t tag) {
    for (const RecordKind& kind : kKinds)
        if (kind.tag == tag) return &kind;
    return nullptr;
}

// The fallback of 2 is the same as the length RolesOfTag gives an unknown tag in record_keys.cpp.
// Both must stay equal, or the key of such a record would have two different lengths.
int RecordKindKeyWords(uint32_t tag) {
    const RecordKind* kind = FindRecordKindByTag(tag);
    return kind ? kind->keyWords : 2;
}

// The returned list is a small value, but its pointer refers to the static array, so it may be
// kept.
FieldList EntryFieldList() { return FieldList{kEntryFields, CountOf(kEntryFields)}; }
// Offsets in this list are relative to one note; a caller adds the position of that note within
// the entry.
FieldList NoteFieldList() { return FieldList{kNoteFields, CountOf(kNoteFields)}; }

}  // namespace zhost
