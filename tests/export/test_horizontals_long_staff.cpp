// A staff with more horizontals than the exporter keeps in memory: the settled ones go to a
// temporary file and come back at the end, so the part must list every horizontal once, in
// the order of their starts, numbered 1, 2, 3 ..., with tuplets that stay open for many
// measures holding back what follows them.
#include <cstdlib>

#include "tests/export/test_figures_package.h"

using figuretest::Figure;
using figuretest::PackageFixture;
using testsupport::Note;

namespace {

const int16_t kQuarter = 1024, kEighth = 512;
const int kMeasures = 400;
const int kTupletEvery = 50;

struct Horizontal {
    int id;
    std::string type;
    int startMeasure;
};

// The number after `name="` at or after `from`; -1 when there is none.
int NumberAfter(const std::string& text, const std::string& name, size_t from) {
    size_t at = text.find(name + "=\"", from);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size() + 2);
}

std::vector<Horizontal> HorizontalsOf(const std::string& part) {
    std::vector<Horizontal> found;
    const std::string open = "<horizontal ";
    for (size_t at = part.find(open); at != std::string::npos; at = part.find(open, at + 1)) {
        size_t type = part.find("TYPE=\"", at) + 6;
        found.push_back({NumberAfter(part, "ID", at),
                         part.substr(type, part.find('"', type) - type),
                         NumberAfter(part, "MEASURE", at)});
    }
    return found;
}

using LongStaff = PackageFixture;

TEST_F(LongStaff, EveryHorizontalOnceInStartOrder) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(kMeasures);
    for (int m = 1; m <= kMeasures; ++m) {
        // A tie from the first to the second note, a slur from the first to the third; every
        // 50th measure starts with a triplet that later measures' notes do not extend.
        std::vector<testsupport::EntrySpec> figures = {
            Figure(kQuarter, {{0, 0, NOTE_FLAG_TIE_START}}, 0, ENTRY_MARK_SLUR),
            Note(kQuarter, {0}),
            Figure(kQuarter, {{2, 0, 0}}, 0, ENTRY_MARK_SLUR),
        };
        if (m % kTupletEvery == 1) {
            figures.push_back(Note(kEighth, {4}, ENTRY_FLAG_TUPLET_START));
            figures.push_back(Figure(kEighth, {{5, 0, 0}}, 0, ENTRY_MARK_IN_TUPLET));
        } else {
            figures.push_back(Note(kQuarter, {4}));
        }
        ASSERT_TRUE(score.SetEntries(1, m, 1, figures));
        if (m % kTupletEvery == 1) {
            uint32_t entry = EntryNumberAt(1, m, 1, 3);
            score.PutRecord(TAG_TUPLET, {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), 0},
                            Fields(30, {{0, 2}, {2, kEighth}, {4, 1}, {6, kQuarter}}));
        }
    }
    Export(1, kMeasures);

    std::vector<Horizontal> horizontals =
        HorizontalsOf(testsupport::ReadFile(dir.file("song.zdf/1.song.szf")));
    const int tuplets = kMeasures / kTupletEvery;
    ASSERT_EQ(horizontals.size(), (size_t)(2 * kMeasures + tuplets));
    std::map<std::string, int> perType;
    for (size_t i = 0; i < horizontals.size(); ++i) {
        EXPECT_EQ(horizontals[i].id, (int)i + 1);
        if (i > 0) {
            EXPECT_LE(horizontals[i - 1].startMeasure, horizontals[i].startMeasure) << i;
        }
        perType[horizontals[i].type]++;
    }
    EXPECT_EQ(perType["TIE"], kMeasures);
    EXPECT_EQ(perType["SLUR"], kMeasures);
    EXPECT_EQ(perType["TUPLE"], tuplets);
    EXPECT_EQ(ReportNumber(144), kMeasures);  // smart shapes saved: the slurs
}

}  // namespace
