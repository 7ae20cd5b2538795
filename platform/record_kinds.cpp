// The table of record kinds. Field names are the document file's; offsets, widths and
// signedness are the host's record layouts as the plug-ins read and write them. Bytes that
// no field names are kept as they are (the document file gives them as a hex base).
#include "platform/record_kinds.h"

#include <cstring>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/tuplet_record.h"

namespace zhost {
namespace {

template <typename T, size_t N>
constexpr size_t CountOf(const T (&)[N]) {
    return N;
}

// --- names of flag bits ---------------------------------------------------------------------

const FlagName kMeasureFlagNames[] = {
    {"repeatTexts", 0x0001, "repeat texts are assigned to the measure"},
    {"ending", 0x0002, "the measure has an ending bracket"},
    {"endRepeat", 0x0004, "a repeat ends here (right-hand repeat barline)"},
    {"startRepeat", 0x0008, "a repeat starts here (left-hand repeat barline)"},
    // Bits 4 to 7 hold the barline kind, a 4-bit value; give at most one of these.
    {"barlineNormal", 0x0010, "barline kind 1: single", 0x00F0},
    {"barlineDouble", 0x0020, "barline kind 2: double", 0x00F0},
    {"barlineDashed", 0x0030, "barline kind 3: dashed", 0x00F0},
    {"barlineThick", 0x0040, "barline kind 4: thick", 0x00F0},
    {"barlineFinal", 0x0050, "barline kind 5: final (no kind bits: invisible)", 0x00F0},
    {"measureTexts", 0x0100, "measure texts are assigned to the measure"},
    {"breakRest", 0x2000, "measure break rest (only logged)"},
    {"expressions", 0x4000, "measure expressions are assigned to the measure"},
};
const FlagNameList kMeasureFlags = {kMeasureFlagNames, CountOf(kMeasureFlagNames)};

const FlagName kMeasureShapeFlagNames[] = {
    {"smartShapes", 0x2000, "smart shapes are assigned to the measure"},
};
const FlagNameList kMeasureShapeFlags = {kMeasureShapeFlagNames, CountOf(kMeasureShapeFlagNames)};

const FlagName kStaffFlagNames[] = {
    {"flatBeams", 0x4000, "flat beams"},
    {"percussion", 0x2000, "percussion staff"},
    {"negativeRehearsalMark", 0x0400, "negative rehearsal mark"},
    {"tablature", 0x0200, "tablature notes"},
    {"blankMeasure", 0x0100, "blank measure (the importer sets it on every staff)"},
    {"shapeNotes", 0x0080, "shape notes"},
    {"hideRepeatTopDot", 0x0040, "hide the top dot of repeats"},
};
const FlagNameList kStaffFlags = {kStaffFlagNames, CountOf(kStaffFlagNames)};

const FlagName kStaffClefFlagNames[] = {
    {"highClef", 0x8000, "the staff's clef is the high byte of `clefs` (else the low byte)"},
};
const FlagNameList kStaffClefFlags = {kStaffClefFlagNames, CountOf(kStaffClefFlagNames)};

const FlagName kStaffMeasureFlagNames[] = {
    {"clefList", 0x0400, "`clef` is the number of a clef list"},
};
const FlagNameList kStaffMeasureFlags = {kStaffMeasureFlagNames, CountOf(kStaffMeasureFlagNames)};

const FlagName kTupletFlagNames[] = {
    {"numberShown", TUPLET_FLAG_NUMBER_SHOWN, "the tuplet number is shown"},
    {"above", TUPLET_FLAG_ABOVE, "placed above", TUPLET_FLAG_ABOVE},
    {"below", TUPLET_FLAG_BELOW, "placed below"},
    {"line", TUPLET_FLAG_LINE, "drawn with a line"},
    {"bend", TUPLET_FLAG_BEND, "drawn with a bent line"},
};
const FlagNameList kTupletFlags = {kTupletFlagNames, CountOf(kTupletFlagNames)};

const FlagName kEntryExpressionFlagNames[] = {
    {"textExpression", 0x8000, "a text expression (clear: a shape expression)"},
};
const FlagNameList kEntryExpressionFlags = {kEntryExpressionFlagNames,
                                            CountOf(kEntryExpressionFlagNames)};

const FlagName kMeasureExpressionFlagNames[] = {
    {"oneStaff", 0x1000, "shown on one staff only"},
    {"shapeExpression", 0x2000, "a shape expression (clear: a text expression)"},
};
const FlagNameList kMeasureExpressionFlags = {kMeasureExpressionFlagNames,
                                              CountOf(kMeasureExpressionFlagNames)};

const FlagName kChordSuffixFlagNames[] = {
    {"minusPrefix", 0x0010, "minus prefix"},
    {"plusPrefix", 0x0020, "plus prefix"},
    {"sharpPrefix", 0x0040, "sharp prefix"},
    {"flatPrefix", 0x0080, "flat prefix"},
    {"number", 0x0800, "the symbol is a number (else a character code)"},
};
const FlagNameList kChordSuffixFlags = {kChordSuffixFlagNames, CountOf(kChordSuffixFlagNames)};

const FlagName kPageTextFlagNames[] = {
    {"oddPages", 0x0001, "page choice 1: odd pages only", 0x0003},
    {"evenPages", 0x0002, "page choice 2: even pages only", 0x0003},
};
const FlagNameList kPageTextFlags = {kPageTextFlagNames, CountOf(kPageTextFlagNames)};

const FlagName kPageGraphicFlagNames[] = {
    {"allPages", 0x0002, "page choice 2: every page (graphics of page 0)", 0x000F},
    {"oddPages", 0x0004, "page choice 4: odd pages (graphics of page 0)", 0x000F},
    {"evenPages", 0x0008, "page choice 8: even pages (graphics of page 0)", 0x000F},
};
const FlagNameList kPageGraphicFlags = {kPageGraphicFlagNames, CountOf(kPageGraphicFlagNames)};

const FlagName kEntryFlagNames[] = {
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
const FlagNameList kEntryFlags = {kEntryFlagNames, CountOf(kEntryFlagNames)};

const FlagName kEntryMarkNames[] = {
    {"expressions", ENTRY_MARK_EXPRESSIONS, "entry expressions attached"},
    {"inTuplet", ENTRY_MARK_IN_TUPLET, "the entry lies inside a tuplet"},
    {"slur", ENTRY_MARK_SLUR, "a slur starts or ends at this entry"},
    {"graceSlash", ENTRY_MARK_GRACE_SLASH, "grace note with a slash"},
};
const FlagNameList kEntryMarks = {kEntryMarkNames, CountOf(kEntryMarkNames)};

const FlagName kNoteFlagNames[] = {
    {"accidentalParentheses", NOTE_FLAG_ACC_PARENTHESES, "the accidental is drawn in parentheses"},
    {"accidentalShown", NOTE_FLAG_ACC_SHOWN, "the accidental is shown"},
    {"dividingStem", NOTE_FLAG_DIVIDING_STEM, "dividing stem"},
    {"crossStaff", NOTE_FLAG_CROSS_STAFF, "the note crosses to another staff"},
    {"tieEnd", NOTE_FLAG_TIE_END, "a tie ends at this note"},
    {"tieStart", NOTE_FLAG_TIE_START, "a tie starts at this note"},
    {"imported", NOTE_FLAG_IMPORTED, "created by the importer"},
};
const FlagNameList kNoteFlags = {kNoteFlagNames, CountOf(kNoteFlagNames)};

// --- keys -------------------------------------------------------------------------------------

const KeyFieldDesc kKeyPage[] = {{"page", 1, false, "page number"}};
const KeyFieldDesc kKeyStaff[] = {
    {"staff", 1, false, "staff id"},
    {"variant", 1, true, "0: the staff; 1: the staff's record for the clef lookup"}};
const KeyFieldDesc kKeyTextSpec[] = {{"textSpec", 1, false, "text spec number"}};
const KeyFieldDesc kKeyTextBlock[] = {{"block", 1, false, "text block number"}};
const KeyFieldDesc kKeyMeasure[] = {{"measure", 1, false, "measure number"}};
const KeyFieldDesc kKeyStaffMeasure[] = {{"staff", 1, false, "staff id"},
                                         {"measure", 1, false, "measure number"}};
const KeyFieldDesc kKeyClefList[] = {{"list", 1, false, "clef list number"},
                                     {"index", 1, false, "entry index in the list, from 0"}};
const KeyFieldDesc kKeyMeasureIncident[] = {{"measure", 1, false, "measure number"},
                                            {"incident", 1, true, "0, 1, ... per measure"}};
const KeyFieldDesc kKeyNotehead[] = {{"entry", 2, false, "entry number"},
                                     {"note", 1, true, "note index in the entry (note ID - 1)"}};
const KeyFieldDesc kKeyEntryIncident[] = {{"entry", 2, false, "entry number"},
                                          {"incident", 1, true, "0, 1, ... per entry"}};
const KeyFieldDesc kKeySmartShapeDetail[] = {
    {"entryLow", 1, false, "low 16 bits of the entry number"}};
const KeyFieldDesc kKeyDefinition[] = {{"definition", 1, false, "definition number"}};
const KeyFieldDesc kKeyChordSuffix[] = {{"suffix", 1, false, "suffix number"},
                                        {"element", 1, false, "element index, from 0"}};
const KeyFieldDesc kKeyVerse[] = {{"verse", 1, false, "verse number"}};
const KeyFieldDesc kKeyStaffMeasureIncident[] = {
    {"staff", 1, false, "staff id"},
    {"measure", 1, false, "measure number"},
    {"incident", 1, true, "0, 1, ... per staff and measure"}};
const KeyFieldDesc kKeyPageIncident[] = {{"page", 1, false, "page number (0: every page)"},
                                         {"incident", 1, true, "0, 1, ... per page"}};
const KeyFieldDesc kKeySystem[] = {{"system", 1, false, "staff system number"}};
const KeyFieldDesc kKeyStaffSlot[] = {{"list", 1, false, "list word (slots exist in list 0)"},
                                      {"index", 1, false, "slot - 1"}};

// --- fields -----------------------------------------------------------------------------------

const FieldDesc kPageFields[] = {
    {"firstSystem", 8, 2, true, "first staff system on the page", nullptr},
};
const FieldDesc kStaffFields[] = {
    {"word0", 0, 2, true, "-48 on a one-line staff built by the importer", nullptr},
    {"word6", 6, 2, true, "7 on a one-line staff built by the importer", nullptr},
    {"flags", 10, 2, false, "staff flags", &kStaffFlags},
    {"clefs", 12, 2, false, "two clef numbers: low byte and high byte", nullptr},
    {"topLines", 14, 2, true, "top line count (0: take the bottom line count)", nullptr},
    {"bottomLines", 16, 2, true, "bottom line count", nullptr},
    {"word18", 18, 2, true, "48 on a one-line staff built by the importer", nullptr},
    {"clefFlags", 20, 2, false, "which byte of `clefs` is the staff's clef", &kStaffClefFlags},
    {"fullName", 30, 2, false, "text spec number of the full name", nullptr},
    {"shortName", 32, 2, false, "text spec number of the short name", nullptr},
    {"scoreId", 36, 2, true, "ID of the imported score element", nullptr},
};
const FieldDesc kStaffSlotFields[] = {
    {"staff", 0, 2, true, "staff id held by the slot", nullptr},
};
const FieldDesc kTextSpecFields[] = {
    {"textBlock", 0, 2, false, "text block number", nullptr},
};
const FieldDesc kMeasureFields[] = {
    {"keySignature", 2, 2, true,
     "key: high byte 0 major, 1 minor; low byte the signed count of sharps (+) or flats (-)",
     nullptr},
    {"beats", 4, 2, true, "beats per measure", nullptr},
    {"beatDuration", 6, 2, true, "beat duration, 1024 per quarter note", nullptr},
    {"shapeFlags", 8, 2, false, "smart-shape flags", &kMeasureShapeFlags},
    {"flags", 10, 2, false, "repeat and text flags; bits 4 to 7 the barline kind", &kMeasureFlags},
};
const FieldDesc kStaffMeasureFields[] = {
    {"clef", 0, 2, true, "host clef number (or clef list number with `clefList`)", nullptr},
    {"flags", 2, 2, false, "flags", &kStaffMeasureFlags},
};
const FieldDesc kClefListFields[] = {
    {"clef", 0, 2, true, "host clef number", nullptr},
};
const FieldDesc kRepeatTextFields[] = {
    {"target", 4, 2, true, "target measure, or the number shown in the text", nullptr},
    {"repeatText", 6, 2, true, "repeat text number", nullptr},
};
const FieldDesc kNoteheadFields[] = {
    {"noteId", NOTEHEAD_OFF_NOTE_ID, 2, false, "note ID", nullptr},
    {"word2", NOTEHEAD_OFF_WORD2, 2, false, "100 when written by the importer", nullptr},
    {"word4", NOTEHEAD_OFF_WORD4, 2, false, "0 when written by the importer", nullptr},
    {"word6", NOTEHEAD_OFF_WORD6, 2, false, "0 when written by the importer", nullptr},
    {"glyph", NOTEHEAD_OFF_GLYPH, 2, false, "notehead glyph code in the music font", nullptr},
};
const FieldDesc kTupletFields[] = {
    {"tupletNumber", TUPLET_OFF_NUMBER, 2, true, "notes in the tuplet", nullptr},
    {"tupletDuration", TUPLET_OFF_SYMBOL_DURATION, 2, true, "duration unit of those notes", nullptr},
    {"referenceNumber", TUPLET_OFF_REF_NUMBER, 2, true, "number of notes the tuplet stands for", nullptr},
    {"referenceDuration", TUPLET_OFF_REF_DURATION, 2, true, "duration unit of those", nullptr},
    {"flags", TUPLET_OFF_FLAGS, 2, false, "placement and drawing", &kTupletFlags},
};
const FieldDesc kSmartShapeDetailFields[] = {
    {"value", 0, 2, false, "first field (only logged)", nullptr},
};
const FieldDesc kSmartShapeMeasureFields[] = {
    {"shape", 0, 2, false, "smart shape number", nullptr},
    {"center", 2, 2, false, "center value", nullptr},
};
const FieldDesc kEntryExpressionFields[] = {
    {"definition", 0, 2, false, "expression definition number", nullptr},
    {"flags", 8, 2, false, "flags", &kEntryExpressionFlags},
};
const FieldDesc kTextExpressionDefFields[] = {
    {"flags", 10, 2, false, "flags (only logged)", nullptr},
};
const FieldDesc kShapeExpressionDefFields[] = {
    {"shape", 0, 2, false, "shape definition number", nullptr},
    {"value", 4, 2, true, "value (only logged)", nullptr},
    {"flags", 10, 2, false, "flags (only logged)", nullptr},
};
const FieldDesc kArticulationFields[] = {
    {"definition", 0, 2, false, "articulation definition number", nullptr},
};
const FieldDesc kMeasureExpressionFields[] = {
    {"definition", 0, 2, false, "expression definition number", nullptr},
    {"flags", 10, 2, false, "0: a text expression", &kMeasureExpressionFlags},
};
const FieldDesc kChordSymbolFields[] = {
    {"reg", 0, 2, false, "bits 0 to 3: root (0 F, 1 G, 2 A, 3 B, 4 C, 5 D, 6 E)", nullptr},
    {"altBass", 2, 2, false, "alternate bass (only logged)", nullptr},
    {"suffix", 4, 2, false, "chord suffix number", nullptr},
    {"posAdd", 6, 2, true, "position (only logged)", nullptr},
    {"lineAdd", 8, 2, true, "line (only logged)", nullptr},
};
const FieldDesc kChordSuffixFields[] = {
    {"symbol", 0, 2, true, "a character code, or a number with `number`", nullptr},
    {"efx", 8, 2, false, "effects (only logged)", nullptr},
    {"flags", 10, 2, false, "prefixes and kind of symbol", &kChordSuffixFlags},
};
const FieldDesc kLyricFields[] = {
    {"verse", 0, 2, false, "verse number", nullptr},
    {"syllable", 2, 2, true, "syllable number, from 1", nullptr},
};
const FieldDesc kMeasureTextFields[] = {
    {"textSpec", 0, 2, false, "text spec number", nullptr},
};
const FieldDesc kPageTextFields[] = {
    {"textSpec", 0, 2, false, "text spec number", nullptr},
    {"firstPage", 6, 2, true, "first page field", nullptr},
    {"lastPage", 8, 2, true, "second page field (0: no limit)", nullptr},
    {"flags", 10, 2, false, "bits 0 and 1: page choice", &kPageTextFlags},
};
const FieldDesc kPageGraphicFields[] = {
    {"flags", 14, 2, false, "bits 0 to 3: page choice", &kPageGraphicFlags},
    {"firstPage", 18, 2, true, "first page field", nullptr},
    {"lastPage", 20, 2, true, "second page field (0: no limit)", nullptr},
};
const FieldDesc kStaffSystemFields[] = {
    {"firstMeasure", 8, 2, true, "first measure of the system", nullptr},
    {"nextFirstMeasure", 10, 2, true, "first measure of the next system", nullptr},
};
const FieldDesc kBackwardRepeatFields[] = {
    {"word2", 2, 2, true, "2 when written by the importer", nullptr},
    {"startMeasure", 4, 2, true, "measure where the repeat starts", nullptr},
    {"flags", 10, 2, false, "0x0840 when written by the importer", nullptr},
};
const FieldDesc kRepeatDetailFields[] = {
    {"word2", 2, 2, true, "0 when written by the importer", nullptr},
    {"flags", 10, 2, false, "0x3400 set by the importer", nullptr},
    {"word24", 24, 2, true, "1 when written by the importer", nullptr},
    {"word26", 26, 2, true, "1 when written by the importer", nullptr},
};

const FieldDesc kEntryFields[] = {
    {"number", ENTRY_OFF_NUMBER, 4, false, "entry number (0 or absent: the host assigns one)",
     nullptr, true},
    {"duration", ENTRY_OFF_DURATION, 2, true, "duration, 1024 per quarter note, dots included",
     nullptr, true},
    {"flags", ENTRY_OFF_FLAGS, 4, false, "entry flags", &kEntryFlags},
    {"marks", ENTRY_OFF_MARKS, 2, false, "entry marks", &kEntryMarks},
};
const FieldDesc kNoteFields[] = {
    {"displacement", NOTE_OFF_DISPLACEMENT, 2, true,
     "diatonic steps from the tonic in the octave that starts at middle C", nullptr, true},
    {"alteration", NOTE_OFF_ALTERATION, 2, true, "semitones relative to the key signature",
     nullptr},
    {"id", NOTE_OFF_ID, 2, false, "note ID (0 or absent: the host assigns one)", nullptr},
    {"flags", NOTE_OFF_FLAGS, 4, false, "note flags", &kNoteFlags},
};

#define FIELDS(array) FieldList{array, CountOf(array)}
#define NO_FIELDS FieldList{nullptr, 0}
#define KEY(array) array, CountOf(array)

const RecordKind kKinds[] = {
    {"page", TAG_PAGE, 2, KEY(kKeyPage), 22, -1, FIELDS(kPageFields), "Page of the layout"},
    {"staffSystem", TAG_STAFF_SYSTEM, 2, KEY(kKeySystem), 20, -1, FIELDS(kStaffSystemFields),
     "Staff system of the layout"},
    {"staff", TAG_STAFF, 2, KEY(kKeyStaff), 66, -1, FIELDS(kStaffFields),
     "A staff: its line counts, clefs and names"},
    // The host makes these from the slot list; the document file gives that list as "slots".
    {"staffSlot", TAG_STAFF_SLOT, 2, KEY(kKeyStaffSlot), 24, -1, FIELDS(kStaffSlotFields),
     "The host's view of one staff slot, made from the slot list (`slots`); never given as a record"},
    {"textSpec", TAG_TEXT_SPEC, 2, KEY(kKeyTextSpec), 48, -1, FIELDS(kTextSpecFields),
     "Text spec: names the text block of a text"},
    {"textBlock", TAG_TEXT_BLOCK, 2, KEY(kKeyTextBlock), 0, 0, NO_FIELDS,
     "Text block: the characters of a text, format commands included"},
    {"measure", TAG_MEASURE, 2, KEY(kKeyMeasure), 24, -1, FIELDS(kMeasureFields),
     "Measure, numbered 1..n without gaps"},
    {"perStaffMeasure", TAG_STAFF_MEASURE, 3, KEY(kKeyStaffMeasure), 12, -1,
     FIELDS(kStaffMeasureFields), "Clef of one staff in one measure"},
    {"clefListEntry", TAG_CLEF_LIST, 3, KEY(kKeyClefList), 12, -1, FIELDS(kClefListFields),
     "One clef of a clef list (clef changes inside a measure)"},
    {"backwardRepeat", TAG_BACKWARD_REPEAT, 2, KEY(kKeyMeasure), 24, -1,
     FIELDS(kBackwardRepeatFields), "Backward repeat at the end of a measure"},
    {"repeatDetail", TAG_REPEAT_DETAIL, 2, KEY(kKeyMeasure), 28, -1, FIELDS(kRepeatDetailFields),
     "Repeat details of a measure"},
    {"repeatText", TAG_REPEAT_TEXT, 2, KEY(kKeyMeasureIncident), 12, -1,
     FIELDS(kRepeatTextFields), "Repeat text assigned to a measure"},
    {"smartShapeMeasure", TAG_SMART_SHAPE_MEASURE, 2, KEY(kKeyMeasureIncident), 12, -1,
     FIELDS(kSmartShapeMeasureFields), "Smart shape assigned to a measure"},
    {"measureExpression", TAG_MEASURE_EXPRESSION, 2, KEY(kKeyMeasureIncident), 12, -1,
     FIELDS(kMeasureExpressionFields), "Expression assigned to a measure"},
    {"measureText", TAG_MEASURE_TEXT, 3, KEY(kKeyStaffMeasureIncident), 10, -1,
     FIELDS(kMeasureTextFields), "Text assigned to one staff in one measure"},
    {"measureGraphic", TAG_MEASURE_GRAPHIC, 3, KEY(kKeyStaffMeasureIncident), 0, -1, NO_FIELDS,
     "Graphic assigned to one staff in one measure (only its existence is read)"},
    {"notehead", TAG_NOTEHEAD, 3, KEY(kKeyNotehead), NOTEHEAD_RECORD_SIZE, -1,
     FIELDS(kNoteheadFields), "Notehead of an entry"},
    {"tuplet", TAG_TUPLET, 3, KEY(kKeyEntryIncident), TUPLET_RECORD_SIZE, -1, FIELDS(kTupletFields),
     "Tuplet starting at an entry"},
    {"smartShapeDetail", TAG_SMART_SHAPE_DETAIL, 2, KEY(kKeySmartShapeDetail), 10, -1,
     FIELDS(kSmartShapeDetailFields), "Smart-shape detail of an entry"},
    {"entryExpression", TAG_ENTRY_EXPRESSION, 3, KEY(kKeyEntryIncident), 10, -1,
     FIELDS(kEntryExpressionFields), "Expression attached to an entry"},
    {"articulation", TAG_ARTICULATION, 3, KEY(kKeyEntryIncident), 10, -1,
     FIELDS(kArticulationFields), "Articulation attached to an entry"},
    {"chordSymbol", TAG_CHORD_SYMBOL, 3, KEY(kKeyEntryIncident), 20, -1,
     FIELDS(kChordSymbolFields), "Chord symbol attached to an entry"},
    {"lyric", TAG_LYRIC, 3, KEY(kKeyEntryIncident), 10, -1, FIELDS(kLyricFields),
     "Verse syllable attached to an entry"},
    {"chorus", TAG_CHORUS, 3, KEY(kKeyEntryIncident), 10, -1, NO_FIELDS,
     "Chorus syllable attached to an entry (only its existence is read)"},
    {"section", TAG_SECTION, 3, KEY(kKeyEntryIncident), 10, -1, NO_FIELDS,
     "Section syllable attached to an entry (only its existence is read)"},
    {"textExpressionDef", TAG_TEXT_EXPRESSION_DEF, 2, KEY(kKeyDefinition), 0, 12,
     FIELDS(kTextExpressionDefFields), "Text expression definition: a 12-byte head, then the text"},
    {"shapeExpressionDef", TAG_SHAPE_EXPRESSION_DEF, 2, KEY(kKeyDefinition), 12, -1,
     FIELDS(kShapeExpressionDefFields), "Shape expression definition"},
    {"chordSuffix", TAG_CHORD_SUFFIX, 2, KEY(kKeyChordSuffix), 12, -1,
     FIELDS(kChordSuffixFields), "One element of a chord suffix"},
    {"verseText", TAG_VERSE_TEXT, 2, KEY(kKeyVerse), 0, 0, NO_FIELDS,
     "Text of a verse, format commands included"},
    {"pageText", TAG_PAGE_TEXT, 2, KEY(kKeyPageIncident), 24, -1, FIELDS(kPageTextFields),
     "Text assigned to a page"},
    {"pageGraphic", TAG_PAGE_GRAPHIC, 2, KEY(kKeyPageIncident), 34, -1,
     FIELDS(kPageGraphicFields), "Graphic assigned to a page"},
};

#undef FIELDS
#undef NO_FIELDS
#undef KEY

}  // namespace

const RecordKind* RecordKindTable(size_t* count) {
    *count = CountOf(kKinds);
    return kKinds;
}

const RecordKind* FindRecordKind(const std::string& name) {
    for (const RecordKind& kind : kKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

const RecordKind* FindRecordKindByTag(uint32_t tag) {
    for (const RecordKind& kind : kKinds)
        if (kind.tag == tag) return &kind;
    return nullptr;
}

int RecordKindKeyWords(uint32_t tag) {
    const RecordKind* kind = FindRecordKindByTag(tag);
    return kind ? kind->keyWords : 2;
}

FieldList EntryFieldList() { return FieldList{kEntryFields, CountOf(kEntryFields)}; }
FieldList NoteFieldList() { return FieldList{kNoteFields, CountOf(kNoteFields)}; }

}  // namespace zhost
