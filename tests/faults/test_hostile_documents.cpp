// Host documents that no well-behaved host would hand over, exported as the host runs the
// exporter: oversized and unterminated texts, long chord suffixes and mapping-table lines,
// note counts and durations out of range, records that are announced but missing, and
// measure and slot numbers at the top of their range. Whatever the document holds, the run
// must end, its files must stay small and parse, and the importer must read them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "tests/faults/faults_fixture.h"
#include "tests/support/score_builder.h"

namespace {

using faulttest::CountOf;
using testsupport::ReadFile;

// Far more than any export of these small documents writes; a loop that runs away or a text
// copied without its bound passes it.
const uintmax_t kPackageByteLimit = 1 << 20;

// A text of `length` bytes with XML's special characters, a quote, 8-bit letters, control
// bytes and format directives in it, and no terminating zero.
std::vector<uint8_t> HostileText(size_t length) {
    const char pattern[] = "^font(Times)^size(12)^nfx(0)Vi<o&l\"i\xE9n\x01%n%s)";
    std::vector<uint8_t> text(length);
    for (size_t i = 0; i < length; ++i) text[i] = (uint8_t)pattern[i % (sizeof pattern - 1)];
    return text;
}

std::string HostileString(size_t length) {
    std::vector<uint8_t> bytes = HostileText(length);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Record(size_t size,
                            std::initializer_list<std::pair<unsigned, uint16_t>> words) {
    std::vector<uint8_t> record(size, 0);
    for (const auto& word : words) LeSetU16(record.data(), word.first, word.second);
    return record;
}

// One document under test, with the mapping table beside its package and the region the
// user selected (the whole document unless a case sets one).
struct Hostile {
    zhost::Document doc;
    testsupport::ScoreBuilder score{doc};
    std::string table;
    bool ownRegion = false;
    SelectionRegion region{};

    void SetRegion(int16_t startSlot, int16_t startMeasure, int16_t endSlot, int16_t endMeasure) {
        ownRegion = true;
        region = faulttest::Region(startSlot, startMeasure, endSlot, endMeasure);
    }
    void Put(uint32_t tag, std::vector<uint16_t> key, const std::vector<uint8_t>& data) {
        score.PutRecord(tag, std::move(key), data);
    }
    void PutForEntry(uint32_t tag, uint32_t entry, uint16_t incident,
                     const std::vector<uint8_t>& data) {
        Put(tag, {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), incident}, data);
    }
    // Entry `index` of the frame (staff, measure, layer) as the host keeps it.
    uint8_t* Entry(int16_t staff, int measure, int layer, int index) {
        zhost::Bytes* frame = doc.frame(staff, measure, layer);
        if (frame == nullptr || frame->size() < (size_t)(index + 1) * ENTRY_RECORD_SIZE)
            return nullptr;
        return FrameEntry(frame->data(), index);
    }
};

// One staff, two measures, and in measure 1 a note, a chord and a rest.
void BasicScore(Hostile& h, const testsupport::StaffSpec& staff = {"Flute", "Fl."}) {
    h.score.AddStaff(staff);
    h.score.AddMeasures(2);
    h.score.SetEntries(1, 1, 1,
                       {testsupport::Note(1024, {0}), testsupport::Note(1024, {-2, 0, 2}),
                        testsupport::Rest(2048)});
}

// --- the cases ------------------------------------------------------------------------------

void LongNames(Hostile& h) {
    h.score.AddStaff({HostileString(5000), HostileString(5000)});
    h.score.AddMeasure();
}

// Texts of 5,000 bytes without a terminator everywhere a text is read: measure text, page
// text, lyric verse, text expression (entry and measure), repeat text.
void UnterminatedTexts(Hostile& h) {
    testsupport::MeasureSpec measure;
    measure.flags = 0x0100 | 0x4000 | 0x0001;  // measure texts, measure expressions, repeat texts
    h.score.AddStaff({"Flute", "Fl."});
    h.score.AddMeasure(measure);
    testsupport::EntrySpec note = testsupport::Note(1024, {0}, ENTRY_FLAG_LYRICS);
    note.marks = ENTRY_MARK_EXPRESSIONS;
    h.score.SetEntries(1, 1, 1, {note});
    uint32_t entry = EntryNumber(h.Entry(1, 1, 1, 0));

    std::vector<uint8_t> text = HostileText(5000);
    h.Put(TAG_TEXT_SPEC, {40, 0}, Record(48, {{0, 40}}));
    h.Put(TAG_TEXT_BLOCK, {40, 0}, text);
    h.Put(TAG_MEASURE_TEXT, {1, 1, 0}, Record(10, {{0, 40}}));
    h.Put(TAG_PAGE_TEXT, {1, 0}, Record(24, {{0, 40}, {6, 1}}));
    h.Put(TAG_VERSE_TEXT, {1, 0}, text);
    h.PutForEntry(TAG_LYRIC, entry, 0, Record(10, {{0, 1}, {2, 3}}));
    std::vector<uint8_t> definition(12 + text.size(), 0);  // the text starts at +12
    std::copy(text.begin(), text.end(), definition.begin() + 12);
    h.Put(TAG_TEXT_EXPRESSION_DEF, {5, 0}, definition);
    h.PutForEntry(TAG_ENTRY_EXPRESSION, entry, 0, Record(10, {{0, 5}, {8, 0x8000}}));
    h.Put(TAG_MEASURE_EXPRESSION, {1, 0}, Record(12, {{0, 5}}));
    h.Put(TAG_REPEAT_TEXT, {1, 0}, Record(12, {{6, 40}}));
}

void LongChordSuffix(Hostile& h) {
    h.score.AddStaff({"Guitar", "Gtr."});
    h.score.AddMeasure();
    h.score.SetEntries(1, 1, 1, {testsupport::Note(4096, {0}, ENTRY_FLAG_CHORD_SYMBOLS)});
    uint32_t entry = EntryNumber(h.Entry(1, 1, 1, 0));
    h.PutForEntry(TAG_CHORD_SYMBOL, entry, 0, Record(20, {{0, 4}, {4, 7}}));
    for (uint16_t i = 0; i < 100; ++i) {
        // Letters, and every tenth a number at the edge of its range.
        uint16_t symbol =
            i % 10 == 9 ? (uint16_t)(i % 20 == 9 ? 0x8000 : 0x7FFF) : (uint16_t)('a' + i % 26);
        uint16_t flags = i % 10 == 9 ? 0x0800 | 0x00F0 : 0;
        h.Put(TAG_CHORD_SUFFIX, {7, i}, Record(12, {{0, symbol}, {10, flags}}));
    }
    h.table = "chords\nC <fretboard NAME=\"C\" UPDOWN=\"%s\"/>\n";
}

// Templates with printf directives must not act as a format; a chord name of 500
// characters must not overrun its entry.
void FormatDirectivesAndLongChordName(Hostile& h) {
    h.table =
        "articulations\n2 <marker TYPE=\"%n%d%x%p%99999s\" UPDOWN=\"%s\"/>\n"
        "chords\n" +
        std::string(500, 'C') + " <fretboard NAME=\"long\"/>\n";
    h.score.AddStaff({"Flute", "Fl."});
    h.score.AddMeasure();
    h.score.SetEntries(1, 1, 1, {testsupport::Note(1024, {0}, ENTRY_FLAG_ARTICULATIONS)});
    h.PutForEntry(TAG_ARTICULATION, EntryNumber(h.Entry(1, 1, 1, 0)), 0, Record(10, {{0, 2}}));
}

// The host takes at most 12 notes per entry; a damaged record may claim any count.
void ClaimedNoteCounts(Hostile& h) {
    BasicScore(h);
    const int16_t claims[] = {200, -7, INT16_MIN};
    for (int i = 0; i < 3; ++i) SetEntryNoteCount(h.Entry(1, 1, 1, i), claims[i]);
}

void NegativeCountsAndDurations(Hostile& h) {
    testsupport::StaffSpec staff{"Flute", "Fl."};
    staff.topLines = -5;
    staff.bottomLines = INT16_MIN;
    h.score.AddStaff(staff);
    testsupport::MeasureSpec odd;
    odd.beats = -4;
    odd.beatDuration = -1024;
    h.score.AddMeasure(odd);
    odd.beats = INT16_MIN;
    odd.beatDuration = 0;
    h.score.AddMeasure(odd);
    h.score.SetEntries(1, 1, 1,
                       {testsupport::Note(-1024, {0}, ENTRY_FLAG_TUPLET_START | ENTRY_FLAG_LYRICS),
                        testsupport::Note(0, {0}), testsupport::Rest(INT16_MIN),
                        testsupport::Note(INT16_MAX, {0})});
    uint32_t entry = EntryNumber(h.Entry(1, 1, 1, 0));
    h.PutForEntry(TAG_TUPLET, entry, 0,
                  Record(30, {{0, 0xFFFD}, {2, 0}, {4, 0x8000}, {6, 0xFC00}}));
    h.PutForEntry(TAG_LYRIC, entry, 0, Record(10, {{0, 1}, {2, 0xFFFF}}));
    h.PutForEntry(TAG_LYRIC, entry, 1, Record(10, {{0, 1}, {2, 0x7FFF}}));
    h.Put(TAG_VERSE_TEXT, {1, 0}, HostileText(300));
}

// Every flag announces records that are not there, and the region names staves and
// measures the document does not have.
void MissingRecords(Hostile& h) {
    testsupport::StaffSpec staff{"Flute", "Fl."};
    staff.flags = 0xFFFF;
    h.score.AddStaff(staff);
    testsupport::MeasureSpec measure;
    measure.flags = 0xFFFF;
    measure.shapeFlags = 0xFFFF;
    measure.key = 0x7F7F;
    h.score.AddMeasures(2, measure);
    h.score.SetMeasureClef(1, 1, 0x7FFF, true);  // a clef list that does not exist
    testsupport::EntrySpec everything = testsupport::Note(1024, {0, 4}, 0xFFFFFFFFu);
    everything.marks = 0xFFFF;
    for (testsupport::NoteSpec& note : everything.notes) note.flags = 0xFFFFFFFFu;
    h.score.SetEntries(1, 1, 1,
                       {everything, testsupport::Rest(1024, 0xFFFFFFFFu & ~ENTRY_FLAG_NOTE)});
    // The staff's names point at text specs that are gone; a slot holds a staff without a
    // record.
    h.doc.remove(zhost::MakeKey(TAG_TEXT_SPEC, std::vector<uint16_t>{1, 0, 0, 0}.data()));
    h.doc.remove(zhost::MakeKey(TAG_TEXT_BLOCK, std::vector<uint16_t>{2, 0, 0, 0}.data()));
    h.doc.setSlots({1, 9});
    h.SetRegion(1, 1, 3, 4);
}

// Every record, of every kind the exporter reads, one byte long: nothing may be read past
// what the host copied, and nothing read from a buffer the host did not fill.
void RecordsOfOneByte(Hostile& h) {
    UnterminatedTexts(h);
    uint8_t* entry = h.Entry(1, 1, 1, 0);
    SetEntryFlags(entry, EntryFlags(entry) | ENTRY_FLAG_CHORD_SYMBOLS | ENTRY_FLAG_TUPLET_START |
                             ENTRY_FLAG_ARTICULATIONS | ENTRY_FLAG_NOTEHEAD);
    uint32_t number = EntryNumber(entry);
    h.PutForEntry(TAG_CHORD_SYMBOL, number, 0, Record(20, {{4, 7}}));
    h.Put(TAG_CHORD_SUFFIX, {7, 0}, Record(12, {{0, 'm'}}));
    h.PutForEntry(TAG_TUPLET, number, 0, Record(30, {{0, 3}, {2, 512}, {4, 2}, {6, 512}}));
    h.PutForEntry(TAG_ARTICULATION, number, 0, Record(10, {{0, 1}}));
    h.Put(TAG_NOTEHEAD, {(uint16_t)number, 0, 0}, Record(10, {{8, 0xCF}}));
    h.Put(TAG_SHAPE_EXPRESSION_DEF, {6, 0}, Record(12, {{0, 1}}));
    h.Put(TAG_MEASURE_EXPRESSION, {1, 1}, Record(12, {{0, 6}, {10, 0x2000}}));
    h.table =
        "articulations\n1 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\nshape-expressions\n"
        "1 <breath/>\nchords\nAm <fretboard NAME=\"Am\"/>\n";
    std::vector<zhost::RecordKey> keys;
    h.doc.forEachRecord(
        [&](const zhost::RecordKey& key, const zhost::Bytes&) { keys.push_back(key); });
    const uint8_t oneByte = 0x7F;
    for (const zhost::RecordKey& key : keys) h.doc.save(key, &oneByte, 1);
}

// The second staff's names have no text spec records: it must not take the first staff's.
void StaffWithoutNameRecords(Hostile& h) {
    h.score.AddStaff({"Flute", "Fl."});
    h.score.AddStaff({"Oboe", "Ob."});
    h.score.AddMeasure();
    for (uint16_t text : {3, 4})  // the second staff's full and short name
        h.doc.remove(zhost::MakeKey(TAG_TEXT_SPEC, std::vector<uint16_t>{text, 0, 0, 0}.data()));
}

// A mapping table saved in Windows-1252, with lines of binary junk, templates that are
// well-formed in every way the format allows and templates that are not; articulations 1 to
// 6 are used on notes.
void TableInWindows1252AndBinary(Hostile& h) {
    std::string junk;
    for (int c = 1; c <= 256; ++c)
        if (c != '\n') junk += (char)(c & 0xFF);  // every byte, the NUL last
    h.table = "articulations\n1 <text UPDOWN=\"%s\">Caf\xE9 \x80</text>\n" + junk + "\n2 " + junk +
              "\n" + "3 <a><![CDATA[<&>]]><!-- c --><b xml:lang='it'>&amp;&#xE9;</b></a>\n" +
              "4 <a><b></a></b>\n5 <a>\x01</a>\n6 <a v=\"x\xFF\"/>\n";
    h.score.AddStaff({"Flute", "Fl."});
    h.score.AddMeasure();
    std::vector<testsupport::EntrySpec> notes;
    for (int i = 0; i < 6; ++i)
        notes.push_back(testsupport::Note(512, {0}, ENTRY_FLAG_ARTICULATIONS));
    h.score.SetEntries(1, 1, 1, notes);
    for (int i = 0; i < 6; ++i)
        h.PutForEntry(TAG_ARTICULATION, EntryNumber(h.Entry(1, 1, 1, i)), 0,
                      Record(10, {{0, (uint16_t)(i + 1)}}));
}

// A table saved with a byte-order mark before its first keyword, in Windows-1252, naming a
// chord of nine characters, seven of them 8-bit letters: 18 bytes once in UTF-8.
void TableWithByteOrderMarkAndEightBitChord(Hostile& h) {
    h.score.AddStaff({"Guitar", "Gtr."});
    h.score.AddMeasure();
    h.score.SetEntries(1, 1, 1, {testsupport::Note(4096, {0}, ENTRY_FLAG_CHORD_SYMBOLS)});
    h.PutForEntry(TAG_CHORD_SYMBOL, EntryNumber(h.Entry(1, 1, 1, 0)), 0,
                  Record(20, {{0, 4}, {4, 8}}));  // root C, suffix 8
    const uint16_t suffix[] = {0xE9, 0x80, 0xE9, 0xE9, 0xE9, 0xE9, 0xE9, 0xB0};
    for (uint16_t i = 0; i < 8; ++i) h.Put(TAG_CHORD_SUFFIX, {8, i}, Record(12, {{0, suffix[i]}}));
    h.table =
        "\xEF\xBB\xBF"
        "chords\nC\xE9\x80\xE9\xE9\xE9\xE9\xE9\xB0 <fretboard NAME=\"nine\" "
        "UPDOWN=\"%s\"/>\n";
}

void EdgeNumbers(Hostile& h) {
    h.score.AddStaff({"Flute", "Fl."});
    h.score.AddMeasures(0x7FFF);
    h.score.SetEntries(1, 0x7FFF, 1, {testsupport::Note(1024, {0}, ENTRY_FLAG_TUPLET_START)});
    h.SetRegion(1, 0x7FFE, 1, 0x7FFF);
}

void RegionBeyondTheDocument(Hostile& h) {
    BasicScore(h);
    h.SetRegion(0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF);
}

void RegionBackwards(Hostile& h) {
    BasicScore(h);
    h.SetRegion(1, 2, 1, 1);
}

void RegionBelowOne(Hostile& h) {
    BasicScore(h);
    h.SetRegion(-3, -2, 1, 1);
}

struct Package {
    std::string folder;
    std::string part;  // part score of slot `partSlot`
    std::string log;
};

struct HostileCase {
    const char* name;
    void (*build)(Hostile&);
    int16_t partSlot;  // the part whose documents the check reads
    std::function<void(const Package&)> check;
};

// The value of the INSTRUMENT attribute with its entities counted as one character.
size_t InstrumentLength(const std::string& part) {
    size_t start = part.find("INSTRUMENT=\"");
    if (start == std::string::npos) return 0;
    start += strlen("INSTRUMENT=\"");
    std::string value = part.substr(start, part.find('"', start) - start);
    size_t length = 0;
    for (size_t i = 0; i < value.size(); ++i, ++length)
        if (value[i] == '&') i = value.find(';', i);
    return length;
}

const HostileCase kCases[] = {
    {"names of 5000 bytes", LongNames, 1,
     [](const Package& p) {
         EXPECT_LE(InstrumentLength(p.part), 99u) << p.part.substr(0, 2000);
         EXPECT_LT(p.log.size(), 2000u);
     }},
    {"texts without terminator", UnterminatedTexts, 1,
     [](const Package& p) {
         EXPECT_EQ(CountOf(p.part, "<anchorage "), 1);
         EXPECT_EQ(CountOf(p.part, "<text UPDOWN=\"DOWN\">"), 2) << p.part;
         EXPECT_LT(p.log.size(), 64u * 1024);
     }},
    {"chord suffix of 100 elements", LongChordSuffix, 1,
     [](const Package& p) {
         size_t at = p.log.find("Fretboard/Chord string ");
         ASSERT_NE(at, std::string::npos) << p.log;
         at += strlen("Fretboard/Chord string ");
         EXPECT_LE(p.log.find('\n', at) - at, 19u);
     }},
    {"templates with printf directives, chord name of 500", FormatDirectivesAndLongChordName, 1,
     [](const Package& p) {
         EXPECT_NE(p.part.find("TYPE=\"%n%d%x%p%99999s\" UPDOWN=\"UP\""), std::string::npos);
     }},
    {"records of one byte", RecordsOfOneByte, 1, nullptr},
    {"entries claiming 200 notes", ClaimedNoteCounts, 1,
     [](const Package& p) { EXPECT_LE(CountOf(p.part, "<chordnote "), 12); }},
    {"negative counts and durations", NegativeCountsAndDurations, 1, nullptr},
    {"records missing everywhere", MissingRecords, 3,
     [](const Package& p) { EXPECT_EQ(CountOf(p.part, "<measure "), 4); }},
    // That measure 0x7FFF is written as well is LastMeasureOfTheLargestDocumentIsExported.
    {"measures 0x7FFE to 0x7FFF", EdgeNumbers, 1, nullptr},
    {"slot and measure 0x7FFF beyond the document", RegionBeyondTheDocument, 0x7FFF,
     [](const Package& p) { EXPECT_EQ(CountOf(p.part, "<measure "), 1); }},
    {"region from measure 2 back to 1", RegionBackwards, 1,
     [](const Package& p) { EXPECT_EQ(CountOf(p.part, "<measure "), 0); }},
    {"region from slot -3 and measure -2", RegionBelowOne, 1, nullptr},
    {"staff without name records", StaffWithoutNameRecords, 2,
     [](const Package& p) {
         EXPECT_NE(p.part.find("INSTRUMENT=\"\" >"), std::string::npos);
         EXPECT_EQ(p.log.find("Fl"), std::string::npos) << p.log;
     }},
    {"mapping table with a byte-order mark and a chord of 8-bit letters",
     TableWithByteOrderMarkAndEightBitChord, 1,
     [](const Package& p) {
         EXPECT_NE(p.part.find("<fretboard NAME=\"nine\" UPDOWN=\"UP\"/>"), std::string::npos);
         EXPECT_EQ(p.log.find("is not defined in table"), std::string::npos) << p.log;
     }},
    {"mapping table in Windows-1252 and binary", TableInWindows1252AndBinary, 1,
     [](const Package& p) {
         EXPECT_NE(p.part.find("<text UPDOWN=\"UP\">Caf\xC3\xA9 \xE2\x82\xAC</text>"),
                   std::string::npos);
         EXPECT_NE(p.part.find("<b xml:lang='it'>&amp;&#xE9;</b>"), std::string::npos);
         EXPECT_NE(p.part.find("<a v=\"x\xC3\xBF\"/>"), std::string::npos);
         for (int number : {2, 4, 5})
             EXPECT_NE(p.log.find("WARNING: Articulation number " + std::to_string(number) +
                                  " not defined"),
                       std::string::npos)
                 << number;
     }},
};

TEST(HostileDocuments, ExportEndsWithSmallWellFormedFilesThatImportAgain) {
    for (const HostileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Hostile h;
        c.build(h);
        testsupport::TempDir dir;
        if (!h.table.empty()) testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), h.table);
        testsupport::UserScript script = testsupport::UserScript::Typing(dir.file("song"));
        script.registry = dir.file("registry.json");

        testsupport::PluginRun run =
            testsupport::RunExport(h.doc, h.ownRegion ? &h.region : nullptr, script);
        ASSERT_TRUE(run.loaded) << run.error;
        EXPECT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.progressEnded, 1);

        Package p;
        p.folder = dir.file("song.zdf");
        std::vector<std::string> files = faulttest::ExpectWellFormedPackage(p.folder);
        EXPECT_LT(faulttest::FolderBytes(p.folder), kPackageByteLimit);
        std::string slot = std::to_string(c.partSlot);
        p.part = ReadFile(p.folder + "/" + slot + ".song.szf");
        p.log = ReadFile(p.folder + "/" + slot + ".song.log");
        if (c.check) c.check(p);

        zhost::Document back;
        testsupport::PluginRun import =
            testsupport::RunImport(back, testsupport::UserScript::Typing(p.folder + "/song.zdf"));
        ASSERT_TRUE(import.loaded) << import.error;
        for (const zhost::AlertShown& alert : import.alerts)
            EXPECT_EQ(alert.text.find("Fatal error"), std::string::npos) << alert.text;
    }
}

// A template longer than a table entry holds (299 characters) would break the part score if it
// were cut: the line is ignored instead, and the part stays well-formed.
TEST(HostileDocuments, TemplateLongerThanAnEntryLeavesThePartWellFormed) {
    Hostile h;
    h.table = "articulations\n1 <marker TYPE=\"" + std::string(1000, 'x') + "\" UPDOWN=\"%s\"/>\n";
    h.score.AddStaff({"Flute", "Fl."});
    h.score.AddMeasure();
    h.score.SetEntries(1, 1, 1, {testsupport::Note(1024, {0}, ENTRY_FLAG_ARTICULATIONS)});
    h.PutForEntry(TAG_ARTICULATION, EntryNumber(h.Entry(1, 1, 1, 0)), 0, Record(10, {{0, 1}}));
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), h.table);
    testsupport::UserScript script = testsupport::UserScript::Typing(dir.file("song"));
    script.registry = dir.file("registry.json");
    ASSERT_TRUE(testsupport::RunExport(h.doc, nullptr, script).loaded);
    faulttest::ExpectWellFormedPackage(dir.file("song.zdf"));
}

// The host's last staff system of a 32,767-measure document ends before measure 32,768, which
// only an unsigned reading of the layout word holds: every measure of that system is placed
// and written.
TEST(HostileDocuments, LastMeasureOfTheLargestDocumentIsExported) {
    Hostile h;
    EdgeNumbers(h);
    testsupport::TempDir dir;
    testsupport::UserScript script = testsupport::UserScript::Typing(dir.file("song"));
    script.registry = dir.file("registry.json");
    ASSERT_TRUE(testsupport::RunExport(h.doc, &h.region, script).loaded);
    std::string part = ReadFile(dir.file("song.zdf/1.song.szf"));
    EXPECT_NE(part.find("<measure PROGRESSIVE=\"32767\" ID=\"32767\">"), std::string::npos);
}

}  // namespace
