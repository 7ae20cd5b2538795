// The comparison that the round trip and `zorve diff` share: what counts as the same music
// although the host stores it differently, and what each difference line says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cli/score_compare.h"
#include "host/entry_records.h"
#include "host/score_records.h"
#include "tests/support/score_builder.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::EntrySpec;
using testsupport::MeasureSpec;
using testsupport::NoteSpec;
using testsupport::ScoreBuilder;
using Lines = std::vector<std::string>;

EntrySpec Chord(int16_t duration, std::vector<NoteSpec> notes, uint32_t flags = 0) {
    EntrySpec entry;
    entry.duration = duration;
    entry.flags = ENTRY_FLAG_NOTE | flags;
    entry.notes = notes;
    return entry;
}

// What a case may change in the two-staff, two-measure document below.
struct Edits {
    MeasureSpec measure1, measure2;
    int16_t clef1 = 0;
    int16_t topLines2 = 5;
    std::vector<EntrySpec> layer1{testsupport::Note(1024, {0}), testsupport::Rest(2048)};
    std::vector<EntrySpec> staff2Layer2{Chord(1024, {{2, 0, 0}, {4, 0, 0}})};
};

zcli::ScoreView View(const Edits& e) {
    zhost::Document doc;
    ScoreBuilder builder(doc);
    builder.AddMeasure(e.measure1);
    builder.AddMeasure(e.measure2);
    int16_t one = builder.AddStaff();
    testsupport::StaffSpec second;
    second.topLines = second.bottomLines = e.topLines2;
    int16_t two = builder.AddStaff(second);
    builder.SetMeasureClef(one, 1, e.clef1);
    builder.SetEntries(one, 1, 1, e.layer1);
    builder.SetEntries(two, 2, 2, e.staff2Layer2);
    return zcli::ReadScoreView(doc);
}

struct Case {
    const char* name;
    std::function<void(Edits&)> edit;
    Lines expected;
};

TEST(ScoreCompare, EachDifferenceIsOneLineNamingItsPlace) {
    const Case cases[] = {
        {"nothing changed", [](Edits&) {}, {}},
        {"time signature", [](Edits& e) { e.measure2.beats = 3; }, {"measure 2: time 4/4 -> 3/4"}},
        {"key",
         [](Edits& e) { e.measure1.key = 0x01FD; },
         {"measure 1: key no accidentals major -> 3 flats minor"}},
        {"barline kind",
         [](Edits& e) { e.measure1.flags = 0x0020; },
         {"measure 1: barline invisible -> double"}},
        {"repeats",
         [](Edits& e) { e.measure2.flags = 0x001C; },
         {"measure 2: barline invisible -> single", "measure 2: start repeat no -> yes",
          "measure 2: end repeat no -> yes"}},
        {"line count", [](Edits& e) { e.topLines2 = 1; }, {"slot 2: lines 5 -> 1"}},
        {"clef, held into the next measure",
         [](Edits& e) { e.clef1 = 1; },
         {"slot 1, measure 1: clef TREBLE -> ALTO", "slot 1, measure 2: clef TREBLE -> ALTO"}},
        {"pitch",
         [](Edits& e) { e.layer1[0].notes[0].alteration = 1; },
         {"slot 1, measure 1, layer 1, figure 1, note 1: pitch C4 -> C#4"}},
        {"duration with dots",
         [](Edits& e) { e.layer1[1].duration = 3584; },
         {"slot 1, measure 1, layer 1, figure 2: duration half -> double-dotted half",
          "slot 1, measure 1, layer 1: fills 3072 of 4096 units -> 4608 of 4096 units"}},
        {"stem",
         [](Edits& e) { e.layer1[0].flags |= ENTRY_FLAG_STEM_UP; },
         {"slot 1, measure 1, layer 1, figure 1: stem down -> up"}},
        {"grace and hidden",
         [](Edits& e) { e.layer1[1].flags |= ENTRY_FLAG_GRACE | ENTRY_FLAG_HIDDEN; },
         {"slot 1, measure 1, layer 1, figure 2: grace no -> yes",
          "slot 1, measure 1, layer 1, figure 2: hidden no -> yes",
          "slot 1, measure 1, layer 1: fills 3072 of 4096 units -> 1024 of 4096 units"}},
        {"note becomes a rest",
         [](Edits& e) { e.layer1[0] = testsupport::Rest(1024); },
         {"slot 1, measure 1, layer 1, figure 1: quarter note C4 stem down -> quarter rest"}},
        {"chord loses a note",
         [](Edits& e) { e.staff2Layer2[0].notes.pop_back(); },
         {"slot 2, measure 2, layer 2, figure 1: quarter chord E4,G4 stem down -> quarter note E4 "
          "stem down"}},
        {"figure added",
         [](Edits& e) { e.layer1.push_back(testsupport::Note(512, {-3})); },
         {"slot 1, measure 1, layer 1, figure 3: missing -> eighth note G3 stem down",
          "slot 1, measure 1, layer 1: fills 3072 of 4096 units -> 3584 of 4096 units"}},
        {"ties, by sounding pitch in a chord",
         [](Edits& e) {
             e.layer1[0].notes[0].flags = NOTE_FLAG_TIE_START;
             e.staff2Layer2[0].notes[1].flags = NOTE_FLAG_TIE_END;
             std::swap(e.staff2Layer2[0].notes[0], e.staff2Layer2[0].notes[1]);
         },
         {"slot 1, measure 1, layer 1, figure 1, note 1: tie start no -> yes",
          "slot 2, measure 2, layer 2, figure 1, note 2: tie end no -> yes"}},
        {"slur marks",
         [](Edits& e) { e.layer1[1].marks = ENTRY_MARK_SLUR; },
         {"slot 1, measure 1, layer 1, figure 2: slur mark no -> yes"}},
    };
    Edits base;
    zcli::ScoreView before = View(base);
    for (const Case& c : cases) {
        Edits edits;
        c.edit(edits);
        EXPECT_EQ(zcli::CompareScores(before, View(edits)), c.expected) << c.name;
    }
}

// A tuplet is compared by what the package carries of it (its number, placement and line)
// and by how long its notes really last; the measure's fullness counts them at that length.
TEST(ScoreCompare, TupletsAndTheTimeTheyTake) {
    struct Tuplet {
        int16_t number, unit, refNumber, refUnit;
        uint16_t flags;
    };
    auto view = [](const std::vector<Tuplet>& tuplets) {
        zhost::Document doc;
        ScoreBuilder builder(doc);
        builder.AddMeasure();
        int16_t staff = builder.AddStaff();
        std::vector<EntrySpec> entries;
        for (int i = 0; i < 6; ++i) entries.push_back(testsupport::Note(512, {0}));
        if (!tuplets.empty()) {
            entries[0].flags |= ENTRY_FLAG_TUPLET_START;
            for (int i = 1; i < 3; ++i) entries[i].marks = ENTRY_MARK_IN_TUPLET;
        }
        builder.SetEntries(staff, 1, 1, entries);
        for (const Tuplet& t : tuplets)
            builder.SetTuplet(staff, 1, 1, 0, t.number, t.unit, t.refNumber, t.refUnit, t.flags);
        return zcli::ReadScoreView(doc);
    };
    zcli::ScoreView triplet =
        view({{3, 512, 2, 512, TUPLET_FLAG_NUMBER_SHOWN | TUPLET_FLAG_ABOVE}});
    EXPECT_EQ(triplet.staves[0].measures[0].lengths[0], 2560);  // 1024 + 3 x 512
    // The same ratio given in other units, and the number shown or not, is the same tuplet.
    EXPECT_EQ(zcli::CompareScores(triplet, view({{3, 512, 1, 1024, 0x0010}})), Lines{});
    EXPECT_EQ(
        zcli::CompareScores(triplet, view({})),
        (Lines{"slot 1, measure 1, layer 1, figure 1: tuplet 3 in the time of 2, above -> none",
               "slot 1, measure 1, layer 1, figure 2: in tuplet yes -> no",
               "slot 1, measure 1, layer 1, figure 3: in tuplet yes -> no",
               "slot 1, measure 1, layer 1: fills 2560 of 4096 units -> 3072 of 4096 units"}));
    EXPECT_EQ(
        zcli::CompareScores(triplet,
                            view({{3, 512, 3, 256, TUPLET_FLAG_BELOW | TUPLET_FLAG_BEND}})),
        (Lines{"slot 1, measure 1, layer 1, figure 1: tuplet 3 in the time of 2, above -> "
               "3 at 1/2 of their length, below, with a line",
               "slot 1, measure 1, layer 1: fills 2560 of 4096 units -> 2304 of 4096 units"}));
}

// The same sounding music stored in different ways compares equal.
TEST(ScoreCompare, SameMusicStoredDifferentlyIsEqual) {
    // F natural in G major: displacement from the tonic G, alteration against the key's F
    // sharp; in C major: displacement from C and no alteration. Only the key differs.
    Edits inG;
    inG.measure1.key = 0x0001;
    inG.layer1[0].notes[0] = NoteSpec{-1, -1, 0};  // one step below G4, made natural
    Edits inC;
    inC.layer1[0].notes[0] = NoteSpec{3, 0, 0};  // F4
    EXPECT_EQ(zcli::CompareScores(View(inG), View(inC)),
              Lines{"measure 1: key 1 sharp major -> no accidentals major"});

    // 6/8 as two dotted quarters or six eighths; a partial barline is a single line; a
    // chord's notes in another order.
    Edits a, b;
    a.measure1.beats = 2;
    a.measure1.beatDuration = 1536;
    b.measure1.beats = 6;
    b.measure1.beatDuration = 512;
    a.measure2.flags = 0x0010;
    b.measure2.flags = 0x0060;
    std::reverse(b.staff2Layer2[0].notes.begin(), b.staff2Layer2[0].notes.end());
    EXPECT_EQ(zcli::CompareScores(View(a), View(b)), Lines{});
}

TEST(ScoreCompare, OddValuesAreNamedByTheirNumbers) {
    Edits odd;
    odd.measure1.beats = 5;
    odd.measure1.beatDuration = 640;
    odd.layer1[1].duration = 1000;
    odd.clef1 = 42;
    zcli::ScoreView view = View(odd);
    EXPECT_EQ(zcli::CompareScores(View(Edits{}), view),
              (Lines{"measure 1: time 4/4 -> 5 beats of 640 units",
                     "slot 1, measure 1: clef TREBLE -> clef 42",
                     "slot 1, measure 1, layer 1, figure 2: duration half -> 1000 units",
                     "slot 1, measure 1, layer 1: fills 3072 of 4096 units -> 2024 of 3200 units",
                     "slot 1, measure 2: clef TREBLE -> clef 42"}));
}

TEST(ScoreCompare, Names) {
    struct PitchCase {
        int step, alter;
        const char* name;
    };
    for (const PitchCase& c :
         {PitchCase{0, 0, "C4"}, PitchCase{-1, 0, "B3"}, PitchCase{-8, -2, "Bbb2"},
          PitchCase{9, 3, "E###5"}, PitchCase{4, 5, "G(5)4"}})
        EXPECT_EQ(zcli::PitchName({c.step, c.alter}), c.name);
    EXPECT_EQ(zcli::DurationName(16, 3), "triple-dotted 256th");
    EXPECT_EQ(zcli::DurationName(16384, 0), "four wholes");
    EXPECT_EQ(zcli::ClefName(101), "TAB");
}

// A document with what the host should never hold still reads without harm.
TEST(ScoreCompare, ShortRecordsAndOverfullEntriesReadSafely) {
    zhost::Document doc;
    ScoreBuilder builder(doc);
    builder.AddMeasure();
    int16_t staff = builder.AddStaff();
    builder.PutRecord(0x534F4D53u, {1, 0}, {1});                  // a measure record of one byte
    builder.PutRecord(0x53444746u, {(uint16_t)staff, 1, 0}, {});  // an empty clef record
    zcli::ScoreView view = zcli::ReadScoreView(doc);
    ASSERT_EQ(view.measures.size(), 1u);
    EXPECT_EQ(view.measures[0].denominator, 0);
    EXPECT_EQ(view.staves[0].measures[0].clef, 0);
}

// The documentation of diff states, for every aspect of the table, whether the package
// carries it, as the table does.
TEST(PackageCarries, TheDiffDocumentationFollowsTheTable) {
    const std::string doc = testsupport::ReadFile(std::string(ZORVE_SOURCE_DIR) + "/docs/diff.md");
    size_t count = 0;
    const zcli::AspectRow* rows = zcli::PackageAspects(&count);
    for (size_t i = 0; i < count; ++i) {
        const std::string row = std::string("| ") + rows[i].name + " | " +
                                (rows[i].carried ? "carried" : "not carried") + " |";
        EXPECT_NE(doc.find(row), std::string::npos) << row;
    }
}

}  // namespace
