// Real scores' hard cases, one small file each: every note comes back at its pitch, onset and
// duration, on the direct route (from-musicxml, then to-musicxml) and through the package
// (convert there and back), and what the host cannot hold is reported, by the source's
// measure numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "host/entry_records.h"
#include "host/score_records.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/musicxml_writer.h"
#include "tests/musicxml/musicxml_fixture.h"

namespace {

using zmusicxml::HostEntry;
using zmusicxml::HostScore;

using mxtest::FromFixture;
using mxtest::Layer;
using mxtest::Read;

int Units(const std::vector<HostEntry>& entries) {
    int sum = 0;
    for (const HostEntry& e : entries) sum += e.duration;
    return sum;
}

const zmusicxml::LostKind* Kind(const zmusicxml::LostReport& lost, const std::string& start) {
    for (const zmusicxml::LostKind& k : lost.kinds())
        if (k.kind.rfind(start, 0) == 0) return &k;
    return nullptr;
}

// A fixture through from-musicxml and to-musicxml, and through the package with convert there
// and back; the MusicXML each route writes.
struct Routes {
    testsupport::TempDir dir;
    std::string direct, package;
};

void Travel(const std::string& name, Routes* routes) {
    testsupport::TempDir& dir = routes->dir;
    std::string stem = name.substr(0, name.find('.'));
    clitest::Result r = clitest::Zorve(
        dir, {"from-musicxml", mxtest::Fixture(name), "--save", dir.file("doc.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    routes->direct = dir.file("direct.musicxml");
    r = clitest::Zorve(dir, {"to-musicxml", dir.file("doc.json"), "--out", routes->direct});
    ASSERT_EQ(r.status, 0) << r.err;
    r = clitest::Zorve(dir, {"convert", mxtest::Fixture(name), "--to", dir.file("out")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = clitest::Zorve(dir, {"convert", dir.file("out") + "/" + stem + "/" + stem + ".zdf",
                             "--to", dir.file("back")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    routes->package = dir.file("back") + "/" + stem + "/" + stem + ".musicxml";
}

// MuseScore, where it is installed, reads the direct route's file without a complaint.
void ExpectMuseScoreReads(const Routes& routes) {
    if (!mxtest::HaveMuseScore()) return;
    std::string messages;
    ASSERT_TRUE(mxtest::MuseScore(routes.dir, routes.direct, routes.dir.file("again.musicxml"),
                                  &messages))
        << messages;
    EXPECT_EQ(mxtest::Lines(mxtest::Complaints(messages)), "");
}

// Both routes give every note of the fixture back as it was.
void ExpectEveryNoteBack(const std::string& name, const Routes& routes) {
    for (const std::string& out : {routes.direct, routes.package}) {
        zmusicxml::NoteListDifferences d = mxtest::Compare(mxtest::Fixture(name), out);
        EXPECT_GT(d.notesA, 0);
        EXPECT_TRUE(d.same()) << name << " -> " << out << ": " << d.summary() << "\n"
                              << mxtest::Lines(d.examples);
    }
}

// The voices of each measure take the first layers; a voice tied over the barline keeps its
// layer, and a tie into another voice's layer is reported.
TEST(ScoreCases, VoicesTakeTheLayersOfTheirMeasure) {
    Read r = FromFixture("voices_by_measure.musicxml");
    EXPECT_EQ(Layer(r, 0, 1, 0).size(), 1u);  // voices 3 and 4 alone in measure 2
    EXPECT_EQ(Layer(r, 0, 1, 1).size(), 1u);
    EXPECT_TRUE(Layer(r, 0, 1, 2).empty());
    EXPECT_TRUE(Layer(r, 0, 1, 3).empty());
    // Measure 4: voice 2, tied from measure 3's first layer, stays there; voice 1 takes the next.
    ASSERT_EQ(Layer(r, 0, 3, 0).size(), 1u);
    EXPECT_TRUE(Layer(r, 0, 3, 0)[0].notes[0].flags & NOTE_FLAG_TIE_END);
    EXPECT_EQ(Layer(r, 0, 3, 1)[0].notes[0].displacement, 7);  // C5
    const zmusicxml::LostKind* crossing = Kind(r.lost, "tie over the barline into another layer");
    ASSERT_NE(crossing, nullptr) << r.lost.text();
    EXPECT_EQ(crossing->count, 1);
    EXPECT_EQ(crossing->measures, std::vector<int>{6});

    // Both routes give every note back; in measure 4 voices 1 and 2 trade places, which is
    // how the tied voice keeps its layer. Whether the package's tie into measure 6 comes back
    // is the import's affair: the host never holds it within one layer.
    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("voices_by_measure.musicxml", &routes));
    for (const std::string& out : {routes.direct, routes.package}) {
        zmusicxml::NoteListDifferences d =
            mxtest::Compare(mxtest::Fixture("voices_by_measure.musicxml"), out);
        EXPECT_EQ(d.notesA, d.notesB);
        d.byKind.erase("tie");
        EXPECT_EQ(d.byKind, (std::map<std::string, int>{{"voice", 2}}))
            << out << ": " << d.summary() << "\n" << mxtest::Lines(d.examples);
    }
}

// A key change after the first notes of a measure stands from the next measure; every note
// keeps its sounding pitch.
TEST(ScoreCases, AKeyChangeInsideAMeasureKeepsEveryPitch) {
    Read r = FromFixture("key_change_in_measure.musicxml");
    EXPECT_EQ(r.score.measures[0].key, 0);
    EXPECT_EQ(r.score.measures[1].key, 0x00FD);  // three flats
    const auto& first = Layer(r, 0, 0, 0);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].notes[0].displacement, 8);  // D5 in C major
    EXPECT_EQ(first[0].notes[0].alteration, 0);
    EXPECT_EQ(first[2].notes[0].alteration, -1);  // E flat against C major
    const zmusicxml::LostKind* change = Kind(r.lost, "key change inside a measure");
    ASSERT_NE(change, nullptr) << r.lost.text();
    EXPECT_EQ(change->measures, std::vector<int>{1});

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("key_change_in_measure.musicxml", &routes));
    ExpectEveryNoteBack("key_change_in_measure.musicxml", routes);
}

// A tuplet whose last note is drawn on the other staff stays whole in its voice.
TEST(ScoreCases, ATupletDrawnOnTwoStavesStaysInItsVoice) {
    Read r = FromFixture("tuplet_two_staves.musicxml");
    const auto& upper = Layer(r, 0, 0, 0);
    ASSERT_EQ(upper.size(), 4u);
    EXPECT_TRUE(upper[0].hasTuplet);
    EXPECT_TRUE(upper[2].marks & ENTRY_MARK_IN_TUPLET);
    EXPECT_TRUE(upper[2].notes[0].flags & NOTE_FLAG_CROSS_STAFF);
    EXPECT_TRUE(upper[2].flags & ENTRY_FLAG_CROSS_STAFF_DOWN);
    EXPECT_FALSE(upper[3].marks & ENTRY_MARK_IN_TUPLET);
    EXPECT_EQ(upper[3].duration, 3072);
    EXPECT_EQ(Layer(r, 1, 0, 0).size(), 1u);  // the lower staff keeps only its whole note
    EXPECT_EQ(r.lost.count("note of a tuplet drawn on another staff (kept in its voice, marked "
                           "as crossing)"),
              1);

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("tuplet_two_staves.musicxml", &routes));
    zmusicxml::NoteListDifferences d =
        mxtest::Compare(mxtest::Fixture("tuplet_two_staves.musicxml"), routes.direct);
    EXPECT_TRUE(d.same()) << d.summary() << "\n" << mxtest::Lines(d.examples);
    // The package has no crossing notes: B3 comes back on the upper staff, at its time (and
    // the lower staff's whole note is then the first of its voices there).
    d = mxtest::Compare(mxtest::Fixture("tuplet_two_staves.musicxml"), routes.package);
    EXPECT_EQ(d.byKind, (std::map<std::string, int>{{"staff", 1}, {"voice", 1}}))
        << d.summary() << "\n" << mxtest::Lines(d.examples);
    ExpectMuseScoreReads(routes);
}

// Durations that are no note value are rounded to the package's shortest value, as tied
// chains where one value does not do, and the measure keeps its length.
TEST(ScoreCases, DurationsThatAreNoNoteValueAreRounded) {
    Read r = FromFixture("untyped_durations.musicxml");
    const auto& entries = Layer(r, 0, 0, 0);
    EXPECT_EQ(Units(entries), 4096);
    for (const HostEntry& e : entries) EXPECT_EQ(e.duration % 16, 0) << e.duration;
    EXPECT_EQ(r.lost.count("duration that is no note value (rounded to 1/256 notes)"), 13);
    int chained = 0;
    for (const HostEntry& e : entries)
        if (!e.notes.empty() && (e.notes[0].flags & NOTE_FLAG_TIE_START)) ++chained;
    EXPECT_GT(chained, 0);
    EXPECT_EQ(Layer(r, 0, 1, 0)[0].duration, 4096);

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("untyped_durations.musicxml", &routes));
    for (const std::string& out : {routes.direct, routes.package}) {
        // The next measure's note is where it was.
        std::vector<zmusicxml::ListedNote> notes = mxtest::Notes(out);
        ASSERT_FALSE(notes.empty()) << out;
        EXPECT_EQ(notes.back().measure, 1) << out;
        EXPECT_EQ(notes.back().onset, zmusicxml::Rational());
        EXPECT_EQ(notes.back().duration, zmusicxml::Rational(4));
        EXPECT_EQ(notes.front().duration, zmusicxml::Rational(2));
    }
}

// The strongest barline and the repeats of any part.
TEST(ScoreCases, BarlinesOfEveryPart) {
    Read r = FromFixture("barline_later_part.musicxml");
    EXPECT_TRUE(r.score.measures[0].flags & MEASURE_FLAG_REPEAT_END);
    EXPECT_EQ(zmusicxml::BarlineKind(r.score.measures[1].flags), BARLINE_FINAL);

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("barline_later_part.musicxml", &routes));
    ExpectEveryNoteBack("barline_later_part.musicxml", routes);
    for (const std::string& out : {routes.direct, routes.package}) {
        std::string text = testsupport::ReadFile(out);
        EXPECT_NE(text.find("<repeat direction=\"backward\""), std::string::npos) << out;
        EXPECT_GE(clitest::Count(text, "<bar-style>light-heavy</bar-style>"), 2) << out;
    }
}

int RestsOfVoice(const std::string& path, const std::string& voice) {
    pugi::xml_document doc;
    std::string error;
    if (!zmusicxml::LoadMusicXml(path, zmusicxml::ReadLimits(), &doc, &error)) return -1;
    int rests = 0;
    for (pugi::xml_node m : doc.document_element().child("part").children("measure"))
        for (pugi::xml_node n : m.children("note"))
            if (n.child("rest") && n.child("voice").text().get() == voice) ++rests;
    return rests;
}

// A whole-measure rest in voice 2 beside voice 1's notes stays a rest of its own.
TEST(ScoreCases, AMeasureRestBesideAnotherVoiceIsKept) {
    Read r = FromFixture("measure_rest_voice2.musicxml");
    ASSERT_EQ(Layer(r, 0, 0, 1).size(), 1u);
    EXPECT_FALSE(Layer(r, 0, 0, 1)[0].flags & (ENTRY_FLAG_NOTE | ENTRY_FLAG_HIDDEN));
    EXPECT_EQ(Layer(r, 0, 0, 1)[0].duration, 4096);
    EXPECT_TRUE(Layer(r, 0, 1, 1).empty());

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("measure_rest_voice2.musicxml", &routes));
    ExpectEveryNoteBack("measure_rest_voice2.musicxml", routes);
    EXPECT_EQ(RestsOfVoice(routes.direct, "2"), 1);
    EXPECT_EQ(RestsOfVoice(routes.package, "2"), 1);
}

// A clef change placed with backup and forward stands at its time, there and back.
TEST(ScoreCases, AClefChangeReachedWithBackupStandsAtItsTime) {
    Read r = FromFixture("clef_backup.musicxml");
    ASSERT_EQ(r.score.staves[0].measures[0].clefs.size(), 2u);
    EXPECT_EQ(r.score.staves[0].measures[0].clefs[1].position, 2048);

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("clef_backup.musicxml", &routes));
    ExpectEveryNoteBack("clef_backup.musicxml", routes);
    for (const std::string& out : {routes.direct}) {
        pugi::xml_document doc;
        std::string error;
        ASSERT_TRUE(zmusicxml::LoadMusicXml(out, zmusicxml::ReadLimits(), &doc, &error));
        HostScore again;
        zmusicxml::LostReport lost;
        ASSERT_TRUE(zmusicxml::ReadMusicXml(doc, &again, &lost, &error)) << error;
        const auto& clefs = again.staves[0].measures[0].clefs;
        ASSERT_EQ(clefs.size(), 2u) << out;
        EXPECT_EQ(clefs[1].position, 2048) << out;
        EXPECT_EQ(again.staves[0].measures[1].clefs[0].clef, clefs[1].clef) << out;
    }
    ExpectMuseScoreReads(routes);
}

// A pickup is a first measure at its real length, written back as a pickup; the lost report
// names measures by the source's numbers.
TEST(ScoreCases, APickupKeepsItsLengthAndTheSourcesMeasureNumbers) {
    Read r = FromFixture("pickup_numbers.musicxml");
    EXPECT_EQ(r.score.measures[0].beats * r.score.measures[0].beatDuration, 512);
    EXPECT_EQ(r.score.measures[1].beats, 3);
    EXPECT_EQ(r.score.measures[1].beatDuration, 1024);
    const zmusicxml::LostKind* wedges = Kind(r.lost, "hairpin");
    ASSERT_NE(wedges, nullptr);
    EXPECT_EQ(wedges->measures, (std::vector<int>{0, 1}));

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("pickup_numbers.musicxml", &routes));
    ExpectEveryNoteBack("pickup_numbers.musicxml", routes);
    for (const std::string& out : {routes.direct, routes.package}) {
        pugi::xml_document doc;
        std::string error;
        ASSERT_TRUE(zmusicxml::LoadMusicXml(out, zmusicxml::ReadLimits(), &doc, &error));
        pugi::xml_node first = doc.document_element().child("part").child("measure");
        EXPECT_STREQ(first.attribute("number").value(), "0") << out;
        EXPECT_STREQ(first.attribute("implicit").value(), "yes") << out;
        EXPECT_STREQ(first.child("attributes").child("time").child_value("beats"), "3") << out;
        EXPECT_FALSE(first.next_sibling("measure").child("attributes").child("time")) << out;
    }
}

// Flat, sharp and natural signs in names and chord symbols become b, # and n; any other
// character the host cannot hold is reported with its count.
TEST(ScoreCases, TextOutsideWindows1252) {
    Read r = FromFixture("text_signs.musicxml");
    EXPECT_EQ(r.score.staves[0].fullName, "Bb Trumpet");
    EXPECT_EQ(r.score.staves[0].shortName, "Tpt. in Bb");
    EXPECT_EQ(Layer(r, 0, 0, 0)[0].chordSuffix, "7#9");
    EXPECT_EQ(r.lost.count("character the host cannot hold (shown as ?): \xC9\x99"), 2)
        << r.lost.text();
    EXPECT_EQ(r.lost.count("character the host cannot hold (shown as ?): \xE2\x86\x92"), 1);

    Routes routes;
    ASSERT_NO_FATAL_FAILURE(Travel("text_signs.musicxml", &routes));
    EXPECT_NE(testsupport::ReadFile(routes.direct).find("<part-name>Bb Trumpet</part-name>"),
              std::string::npos);
    // The package carries one of the names.
    std::string back = testsupport::ReadFile(routes.package);
    EXPECT_NE(back.find("Bb</part-name>"), std::string::npos) << back;
    EXPECT_EQ(back.find("B?"), std::string::npos);
}

}  // namespace
