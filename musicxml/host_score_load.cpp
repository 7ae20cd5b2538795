// Reads a HostScore from a document: what the importer builds (staves, measures, clefs,
// keys, times, barlines, repeats, entries) and whatever else the document holds (ties,
// slurs, tuplets, expressions, chord symbols, lyrics, names, page texts).
#include <algorithm>
#include <map>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "musicxml/host_records.h"
#include "musicxml/host_score.h"
#include "platform/cp1252.h"
#include "platform/stand_in_records.h"

namespace zmusicxml {

namespace {

using zhost::Bytes;
using zhost::Document;

// Incidents 0 to 255 are tried. The loops also stop at the first one missing, so records after a
// gap are not read.
const int kMaxIncidents = 256;  // records looked for per owner
const int kMaxPages = 256;

// A missing or too short record reads as 0, so callers can pass on what a search returned without
// testing it. Where 0 is also a real value, they must test the record themselves.
uint16_t Word(const Bytes* record, unsigned offset) {
    if (record == nullptr || record->size() < offset + 2) return 0;
    return LeGetU16(record->data(), offset);
}
// The same 16 bits taken as signed: 0xFFFD is -3.
int16_t Signed(const Bytes* record, unsigned offset) { return (int16_t)Word(record, offset); }

// A host text from `offset` up to its zero byte, as UTF-8; `strip` removes the leading
// format commands ("^font(...)" and the like).
std::string Text(const Bytes* record, size_t offset, bool strip) {
    if (record == nullptr || record->size() <= offset) return std::string();
    std::string text(record->begin() + offset, record->end());
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    size_t at = 0;
    // Each command runs from "^" to the next ")", so "^font(Arial)^size(12)Flute" leaves "Flute".
    // A command that is never closed stays in the text.
    while (strip && at < text.size() && text[at] == '^') {
        size_t close = text.find(')', at);
        if (close == std::string::npos) break;
        at = close + 1;
    }
    return zhost::Cp1252ToUtf8(text.substr(at));
}

// Builds one HostScore from one document. Reading measures and entries also collects, as a side
// effect, the text definitions and verses they refer to, so those lists hold only what is used, in
// order of first use.
class Loader {
public:
    explicit Loader(const Document& document) : doc_(document) {}

    HostScore load() {
        // The document numbers measures from 1, the vector from 0: measure m lands at index m - 1.
        for (int m = 1; m <= doc_.measureCount(); ++m) score_.measures.push_back(measure(m));
        for (int16_t id : doc_.slots()) score_.staves.push_back(staff(id));
        pageTexts();
        partGroups();
        return score_;
    }

private:
    // The parts' staff counts, when the document keeps them: a staff without a group of its
    // own that no group before it takes in is a part of one staff.
    void partGroups() {
        const std::vector<int16_t>& slots = doc_.slots();
        std::vector<int> parts;
        bool any = false;
        for (size_t s = 0; s < slots.size();) {
            const Bytes* group = find(TAG_PART_GROUP, (uint16_t)slots[s]);
            int staves = group ? Word(group, PART_GROUP_OFF_STAVES) : 1;
            any = any || group != nullptr;
            // At least 1, or the loop would never advance; at most the slots that are left, so
            // that the counts add up to the number of staves. Three slots with a group of 2 on the
            // first give 2 and 1.
            staves = std::max(1, std::min<int>(staves, (int)(slots.size() - s)));
            parts.push_back(staves);
            s += (size_t)staves;
        }
        // With no group record at all the list stays empty, which tells the writer that the
        // document does not say.
        if (any) score_.partStaves = parts;
    }

    const Bytes* find(uint32_t tag, uint16_t w0, uint16_t w1 = 0, uint16_t w2 = 0) const {
        return doc_.find(Key(tag, w0, w1, w2));
    }
    const Bytes* attachment(uint32_t tag, uint32_t entry, int incident) const {
        return doc_.find(EntryKey(tag, entry, (uint16_t)incident));
    }

    // Goes through two records: the spec names a text block, and the block holds the text. Spec 0
    // means no text, and a broken link gives an empty string.
    std::string textOfSpec(uint16_t spec) const {
        if (spec == 0) return std::string();
        const Bytes* record = find(TAG_TEXT_SPEC, spec);
        if (record == nullptr) return std::string();
        return Text(find(TAG_TEXT_BLOCK, Word(record, TEXT_SPEC_OFF_BLOCK)), 0, true);
    }

    HostMeasure measure(int m) {
        HostMeasure measure;
        const Bytes* record = find(TAG_MEASURE, (uint16_t)m);
        measure.key = Signed(record, MEASURE_OFF_KEY);
        measure.beats = Signed(record, MEASURE_OFF_BEATS);
        measure.beatDuration = Signed(record, MEASURE_OFF_BEAT_DURATION);
        measure.flags = Word(record, MEASURE_OFF_FLAGS);
        measure.repeatStart =
            Signed(find(TAG_BACKWARD_REPEAT, (uint16_t)m), BACKWARD_REPEAT_OFF_START);
        // The flag decides whether the records are looked for at all; records without it are
        // passed over.
        if (measure.flags & MEASURE_FLAG_REPEAT_TEXTS) {
            for (int i = 0; i < kMaxIncidents; ++i) {
                const Bytes* text = find(TAG_REPEAT_TEXT, (uint16_t)m, (uint16_t)i);
                if (text == nullptr) break;
                measure.repeatTexts.push_back(
                    {Signed(text, REPEAT_TEXT_OFF_NUMBER), Signed(text, REPEAT_TEXT_OFF_TARGET)});
            }
        }
        if (measure.flags & MEASURE_FLAG_EXPRESSIONS) {
            for (int i = 0; i < kMaxIncidents; ++i) {
                const Bytes* expression = find(TAG_MEASURE_EXPRESSION, (uint16_t)m, (uint16_t)i);
                if (expression == nullptr) break;
                uint16_t definition = Word(expression, MEASURE_EXPRESSION_OFF_DEFINITION);
                // A number is kept only when its definition exists, so each one in the list can be
                // found in the score's textDefinitions.
                if (textDefinition(definition)) measure.expressions.push_back(definition);
            }
        }
        return measure;
    }

    // Keeps the text expression definition; false when the document has none.
    bool textDefinition(uint16_t number) {
        // Misses are remembered too, so each number is searched for once and its text is added
        // once, however many entries use it.
        if (definitions_.count(number)) return definitions_[number];
        const Bytes* record = find(TAG_TEXT_EXPRESSION_DEF, number);
        definitions_[number] = record != nullptr;
        if (record != nullptr)
            score_.textDefinitions.push_back(
                {number, Text(record, TEXT_EXPRESSION_DEF_OFF_TEXT, false)});
        return record != nullptr;
    }

    // The verse's syllables: its text without format commands, split at blanks and hyphens.
    bool verse(uint16_t number) {
        // Remembered like the text definitions: a verse is split and added on its first lyric
        // only.
        if (verses_.count(number)) return verses_[number];
        const Bytes* record = find(TAG_VERSE_TEXT, number);
        verses_[number] = record != nullptr;
        if (record == nullptr) return false;
        HostVerse verse;
        verse.number = number;
        std::string text = Text(record, 0, true), syllable;
        for (char c : text) {
            // "A-ve Ma-ri-a" gives A, ve, Ma, ri, a, with a hyphen after A, Ma and ri. Two
            // separators in a row give an empty syllable, which still counts in the numbering that
            // lyrics refer to. Splitting UTF-8 by bytes works because no byte of a longer sequence
            // equals a blank or a hyphen.
            if (c == ' ' || c == '-') {
                verse.syllables.push_back(syllable);
                verse.hyphenAfter.push_back(c == '-');
                syllable.clear();
            } else {
                syllable += c;
            }
        }
        // The last syllable has no separator after it, so it is added here; an empty text gives
        // one empty syllable.
        verse.syllables.push_back(syllable);
        verse.hyphenAfter.push_back(false);
        score_.verses.push_back(verse);
        return true;
    }

    // Joins the suffix from its elements, one record each: a number element of 7 adds "7", a
    // character element of 109 adds "m". Character codes outside 1 to 255 are dropped. The bytes
    // are converted to UTF-8 together at the end.
    std::string chordSuffix(uint16_t suffix) const {
        std::string bytes;
        for (int i = 0; suffix != 0 && i < kMaxIncidents; ++i) {
            const Bytes* element = find(TAG_CHORD_SUFFIX, suffix, (uint16_t)i);
            if (element == nullptr) break;
            int symbol = Signed(element, CHORD_SUFFIX_OFF_SYMBOL);
            if (Word(element, CHORD_SUFFIX_OFF_FLAGS) & CHORD_SUFFIX_FLAG_NUMBER)
                bytes += std::to_string(symbol);
            else if (symbol > 0 && symbol < 256)
                bytes += (char)symbol;
        }
        return zhost::Cp1252ToUtf8(bytes);
    }

    // `bytes` is one entry record within a frame. What hangs on the entry is found by the entry's
    // number, and mostly only when a flag or mark announces it.
    HostEntry entry(const uint8_t* bytes) {
        HostEntry e;
        uint32_t number = EntryNumber(bytes);
        e.duration = EntryDuration(bytes);
        e.flags = EntryFlags(bytes);
        e.marks = EntryMarks(bytes);
        e.stemFree = doc_.isFreeStem(number);
        bool note = (e.flags & ENTRY_FLAG_NOTE) != 0;
        // A rest gets no notes, whatever its record holds.
        for (int i = 0; note && i < EntryReadableNotes(bytes); ++i) {
            const uint8_t* n = EntryNoteConst(bytes, i);
            HostNote hn;
            hn.displacement = NoteDisplacement(n);
            hn.alteration = NoteAlteration(n);
            hn.flags = NoteFlags(n);
            if (e.flags & ENTRY_FLAG_NOTEHEAD) {
                // The importer keys a chord note's head by its ID - 1, a single note's by 0.
                const Bytes* head =
                    attachment(TAG_NOTEHEAD, number, NoteId(n) > 0 ? NoteId(n) - 1 : i);
                // The first note falls back to incident 0 when its ID led to nothing: with ID 3
                // incident 2 is tried, then 0. Without a head record the glyph is 0, the ordinary
                // head.
                if (head == nullptr && i == 0) head = attachment(TAG_NOTEHEAD, number, 0);
                hn.glyph = Word(head, NOTEHEAD_OFF_GLYPH);
            }
            e.notes.push_back(hn);
        }
        if (e.flags & ENTRY_FLAG_TUPLET_START) {
            const Bytes* t = attachment(TAG_TUPLET, number, 0);
            // The flag alone is not enough: hasTuplet is set only when there are values to go with
            // it.
            if (t != nullptr) {
                e.hasTuplet = true;
                e.tuplet = {Signed(t, TUPLET_OFF_NUMBER), Signed(t, TUPLET_OFF_SYMBOL_DURATION),
                            Signed(t, TUPLET_OFF_REF_NUMBER), Signed(t, TUPLET_OFF_REF_DURATION),
                            Word(t, TUPLET_OFF_FLAGS)};
            }
        }
        for (int i = 0; (e.flags & ENTRY_FLAG_ARTICULATIONS) && i < kMaxIncidents; ++i) {
            const Bytes* a = attachment(TAG_ARTICULATION, number, i);
            if (a == nullptr) break;
            e.articulations.push_back(Word(a, ARTICULATION_OFF_DEFINITION));
        }
        for (int i = 0; (e.marks & ENTRY_MARK_EXPRESSIONS) && i < kMaxIncidents; ++i) {
            const Bytes* x = attachment(TAG_ENTRY_EXPRESSION, number, i);
            if (x == nullptr) break;
            uint16_t definition = Word(x, ENTRY_EXPRESSION_OFF_DEFINITION);
            // The kind is tested first because textDefinition adds to the score: an expression
            // that is not text must not have its number looked up among the text definitions.
            if ((Word(x, ENTRY_EXPRESSION_OFF_FLAGS) & ENTRY_EXPRESSION_FLAG_TEXT) &&
                textDefinition(definition))
                e.expressions.push_back(definition);
        }
        if (e.flags & ENTRY_FLAG_CHORD_SYMBOLS) {
            const Bytes* chord = attachment(TAG_CHORD_SYMBOL, number, 0);
            int root = Word(chord, CHORD_SYMBOL_OFF_REG) & 0xF;
            // Root 0 is F, and a missing record also reads as 0, so the record itself must be
            // tested. The low four bits can hold up to 15, but only 0 to 6 are roots.
            if (chord != nullptr && root < 7) {
                e.chordRoot = root;
                e.chordSuffix = chordSuffix(Word(chord, CHORD_SYMBOL_OFF_SUFFIX));
            }
        }
        for (int i = 0; (e.flags & ENTRY_FLAG_LYRICS) && i < kMaxIncidents; ++i) {
            const Bytes* l = attachment(TAG_LYRIC, number, i);
            if (l == nullptr) break;
            HostLyric lyric{Word(l, LYRIC_OFF_VERSE), Signed(l, LYRIC_OFF_SYLLABLE)};
            // verse() loads the verse on the way; a lyric whose verse has no text record is
            // dropped.
            if (verse(lyric.verse)) e.lyrics.push_back(lyric);
        }
        return e;
    }

    // The clefs of staff `id` in measure m. The result is never empty, which staff() relies on
    // when it takes the last one; `carried` is the clef in force before the measure.
    std::vector<HostClef> clefs(int16_t id, int m, int16_t carried) {
        const Bytes* record = find(TAG_STAFF_MEASURE, (uint16_t)id, (uint16_t)m);
        if (record == nullptr) return {{carried, 0}};
        // The flag changes the meaning of the same word: a clef without it, the number of a clef
        // list with it.
        if (!(Word(record, STAFF_MEASURE_OFF_FLAGS) & STAFF_MEASURE_FLAG_CLEF_LIST))
            return {{Signed(record, STAFF_MEASURE_OFF_CLEF), 0}};
        std::vector<HostClef> list;
        uint16_t number = Word(record, STAFF_MEASURE_OFF_CLEF);
        for (int i = 0; i < kMaxIncidents; ++i) {
            const Bytes* entry = find(TAG_CLEF_LIST, number, (uint16_t)i);
            if (entry == nullptr) break;
            // The first clef always stands at the start of the measure, whatever position its
            // record gives.
            list.push_back({Signed(entry, CLEF_LIST_OFF_CLEF),
                            i == 0 ? 0 : Signed(entry, CLEF_LIST_OFF_POSITION)});
        }
        if (list.empty()) list.push_back({carried, 0});
        return list;
    }

    HostStaff staff(int16_t id) {
        HostStaff staff;
        const Bytes* record = find(TAG_STAFF, (uint16_t)id, 0);
        int top = Signed(record, STAFF_OFF_TOP_LINES);
        // The top line count wins when it is not 0, then the bottom one; if neither is positive,
        // the staff gets 5.
        staff.lines = top != 0 ? top : Signed(record, STAFF_OFF_BOTTOM_LINES);
        if (staff.lines <= 0) staff.lines = 5;
        staff.percussion = (Word(record, STAFF_OFF_FLAGS) & STAFF_FLAG_PERCUSSION) != 0;
        staff.fullName = textOfSpec(Word(record, STAFF_OFF_FULL_NAME));
        staff.shortName = textOfSpec(Word(record, STAFF_OFF_SHORT_NAME));
        const Bytes* lookup = find(TAG_STAFF, (uint16_t)id, 1);
        // The opening clef is the low byte of the word, taken from the record at incident 1 when
        // there is one, else from the one at 0.
        int16_t carried = (int16_t)(Word(lookup ? lookup : record, STAFF_OFF_CLEFS) & 0xFF);
        for (int m = 1; m <= doc_.measureCount(); ++m) {
            HostStaffMeasure measure;
            measure.clefs = clefs(id, m, carried);
            // The measure's last clef goes on into the next: after a change to bass within measure
            // 3, a measure 4 without a record starts in bass. The measures must therefore be read
            // in order.
            carried = measure.clefs.back().clef;
            for (int layer = 0; layer < kHostLayers; ++layer) {
                // Frames number their layers from 1. A layer without a frame stays empty.
                const Bytes* frame = doc_.frame(id, m, layer + 1);
                if (frame == nullptr) continue;
                // Only whole records are read; a shorter remainder at the end of the frame is
                // passed over.
                for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame->size();
                     at += ENTRY_RECORD_SIZE)
                    measure.layers[layer].push_back(entry(frame->data() + at));
            }
            staff.measures.push_back(std::move(measure));
        }
        return staff;
    }

    void pageTexts() {
        // A page without texts does not end the search, since a later page may have some; only the
        // incidents within a page must be without gaps.
        for (int page = 1; page <= kMaxPages; ++page) {
            for (int i = 0; i < kMaxIncidents; ++i) {
                const Bytes* record = find(TAG_PAGE_TEXT, (uint16_t)page, (uint16_t)i);
                if (record == nullptr) break;
                std::string text = textOfSpec(Word(record, PAGE_TEXT_OFF_SPEC));
                // The role is kept apart under the same page and incident; without it the role is
                // 0.
                const Bytes* role = find(TAG_PAGE_TEXT_ROLE, (uint16_t)page, (uint16_t)i);
                if (!text.empty())
                    score_.pageTexts.push_back(
                        {(int16_t)page, text, role ? (int)Word(role, PAGE_TEXT_ROLE_OFF_ROLE) : 0});
            }
        }
    }

    // Held by reference: the document must outlive the loader.
    const Document& doc_;
    HostScore score_;
    // A key present in either map means the number was looked up; its value tells whether the
    // record was found.
    std::map<uint16_t, bool> definitions_;
    std::map<uint16_t, bool> verses_;
};

}  // namespace

HostScore LoadHostScore(const Document& document) { return Loader(document).load(); }

}  // namespace zmusicxml
