// Whole exports of the texts the exporter counts but cannot write: lyrics, measure texts,
// page texts and page graphics, over two staves and three pages.
#include "tests/export/test_figures_package.h"

using figuretest::PackageFixture;
using testsupport::Note;

namespace {

const int16_t kQuarter = 1024;

class TextPackage : public PackageFixture {
protected:
    // A text spec and its block, numbered clear of the staff names' texts.
    void Text(uint16_t spec, const std::string& text) {
        score.PutRecord(TAG_TEXT_SPEC, {spec, 0}, Fields(48, {{0, spec}}));
        score.PutRecord(TAG_TEXT_BLOCK, {spec, 0}, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void PageText(uint16_t page, uint16_t incident, uint16_t spec, uint16_t choice) {
        score.PutRecord(TAG_PAGE_TEXT, {page, incident},
                        Fields(24, {{0, spec}, {6, 9}, {10, choice}}));
    }
    void Lyric(uint32_t entry, uint16_t incident, uint16_t verse, uint16_t syllable) {
        score.PutRecord(TAG_LYRIC, {(uint16_t)entry, (uint16_t)(entry >> 16), incident},
                        Fields(10, {{0, verse}, {2, syllable}}));
    }
};

// Pages of one system of two measures each. Staff 1 carries the lyrics: the Gloria's
// syllables 1, 4 and 7, an entry with two lyrics and a chorus, and in measure 2 a shorter
// verse after the long one. Staff 2 has a measure text. Page texts: every page on page 1;
// even and odd pages on pages 2 and 3; a page graphic of every page.
TEST_F(TextPackage, LyricsMeasureTextsAndPageTexts) {
    doc.layout.measuresPerSystem = 2;
    doc.layout.systemsPerPage = 1;
    score.AddStaff({"Soprano", "S."});
    score.AddStaff({"Alto", "A."});
    testsupport::MeasureSpec withText;
    withText.flags = 0x0100;
    score.AddMeasure(withText);
    score.AddMeasures(5);

    const uint32_t lyrics = ENTRY_FLAG_LYRICS;
    ASSERT_TRUE(score.SetEntries(1, 1, 1,
                                 {Note(kQuarter, {0}, lyrics), Note(kQuarter, {1}, lyrics),
                                  Note(kQuarter, {2}, lyrics), Note(kQuarter, {3}, lyrics)}));
    ASSERT_TRUE(score.SetEntries(1, 2, 1, {Note(4096, {4}, lyrics)}));
    std::string gloria = "^fontTxt(Times,4096)^size(12)^nfx(0)Glo-ri-a in ex-cel-sis";
    score.PutRecord(TAG_VERSE_TEXT, {1, 0}, std::vector<uint8_t>(gloria.begin(), gloria.end()));
    std::string pax = "^fontTxt(Times,4096)^size(12)^nfx(0)Et in";
    score.PutRecord(TAG_VERSE_TEXT, {2, 0}, std::vector<uint8_t>(pax.begin(), pax.end()));
    Lyric(EntryNumberAt(1, 1, 1, 0), 0, 1, 1);
    Lyric(EntryNumberAt(1, 1, 1, 1), 0, 1, 4);
    Lyric(EntryNumberAt(1, 1, 1, 2), 0, 1, 7);
    uint32_t fourth = EntryNumberAt(1, 1, 1, 3);
    Lyric(fourth, 0, 1, 2);
    Lyric(fourth, 1, 2, 1);
    score.PutRecord(TAG_CHORUS, {(uint16_t)fourth, (uint16_t)(fourth >> 16), 0}, Fields(10, {}));
    Lyric(EntryNumberAt(1, 2, 1, 0), 0, 2, 3);

    Text(100, "Gloria & <Credo>");
    Text(101, "even pages");
    Text(102, "odd pages");
    Text(103, "Andante");
    score.PutRecord(TAG_MEASURE_TEXT, {2, 1, 0}, Fields(10, {{0, 103}}));
    PageText(1, 0, 100, 0);
    PageText(2, 0, 101, 2);
    PageText(2, 1, 102, 1);
    PageText(3, 0, 101, 2);
    PageText(3, 1, 102, 1);
    score.PutRecord(TAG_PAGE_GRAPHIC, {0, 0}, Fields(34, {{14, 2}, {18, 9}}));

    Export(2, 6);

    ExpectParts("texts_lyrics_pages", 2);
    EXPECT_EQ(ReportNumber(11), 7);  // lyrics: 3 syllables, 2 and a chorus, 1 in measure 2
    EXPECT_EQ(ReportNumber(111), 0);
    EXPECT_EQ(ReportNumber(12), 1);  // the measure text of staff 2
    EXPECT_EQ(ReportNumber(13), 3);  // one page text per page, counted in staff 1 only
    EXPECT_EQ(ReportNumber(113), 0);
    EXPECT_EQ(ReportNumber(22), 3);  // the page graphic on each of the three pages
}

}  // namespace
