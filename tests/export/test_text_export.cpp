// Chord symbols, lyrics, measure texts, page texts and graphics.
#include "export/text_export.h"
#include "tests/export/writer_fixture.h"

using writertest::EntryRecord;
using writertest::MeasureRecord;
using writertest::Record;

namespace {

class TextExportTest : public writertest::WriterFixture {
protected:
    // The fixed values come back in the log line of each chord: 0x12 is printed in hexadecimal as
    // "altbass 12", 3 as "posadd 3", and 0xFFFF is read as a signed number, "lineadd -1".
    void PutChord(uint32_t entry, uint16_t incident, uint16_t reg, uint16_t suffix) {
        PutForEntry(TAG_CHORD_SYMBOL, entry, incident,
                    Record(20).u16(0, reg).u16(2, 0x12).u16(4, suffix).u16(6, 3).u16(8, 0xFFFF));
    }
    // One suffix is a run of elements under the same number, joined in index order to form the end
    // of the chord name. The flags decide how the symbol is read.
    void PutSuffix(uint16_t suffix, uint16_t index, int16_t symbol, uint16_t flags) {
        Put(TAG_CHORD_SUFFIX, {suffix, index},
            Record(12).u16(0, (uint16_t)symbol).u16(8, 0x2).u16(10, flags));
    }
    // A text is reached in two steps, from the spec number to the block number stored in it, and
    // from there to the characters. The tests give the two different numbers because the log must
    // show the block's.
    void PutTextBlock(uint16_t spec, uint16_t block, const std::string& text) {
        Put(TAG_TEXT_SPEC, {spec, 0}, Record(48).u16(0, block));
        Put(TAG_TEXT_BLOCK, {block, 0}, Record(0).text(0, text));
    }
    void PutPageText(uint16_t page, uint16_t incident, uint16_t spec, int16_t firstPage,
                     int16_t secondPage, uint16_t flags) {
        Put(TAG_PAGE_TEXT, {page, incident},
            Record(24)
                .u16(0, spec)
                .u16(6, (uint16_t)firstPage)
                .u16(8, (uint16_t)secondPage)
                .u16(10, flags));
    }
    // Page 0 in the key holds graphics that belong to no single page; for these the flags and the
    // two page fields decide where they appear.
    void PutPageGraphic(uint16_t page, uint16_t incident, uint16_t flags, int16_t firstPage,
                        int16_t secondPage) {
        Put(TAG_PAGE_GRAPHIC, {page, incident},
            Record(34).u16(14, flags).u16(18, (uint16_t)firstPage).u16(20, (uint16_t)secondPage));
    }
    // The chord names looked up, from the "Fretboard/Chord string" log lines.
    std::vector<std::string> ChordNames(const std::string& log) {
        std::vector<std::string> names;
        const std::string marker = "Fretboard/Chord string ";
        for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at)) {
            // Stepping past the marker leaves the position at the start of the name and also moves
            // the next search forward; without it the loop would find the same line for ever.
            at += marker.size();
            names.push_back(log.substr(at, log.find('\n', at) - at));
        }
        return names;
    }
};

// After the heading, each line holds a chord name, a space and the markup to write for it. The %s
// in the row for C is filled in on writing, here with UP. G55 and G7 are left out on purpose, to
// reach the warning.
const char kChordTable[] =
    "chords\n"
    "C <fretboard NAME=\"C\" UPDOWN=\"%s\"/>\n"
    "A <fretboard NAME=\"A\"/>\n"
    "Dm7 <fretboard NAME=\"Dm7\"/>\n";

TEST_F(TextExportTest, ChordNamesFromRootAndSuffix) {
    ReadTable(kChordTable);
    PutChord(30, 0, 0x0004, 0);  // C, suffix without elements
    PutChord(30, 1, 0x0009, 0);  // unknown root: A
    PutChord(30, 2, 0x0005, 6);  // D m 7
    // The log calls flag 0x0010 a minus prefix, but the name gets no "-": the result is Dm7. In
    // the same way 0x00C0 below logs a flat and a sharp, yet the name stays G7.
    PutSuffix(6, 0, 'm', 0x0010);
    PutSuffix(6, 1, 7, 0x0800);
    PutChord(30, 3, 0x0001, 7);  // G55: 55 as a number
    PutSuffix(7, 0, 55, 0x0800);
    // Symbol 55 is also the character code of "7". Flag 0x0800 makes it the number 55, as in G55;
    // without that flag it is the character, as in G7.
    PutChord(30, 4, 0x0001, 8);  // G7: 55 as a character
    PutSuffix(8, 0, 55, 0x00C0);
    std::vector<uint8_t> entry = EntryRecord(30, ENTRY_FLAG_NOTE | ENTRY_FLAG_CHORD_SYMBOLS);

    WriteChordSymbols(context, &stats, entry.data());

    EXPECT_EQ(Score(),
              "<fretboard NAME=\"C\" UPDOWN=\"UP\"/><fretboard NAME=\"A\"/>"
              "<fretboard NAME=\"Dm7\"/>");
    std::string log = Log();
    EXPECT_EQ(ChordNames(log), (std::vector<std::string>{"C", "A", "Dm7", "G55", "G7"}));
    EXPECT_EQ(log.find("Fretboard/chord: reg 4, altbass 12, posadd 3, lineadd -1\n"), 0u);
    const char* lines[] = {
        "Fretboard/chord: reg 9, altbass 12, posadd 3, lineadd -1\n"
        "WARNING: unknown main note of Fretboard/chord\n",
        "Fretboard/chord definition, symbol 109, efx 2, flag 10 \n"
        "Fretboard/chord: prefix with MINUS, -\n",
        "Fretboard/chord definition, symbol 7, efx 2, flag 800 \n"
        "Fretboard/chord: suffix is number \n",
        "Fretboard/chord definition, symbol 55, efx 2, flag c0 \n"
        "Fretboard/chord: prefix with flat, b \n"
        "Fretboard/chord: prefix with sharp, #\n"
        "Fretboard/Chord string G7\n",
        "WARNING: chord G55 is not defined in table\n",
    };
    // Each string must appear unbroken, so the order of the lines inside it is checked, but not
    // the order of the strings among themselves.
    for (const char* line : lines) EXPECT_NE(log.find(line), std::string::npos) << line;
    // All five chords count as found, but only the three with a table row count as saved. The two
    // missing ones raise a single alert between them.
    EXPECT_EQ(Found(kRowChordSymbols), 5);
    EXPECT_EQ(Saved(kRowChordSymbols), 3);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].id, 14);
}

TEST_F(TextExportTest, ChordNamesAreCutAt19Characters) {
    ReadTable(kChordTable);
    PutChord(31, 0, 0x0004, 9);
    // The full name would have 61 characters, "C" and twelve times "12345". The cut at 19 keeps
    // "C", three whole groups and "123".
    for (uint16_t i = 0; i < 12; ++i) PutSuffix(9, i, 12345, 0x0800);
    std::vector<uint8_t> entry = EntryRecord(31, ENTRY_FLAG_CHORD_SYMBOLS);
    WriteChordSymbols(context, &stats, entry.data());
    EXPECT_EQ(ChordNames(Log()), (std::vector<std::string>{"C123451234512345123"}));
}

TEST_F(TextExportTest, LyricSyllablesAreCountedAndLoggedNotWritten) {
    Put(TAG_VERSE_TEXT, {1, 0},
        Record(0).text(0, "^fontTxt(Times,4096)^size(12)^nfx(0)Glo-ri-a in ex-cel-sis"));
    Put(TAG_VERSE_TEXT, {2, 0}, Record(0).text(0, "^a()^b()^c()De-o"));
    // Both hyphens and spaces end a syllable, and counting starts at 1, so "in" is number 4 and
    // "sis" number 7. Number 0, a number past the end and a verse without text each give an empty
    // syllable, not an error.
    const struct {
        int16_t verse, syllable;
        const char* expected;
    } syllables[] = {{1, 1, "Glo"}, {1, 4, "in"}, {1, 7, "sis"}, {2, 2, "o"},
                     {2, 3, ""},    {2, 0, ""},   {5, 1, ""}};
    // This entry number does not fit in 16 bits, so a lookup that kept only the lower half would
    // search for entry 1 and find no lyrics.
    const uint32_t entry = 0x20001;
    uint16_t incident = 0;
    for (const auto& s : syllables)
        PutForEntry(TAG_LYRIC, entry, incident++,
                    Record(10).u16(0, (uint16_t)s.verse).u16(2, (uint16_t)s.syllable));
    PutForEntry(TAG_CHORUS, entry, 0, Record(10));
    PutForEntry(TAG_SECTION, entry, 0, Record(10));
    PutForEntry(TAG_SECTION, entry, 1, Record(10));
    std::vector<uint8_t> note = EntryRecord(entry, ENTRY_FLAG_NOTE | ENTRY_FLAG_LYRICS);

    CountLyrics(&stats, note.data());

    EXPECT_EQ(Score(), "");
    std::string expected;
    // The verse is logged after its three leading format commands are removed. Verse 5 has no text
    // but still gets both of its lines.
    for (const auto& s : syllables) {
        const char* verse = s.verse == 1 ? "Glo-ri-a in ex-cel-sis" : s.verse == 2 ? "De-o" : "";
        expected += "Sillaba " + std::to_string(s.syllable) + " del Verso: " + verse + " \n";
        expected += std::string("Sillaba: ") + s.expected + " \n";
    }
    expected += "Coro Lyric \nSection of Lyric \nSection of Lyric \n";
    EXPECT_EQ(Log(), expected);
    // Seven verse syllables, one chorus and two sections make 10, including the syllables that
    // came out empty.
    EXPECT_EQ(Found(kRowLyrics), 10);
    EXPECT_EQ(Saved(kRowLyrics), 0);
}

TEST_F(TextExportTest, MeasureTextsAndGraphicsAreCounted) {
    PutTextBlock(3, 17, "^fontTxt(Arial)Allegro");
    // The key has the staff first and then the measure, while CountMeasureTexts takes the measure
    // first: staff 2, measure 6 here is the call with 6, 2.
    Put(TAG_MEASURE_TEXT, {2, 6, 0}, Record(10).u16(0, 3));
    Put(TAG_MEASURE_GRAPHIC, {2, 6, 0}, Record(4));
    Put(TAG_MEASURE_GRAPHIC, {2, 6, 1}, Record(4));
    Put(TAG_MEASURE_TEXT, {1, 6, 0}, Record(10).u16(0, 3));  // another staff

    CountMeasureTexts(&stats, 6, 2, MeasureRecord(0x0100).data());
    // The size counts the closing null, so 22 characters give 23. Unlike lyrics, the text is
    // logged with its format commands.
    EXPECT_EQ(Log(),
              "Text on Measure, bufsize 23 \n"
              "Measure Text 17 on Measure 6: ^fontTxt(Arial)Allegro\n");
    EXPECT_EQ(Found(kRowMeasureText), 1);
    EXPECT_EQ(Found(kRowMeasureGraphics), 2);

    // Without the measure's text flag only the graphics are counted.
    Restart();
    // Restart clears the log and the counts but keeps the records, so the graphics are found again
    // and come to 2, not 4.
    CountMeasureTexts(&stats, 6, 2, MeasureRecord(0).data());
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Found(kRowMeasureText), 0);
    EXPECT_EQ(Found(kRowMeasureGraphics), 2);
    EXPECT_EQ(Score(), "");
}

TEST_F(TextExportTest, PageTextsAndGraphicsByPageChoice) {
    PutTextBlock(1, 11, "Title & <Subtitle>");
    PutTextBlock(2, 12, "Footer");
    // Both pages get the same two texts, so the different results for 4 and 3 come from the
    // even-page flag alone.
    for (uint16_t page : {3, 4}) {
        PutPageText(page, 0, 1, 9, 0, 0x2);  // even pages only
        PutPageText(page, 1, 2, 9, 0, 0x0);  // every page
    }
    PutPageGraphic(4, 0, 0, 0, 0);
    PutPageGraphic(0, 0, 0x8, 9, 0);  // even pages
    PutPageGraphic(0, 1, 0x4, 9, 0);  // odd pages
    PutPageGraphic(0, 2, 0x2, 3, 0);  // every page up to 3
    PutPageGraphic(0, 3, 0x2, 9, 2);  // second page field below the page

    // Page 4 counts its own graphic and the even-page one. The odd-page graphic, the one that ends
    // at page 3 and the one whose second field is 2 all drop out.
    CountPageTexts(&stats, 4);
    EXPECT_EQ(Log(),
              "Text on Page, bufsize 19 \n"
              "Text 11 on page 4: Title & <Subtitle>\n"
              "Text on Page, bufsize 7 \n"
              "Text 12 on page 4: Footer\n"
              "Graphic on Page \n");
    EXPECT_EQ(Found(kRowPageText), 2);
    EXPECT_EQ(Found(kRowPageGraphics), 2);

    Restart();
    // Page 3 loses the even-page text and page 4's own graphic, but gains the odd-page graphic and
    // the one that runs up to and including page 3.
    CountPageTexts(&stats, 3);
    EXPECT_EQ(Found(kRowPageText), 1);
    EXPECT_EQ(Found(kRowPageGraphics), 2);
    EXPECT_EQ(Score(), "");
}

TEST_F(TextExportTest, LongTextsAreCutTo4095Characters) {
    std::string longText(5000, 'w');
    PutTextBlock(4, 40, longText);
    Put(TAG_MEASURE_TEXT, {1, 1, 0}, Record(10).u16(0, 4));
    CountMeasureTexts(&stats, 1, 1, MeasureRecord(0x0100).data());
    // The logged size is that of the whole text, 5000 characters and the null; only the text
    // itself is cut.
    EXPECT_EQ(Log(), "Text on Measure, bufsize 5001 \nMeasure Text 40 on Measure 1: " +
                         longText.substr(0, 4095) + "\n");
}

}  // namespace
