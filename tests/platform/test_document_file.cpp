// The document file: every record kind survives named and raw saving, a whole document
// survives load-save-load, host text is converted, and files with mistakes are refused with
// a message that names the place, leaving the document as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/cp1252.h"
#include "platform/document.h"
#include "platform/document_file.h"
#include "platform/record_kinds.h"
#include "tests/support/test_support.h"

using zhost::Bytes;
using zhost::Document;
using zhost::RecordKey;
using zhost::RecordKind;

namespace {

// The smallest document the per-kind test can build on: staff 1 sits in slot 1 and measures 1 and
// 2 exist, so a sample record keyed to staff 1 or measure 1 refers to something present. It has no
// "frames" member, which the loader accepts.
const char kBase[] = R"({"format": "zorve-host-document", "version": 1, "slots": [1], "records": [
  {"kind": "staff", "staff": 1}, {"kind": "measure", "measure": 1}, {"kind": "measure", "measure": 2}]})";

// A document with staff 1 in slot 1 and two measures, plus the given records and frames.
// `count` copies of `item`, separated by commas.
std::string RepeatedItems(const std::string& item, size_t count) {
    std::string text;
    // Two extra characters per copy cover the separator, so even 200000 copies are built in one
    // allocation.
    text.reserve((item.size() + 2) * count);
    // The separator goes before each item but the first. A trailing comma would be invalid JSON,
    // and the cases would then fail for the wrong reason.
    for (size_t i = 0; i < count; ++i) text += (i ? ", " : "") + item;
    return text;
}

// The given records follow three fixed ones, so the first of them is records[3], the index the
// expected messages quote. Adding a record to this prefix would shift all those indexes. The
// joining comma is written only when there are records to join.
std::string DocWith(const std::string& records, const std::string& frames = "") {
    return std::string(R"({"format": "zorve-host-document", "version": 1, "slots": [1], "records": [
      {"kind": "staff", "staff": 1}, {"kind": "measure", "measure": 1}, {"kind": "measure", "measure": 2})") +
           (records.empty() ? "" : ", " + records) + "], \"frames\": [" + frames + "]}";
}

// Uses EXPECT rather than ASSERT because a fatal assertion can only return from a function without
// a result. After a failed load the test is marked as failed but goes on with the document as it
// is, so callers still check the pointers they look up.
Document LoadOrFail(const std::string& text) {
    Document doc;
    zhost::LoadResult result = zhost::LoadDocumentText(text, doc);
    EXPECT_TRUE(result.ok) << result.message;
    return doc;
}

// Returns a copy of the array, so the result outlives the parsed text and can be used directly in
// a range-based for loop. Text that is not JSON throws, which ends the test as a failure.
nlohmann::json RecordsOf(const std::string& saved) {
    return nlohmann::json::parse(saved)["records"];
}

// Copies out one entry record, with `index` counted from 0. A frame is a plain run of records of
// ENTRY_RECORD_SIZE bytes, so entry 2 covers bytes 2 * size up to 3 * size. The result is empty
// when the frame is absent or too short, which callers can tell by its size.
std::vector<uint8_t> EntryBytes(const Document& doc, int16_t staff, int measure, int layer,
                                int index) {
    const Bytes* frame = doc.frame(staff, measure, layer);
    if (!frame || frame->size() < size_t(index + 1) * ENTRY_RECORD_SIZE) return {};
    return std::vector<uint8_t>(frame->begin() + index * ENTRY_RECORD_SIZE,
                                frame->begin() + (index + 1) * ENTRY_RECORD_SIZE);
}

// --- every kind, named and raw ---------------------------------------------------------------

RecordKey SampleKey(const RecordKind& kind) {
    // Builds a key from the kind's own description, so a kind added to the table is covered
    // without a change here.
    RecordKey key;
    key.tag = kind.tag;
    key.length = kind.keyWords;
    int word = 0;
    for (size_t i = 0; i < kind.keyFieldCount; ++i) {
        const std::string name = kind.keyFields[i].name;
        // The low word comes first: words 2 and 3 stand for 2 + 3 * 65536 = 196610. A saver that
        // dropped the high word would show 2 instead, and ShowsKey would not match.
        if (kind.keyFields[i].words == 2) {  // an entry number above 16 bits
            key.words[word] = 2;
            key.words[word + 1] = 3;
        } else {
            // Staff and measure get 1 because the base document has them. A record of a staff
            // outside the slots is left out on saving, so a staff number of 2 would make the
            // record vanish from the output.
            key.words[word] = (name == "staff" || name == "measure") ? 1 : 2;
        }
        // Key fields can take one or two words, so the position in `words` moves by the width of
        // the field and not by one.
        word += kind.keyFields[i].words;
    }
    return key;
}

// Every named field holds a distinct value with its top bit set, so that a field saved with
// the wrong width or signedness cannot come back equal. A text record holds text with
// characters outside ASCII, and zero bytes after it. With `unnamedByte`, the first byte that
// no field names (if there is one) is not zero; `setUnnamed` tells whether there was one.
Bytes SampleBytes(const RecordKind& kind, bool unnamedByte, bool* setUnnamed) {
    *setUnnamed = false;
    // For a kind of fixed size, this is already the full length. A size of 0 marks a kind of
    // variable length, whose bytes are laid out in the branch below.
    Bytes bytes(kind.size, 0);
    // Tracks which bytes some field or the text accounts for. The 64 flags for a variable-length
    // kind are a fixed allowance, and the bytes built below plus the kind's fields have to fit in
    // it.
    std::vector<bool> named(kind.size ? kind.size : 64, false);
    if (kind.size == 0) {
        // In Windows-1252, 0xE9 is é and 0x80 is €. The second one matters because its Unicode
        // code point, U+20AC, differs from its byte value, so copying bytes straight through would
        // not pass.
        const std::string text = kind.textOffset >= 0 ? std::string("R\xE9 \x80 1") : std::string();
        // Whatever comes before the text is a head that fields may name. A kind without text gets
        // 7 head bytes and, with the 3 added below, a record of 10 bytes.
        const size_t head = kind.textOffset >= 0 ? size_t(kind.textOffset) : 7;
        bytes.assign(head, 0);
        bytes.insert(bytes.end(), text.begin(), text.end());
        if (kind.textOffset >= 0) bytes.push_back(0);
        // The text and its terminating zero count as named, since the "text" member carries them.
        // This has to run before the padding is added, or the padding would be marked as well.
        for (size_t i = head; i < bytes.size(); ++i) named[i] = true;
        // The three zero bytes past the end make the record longer than its text needs, so the
        // saved form has to carry the length too. They stay unmarked and can take the unnamed
        // byte.
        bytes.resize(bytes.size() + 3, 0);
    }
    for (size_t i = 0; i < kind.fields.count; ++i) {
        // The field index is added to the high part, which makes the values distinct. The third
        // field (index 2) gets 0x8002, which is -32766 when read as signed, or 0x0102 if it has a
        // named form. Two swapped fields therefore show up as a difference.
        const zhost::FieldDesc& field = kind.fields.items[i];
        // A field with names refuses some numbers (a negative key): it gets one it takes.
        const uint16_t high = field.namedForm ? 0x0100 : 0x8000;
        if (field.width == 4)
            LeSetU32(bytes.data(), field.offset, 0x80000000u + uint32_t(i));
        else
            LeSetU16(bytes.data(), field.offset, uint16_t(high + i));
        // Marks each byte of the field, not only the first, so the search below cannot land in the
        // upper half of a field and change its value.
        for (int b = 0; b < field.width; ++b) named[field.offset + b] = true;
    }
    if (unnamedByte) {
        // Only the first unmarked byte is changed. If fields cover the whole record, nothing is
        // set and `setUnnamed` stays false, and the test then expects no "hex" member.
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (!named[i]) {
                bytes[i] = 0x5A;
                *setUnnamed = true;
                break;
            }
        }
    }
    return bytes;
}

// True when the named record's key fields are those of `key`.
bool ShowsKey(const nlohmann::json& record, const RecordKind& kind, const RecordKey& key) {
    // Walks the key words in step with the key fields, the same way SampleKey filled them.
    int word = 0;
    for (size_t i = 0; i < kind.keyFieldCount; ++i) {
        uint32_t value = key.words[word];
        // Joins the two halves with the low word first, so 2 and 3 give 196610 again.
        if (kind.keyFields[i].words == 2) value |= uint32_t(key.words[word + 1]) << 16;
        // A missing member reads as -1, which no key value can equal because the words are
        // unsigned. A record lacking a key field is therefore a mismatch and not an error.
        if (record.value(kind.keyFields[i].name, -1) != int64_t(value)) return false;
        word += kind.keyFields[i].words;
    }
    return true;
}

TEST(DocumentFile, EveryKindSurvivesNamedAndRawSaving) {
    size_t count = 0;
    // Going through the whole table means a new kind is tested as soon as it is listed.
    const RecordKind* kinds = zhost::RecordKindTable(&count);
    for (size_t k = 0; k < count; ++k) {
        const RecordKind& kind = kinds[k];
        if (kind.tag == TAG_STAFF_SLOT) continue;  // made from "slots", never a record of the file
        // The second pass puts a value where no field can show it, which forces the saver to add
        // the raw bytes beside the fields.
        for (bool unnamedByte : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (unnamedByte ? " with an unnamed byte" : ""));
            // Each pass starts from a fresh document, so a record left by another kind cannot hide
            // a loss.
            Document doc = LoadOrFail(kBase);
            const RecordKey key = SampleKey(kind);
            bool setUnnamed = false;
            const Bytes bytes = SampleBytes(kind, unnamedByte, &setUnnamed);
            // For the staff and measure kinds the key is already taken by the base document, so
            // this replaces that record. The count of exactly one below holds in both situations.
            doc.save(key, bytes.data(), bytes.size());

            const std::string named = zhost::SaveDocumentText(doc, false);
            const nlohmann::json records = RecordsOf(named);
            int shown = 0;
            for (const auto& record : records) {
                // Every kind in the table has to come out in named form, the base records
                // included. A record that fell back to the raw form would have "tag" and no
                // "kind".
                ASSERT_TRUE(record.contains("kind")) << record.dump();
                if (record["kind"] != kind.name || !ShowsKey(record, kind, key)) continue;
                ++shown;
                // The hex bytes appear exactly when a nonzero byte has no field to show it.
                // Writing them in other cases would clutter the file, and leaving them out here
                // would lose data.
                EXPECT_EQ(record.contains("hex"), setUnnamed) << record.dump();
            }
            EXPECT_EQ(shown, 1) << named;
            Document fromNamed = LoadOrFail(named);
            ASSERT_NE(fromNamed.find(key), nullptr);
            // Compares the whole record, so the length and the bytes after the text count as well
            // as the field values.
            EXPECT_EQ(*fromNamed.find(key), bytes);

            const std::string raw = zhost::SaveDocumentText(doc, true);
            for (const auto& record : RecordsOf(raw))
                EXPECT_TRUE(record.contains("tag")) << record.dump();
            Document fromRaw = LoadOrFail(raw);
            ASSERT_NE(fromRaw.find(key), nullptr);
            EXPECT_EQ(*fromRaw.find(key), bytes);
            // Both routes have to end in the same raw text. The raw form serves as the yardstick
            // because it shows record bytes without interpreting them.
            EXPECT_EQ(zhost::SaveDocumentText(fromRaw, true), raw);
            EXPECT_EQ(zhost::SaveDocumentText(fromNamed, true), raw);
        }
    }
}

TEST(DocumentFile, KeyLengthsAgreeWithTheKindsTable) {
    size_t count = 0;
    const RecordKind* kinds = zhost::RecordKindTable(&count);
    // The key length is available from two places, by tag through KeyLength and as `keyWords` in
    // the table. If they disagreed, keys built through one would not match keys built through the
    // other.
    for (size_t k = 0; k < count; ++k)
        EXPECT_EQ(zhost::KeyLength(kinds[k].tag), kinds[k].keyWords) << kinds[k].name;
}

// --- a whole document -----------------------------------------------------------------------

TEST(DocumentFile, HandWrittenDocumentLoadsAndSurvivesSaving) {
    const std::string text = testsupport::ReadFile(testsupport::TestDataDir() +
                                                   "/platform/fixtures/document_small.json");
    // An empty text means the fixture could not be used, and the checks below would only repeat
    // that one failure.
    ASSERT_FALSE(text.empty());
    Document doc = LoadOrFail(text);

    EXPECT_EQ(doc.measureCount(), 2);
    // The order is that of the slots, not of the staff numbers: staff 2 comes first.
    EXPECT_EQ(doc.slots(), (std::vector<int16_t>{2, 1}));
    // Setting the measures per system is not the same as giving a layout. The flag depends on
    // layout records such as pages, as the test on built layout shows.
    EXPECT_FALSE(doc.layoutGiven);
    EXPECT_EQ(doc.layout.measuresPerSystem, 2);
    const Bytes* measure2 =
        doc.find(zhost::MakeKey(TAG_MEASURE, std::vector<uint16_t>{2, 0}.data()));
    ASSERT_NE(measure2, nullptr);
    // 509 is 0x01FD: the high byte 1 means minor, and the low byte 0xFD is -3 as a signed number,
    // so three flats.
    EXPECT_EQ(LeGetU16(measure2->data(), 2), 509);
    EXPECT_EQ(LeGetU16(measure2->data(), 10), 0x0054);  // barline kind 5 and end repeat
    const Bytes* block =
        doc.find(zhost::MakeKey(TAG_TEXT_BLOCK, std::vector<uint16_t>{1, 0}.data()));
    ASSERT_NE(block, nullptr);
    // The record is longer than its text. The string comparison below stops at the first zero
    // byte, so the size needs this check of its own.
    ASSERT_EQ(block->size(), 100u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block->data()),
                 "^font(Times New Roman,8192)^size(12)^efx(plain)Fl\xFBte \x80");
    const Bytes* lyric =
        doc.find(zhost::MakeKey(TAG_LYRIC, std::vector<uint16_t>{70000 & 0xFFFF, 1, 0}.data()));
    // The key holds entry number 70000 as two words, 4464 and 1, since 4464 + 65536 = 70000,
    // followed by a third word of 0.
    ASSERT_NE(lyric, nullptr);
    EXPECT_EQ(*lyric,
              (Bytes{1, 0, 2, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0, 0}));  // fields over the hex base

    // Numbers the file left out are given above every number it gives; positions skip graces.
    struct Expected {
        uint32_t number;
        int32_t position;
        int16_t notes;
    };
    // The highest number given is 70000, so the entries without one get 70001, 70002 and 70003 in
    // order, even the one standing before 70000. Entries 70002 and 70003 share position 3072
    // because the first of them takes up no time.
    const Expected expected[] = {
        {70001, 0, 2}, {70000, 1024, 1}, {70002, 3072, 1}, {70003, 3072, 0}};
    for (int i = 0; i < 4; ++i) {
        std::vector<uint8_t> entry = EntryBytes(doc, 1, 1, 1, i);
        ASSERT_EQ(entry.size(), size_t(ENTRY_RECORD_SIZE));
        EXPECT_EQ(EntryNumber(entry.data()), expected[i].number) << i;
        EXPECT_EQ(EntryPosition(entry.data()), expected[i].position) << i;
        EXPECT_EQ(EntryNoteCount(entry.data()), expected[i].notes) << i;
    }
    std::vector<uint8_t> chord = EntryBytes(doc, 1, 1, 1, 0);
    EXPECT_EQ(NoteId(EntryNoteConst(chord.data(), 0)), 1);
    EXPECT_EQ(NoteId(EntryNoteConst(chord.data(), 1)), 2);
    EXPECT_EQ(NoteAlteration(EntryNoteConst(chord.data(), 1)), -1);
    EXPECT_EQ(NoteFlags(EntryNoteConst(chord.data(), 1)), NOTE_FLAG_TIE_START);
    // A frame for another staff, measure and layer shows that all three numbers are kept apart.
    EXPECT_EQ(EntryBytes(doc, 2, 2, 3, 0).size(), size_t(ENTRY_RECORD_SIZE));

    const std::string named = zhost::SaveDocumentText(doc, false);
    // The host bytes 0xFB and 0x80 checked above come out as the UTF-8 characters û and €.
    EXPECT_NE(named.find("\"text\": \"^font(Times New Roman,8192)^size(12)^efx(plain)Flûte €\""),
              std::string::npos);
    EXPECT_NE(named.find("\"tag\": \"0x12345678\""), std::string::npos);  // a tag no kind describes
    EXPECT_NE(named.find("\"flags\": [\"endRepeat\", \"barlineFinal\"]"), std::string::npos);
    Document again = LoadOrFail(named);
    // Saving what was loaded from a saved file gives the same text, so repeated saving does not
    // make a document drift.
    EXPECT_EQ(zhost::SaveDocumentText(again, false), named);
    // The raw comparison catches a difference in record bytes that the named form might not show.
    EXPECT_EQ(zhost::SaveDocumentText(again, true), zhost::SaveDocumentText(doc, true));

    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(zhost::SaveDocumentFile(dir.file("raw.json"), doc, true, &error)) << error;
    Document fromFile;
    zhost::LoadResult result = zhost::LoadDocumentFile(dir.file("raw.json"), fromFile);
    ASSERT_TRUE(result.ok) << result.message;
    // The raw file is loaded and then saved in named form, so this also checks that the two forms
    // carry the same content.
    EXPECT_EQ(zhost::SaveDocumentText(fromFile, false), named);
}

TEST(DocumentFile, RawEntryClaimingManyNotesIsKeptAsGiven) {
    uint8_t entry[ENTRY_RECORD_SIZE] = {};
    SetEntryDuration(entry, 1024);
    SetEntryFlags(entry, ENTRY_FLAG_NOTE);
    // Named notes are limited to 12 per entry, so 200 is a count that only raw bytes can state.
    // The other fields are left at zero, including the entry number.
    SetEntryNoteCount(entry, 200);
    std::string hex;
    // Two hex digits and the terminating zero that snprintf writes.
    char digits[3];
    for (uint8_t byte : entry) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    Document doc =
        LoadOrFail(DocWith("", R"({"staff": 1, "measure": 2, "layer": 1, "entries": [{"hex": ")" +
                                   hex + R"("}, {"duration": 512}]})"));
    std::vector<uint8_t> stored = EntryBytes(doc, 1, 2, 1, 0);
    ASSERT_EQ(stored.size(), size_t(ENTRY_RECORD_SIZE));
    EXPECT_EQ(EntryNoteCount(stored.data()), 200);
    // The hex bytes gave number 0, so the loader assigned one. "As given" therefore holds for the
    // note count but not for an entry number of 0.
    EXPECT_NE(EntryNumber(stored.data()), 0u);
    // The second entry starts where the first one ends, so the duration is honoured although the
    // note count is out of the ordinary.
    EXPECT_EQ(EntryPosition(EntryBytes(doc, 1, 2, 1, 1).data()), 1024);

    const std::string named = zhost::SaveDocumentText(doc, false);
    Document again = LoadOrFail(named);
    // The named save has to keep the count of 200 as well. This compares all bytes of the entry,
    // including the number assigned on the first load.
    EXPECT_EQ(EntryBytes(again, 1, 2, 1, 0), stored);
    EXPECT_EQ(zhost::SaveDocumentText(again, true), zhost::SaveDocumentText(doc, true));
}

TEST(DocumentFile, SavingLeavesOutUnslottedStavesAndBuiltLayout) {
    Document doc = LoadOrFail(DocWith(
        R"({"kind": "staff", "staff": 2}, {"kind": "perStaffMeasure", "staff": 2, "measure": 1, "clef": 3})"));
    EXPECT_EQ(doc.slots(), (std::vector<int16_t>{1}));  // "slots" holds only staff 1
    Bytes entries(ENTRY_RECORD_SIZE, 0);
    SetEntryDuration(entries.data(), 1024);
    // The document itself accepts a frame for a staff outside the slots, while a file with such a
    // frame is refused. That is why the saver has to leave the frame out: otherwise its own output
    // would not load.
    ASSERT_TRUE(doc.storeFrame(2, 1, 1, entries));
    doc.updateLayout();
    // Confirms that updateLayout really made a page record. Without this, the absence of pages in
    // the saved text would prove nothing.
    ASSERT_NE(doc.find(zhost::MakeKey(TAG_PAGE, std::vector<uint16_t>{1, 0}.data())), nullptr);

    const std::string saved = zhost::SaveDocumentText(doc, false);
    for (const auto& record : RecordsOf(saved)) {
        EXPECT_NE(record["kind"], "page");
        EXPECT_NE(record["kind"], "staffSystem");
        // Records without a staff member read as 1 and pass, so only those that belong to staff 2
        // are caught.
        EXPECT_NE(record.value("staff", 1), 2) << record.dump();
    }
    EXPECT_TRUE(nlohmann::json::parse(saved)["frames"].empty());
    // Since the built pages were not written, the reloaded document still counts as having no
    // layout of its own.
    EXPECT_FALSE(LoadOrFail(saved).layoutGiven);

    // The opposite situation: a page that comes from the file is part of the document, so it sets
    // the flag and is written back.
    Document given = LoadOrFail(DocWith(R"({"kind": "page", "page": 1, "firstSystem": 1})"));
    EXPECT_TRUE(given.layoutGiven);
    EXPECT_NE(zhost::SaveDocumentText(given, false).find("\"kind\": \"page\""), std::string::npos);
}

// --- host text ------------------------------------------------------------------------------

TEST(DocumentFile, TextIsWindows1252InTheHost) {
    struct Case {
        const char* utf8;
        const char* host;
        // False where the conversion replaces something by a question mark, since the original
        // cannot be recovered from that.
        bool back;
    };
    // Some literals are split in two because a hex escape takes in all hex digits that follow, so
    // "\x80" and "5" written together would be one escape. A character without a byte gives a
    // single question mark, whatever its UTF-8 length: three bytes for 漢, four for the emoji. The
    // cut-off sequence at the end also gives one.
    const Case cases[] = {
        {"Caf\xC3\xA9", "Caf\xE9", true},  // é
        {"\xE2\x82\xAC"
         "5",
         "\x80"
         "5",
         true},                              // €
        {"\xC5\x92", "\x8C", true},          // Œ
        {"\xC2\x81", "\x81", true},          // undefined in Windows-1252: kept as U+0081
        {"\xE6\xBC\xA2", "?", false},        // 漢 has no byte
        {"\xF0\x9F\x98\x80!", "?!", false},  // nor has an emoji
        {"a\xFF"
         "b\xE2\x82",
         "a?b?", false},  // malformed UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zhost::Utf8ToCp1252(c.utf8), c.host) << c.utf8;
        if (c.back) {
            EXPECT_EQ(zhost::Cp1252ToUtf8(c.host), c.utf8) << c.utf8;
        }
    }
    // Each byte value from 1 up has to come back unchanged, including those Windows-1252 leaves
    // undefined. Otherwise loading and saving would alter host text.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, char(b));
        EXPECT_EQ(zhost::Utf8ToCp1252(zhost::Cp1252ToUtf8(byte)), byte) << b;
    }

    Document doc = LoadOrFail(
        DocWith(R"({"kind": "verseText", "verse": 1, "text": "Gl\u00f3-ri-a \u20ac \u6f22"})"));
    const Bytes* verse =
        doc.find(zhost::MakeKey(TAG_VERSE_TEXT, std::vector<uint16_t>{1, 0}.data()));
    ASSERT_NE(verse, nullptr);
    // The length 13 counts twelve characters and the terminating zero. Without it, the string
    // would be built only up to that zero, and the check would miss whether the record ends with
    // one.
    EXPECT_EQ(std::string(verse->begin(), verse->end()), std::string("Gl\xF3-ri-a \x80 ?\0", 13));
    // The character with no byte is already a question mark in the record, so that is what saving
    // writes.
    EXPECT_NE(
        zhost::SaveDocumentText(doc, false).find("\"text\": \"Gl\xC3\xB3-ri-a \xE2\x82\xAC ?\""),
        std::string::npos);
}

// --- named values -----------------------------------------------------------------------------

// Each coded field takes its named form beside the number; saving writes the number.
TEST(DocumentFile, NamedValuesStandForTheirCodes) {
    struct Case {
        std::string record;
        const char* field;
        int64_t value;
    };
    // In a key word the low byte is the signed number of fifths and the high byte is 0 for major
    // or 1 for minor. F major has one flat: -1 is 0xFF, giving 0x00FF, and D minor gives 0x01FF. A
    // quarter is 1024, so with a dot it is 1024 + 512 = 1536. Names match whatever their capitals,
    // as "Tenor" and "segno" show.
    const Case cases[] = {
        {R"({"kind": "measure", "measure": 3, "keySignature": "F major"})", "keySignature", 0x00FF},
        {R"({"kind": "measure", "measure": 3, "keySignature": "d minor"})", "keySignature", 0x01FF},
        {R"({"kind": "measure", "measure": 3, "keySignature": "B\u266d major"})", "keySignature",
         0x00FE},
        {R"({"kind": "measure", "measure": 3, "keySignature": "F# minor"})", "keySignature",
         0x0103},
        {R"({"kind": "measure", "measure": 3, "keySignature": {"fifths": -1, "mode": "minor"}})",
         "keySignature", 0x01FF},
        {R"({"kind": "measure", "measure": 3, "keySignature": 255})", "keySignature", 0x00FF},
        {R"({"kind": "measure", "measure": 3, "beatDuration": "quarter."})", "beatDuration", 1536},
        {R"({"kind": "measure", "measure": 3, "beatDuration": "half"})", "beatDuration", 2048},
        {R"({"kind": "perStaffMeasure", "staff": 1, "measure": 1, "clef": "bass"})", "clef", 3},
        {R"({"kind": "perStaffMeasure", "staff": 1, "measure": 1, "clef": "Tenor"})", "clef", 2},
        {R"({"kind": "clefListEntry", "list": 1, "index": 0, "clef": "alto"})", "clef", 1},
        {R"({"kind": "repeatText", "measure": 1, "repeatText": "D.S. al Coda"})", "repeatText", 4},
        {R"({"kind": "repeatText", "measure": 1, "repeatText": "segno"})", "repeatText", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The measure cases use number 3 because the base ends at measure 2. Number 4 would be
        // refused as a gap, and 1 or 2 as duplicates.
        Document doc = LoadOrFail(DocWith(c.record));
        bool found = false;
        // Only the record of the case gives the field: the base document's fields are 0.
        for (const auto& record : RecordsOf(zhost::SaveDocumentText(doc, false)))
            if (record.contains(c.field)) {
                EXPECT_EQ(record[c.field], c.value) << record.dump();
                found = true;
            }
        // Without this, a field missing from the saved text would pass unnoticed, since the
        // comparison above would not run at all.
        EXPECT_TRUE(found);
    }
    // Entry durations, with dots.
    Document doc = LoadOrFail(DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [
        {"duration": "eighth."}, {"duration": "quarter.."}, {"duration": "16th"}]})"));
    std::vector<int> durations;
    for (int i = 0; i < 3; ++i)
        durations.push_back(LeGetS16(EntryBytes(doc, 1, 1, 1, i).data(), ENTRY_OFF_DURATION));
    // Each dot adds half of what was added before: 512 + 256 = 768 for the dotted eighth and 1024
    // + 512 + 256 = 1792 for the quarter with two dots.
    EXPECT_EQ(durations, (std::vector<int>{768, 1792, 256}));
}

// A raw measure record keeps a key that is neither major nor minor: saved in named form it
// stays raw, and loads again as it was.
TEST(DocumentFile, RawRecordsKeepAnyKey) {
    // Eight digits and forty zeros make 24 bytes, the size of a measure record. The key word takes
    // up bytes 2 and 3.
    const std::string hex = "0000ffff" + std::string(40, '0');
    // Written out in full instead of through DocWith, because DocWith already gives measure 1 in
    // named form and the raw record would then be a duplicate.
    Document doc =
        LoadOrFail(R"({"format": "zorve-host-document", "version": 1, "slots": [1], "records": [
      {"kind": "staff", "staff": 1}, {"tag": "0x534F4D53", "key": [1, 0], "hex": ")" +
                   hex + R"("}]})");
    const std::string saved = zhost::SaveDocumentText(doc, false);
    Document again = LoadOrFail(saved);
    RecordKey key;
    key.tag = TAG_MEASURE;
    key.length = 2;
    key.words[0] = 1;
    ASSERT_NE(again.find(key), nullptr) << saved;
    EXPECT_EQ(LeGetU16(again.find(key)->data(), MEASURE_OFF_KEY), 0xFFFF);
}

// --- refused files --------------------------------------------------------------------------

TEST(DocumentFile, MistakesAreRefusedNamingThePlace) {
    struct Case {
        // `what` labels a failure in the trace. `message` needs to be only a part of the full
        // message, so a case can check just the piece it is about.
        const char* what;
        std::string text;
        const char* message;
    };
    // 48 digits are 24 bytes, the right size for a measure record, so the case that uses them is
    // refused for its duplicate key and not for its length.
    const std::string measureHex(48, '0');
    // Each text has a single mistake, so the message cannot come from another one. Some limits
    // worth knowing: "abc" needs 4 bytes because its ending zero counts, entry numbers are unique
    // across the whole document and not just within a frame, and 1e400 is too large even for a
    // double.
    const Case cases[] = {
        {"bad JSON", R"({"format": "zorve-host-document", "version": 1,)",
         "invalid JSON: parse error at line 1"},
        {"not an object", "[1, 2]", "the document must be a JSON object"},
        {"other format", R"({"format": "other", "version": 1})",
         "\"format\" must be \"zorve-host-document\""},
        {"other version", R"({"format": "zorve-host-document", "version": 2})",
         "\"version\" must be 1"},
        {"records given twice",
         R"({"format": "zorve-host-document", "version": 1, "records": [], "records": []})",
         "\"records\" is given twice"},
        {"unknown top-level member",
         R"({"format": "zorve-host-document", "version": 1, "record": []})",
         "unknown member \"record\""},
        {"bad layout",
         R"({"format": "zorve-host-document", "version": 1, "layout": {"measuresPerSystem": 0}})",
         "layout: \"measuresPerSystem\": 0 is out of range (1 to 32767)"},
        {"unknown kind", DocWith(R"({"kind": "meausre", "measure": 3})"),
         "records[3] (kind \"meausre\"): unknown kind \"meausre\""},
        {"unknown field", DocWith(R"({"kind": "measure", "measure": 3, "beets": 4})"),
         "records[3] (kind \"measure\"): field \"beets\" is not a field of kind \"measure\""},
        {"out of range", DocWith(R"({"kind": "measure", "measure": 3, "beats": 70000})"),
         "records[3] (kind \"measure\"): field \"beats\": 70000 is out of range for a 16-bit "
         "signed field"},
        {"negative unsigned", DocWith(R"({"kind": "measure", "measure": 3, "flags": -1})"),
         "field \"flags\": -1 is out of range for a 16-bit unsigned field"},
        {"not an integer", DocWith(R"({"kind": "measure", "measure": 3, "beats": 4.5})"),
         "field \"beats\": 4.5 is not an integer"},
        {"negative key", DocWith(R"({"kind": "measure", "measure": 3, "keySignature": -1})"),
         "field \"keySignature\": -1 is not a key: as a 16-bit word it is 0xFFFF, neither major "
         "nor minor; 1 flat in major is \"keySignature\": \"F major\" (the word 0x00FF)"},
        {"unknown key name",
         DocWith(R"({"kind": "measure", "measure": 3, "keySignature": "H major"})"),
         "field \"keySignature\": \"H major\" is not a key"},
        {"unknown clef name",
         DocWith(R"({"kind": "perStaffMeasure", "staff": 1, "measure": 1, "clef": "violin"})"),
         "field \"clef\": \"violin\" is not a clef"},
        {"four dots",
         DocWith(
             "",
             R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{"duration": "quarter...."}]})"),
         "field \"duration\": \"quarter....\" is not a duration"},
        {"unknown flag name",
         DocWith(R"({"kind": "measure", "measure": 3, "flags": ["startRepeat", "strtRepeat"]})"),
         "field \"flags\": \"strtRepeat\" is not a name of a bit of this field"},
        {"missing key field", DocWith(R"({"kind": "perStaffMeasure", "staff": 1, "clef": 3})"),
         "records[3] (kind \"perStaffMeasure\"): key field \"measure\" is missing"},
        {"key word 0xFFFF", DocWith(R"({"kind": "textSpec", "textSpec": 65535})"),
         "key word 0 is 0xFFFF"},
        {"hex of the wrong size", DocWith(R"({"kind": "measure", "measure": 3, "hex": "0000"})"),
         "\"hex\" holds 2 bytes; a \"measure\" record has 24"},
        {"bad hex", DocWith(R"({"tag": "0x534F4D53", "key": [3, 0], "hex": "zz"})"),
         "records[3] (tag 0x534F4D53): \"hex\" has a character that is not a hex digit"},
        {"raw key of the wrong length",
         DocWith(R"({"tag": "0x53444746", "key": [1, 1], "hex": ""})"),
         "\"key\" has 2 words; this record takes 3"},
        {"duplicate record",
         DocWith(R"({"tag": "0x534F4D53", "key": [2, 0], "hex": ")" + measureHex + "\"}"),
         "records[3] (tag 0x534F4D53): duplicate record (the same tag and key as records[2])"},
        {"measure gap", DocWith(R"({"kind": "measure", "measure": 4})"),
         "records[3] (kind \"measure\"): measure 4 leaves a gap (measure 3 is missing)"},
        {"staff slot record",
         DocWith(R"({"kind": "staffSlot", "list": 0, "index": 1, "staff": 1})"),
         "staff slots are given by \"slots\""},
        {"text with NUL", DocWith(R"({"kind": "verseText", "verse": 1, "text": "a\u0000b"})"),
         "U+0000"},
        {"size below the text",
         DocWith(R"({"kind": "textBlock", "block": 1, "text": "abc", "size": 2})"),
         "\"size\" 2 is smaller than the 4 bytes"},
        {"slot without staff", R"({"format": "zorve-host-document", "version": 1, "slots": [1, 3],
           "records": [{"kind": "staff", "staff": 1}]})",
         "slots[1]: staff 3 has no staff record"},
        {"frame of a missing staff",
         DocWith("", R"({"staff": 9, "measure": 1, "layer": 1, "entries": []})"),
         "frames[0] (staff 9, measure 1, layer 1): staff 9 does not exist"},
        {"frame of a missing measure", DocWith("", R"({"staff": 1, "measure": 3, "layer": 1})"),
         "frames[0] (staff 1, measure 3, layer 1): measure 3 does not exist (the document has 2 "
         "measures)"},
        {"frame of a missing layer", DocWith("", R"({"staff": 1, "measure": 1, "layer": 5})"),
         "layer 5 does not exist"},
        {"frame of an unslotted staff",
         DocWith(R"({"kind": "staff", "staff": 2})", R"({"staff": 2, "measure": 1, "layer": 1})"),
         "staff 2 is in no slot"},
        {"duplicate frame",
         DocWith(
             "",
             R"({"staff": 1, "measure": 1, "layer": 1}, {"staff": 1, "measure": 1, "layer": 1})"),
         "frames[1]: the same staff, measure and layer as frames[0]"},
        {"duplicate entry number",
         DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{"number": 7}]},
            {"staff": 1, "measure": 2, "layer": 1, "entries": [{}, {"number": 7}]})"),
         "frames[1] entries[1]: entry number 7 is already used by frames[0] entries[0]"},
        {"unknown entry field",
         DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{"duraton": 1}]})"),
         "frames[0] (staff 1, measure 1, layer 1): entries[0]: field \"duraton\" is not a field of "
         "an entry"},
        {"position given",
         DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{"position": 0}]})"),
         "\"position\" is not read: the host computes positions"},
        {"note out of range", DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [
            {"notes": [{"displacement": 1}, {"alteration": 40000}]}]})"),
         "entries[0]: notes[1]: field \"alteration\": 40000 is out of range for a 16-bit signed "
         "field"},
        {"too many named notes", DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [
            {"notes": [{},{},{},{},{},{},{},{},{},{},{},{},{}]}]})"),
         "\"notes\" lists 13 notes; an entry holds at most 12"},
        {"entry hex of the wrong size",
         DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{"hex": "00"}]})"),
         "\"hex\" holds 1 bytes; an entry has 146"},
        {"number too large for any field",
         DocWith(R"({"kind": "measure", "measure": 3, "beats": 1e400})"),
         "records[3]: field \"beats\": 1e400 is out of range"},
        {"number too large in a note",
         DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [
            {"notes": [{}, {"alteration": -1e999}]}]})"),
         "frames[0] entries[0] notes[1]: field \"alteration\": -1e999 is out of range"},
        {"nested past the limit",
         DocWith(R"({"kind": "measure", "measure": 3, "beats": )" + std::string(100000, '[') +
                 std::string(100000, ']') + "}"),
         "records[3] beats[0][0]"},
        {"header nested past the limit",
         R"({"format": "zorve-host-document", "version": 1, "layout": )" + std::string(40, '[') +
             std::string(40, ']') + "}",
         "nested more than 32 levels deep"},
        {"200,000 named notes",
         DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{"notes": [)" +
                         RepeatedItems("{}", 200000) + "]}]}"),
         "\"notes\" lists 200000 notes; an entry holds at most 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document starts with a text record that the refused files do not contain, so a load
        // that cleared or replaced the content before failing would change the saved text.
        Document doc =
            LoadOrFail(DocWith(R"({"kind": "textSpec", "textSpec": 5, "textBlock": 6})"));
        const std::string before = zhost::SaveDocumentText(doc, true);
        zhost::LoadResult result = zhost::LoadDocumentText(c.text, doc);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        // The bound matters for the large cases: neither 100000 brackets nor 200000 notes may be
        // echoed in the message.
        EXPECT_LT(result.message.size(), 300u);
        EXPECT_EQ(zhost::SaveDocumentText(doc, true), before);  // nothing half-loaded
    }
}

// Inside a record or an entry, a member given twice counts at its last value, and of several
// members at fault the message names the first in the order of their names, short and long
// objects alike.
TEST(DocumentFile, MembersCountByNameWhateverTheirOrder) {
    // The second "beats" wins, so 5 is expected. This differs from the top level, where giving
    // "records" twice is refused.
    Document doc = LoadOrFail(DocWith(R"({"kind": "measure", "measure": 3, "beats": 2, "beats": 5})"));
    bool found = false;
    for (const auto& record : RecordsOf(zhost::SaveDocumentText(doc, false))) {
        // The defaults let records of other kinds, which may lack these members, be skipped
        // without an error.
        if (record.value("kind", "") != "measure" || record.value("measure", 0) != 3) continue;
        EXPECT_EQ(record.value("beats", 0), 5);
        found = true;
    }
    EXPECT_TRUE(found);

    std::string many;
    // Makes twenty unknown members, m10 to m29, for an object far longer than the two-member ones.
    // Both "a" and "hex" sort before them, so the message has to name the member that is written
    // last in the text.
    for (int i = 0; i < 20; ++i) many += "\"m" + std::to_string(10 + i) + "\": 1, ";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {DocWith(R"({"kind": "measure", "measure": 3, "zeta": 1, "alpha": 1})"),
         "records[3] (kind \"measure\"): field \"alpha\" is not a field of kind \"measure\""},
        {DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{"zz": 1, "aa": 1}]})"),
         "entries[0]: field \"aa\" is not a field of an entry"},
        {DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{)" + many +
                         R"("a": 1}]})"),
         "entries[0]: field \"a\" is not a field of an entry"},
        {DocWith("", R"({"staff": 1, "measure": 1, "layer": 1, "entries": [{)" + many +
                         R"("hex": "zz", "hex": "z0"}]})"),
         "entries[0]: \"hex\" has a character that is not a hex digit at 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Document refused;
        zhost::LoadResult result = zhost::LoadDocumentText(c.text, refused);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
}

// A message shows a short excerpt of the value at fault, however large or deep the value.
TEST(DocumentFile, MessageShowsAShortExcerptOfTheValue) {
    // 25 levels stay below the nesting limit, so the value gets as far as the field check. With
    // more levels the file would be refused for its depth, and the excerpt would not be tested.
    const std::string deep = std::string(25, '[') +
                             RepeatedItems("\"" + std::string(1000, 'x') + "\"", 100) +
                             std::string(25, ']');
    // Four ways to be large: a long array, deep nesting around long strings, a single string of
    // 1048576 characters, and the deep value inside an object.
    const std::string values[] = {"[" + RepeatedItems("123456", 100000) + "]", deep,
                                  "\"" + std::string(1 << 20, 'y') + "\"", "{\"a\": " + deep + "}"};
    for (const std::string& value : values) {
        Document doc;
        zhost::LoadResult result = zhost::LoadDocumentText(
            DocWith(R"({"kind": "measure", "measure": 3, "beats": )" + value + "}"), doc);
        EXPECT_FALSE(result.ok);
        // The excerpt has to begin like the value in the file. For the first value, the ten
        // characters are "[123456, 1", with the space after the comma.
        EXPECT_NE(result.message.find("field \"beats\": " + value.substr(0, 10)), std::string::npos)
            << result.message;
        // Tighter than the bound for mistakes in general, and it holds whether the value is a
        // hundred thousand characters long or a million.
        EXPECT_LT(result.message.size(), 200u) << result.message;
    }
}

// The host numbers measures up to 32767; a file with more must not load as if it had them.
TEST(DocumentFile, MeasureBeyondWhatTheHostHoldsIsRefused) {
    std::string records = R"({"kind": "staff", "staff": 1})";
    // The staff record is records[0], so measure m is records[m], and the first one that does not
    // fit is records[32768].
    for (int m = 1; m <= 32768; ++m)
        records += ", {\"kind\": \"measure\", \"measure\": " + std::to_string(m) + "}";
    Document doc;
    zhost::LoadResult result = zhost::LoadDocumentText(
        R"({"format": "zorve-host-document", "version": 1, "records": [)" + records + "]}", doc);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message,
              "records[32768] (kind \"measure\"): the host does not take this record");
    // The 32767 measures before the refused one fit, but none of them may remain in the document.
    EXPECT_EQ(doc.measureCount(), 0);
}

// A frame's entry count is 16-bit signed: the host would hand a larger frame to no plug-in,
// which would then export a whole rest in its place.
TEST(DocumentFile, FrameBeyondWhatTheHostHandsOutIsRefused) {
    // The largest count that fits in 16 signed bits, and the first that does not. Testing both
    // sides shows that the limit is not one too low.
    for (int count : {32767, 32768}) {
        SCOPED_TRACE(count);
        std::string entries = "{}";
        // Starts at 1 because the text already holds the first entry.
        for (int k = 1; k < count; ++k) entries += ", {}";
        Document doc;
        zhost::LoadResult result = zhost::LoadDocumentText(
            DocWith("", R"({"staff": 1, "measure": 2, "layer": 1, "entries": [)" + entries + "]}"),
            doc);
        if (count == 32767) {
            EXPECT_TRUE(result.ok) << result.message;
            continue;
        }
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(
                      "frames[0] (staff 1, measure 2, layer 1): 32768 entries, more than the "
                      "32767 a frame holds"),
                  std::string::npos)
            << result.message;
        // The measures in this file are correct in themselves, so a count of 0 shows that a
        // mistake in a frame also keeps the records out.
        EXPECT_EQ(doc.measureCount(), 0);
    }
}

TEST(DocumentFile, UnreadableFileIsReportedWithItsPath) {
    Document doc;
    zhost::LoadResult result = zhost::LoadDocumentFile("/nonexistent/doc.json", doc);
    EXPECT_FALSE(result.ok);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the path.
    EXPECT_EQ(result.message.rfind("/nonexistent/doc.json: cannot be read", 0), 0u)
        << result.message;

    // Only a regular file is read: a device or a FIFO could never end or never begin.
    testsupport::TempDir dir;
    const std::string fifo = dir.file("fifo");
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // does so here. If the loader opened it that way before checking the file type, the test would
    // hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The directory itself is the third path: it can exist and be accessible and still hold no
    // document.
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir.path()}) {
        result = zhost::LoadDocumentFile(path, doc);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, path + ": is not a regular file");
    }
    std::string error;
    // The directory does not exist, so the file cannot be created. The failure has to come back as
    // false with a message.
    EXPECT_FALSE(zhost::SaveDocumentFile("/nonexistent/doc.json", doc, false, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

// --- the committed reference ------------------------------------------------------------------

TEST(DocumentFile, CommittedReferenceIsTheGeneratedOne) {
    const std::string path = std::string(ZORVE_SOURCE_DIR) + "/docs/document-file.md";
    const std::string generated = zhost::DocumentFormatReference();
    // With the variable set, the file is rewritten before the comparison, so the run updates the
    // reference and then passes, provided the write works.
    if (std::getenv("ZORVE_UPDATE_DOCS")) testsupport::WriteFile(path, generated);
    // Compares inside EXPECT_TRUE so that a mismatch prints the instructions below and not both
    // documents in full.
    EXPECT_TRUE(testsupport::ReadFile(path) == generated)
        << "docs/document-file.md differs from DocumentFormatReference(); regenerate it with\n"
           "  zorve kinds > docs/document-file.md\n"
           "or\n"
           "  ZORVE_UPDATE_DOCS=1 test_platform "
           "--gtest_filter=DocumentFile.CommittedReferenceIsTheGeneratedOne";
}

}  // namespace
