// Writes a HostScore into a document: every record the exporter reads for what the score
// holds, so that an export of the document carries all the package can.
#include <cstring>
#include <map>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "musicxml/host_records.h"
#include "musicxml/host_score.h"
#include "musicxml/lost_report.h"
#include "platform/cp1252.h"
#include "platform/stand_in_records.h"
#include "platform/stem_choice.h"

namespace zmusicxml {

// Goes in front of both full and short staff names, so the formatting is part of the stored text
// itself.
const char kNameFormat[] = "^font(Times New Roman,8192)^size(12)^efx(plain)";
// Starts every verse record, so a verse without syllables still stores this prefix.
const char kVerseFormat[] = "^fontTxt(Times,4096)^size(12)^nfx(0)";

namespace {

using zhost::Document;

// The state one run of StoreHostScore shares: the target document, the optional report and the
// numbers given out so far. A run must use a single Store, because a second one would count from 1
// again and reuse the same record keys. It keeps a reference and a pointer, so the document and
// the report must outlive it.
class Store {
public:
    Store(Document& document, LostReport* lost) : doc_(document), lost_(lost) {}

    // The host numbers texts, clef lists and suffixes with 16 bits. Past the last number a
    // score's further ones are reported lost, never written over earlier ones.
    static constexpr uint16_t kLastNumber = 0xFFFE;
    // Without a report the loss is dropped silently. Measure 0, the default, names no measure.
    void lost(const std::string& what, int measure = 0) {
        if (lost_ != nullptr)
            lost_->add(what + " past the host's " + std::to_string(kLastNumber) + " numbers",
                       measure);
    }

    void put(const zhost::RecordKey& key, const uint8_t* data, size_t size) {
        doc_.save(key, data, size);
    }

    // A text record and the block it names; returns the text record's number, 0 when the
    // host has none left.
    uint16_t text(const std::string& utf8, const char* what) {
        // The last number given is 65534; the counter then rests at 65535 and each later call ends
        // here, before anything is written.
        if (nextText_ > kLastNumber) {
            lost(what);
            return 0;
        }
        // One number keys both the text record and its block, so a single counter serves the two
        // tags.
        uint16_t number = nextText_++;
        std::string bytes = zhost::Utf8ToCp1252(utf8);
        uint8_t spec[TEXT_SPEC_RECORD_SIZE] = {0};
        LeSetU16(spec, TEXT_SPEC_OFF_BLOCK, number);
        put(Key(TAG_TEXT_SPEC, number), spec, sizeof spec);
        std::vector<uint8_t> block(bytes.begin(), bytes.end());
        // The closing zero counts in the stored size, so an empty text still gives a block of one
        // byte.
        block.push_back(0);
        put(Key(TAG_TEXT_BLOCK, number), block.data(), block.size());
        return number;
    }

    // Unlike text(), this takes its number from the score and uses none of the Store's own
    // counters.
    void textRecord(uint32_t tag, uint16_t number, unsigned offset, const std::string& utf8) {
        std::string bytes = zhost::Utf8ToCp1252(utf8);
        // The zero fill supplies both the bytes ahead of the text and the closing zero: offset 0
        // with 10 bytes of text makes a record of 11 bytes.
        std::vector<uint8_t> record(offset + bytes.size() + 1, 0);
        memcpy(record.data() + offset, bytes.data(), bytes.size());
        put(Key(tag, number), record.data(), record.size());
    }

    // The chord suffix of a text: one element per character, numbered on first use; false
    // when the host has no suffix number left.
    bool suffix(const std::string& text, uint16_t* out) {
        *out = 0;
        // No suffix is a success with number 0 and no record, so a chord with only a root still
        // gets its symbol.
        if (text.empty()) return true;
        auto found = suffixes_.find(text);
        if (found != suffixes_.end()) {
            *out = found->second;
            return true;
        }
        // Tested before the insertion, so the map holds only suffixes that have a number: at 65533
        // entries the new one becomes 65534, at 65534 it is refused.
        if (suffixes_.size() >= kLastNumber) {
            lost("chord symbol with a new suffix");
            return false;
        }
        // Nothing is ever removed from the map, so its size plus one is the next free number,
        // starting at 1.
        uint16_t number = (uint16_t)(suffixes_.size() + 1);
        suffixes_[text] = number;
        std::string bytes = zhost::Utf8ToCp1252(text);
        // The loop runs over converted bytes, not UTF-8 ones, so a character that takes two bytes
        // in UTF-8 but one in the code page gives one element.
        for (size_t i = 0; i < bytes.size(); ++i) {
            uint8_t element[CHORD_SUFFIX_RECORD_SIZE] = {0};
            // The step through uint8_t keeps characters above 0x7F positive: byte 0xB0 is stored
            // as 176, not as -80.
            LeSetS16(element, CHORD_SUFFIX_OFF_SYMBOL, (int16_t)(uint8_t)bytes[i]);
            put(Key(TAG_CHORD_SUFFIX, number, (uint16_t)i), element, sizeof element);
        }
        *out = number;
        return true;
    }

    // 0 when the host has no clef list number left.
    uint16_t clefList() { return nextClefList_ > kLastNumber ? 0 : nextClefList_++; }

    Document& doc() { return doc_; }

private:
    Document& doc_;
    LostReport* lost_;
    // Counting starts at 1 because 0 is the answer for "no number left". The counters are wider
    // than the numbers they give, so the test against the limit works on a value that has not
    // wrapped.
    uint32_t nextText_ = 1;
    uint32_t nextClefList_ = 1;
    // Keyed by the UTF-8 text as it came, so equal suffixes share one number and one set of
    // elements across the whole score.
    std::map<std::string, uint16_t> suffixes_;
};

// Staff ids count from 1. The names are stored first, because the staff record holds their text
// numbers.
void StoreStaff(Store& s, int16_t id, const HostStaff& staff) {
    uint8_t record[STAFF_RECORD_SIZE] = {0};
    uint16_t flags = STAFF_FLAG_BLANK_MEASURE;
    if (staff.lines == 1) {
        // The values the importer writes for a one-line staff.
        LeSetS16(record, STAFF_OFF_WORD0, -48);
        LeSetS16(record, STAFF_OFF_WORD6, 7);
        LeSetS16(record, STAFF_OFF_WORD18, 48);
        LeSetS16(record, STAFF_OFF_TOP_LINES, 1);
        LeSetS16(record, STAFF_OFF_BOTTOM_LINES, 4);
        flags |= STAFF_FLAGS_ONE_LINE;
    } else {
        // Any other staff puts its whole line count in the top field and leaves the bottom one 0.
        LeSetS16(record, STAFF_OFF_TOP_LINES, (int16_t)staff.lines);
    }
    if (staff.percussion) flags |= STAFF_FLAG_PERCUSSION;
    LeSetU16(record, STAFF_OFF_FLAGS, flags);
    // The staff's own clef is the first clef of its first measure, or 0 when the staff has no
    // measures or that measure has no clef.
    int16_t first = staff.measures.empty() || staff.measures[0].clefs.empty()
                        ? 0
                        : staff.measures[0].clefs[0].clef;
    // Only the low byte carries the clef; the mask keeps the high byte 0 even for a negative
    // value.
    LeSetU16(record, STAFF_OFF_CLEFS, (uint16_t)(first & 0xFF));
    // When text() has no number left it returns 0, which leaves the field as it is for a staff
    // without a name.
    if (!staff.fullName.empty())
        LeSetU16(record, STAFF_OFF_FULL_NAME, s.text(kNameFormat + staff.fullName, "staff name"));
    if (!staff.shortName.empty())
        LeSetU16(record, STAFF_OFF_SHORT_NAME, s.text(kNameFormat + staff.shortName, "staff name"));
    s.put(Key(TAG_STAFF, (uint16_t)id, 0), record, sizeof record);  // joins the slot list
    s.put(Key(TAG_STAFF, (uint16_t)id, 1), record, sizeof record);
}

void StoreMeasure(Store& s, int m, const HostMeasure& measure) {
    uint8_t record[MEASURE_RECORD_SIZE] = {0};
    // The two bits are derived from the lists that are stored below, so the flags announce the
    // records even if the score did not set them.
    uint16_t flags = measure.flags;
    if (!measure.repeatTexts.empty()) flags |= MEASURE_FLAG_REPEAT_TEXTS;
    if (!measure.expressions.empty()) flags |= MEASURE_FLAG_EXPRESSIONS;
    LeSetS16(record, MEASURE_OFF_KEY, measure.key);
    LeSetS16(record, MEASURE_OFF_BEATS, measure.beats);
    LeSetS16(record, MEASURE_OFF_BEAT_DURATION, measure.beatDuration);
    LeSetU16(record, MEASURE_OFF_FLAGS, flags);
    s.put(Key(TAG_MEASURE, (uint16_t)m), record, sizeof record);
    if (flags & MEASURE_FLAG_REPEAT_END) {
        uint8_t back[BACKWARD_REPEAT_RECORD_SIZE] = {0};
        LeSetS16(back, BACKWARD_REPEAT_OFF_WORD2, 2);
        // A start of 0 or less falls back to the first measure: 0 is stored as 1, while 5 stays 5.
        LeSetS16(back, BACKWARD_REPEAT_OFF_START,
                 measure.repeatStart > 0 ? measure.repeatStart : 1);
        LeSetU16(back, BACKWARD_REPEAT_OFF_FLAGS, BACKWARD_REPEAT_FLAGS_IMPORTED);
        s.put(Key(TAG_BACKWARD_REPEAT, (uint16_t)m), back, sizeof back);
    }
    // The index is part of the key, which keeps several texts of one measure apart and in the
    // score's order.
    for (size_t i = 0; i < measure.repeatTexts.size(); ++i) {
        uint8_t text[REPEAT_TEXT_RECORD_SIZE] = {0};
        LeSetS16(text, REPEAT_TEXT_OFF_TARGET, measure.repeatTexts[i].target);
        LeSetS16(text, REPEAT_TEXT_OFF_NUMBER, measure.repeatTexts[i].number);
        s.put(Key(TAG_REPEAT_TEXT, (uint16_t)m, (uint16_t)i), text, sizeof text);
    }
    for (size_t i = 0; i < measure.expressions.size(); ++i) {
        uint8_t expression[MEASURE_EXPRESSION_RECORD_SIZE] = {0};
        LeSetU16(expression, MEASURE_EXPRESSION_OFF_DEFINITION, measure.expressions[i]);
        s.put(Key(TAG_MEASURE_EXPRESSION, (uint16_t)m, (uint16_t)i), expression, sizeof expression);
    }
}

// Without clefs no record is written for this staff and measure. One clef goes straight into the
// record; several go into a numbered list that the record points to.
void StoreClefs(Store& s, int16_t id, int m, const std::vector<HostClef>& clefs) {
    if (clefs.empty()) return;
    uint8_t record[STAFF_MEASURE_RECORD_SIZE] = {0};
    // A single clef takes no list number, so numbers are spent only on measures with a clef change
    // inside.
    uint16_t list = clefs.size() == 1 ? 0 : s.clefList();
    if (list == 0) {  // one clef, or no clef list left: the measure keeps its first clef
        LeSetS16(record, STAFF_MEASURE_OFF_CLEF, clefs[0].clef);
        if (clefs.size() > 1) s.lost("clef change inside a measure (a clef list)", m);
    } else {
        // The same field holds either a clef or a list number, and the flag set next tells which.
        // Without it list 3 would read as clef 3.
        LeSetU16(record, STAFF_MEASURE_OFF_CLEF, list);
        LeSetU16(record, STAFF_MEASURE_OFF_FLAGS, STAFF_MEASURE_FLAG_CLEF_LIST);
        for (size_t i = 0; i < clefs.size() && i < CLEF_LIST_MAX_ENTRIES; ++i) {
            uint8_t entry[CLEF_LIST_RECORD_SIZE] = {0};
            LeSetS16(entry, CLEF_LIST_OFF_CLEF, clefs[i].clef);
            LeSetS16(entry, CLEF_LIST_OFF_POSITION, (int16_t)clefs[i].position);
            s.put(Key(TAG_CLEF_LIST, list, (uint16_t)i), entry, sizeof entry);
        }
    }
    s.put(Key(TAG_STAFF_MEASURE, (uint16_t)id, (uint16_t)m), record, sizeof record);
}

// Fills one entry of a new frame. The flags for attached records must be set here, before the
// frame is stored, because StoreAttachments only adds records and does not touch the entry again.
void EncodeEntry(const HostEntry& e, uint8_t* entry) {
    SetEntryDuration(entry, e.duration);
    uint32_t flags = e.flags;
    uint16_t marks = e.marks;
    if (!e.articulations.empty()) flags |= ENTRY_FLAG_ARTICULATIONS;
    if (e.chordRoot >= 0) flags |= ENTRY_FLAG_CHORD_SYMBOLS;
    if (!e.lyrics.empty()) flags |= ENTRY_FLAG_LYRICS;
    if (e.hasTuplet) flags |= ENTRY_FLAG_TUPLET_START;
    if (!e.expressions.empty()) marks |= ENTRY_MARK_EXPRESSIONS;
    // Caps the count so that the loop stays inside the entry's note slots; the same capped count
    // is stored below.
    size_t count = e.notes.size() < ENTRY_MAX_NOTES ? e.notes.size() : ENTRY_MAX_NOTES;
    for (size_t i = 0; i < count; ++i) {
        const HostNote& n = e.notes[i];
        uint8_t* note = EntryNote(entry, (int)i);
        SetNoteDisplacement(note, n.displacement);
        SetNoteAlteration(note, n.alteration);
        SetNoteFlags(note, n.flags);
        // One note with its own glyph is enough to set the bit for the whole entry, which is why
        // the flags are written only after this loop.
        if (n.glyph != 0) flags |= ENTRY_FLAG_NOTEHEAD;
    }
    SetEntryNoteCount(entry, (int16_t)count);
    SetEntryFlags(entry, flags);
    SetEntryMarks(entry, marks);
}

// The records that hang on a stored entry, now that the host has numbered it and its notes.
void StoreAttachments(Store& s, const HostEntry& e, const uint8_t* stored) {
    uint32_t number = EntryNumber(stored);
    // Stored and source notes are paired by index, so the loop stops at the shorter of the two
    // lists.
    for (int i = 0; i < EntryReadableNotes(stored) && i < (int)e.notes.size(); ++i) {
        if (e.notes[i].glyph == 0) continue;
        uint8_t head[NOTEHEAD_RECORD_SIZE] = {0};
        uint16_t id = NoteId(EntryNoteConst(stored, i));
        LeSetU16(head, NOTEHEAD_OFF_NOTE_ID, id);
        LeSetU16(head, NOTEHEAD_OFF_WORD2, kNoteheadWord2Value);
        LeSetU16(head, NOTEHEAD_OFF_GLYPH, e.notes[i].glyph);
        // Note ids are turned into an index from 0 for the key: the head of note id 1 is stored
        // under 0.
        s.put(EntryKey(TAG_NOTEHEAD, number, (uint16_t)(id - 1)), head, sizeof head);
    }
    if (e.hasTuplet) {
        uint8_t tuplet[TUPLET_RECORD_SIZE] = {0};
        LeSetS16(tuplet, TUPLET_OFF_NUMBER, e.tuplet.number);
        LeSetS16(tuplet, TUPLET_OFF_SYMBOL_DURATION, e.tuplet.unit);
        LeSetS16(tuplet, TUPLET_OFF_REF_NUMBER, e.tuplet.refNumber);
        LeSetS16(tuplet, TUPLET_OFF_REF_DURATION, e.tuplet.refUnit);
        LeSetU16(tuplet, TUPLET_OFF_FLAGS, e.tuplet.flags);
        s.put(EntryKey(TAG_TUPLET, number, 0), tuplet, sizeof tuplet);
    }
    for (size_t i = 0; i < e.articulations.size(); ++i) {
        uint8_t record[ARTICULATION_RECORD_SIZE] = {0};
        LeSetU16(record, ARTICULATION_OFF_DEFINITION, e.articulations[i]);
        s.put(EntryKey(TAG_ARTICULATION, number, (uint16_t)i), record, sizeof record);
    }
    for (size_t i = 0; i < e.expressions.size(); ++i) {
        uint8_t record[ENTRY_EXPRESSION_RECORD_SIZE] = {0};
        LeSetU16(record, ENTRY_EXPRESSION_OFF_DEFINITION, e.expressions[i]);
        LeSetU16(record, ENTRY_EXPRESSION_OFF_FLAGS, ENTRY_EXPRESSION_FLAG_TEXT);
        s.put(EntryKey(TAG_ENTRY_EXPRESSION, number, (uint16_t)i), record, sizeof record);
    }
    uint16_t suffix = 0;
    // The root is tested first, so an entry without a chord symbol never uses up a suffix number.
    // If no number is left, suffix() has reported it and the symbol is not written.
    if (e.chordRoot >= 0 && s.suffix(e.chordSuffix, &suffix)) {
        uint8_t record[CHORD_SYMBOL_RECORD_SIZE] = {0};
        LeSetU16(record, CHORD_SYMBOL_OFF_REG, (uint16_t)e.chordRoot);
        LeSetU16(record, CHORD_SYMBOL_OFF_SUFFIX, suffix);
        s.put(EntryKey(TAG_CHORD_SYMBOL, number, 0), record, sizeof record);
    }
    for (size_t i = 0; i < e.lyrics.size(); ++i) {
        uint8_t record[LYRIC_RECORD_SIZE] = {0};
        LeSetU16(record, LYRIC_OFF_VERSE, e.lyrics[i].verse);
        LeSetS16(record, LYRIC_OFF_SYLLABLE, e.lyrics[i].syllable);
        s.put(EntryKey(TAG_LYRIC, number, (uint16_t)i), record, sizeof record);
    }
}

// Works in two passes, since attached records are keyed by entry number: encode and store the
// whole frame, then read it back and attach to each numbered entry. An empty layer stores no
// frame.
void StoreLayer(Store& s, int16_t id, int m, int layer, const std::vector<HostEntry>& entries) {
    if (entries.empty()) return;
    zhost::Bytes bytes(entries.size() * ENTRY_RECORD_SIZE, 0);
    for (size_t i = 0; i < entries.size(); ++i)
        EncodeEntry(entries[i], FrameEntry(bytes.data(), (int)i));
    // Without a stored frame there are no entry numbers to hang records on, so the layer ends
    // here.
    if (!s.doc().storeFrame(id, m, layer, bytes)) return;
    const zhost::Bytes* stored = s.doc().frame(id, m, layer);
    if (stored == nullptr) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The stored entry at index i is matched with the score's entry i, so both must keep the
        // same order.
        const uint8_t* entry = stored->data() + i * ENTRY_RECORD_SIZE;
        // The mark goes by entry number, so it can only be set after storing; StoreHostScore acts
        // on the marks at its end.
        if (entries[i].stemFree) s.doc().setFreeStem(EntryNumber(entry));
        StoreAttachments(s, entries[i], entry);
    }
}

// Joins the syllables into one line: "Glo", "ri", "a" with a hyphen after the first two gives
// "Glo-ri-a". hyphenAfter needs an element for every syllable but the last, which gets no
// separator.
std::string VerseText(const HostVerse& verse) {
    std::string text = kVerseFormat;
    for (size_t i = 0; i < verse.syllables.size(); ++i) {
        text += verse.syllables[i];
        if (i + 1 < verse.syllables.size()) text += verse.hyphenAfter[i] ? "-" : " ";
    }
    return text;
}

}  // namespace

// Staves, measures, layers and page texts all go through one Store, so their texts, lists and
// suffixes share its numbering. Staves and measures are counted from 1 in the document and from 0
// in the score's vectors.
void StoreHostScore(const HostScore& score, Document& document, LostReport* lost) {
    Store s(document, lost);
    for (size_t i = 0; i < score.staves.size(); ++i)
        StoreStaff(s, (int16_t)(i + 1), score.staves[i]);
    for (size_t m = 0; m < score.measures.size(); ++m)
        StoreMeasure(s, (int)m + 1, score.measures[m]);
    for (const HostText& t : score.textDefinitions)
        s.textRecord(TAG_TEXT_EXPRESSION_DEF, t.number, TEXT_EXPRESSION_DEF_OFF_TEXT, t.text);
    for (const HostVerse& v : score.verses) s.textRecord(TAG_VERSE_TEXT, v.number, 0, VerseText(v));
    // The next free index on each page; a page seen for the first time starts at 0.
    std::map<int, uint32_t> incidents;
    for (const HostPageText& p : score.pageTexts) {
        // Tested before text() is called, so a text that has no place on its page does not use up
        // a text number.
        if (incidents[p.page] > Store::kLastNumber) {
            s.lost("page text of one page");
            continue;
        }
        uint16_t spec = s.text(p.text, "page text");
        // text() has already reported the loss. The page's index has not moved yet, so the next
        // text leaves no gap.
        if (spec == 0) continue;
        uint8_t record[PAGE_TEXT_RECORD_SIZE] = {0};
        LeSetU16(record, PAGE_TEXT_OFF_SPEC, spec);
        LeSetS16(record, PAGE_TEXT_OFF_FIRST_PAGE, p.page);
        // The page text and its role share this index, which is what ties the role to its text.
        uint16_t incident = incidents[p.page]++;
        s.put(Key(TAG_PAGE_TEXT, (uint16_t)p.page, incident), record, sizeof record);
        if (p.role != PAGE_TEXT_ROLE_OTHER) {
            uint8_t role[PAGE_TEXT_ROLE_RECORD_SIZE] = {0};
            LeSetU16(role, PAGE_TEXT_ROLE_OFF_ROLE, (uint16_t)p.role);
            s.put(Key(TAG_PAGE_TEXT_ROLE, (uint16_t)p.page, incident), role, sizeof role);
        }
    }
    // Parts take consecutive staves: parts of 2 and 1 staves give a group at staff 1 with 2 staves
    // and one at staff 3 with 1.
    size_t firstStaff = 1;
    for (int staves : score.partStaves) {
        uint8_t group[PART_GROUP_RECORD_SIZE] = {0};
        LeSetU16(group, PART_GROUP_OFF_STAVES, (uint16_t)staves);
        s.put(Key(TAG_PART_GROUP, (uint16_t)firstStaff), group, sizeof group);
        firstStaff += (size_t)staves;
    }
    for (size_t i = 0; i < score.staves.size(); ++i) {
        const HostStaff& staff = score.staves[i];
        int16_t id = (int16_t)(i + 1);
        // Only measures that also have a measure record are stored; further ones of a staff are
        // passed over.
        for (size_t m = 0; m < staff.measures.size() && m < score.measures.size(); ++m) {
            StoreClefs(s, id, (int)m + 1, staff.measures[m].clefs);
            for (int layer = 0; layer < kHostLayers; ++layer)
                StoreLayer(s, id, (int)m + 1, layer + 1, staff.measures[m].layers[layer]);
        }
    }
    // Must follow the loops above, because StoreLayer sets the free stem marks while it stores the
    // entries.
    zhost::ChooseFreeStems(document);
}

}  // namespace zmusicxml
