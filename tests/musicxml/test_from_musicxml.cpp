// Small hand-made MusicXML files, one per hard case: what the reader makes of each in the
// host's terms, and that writing the document out again keeps every note.
#include <gtest/gtest.h>

#include <sstream>

#include "host/entry_records.h"
#include "host/score_records.h"
#include "musicxml/mapping_table_text.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/musicxml_tables.h"
#include "musicxml/musicxml_writer.h"
#include "platform/document_file.h"
#include "platform/stand_in_records.h"
#include "tests/musicxml/musicxml_fixture.h"

namespace {

using zmusicxml::HostEntry;
using zmusicxml::HostScore;

using mxtest::FromFixture;
using mxtest::Layer;
using mxtest::Read;

class Fixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(Fixtures, WritingTheDocumentOutKeepsEveryNote) {
    Read r = FromFixture(GetParam());
    pugi::xml_document out;
    zmusicxml::WriteMusicXml(r.score, &out);
    pugi::xml_document in;
    std::string error;
    ASSERT_TRUE(
        zmusicxml::LoadMusicXml(mxtest::Fixture(GetParam()), zmusicxml::ReadLimits(), &in, &error));
    zmusicxml::NoteListDifferences d =
        zmusicxml::CompareNoteLists(zmusicxml::ReadNoteList(in), zmusicxml::ReadNoteList(out));
    EXPECT_GT(d.notesA, 0);
    EXPECT_TRUE(d.same()) << d.summary() << "\n" << mxtest::Lines(d.examples);
    EXPECT_TRUE(r.lost.empty()) << r.lost.text();
}

INSTANTIATE_TEST_SUITE_P(HardCases, Fixtures,
                         ::testing::Values("clef_change.musicxml", "two_voices.musicxml",
                                           "tuplets.musicxml", "grace.musicxml",
                                           "tie_barline.musicxml", "chord_accidentals.musicxml",
                                           "repeats_endings.musicxml", "two_staff.musicxml",
                                           "pickup.musicxml", "lyrics_harmony.musicxml",
                                           "free_stems.musicxml", "same_names_credits.musicxml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(FromMusicXml, ClefChangesInsideAMeasureAndOctaveClefs) {
    Read r = FromFixture("clef_change.musicxml");
    const auto& first = r.score.staves[0].measures[0].clefs;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].clef, 0);
    EXPECT_EQ(first[1].clef, 3);                                // bass
    EXPECT_EQ(first[1].position, 2048);                         // after the half note
    EXPECT_EQ(r.score.staves[0].measures[1].clefs[0].clef, 5);  // treble with 8 below
}

TEST(FromMusicXml, VoicesBecomeLayersPlacedByTime) {
    Read r = FromFixture("two_voices.musicxml");
    ASSERT_EQ(Layer(r, 0, 0, 0).size(), 2u);
    const auto& second = Layer(r, 0, 0, 1);
    ASSERT_EQ(second.size(), 2u);  // the forward is a hidden rest
    EXPECT_TRUE(second[0].flags & ENTRY_FLAG_HIDDEN);
    EXPECT_EQ(second[0].duration, 1024);
    EXPECT_EQ(second[1].duration, 2048);
    EXPECT_EQ(second[1].notes[0].displacement, 4);  // G4 in C major
    EXPECT_TRUE(Layer(r, 0, 0, 0)[0].flags & ENTRY_FLAG_STEM_UP);
}

TEST(FromMusicXml, TripletEighthsKeepTheirWrittenValueAndATupletRecord) {
    Read r = FromFixture("tuplets.musicxml");
    const auto& entries = Layer(r, 0, 0, 0);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].duration, 512);
    ASSERT_TRUE(entries[0].hasTuplet);
    EXPECT_EQ(entries[0].tuplet.number, 3);
    EXPECT_EQ(entries[0].tuplet.refNumber, 2);
    EXPECT_EQ(entries[0].tuplet.unit, 512);
    EXPECT_TRUE(entries[0].tuplet.flags & TUPLET_FLAG_LINE);
    EXPECT_TRUE(entries[1].marks & ENTRY_MARK_IN_TUPLET);
    EXPECT_TRUE(entries[2].marks & ENTRY_MARK_IN_TUPLET);
    EXPECT_FALSE(entries[3].marks & ENTRY_MARK_IN_TUPLET);
    EXPECT_EQ(entries[3].duration, 1024);
}

TEST(FromMusicXml, GraceNotesAndArticulations) {
    Read r = FromFixture("grace.musicxml");
    const auto& entries = Layer(r, 0, 0, 0);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].flags & ENTRY_FLAG_GRACE);
    EXPECT_TRUE(entries[0].marks & ENTRY_MARK_GRACE_SLASH);
    EXPECT_EQ(entries[0].duration, 512);
    EXPECT_EQ(entries[1].articulations, std::vector<uint16_t>{1});  // staccato
    EXPECT_EQ(entries[2].articulations, std::vector<uint16_t>{4});  // fermata
}

TEST(FromMusicXml, TieAcrossABarline) {
    Read r = FromFixture("tie_barline.musicxml");
    EXPECT_TRUE(Layer(r, 0, 0, 0)[1].notes[0].flags & NOTE_FLAG_TIE_START);
    EXPECT_TRUE(Layer(r, 0, 1, 0)[0].notes[0].flags & NOTE_FLAG_TIE_END);
}

TEST(FromMusicXml, ChordPitchesAgainstTheKeyWithTheirAccidentals) {
    Read r = FromFixture("chord_accidentals.musicxml");
    EXPECT_EQ(r.score.measures[0].key, 2);  // D major
    const auto& chord = Layer(r, 0, 0, 0)[0].notes;
    ASSERT_EQ(chord.size(), 3u);
    EXPECT_EQ(chord[0].displacement, 0);  // D4 is the tonic
    EXPECT_EQ(chord[1].alteration, -1);   // F natural against F sharp
    EXPECT_TRUE(chord[1].flags & NOTE_FLAG_ACC_SHOWN);
    EXPECT_EQ(chord[2].alteration, -1);  // A flat
    EXPECT_TRUE(chord[2].flags & NOTE_FLAG_ACC_PARENTHESES);
    const auto& sharp = Layer(r, 0, 0, 0)[1].notes[0];
    EXPECT_EQ(sharp.alteration, 0);  // C sharp is in the key
    EXPECT_EQ(sharp.glyph, 11224);   // the cross head the exporter names
}

TEST(FromMusicXml, RepeatsEndingsAndJumps) {
    Read r = FromFixture("repeats_endings.musicxml");
    const auto& m = r.score.measures;
    EXPECT_TRUE(m[0].flags & MEASURE_FLAG_REPEAT_START);
    ASSERT_EQ(m[0].repeatTexts.size(), 1u);
    EXPECT_EQ(m[0].repeatTexts[0].number, zmusicxml::kRepeatSegno);
    EXPECT_TRUE(m[1].flags & MEASURE_FLAG_ENDING);
    EXPECT_TRUE(m[1].flags & MEASURE_FLAG_REPEAT_END);
    EXPECT_EQ(m[1].repeatStart, 1);
    EXPECT_EQ(zmusicxml::BarlineKind(m[1].flags), BARLINE_FINAL);
    EXPECT_TRUE(m[2].flags & MEASURE_FLAG_ENDING);
    EXPECT_EQ(zmusicxml::BarlineKind(m[2].flags), BARLINE_DOUBLE);
    ASSERT_EQ(m[2].repeatTexts.size(), 1u);
    EXPECT_EQ(m[2].repeatTexts[0].number, zmusicxml::kRepeatDsFine);
    EXPECT_FALSE(m[3].flags & MEASURE_FLAG_ENDING);
}

TEST(FromMusicXml, ATwoStaffPartGivesTwoStavesWithItsNames) {
    Read r = FromFixture("two_staff.musicxml");
    ASSERT_EQ(r.score.staves.size(), 2u);
    for (const auto& staff : r.score.staves) {
        EXPECT_EQ(staff.fullName, "Piano");
        EXPECT_EQ(staff.shortName, "Pno.");
    }
    EXPECT_EQ(r.score.staves[1].measures[0].clefs[0].clef, 3);
    EXPECT_EQ(Layer(r, 1, 0, 0).size(), 2u);  // voice 5 is the lower staff's first layer
    EXPECT_EQ(Layer(r, 0, 0, 0).size(), 1u);
}

TEST(FromMusicXml, APickupMeasureHoldsOnlyItsNotes) {
    Read r = FromFixture("pickup.musicxml");
    EXPECT_EQ(r.score.measures[0].beats, 1);  // its real length: a time change
    EXPECT_EQ(r.score.measures[0].beatDuration, 1024);
    EXPECT_EQ(r.score.measures[1].beats, 3);
    EXPECT_EQ(r.score.measures[0].key, 0x00FF);  // F major
    ASSERT_EQ(Layer(r, 0, 0, 0).size(), 1u);
    EXPECT_EQ(Layer(r, 0, 0, 0)[0].duration, 1024);
    EXPECT_EQ(Layer(r, 0, 1, 0)[0].duration, 3072);
}

TEST(FromMusicXml, LyricsChordSymbolsDynamicsAndWords) {
    Read r = FromFixture("lyrics_harmony.musicxml");
    ASSERT_EQ(r.score.verses.size(), 1u);
    EXPECT_EQ(r.score.verses[0].syllables, (std::vector<std::string>{"Hal", "lo", "world"}));
    EXPECT_EQ(r.score.verses[0].hyphenAfter, (std::vector<bool>{true, false, false}));
    const HostEntry& first = Layer(r, 0, 0, 0)[0];
    EXPECT_EQ(first.chordRoot, 3);  // B, with its flat first in the suffix
    EXPECT_EQ(first.chordSuffix, "b7");
    ASSERT_EQ(first.expressions.size(), 1u);
    EXPECT_EQ(first.expressions[0], 3);  // mf
    const HostEntry& second = Layer(r, 0, 0, 0)[1];
    ASSERT_EQ(second.expressions.size(), 1u);
    EXPECT_GE(second.expressions[0], zmusicxml::kFirstTextDefinition);
    EXPECT_EQ(Layer(r, 0, 1, 0)[0].chordSuffix, "m");
    ASSERT_EQ(r.score.pageTexts.size(), 1u);  // the credit
    EXPECT_EQ(r.score.pageTexts[0].text, "Hallo World");
    EXPECT_EQ(r.score.pageTexts[0].page, 1);
    std::string table = zmusicxml::MappingTableText(r.score);
    EXPECT_NE(table.find("\nBb7 <fretboard NAME=\"Bb7\""), std::string::npos) << table;
    EXPECT_NE(table.find("\nEm <fretboard"), std::string::npos);
    EXPECT_NE(table.find("\n3 <dynamictext DYNAMIC=\"MF\""), std::string::npos);
}

// A direction's <offset> moves its drawing, not the note it belongs to; a chord symbol after
// the measure's last note goes on that note; a tremolo is written with its type and strokes,
// and an ornament goes into the table as the generic marker that names it.
TEST(FromMusicXml, OffsetsLateChordSymbolsTremolosAndOrnaments) {
    testsupport::TempDir dir;
    testsupport::WriteFile(
        dir.file("in.musicxml"),
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part "
        "id=\"P1\"><part-name>A</part-name></score-part></part-list><part id=\"P1\"><measure "
        "number=\"1\"><attributes><divisions>2</divisions><time><beats>2</beats><beat-type>4"
        "</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
        "<direction><direction-type><dynamics><p/></dynamics></direction-type><offset>3</offset>"
        "</direction><note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration>"
        "<type>quarter</type><notations><ornaments><tremolo type=\"single\">2</tremolo>"
        "<trill-mark/></ornaments></notations></note><note><pitch><step>D</step><octave>5"
        "</octave></pitch><duration>2</duration><type>quarter</type></note><harmony><root>"
        "<root-step>G</root-step></root><kind>major</kind></harmony></measure></part>"
        "</score-partwise>");
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(
        zmusicxml::LoadMusicXml(dir.file("in.musicxml"), zmusicxml::ReadLimits(), &doc, &error))
        << error;
    HostScore score;
    zmusicxml::LostReport lost;
    ASSERT_TRUE(zmusicxml::ReadMusicXml(doc, &score, &lost, &error)) << error;
    EXPECT_TRUE(lost.empty()) << lost.text();
    const std::vector<HostEntry>& layer = score.staves.at(0).measures.at(0).layers[0];
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[0].expressions, (std::vector<uint16_t>{1}));  // p, on the first note
    EXPECT_TRUE(layer[1].expressions.empty());
    EXPECT_EQ(layer[1].chordRoot, 1);  // G, on the last note
    EXPECT_EQ(layer[0].articulations, (std::vector<uint16_t>{19, 14}));
    pugi::xml_document written;
    zmusicxml::WriteMusicXml(score, &written);
    std::ostringstream text;
    written.save(text);
    std::string out = text.str();
    EXPECT_NE(out.find("<tremolo type=\"single\">3</tremolo>"), std::string::npos) << out;
    std::string table = zmusicxml::MappingTableText(score);
    EXPECT_NE(table.find("\n14 <marker TYPE=\"GENERIC\" NAME=\"TRILL\" UPDOWN=\"%s\"/>\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(table.find("<ornament"), std::string::npos) << table;
}

}  // namespace

namespace {

// The document a MusicXML text reads as, in the document file's words.
std::string DocumentOf(const pugi::xml_document& doc) {
    HostScore score;
    zmusicxml::LostReport lost;
    std::string error;
    EXPECT_TRUE(zmusicxml::ReadMusicXml(doc, &score, &lost, &error)) << error;
    zhost::Document document;
    zmusicxml::StoreHostScore(score, document);
    return zhost::SaveDocumentText(document, false);
}

// What the writer writes, the reader reads as the same document: every record the reader
// makes (clefs, ties, slurs, tuplets, graces, articulations, dynamics, words, chord symbols,
// lyrics, repeats, endings, names) survives a second trip unchanged.
TEST_P(Fixtures, WrittenAndReadAgainTheDocumentIsTheSame) {
    pugi::xml_document in;
    std::string error;
    ASSERT_TRUE(
        zmusicxml::LoadMusicXml(mxtest::Fixture(GetParam()), zmusicxml::ReadLimits(), &in, &error));
    std::string first = DocumentOf(in);
    Read r = FromFixture(GetParam());
    pugi::xml_document out;
    zmusicxml::WriteMusicXml(r.score, &out);
    EXPECT_EQ(DocumentOf(out), first);
}

// A note the source gives no stem is the host's to point: up below the middle line, down on
// it and above it, a chord by its farthest note. A stem the source gives stays as it is, the
// document keeps which stems are free, and the MusicXML written again leaves them free.
TEST(FreeStems, TheHostPointsWhatTheSourceLeavesOpen) {
    Read r = FromFixture("free_stems.musicxml");
    struct Case {
        int staff, index;
        bool free, up;
    };
    const Case cases[] = {
        {1, 0, true, true},    // C4 below the treble staff
        {1, 1, true, false},   // B4 on the middle line
        {1, 2, true, false},   // D5 above it
        {1, 3, true, false},   // E4 and A5: A5 is farther
        {1, 4, false, true},   // D5 given as up
        {2, 0, true, false},   // C4 above the bass staff's middle line
        {2, 1, true, true},    // E2 below it
        {2, 2, false, false},  // a rest has no stem
    };
    for (const Case& c : cases) {
        const HostEntry& e = Layer(r, c.staff - 1, 0, 0).at(c.index);
        EXPECT_EQ(e.stemFree, c.free) << "staff " << c.staff << " entry " << c.index;
        EXPECT_EQ((e.flags & ENTRY_FLAG_STEM_UP) != 0, c.up)
            << "staff " << c.staff << " entry " << c.index;
    }

    zhost::Document document;
    zmusicxml::StoreHostScore(r.score, document);
    std::string saved = zhost::SaveDocumentText(document, false);
    zhost::Document loaded;
    ASSERT_TRUE(zhost::LoadDocumentText(saved, loaded).ok);
    EXPECT_EQ(zhost::SaveDocumentText(loaded, false), saved);
    EXPECT_NE(saved.find("\"stemFree\": true"), std::string::npos);

    pugi::xml_document out;
    zmusicxml::WriteMusicXml(r.score, &out);
    EXPECT_EQ(out.select_nodes("//note/stem").size(), 1u);
}

// A document that names a stem free gets it pointed on load, whatever its flags say.
TEST(FreeStems, ADocumentFileAsksTheHostToChoose) {
    const std::string text = R"({"format": "zorve-host-document", "version": 1,
      "records": [{"kind": "staff", "staff": 1, "topLines": 5}, {"kind": "measure", "measure": 1}],
      "slots": [1],
      "frames": [{"staff": 1, "measure": 1, "layer": 1, "entries": [
        {"duration": 1024, "flags": ["note", "stemUp"], "stemFree": true, "notes": [{"displacement": 7}]},
        {"duration": 1024, "flags": ["note"], "stemFree": true, "notes": [{"displacement": -2}]}]}]})";
    zhost::Document document;
    zhost::LoadResult loaded = zhost::LoadDocumentText(text, document);
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const zhost::Bytes* frame = document.frame(1, 1, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(EntryFlags(frame->data()) & ENTRY_FLAG_STEM_UP);                     // C5: down
    EXPECT_TRUE(EntryFlags(frame->data() + ENTRY_RECORD_SIZE) & ENTRY_FLAG_STEM_UP);  // A3: up
}

// Parts go out as they came in, whatever their names, and the title and creators come back
// as the work's title, the score's creators and credits placed where their kind goes.
TEST(PartsAndCredits, KeepTheirGroupingAndTheirRoles) {
    Read r = FromFixture("same_names_credits.musicxml");
    EXPECT_EQ(r.score.partStaves, (std::vector<int>{1, 1, 2}));
    ASSERT_EQ(r.score.pageTexts.size(), 3u);
    EXPECT_EQ(r.score.pageTexts[0].role, PAGE_TEXT_ROLE_TITLE);
    EXPECT_EQ(r.score.pageTexts[1].text, "Anna Example");
    EXPECT_EQ(r.score.pageTexts[1].role, PAGE_TEXT_ROLE_COMPOSER);
    EXPECT_EQ(r.score.pageTexts[2].role, PAGE_TEXT_ROLE_LYRICIST);

    pugi::xml_document out;
    zmusicxml::WriteMusicXml(r.score, &out);
    EXPECT_EQ(out.select_nodes("//score-part").size(), 3u);
    EXPECT_STREQ(out.select_node("//part[3]/measure/attributes/staves").node().text().get(), "2");
    EXPECT_STREQ(out.select_node("/score-partwise/work/work-title").node().text().get(),
                 "Little Suite");
    EXPECT_STREQ(out.select_node("//creator[@type='composer']").node().text().get(),
                 "Anna Example");
    pugi::xml_node title = out.select_node("//credit[credit-type='title']/credit-words").node();
    EXPECT_STREQ(title.attribute("justify").value(), "center");
    EXPECT_GT(title.attribute("default-y").as_int(), 1400);
    pugi::xml_node composer =
        out.select_node("//credit[credit-type='composer']/credit-words").node();
    EXPECT_STREQ(composer.attribute("justify").value(), "right");

    // A document without part groups keeps the rule of names: the two violins are one part.
    r.score.partStaves.clear();
    pugi::xml_document named;
    zmusicxml::WriteMusicXml(r.score, &named);
    EXPECT_EQ(named.select_nodes("//score-part").size(), 2u);
}

// A first ending flagged on its first measure only (as the host marks the start of its
// bracket) runs on to its end repeat, and the ending after it is the second.
TEST(Endings, AFirstEndingRunsToItsRepeatAndTheNextIsTheSecond) {
    HostScore score;
    score.measures.resize(4);
    score.measures[1].flags |= MEASURE_FLAG_ENDING;
    score.measures[2].flags |= MEASURE_FLAG_REPEAT_END;
    score.measures[3].flags |= MEASURE_FLAG_ENDING;
    score.staves.resize(1);
    score.staves[0].measures.resize(4);
    pugi::xml_document out;
    zmusicxml::WriteMusicXml(score, &out);
    std::vector<std::string> endings;
    for (const pugi::xpath_node& e : out.select_nodes("//measure/barline/ending"))
        endings.push_back(std::string(e.node().parent().parent().attribute("number").value()) +
                          ":" + e.node().attribute("number").value() + " " +
                          e.node().attribute("type").value());
    EXPECT_EQ(endings, (std::vector<std::string>{"2:1 start", "3:1 stop", "4:2 start",
                                                 "4:2 discontinue"}));
}

// One lost.json schema for every step: a kind met in many measures keeps the first twenty,
// once each, and a list read back and merged adds to the same entries.
TEST(LostReport, KeepsTheFirstMeasuresOnceAndReadsItsOwnJsonBack) {
    zmusicxml::LostReport lost;
    for (int m = 1; m <= 30; ++m) lost.add("hairpin (wedge)", m == 2 ? 1 : m);
    lost.add(zmusicxml::kStepImport, "TIE horizontals", 4, 2);
    ASSERT_EQ(lost.kinds().size(), 2u);
    const zmusicxml::LostKind& hairpins = lost.kinds()[0];
    EXPECT_EQ(hairpins.step, "musicxml");
    EXPECT_EQ(hairpins.count, 30);
    ASSERT_EQ(hairpins.measures.size(), zmusicxml::LostReport::kMaxMeasures);
    EXPECT_EQ(hairpins.measures[1], 3);

    zmusicxml::LostReport back;
    ASSERT_TRUE(back.readJson(lost.json()));
    EXPECT_EQ(back.json(), lost.json());
    back.merge(lost);
    EXPECT_EQ(back.count("import", "TIE horizontals"), 4);
    EXPECT_FALSE(back.readJson("{\"kind\": 1}"));
}

}  // namespace
