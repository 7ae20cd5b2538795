// Notes, rests, chords, accidentals, dots and noteheads, built through the element handlers
// into the stand-in host's entry frames.
#include "import/staff_builder.h"
#include "tests/import/test_staff_building_fixture.h"

namespace {

// Tests run element handlers through Start in document order, then read the finished entries back
// from the host's frame. The handlers place a figure by the current staff, measure and layer, so a
// test that changes those in gImport changes where the next figure goes.
class FigureBuildingTest : public BuildingTest {
protected:
    std::vector<zhost::Bytes> Layer(int measure = 1, int layer = 1) const {
        return Entries(CurrentStaffId(), measure, layer);
    }
    // The pointer leads into the bytes of the entry passed in, so that entry has to outlive its
    // use.
    static const uint8_t* Note(const zhost::Bytes& entry, int index) {
        return EntryNoteConst(entry.data(), index);
    }
    // The notehead record of a note of an entry; empty when there is none.
    zhost::Bytes Notehead(const zhost::Bytes& entry, uint16_t index) const {
        // The record is keyed by the 32-bit entry number split into two 16-bit halves, low half
        // first, and then by the zero-based index of the note.
        uint32_t number = EntryNumber(entry.data());
        return Record(TAG_NOTEHEAD, {(uint16_t)(number & 0xFFFF), (uint16_t)(number >> 16), index});
    }
    // Builds the expected record: the note ID at byte 0, the glyph at byte 8, and zeros in the
    // bytes not set here. The note ID counts from 1 while the index given to Notehead counts from
    // 0, so the second note of a chord has index 1 and ID 2.
    static zhost::Bytes NoteheadData(uint16_t noteId, uint16_t glyph) {
        zhost::Bytes data(10, 0);
        LeSetU16(data.data(), 0, noteId);
        LeSetU16(data.data(), 2, 100);
        LeSetU16(data.data(), 8, glyph);
        return data;
    }
};

// The flags of a plain visible note or chord with its stem down. The stem is frozen either way,
// and ENTRY_FLAG_STEM_UP is added for an upward one. Rests carry only the imported flag of these
// three.
const uint32_t kNoteEntry = ENTRY_FLAG_IMPORTED | ENTRY_FLAG_NOTE | ENTRY_FLAG_STEM_FROZEN;

TEST_F(FigureBuildingTest, NoteWithoutAttributesIsAQuarterWithAFixedDownStem) {
    StaffWithMeasures(1);
    Start(StartNote);
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 1u);
    const zhost::Bytes& entry = entries[0];
    EXPECT_EQ(EntryDuration(entry.data()), 1024);
    EXPECT_EQ(EntryFlags(entry.data()), kNoteEntry);
    ASSERT_EQ(EntryNoteCount(entry.data()), 1);
    // A missing HEIGHT reads as 0, which is E4 in the treble clef, two steps above C4.
    EXPECT_EQ(NoteDisplacement(Note(entry, 0)), 2);
    EXPECT_EQ(NoteAlteration(Note(entry, 0)), 0);
    EXPECT_EQ(NoteFlags(Note(entry, 0)), NOTE_FLAG_IMPORTED);
    EXPECT_TRUE(Notehead(entry, 0).empty());
    // A missing DURATION is reported like an empty one, and a missing ID appears as 0 in the log.
    EXPECT_EQ(Alerts(), std::vector<std::string>{NotImplemented("note", "DURATION", "")});
    EXPECT_EQ(Log(), "Error: unknown duration value for note 0 of layer 1 of measure 1 \n");
    EXPECT_EQ(gImport.reader.lastFigureId, 0);
    EXPECT_EQ(gImport.reader.lastNoteIndex, 1);
    EXPECT_EQ(gImport.reader.lastPitch, 2);
}

TEST_F(FigureBuildingTest, DurationsOfNotesAndRests) {
    // A quarter is 1024 units, so D1_256 is 4096 / 256 = 16. D2M is known for rests but not for
    // notes. An unknown value falls back to a quarter for notes and chords and to a whole, 4096,
    // for rests. Names are matched by case, so "d1_4" is unknown.
    struct Case {
        StartHandler handler;
        const char* duration;
        int16_t units;
        const char* report;  // the element of the report, null for none
    } cases[] = {
        {StartNote, "D2", 8192, nullptr},  {StartNote, "D1_256", 16, nullptr},
        {StartNote, "D2M", 1024, "note"},  {StartNote, "D4M", 1024, "note"},
        {StartRest, "D2M", 8192, nullptr}, {StartRest, "D1_8", 512, nullptr},
        {StartRest, "", 4096, "rest"},     {StartChord, "d1_4", 1024, "chord"},
    };
    StaffWithMeasures(1);
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.duration));
        // This clears the alerts of the previous case but not the layer or the log. That is why
        // the entry count keeps growing over the loop and the log is compared once at the end.
        zhost::CurrentSession().reset();
        Start(c.handler, {{"ID", "4"}, {"DURATION", c.duration}});
        // Called after notes and rests too, where no chord is open and it must change nothing.
        EndChord(reader);
        auto entries = Layer();
        ASSERT_EQ(entries.size(), ++count);
        EXPECT_EQ(EntryDuration(entries.back().data()), c.units);
        if (c.report)
            EXPECT_EQ(Alerts(),
                      std::vector<std::string>{NotImplemented(c.report, "DURATION", c.duration)});
        else
            EXPECT_TRUE(Alerts().empty());
    }
    EXPECT_EQ(Log(),
              "Error: unknown duration value for note 4 of layer 1 of measure 1 \n"
              "Error: unknown duration value for note 4 of layer 1 of measure 1 \n"
              "Error: unknown duration value for rest 4 of layer 1 of measure 1 \n"
              "Error: unknown duration value for chord 4 of layer 1 of measure 1 \n");
}

TEST_F(FigureBuildingTest, PitchFollowsTheClefAndTheKeyTonic) {
    // The displacement counts staff steps from the key's tonic in the octave that starts at C4.
    // HEIGHT 0 is E4 in the treble clef, so 2 in C major. In the bass clef it is G2, 14 steps
    // below G4. In the alto clef it is F3, and HEIGHT 4 reaches C4, which gives 0.
    struct Case {
        const char* clef;
        const char* key;
        const char* height;
        int16_t displacement;
    } cases[] = {
        {"TREBLE", "DOM", "0", 2},     {"BASS", "SOLM", "0", -14},   {"ALTO", "DOM", "4", 0},
        {"8TREBLE", "LAm", "-3", 1},   {"BASS8", "SIbM", "10", -13}, {"TREBLE", "xx", "5", 7},
        {"PERCUSBOX", "FAdm", "2", 1},
    };
    // An 8 before the clef name moves it up an octave and an 8 after it moves it down: 8TREBLE at
    // -3 is B4, one above A4, and BASS8 at 10 is C3, 13 below B flat 4. An unknown key counts from
    // C, so HEIGHT 5 is C5, or 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clef) + " " + c.key + " " + c.height);
        // Each case gets its own document, so its staff and measure start out empty and exactly
        // one entry is expected.
        zhost::Document fresh;
        zhost::SetCurrentDocument(&fresh);
        StaffWithMeasures(1, c.clef, c.key);
        Start(StartNote, {{"DURATION", "D1_4"}, {"HEIGHT", c.height}});
        auto entries = Layer();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(NoteDisplacement(Note(entries[0], 0)), c.displacement);
    }
    // The documents made in the loop no longer exist, so the current one has to be the fixture's
    // again.
    zhost::SetCurrentDocument(&doc);
}

TEST_F(FigureBuildingTest, RestsStandAtTheirDurationsOffsetWithoutANoteEntryFlag) {
    // HEIGHT 4 is B4, displacement 6 in C major, and the duration adds its own offset: -1 for D2,
    // -2 for D1, 0 for D1_2, +3 for D1_4, +2 for D1_8, and +4 for D1_16 and D1_256. A quarter rest
    // therefore stands at 6 + 3 = 9.
    struct Case {
        const char* duration;
        int16_t displacement;  // HEIGHT 4 in the treble clef, C major
    } cases[] = {{"D2", 5},   {"D1", 4},     {"D1_2", 6},   {"D1_4", 9},
                 {"D1_8", 8}, {"D1_16", 10}, {"D1_256", 10}};
    StaffWithMeasures(1);
    for (const Case& c : cases) Start(StartRest, {{"DURATION", c.duration}, {"HEIGHT", "4"}});
    auto entries = Layer();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(cases[i].duration);
        EXPECT_EQ(EntryFlags(entries[i].data()), ENTRY_FLAG_IMPORTED);
        // A rest still carries one note, which holds its position on the staff.
        ASSERT_EQ(EntryNoteCount(entries[i].data()), 1);
        EXPECT_EQ(NoteDisplacement(Note(entries[i], 0)), cases[i].displacement);
    }
    // Rests do not move the pitch an accidental looks for.
    EXPECT_EQ(gImport.reader.lastPitch, 0);
}

TEST_F(FigureBuildingTest, StemAndStatusFlags) {
    // STEM is matched by case, and a value other than "UP" leaves the stem down without a report.
    // A rest ignores STEM altogether but takes its STATUS.
    struct Case {
        StartHandler handler;
        const char* stem;
        const char* status;
        uint32_t flags;
    } cases[] = {
        {StartNote, "UP", "NORMAL", kNoteEntry | ENTRY_FLAG_STEM_UP},
        {StartNote, "DOWN", "GRACED", kNoteEntry | ENTRY_FLAG_GRACE},
        {StartNote, "up", "HIDDEN", kNoteEntry | ENTRY_FLAG_HIDDEN},
        {StartChord, "UP", "GRACED", kNoteEntry | ENTRY_FLAG_STEM_UP | ENTRY_FLAG_GRACE},
        {StartRest, "UP", "HIDDEN", ENTRY_FLAG_IMPORTED | ENTRY_FLAG_HIDDEN},
    };
    StaffWithMeasures(1);
    for (const Case& c : cases) {
        Start(c.handler, {{"DURATION", "D1_4"}, {"STEM", c.stem}, {"STATUS", c.status}});
        EndChord(reader);
    }
    auto entries = Layer();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(EntryFlags(entries[i].data()), cases[i].flags) << i;
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(FigureBuildingTest, UnknownStatusBuildsANormalFigureWithAReport) {
    // STATUS is matched by case as well, so "graced" sets no grace flag. Unlike an unknown STEM,
    // an unknown status is reported, but the figure is still built and the layer keeps its place
    // in time.
    StaffWithMeasures(1);
    Start(StartNote, {{"ID", "2"}, {"DURATION", "D1_4"}, {"STATUS", "GHOSTED"}});
    Start(StartRest, {{"ID", "3"}, {"DURATION", "D1_4"}, {"STATUS", "graced"}});
    Start(StartChord, {{"ID", "4"}, {"DURATION", "D1_4"}, {"STATUS", "X"}});
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(EntryFlags(entries[0].data()), kNoteEntry);
    EXPECT_EQ(EntryFlags(entries[1].data()), ENTRY_FLAG_IMPORTED);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{NotImplemented("note", "STATUS", "GHOSTED"),
                                                  NotImplemented("rest", "STATUS", "graced"),
                                                  NotImplemented("chord", "STATUS", "X")}));
    EXPECT_EQ(Log(),
              "Error: unknown status type for note 2 of layer 1 of measure 1 \n"
              "Error: unknown status type for rest 3 of layer 1 of measure 1 \n"
              "Error: unknown status type for chord 4 of layer 1 of measure 1 \n");
}

TEST_F(FigureBuildingTest, NoteheadGlyphsByHeadAndUndottedDuration) {
    // The glyph depends on head and duration together: a diamond is 0xE1 on a half and 0xE2 on a
    // quarter. CIRCLEX gives the same glyph for both durations tried. CLASSIC and an empty head
    // need no record and raise no report.
    struct Case {
        const char* head;
        const char* digit;
        const char* duration;
        const char* dots;  // null: no augmentation
        uint16_t glyph;    // 0: no notehead record
    } cases[] = {
        {"DIAMOND", "", "D1_2", nullptr, 0xE1},
        {"DIAMOND", "", "D1_4", nullptr, 0xE2},
        {"DIAMOND", "", "D1_4", "1", 0xE2},
        {"RHYTHMIC", "", "D1", nullptr, 0xDA},
        {"UPTRIANG", "", "D1_8", nullptr, 0xD1},
        {"X", "", "D1", nullptr, 0xC0},
        {"ALPHANUM", "7", "D1_4", nullptr, 0xA6},
        {"ALPHANUM", "0", "D2", nullptr, 0xBC},
        {"CLASSIC", "", "D1_4", nullptr, 0},
        {"", "", "D1_4", nullptr, 0},
        // The exporter's circled-x head comes back as the glyph it was written from.
        {"CIRCLEX", "", "D1_4", nullptr, 0x9440},
        {"CIRCLEX", "", "D1", nullptr, 0x9440},
    };
    StaffWithMeasures(1);
    for (const Case& c : cases) {
        Start(StartNote, {{"DURATION", c.duration}, {"HEAD", c.head}, {"HEAD_ALPHANUM", c.digit}});
        // The dot arrives as a later element, when the note already has its glyph. It lengthens
        // the quarter to 1536 units but must leave the diamond at 0xE2.
        if (c.dots) Start(StartAugmentation, {{"DOTS", c.dots}});
    }
    auto entries = Layer();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].head) + " " + cases[i].duration);
        // The entry flag and the record have to agree: the flag is set exactly when a notehead
        // record exists for the note.
        bool head = cases[i].glyph != 0;
        EXPECT_EQ((EntryFlags(entries[i].data()) & ENTRY_FLAG_NOTEHEAD) != 0, head);
        if (head)
            EXPECT_EQ(Notehead(entries[i], 0), NoteheadData(1, cases[i].glyph));
        else
            EXPECT_TRUE(Notehead(entries[i], 0).empty());
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(FigureBuildingTest, UnknownHeadsGetTheUnknownGlyphWithAReport) {
    StaffWithMeasures(1);
    // An unknown HEAD and an unusable HEAD_ALPHANUM both end in glyph 0xCA but are reported
    // differently. The first is reported as the TYPE of a notehead and its log line has no ID. The
    // second gives the digit value and the ID of the note.
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}, {"HEAD", "CIRCLE"}});
    Start(StartNote,
          {{"ID", "2"}, {"DURATION", "D1_4"}, {"HEAD", "ALPHANUM"}, {"HEAD_ALPHANUM", "A"}});
    Start(StartChord, {{"ID", "3"}, {"DURATION", "D1_4"}});
    // Without HEAD_ALPHANUM the digit reads as empty, which is reported just like a wrong one.
    Start(StartChordNote, {{"ID", "1"}, {"HEAD", "ALPHANUM"}});
    EndChord(reader);
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(Notehead(entries[0], 0), NoteheadData(1, 0xCA));
    EXPECT_EQ(Notehead(entries[1], 0), NoteheadData(1, 0xCA));
    EXPECT_EQ(Notehead(entries[2], 0), NoteheadData(1, 0xCA));
    EXPECT_EQ(Alerts(), (std::vector<std::string>{NotImplemented("notehead", "TYPE", "CIRCLE"),
                                                  NotImplemented("note", "HEAD", "A"),
                                                  NotImplemented("chordnote", "HEAD", "")}));
    EXPECT_EQ(
        Log(),
        "Error: unknown note head type for a note of layer 1 of measure 1 \n"
        "Error: unknown alphanumeric note head type for note 2 of layer 1 of measure 1 \n"
        "Error: unknown alphanumeric note head type for chord note 1 of layer 1 of measure 1 \n");
}

TEST_F(FigureBuildingTest, ChordNotesTakeTheirGlyphFromTheChordDuration) {
    StaffWithMeasures(1);
    // Chord notes have no DURATION of their own. StartChord leaves its value in the reader for
    // them until EndChord, so the same diamond becomes 0xE1 in the half chord and 0xE2 in the
    // quarter chord.
    Start(StartChord, {{"ID", "1"}, {"DURATION", "D1_2"}, {"STEM", "UP"}});
    Start(StartChordNote, {{"ID", "1"}, {"HEIGHT", "0"}});
    Start(StartChordNote, {{"ID", "2"}, {"HEIGHT", "4"}, {"HEAD", "DIAMOND"}});
    EndChord(reader);
    Start(StartChord, {{"ID", "2"}, {"DURATION", "D1_4"}});
    Start(StartChordNote, {{"ID", "1"}, {"HEIGHT", "2"}, {"HEAD", "DIAMOND"}});
    EndChord(reader);
    // EndChord has to clear this, or a stray chord note later on would take its glyph from a chord
    // already closed.
    EXPECT_EQ(reader.openChordDuration, nullptr);

    auto entries = Layer();
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(EntryNoteCount(entries[0].data()), 2);
    EXPECT_EQ(EntryDuration(entries[0].data()), 2048);
    EXPECT_EQ(NoteDisplacement(Note(entries[0], 0)), 2);
    EXPECT_EQ(NoteDisplacement(Note(entries[0], 1)), 6);
    // The first note has no HEAD, so a record for the second one alone is right.
    EXPECT_TRUE(Notehead(entries[0], 0).empty());
    EXPECT_EQ(Notehead(entries[0], 1), NoteheadData(2, 0xE1));
    EXPECT_EQ(Notehead(entries[1], 0), NoteheadData(1, 0xE2));
    EXPECT_EQ(gImport.reader.lastFigureId, 2);
    // The note number starts again with each chord: the first chord ended at 2, the second has a
    // single note.
    EXPECT_EQ(gImport.reader.lastNoteIndex, 1);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(FigureBuildingTest, ChordNoteWithoutAnOpenChordReadsAnEmptyDuration) {
    StaffWithMeasures(1);
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_2"}, {"HEIGHT", "0"}});
    // With no chord open, the note joins the last entry, here a half note, but does not take over
    // its duration. The empty duration is reported and falls back to a quarter, hence 0xE2 and not
    // the half-note glyph 0xE1.
    Start(StartChordNote, {{"ID", "2"}, {"HEIGHT", "2"}, {"HEAD", "DIAMOND"}});
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(EntryNoteCount(entries[0].data()), 2);
    EXPECT_EQ(Notehead(entries[0], 1), NoteheadData(2, 0xE2));
    EXPECT_EQ(Alerts(), std::vector<std::string>{NotImplemented("chordnote", "DURATION", "")});
    EXPECT_EQ(Log(), "Error: unknown duration value for chord note 2 of layer 1 of measure 1 \n");
}

TEST_F(FigureBuildingTest, ChordKeepsTwelveNotesAndSaysOnceThatTheRestWereLeftOut) {
    StaffWithMeasures(1);
    Start(StartChord, {{"ID", "5"}, {"DURATION", "D1_4"}});
    // Fourteen notes on different pitches, each with its own sharp. Notes 13 and 14 do not fit,
    // yet their accidentals still arrive and have to be ignored. The log gets one line for the
    // whole chord.
    for (int i = 1; i <= 14; ++i) {
        std::string id = std::to_string(i), height = std::to_string(i - 1);
        Start(StartChordNote, {{"ID", id.c_str()}, {"HEIGHT", height.c_str()}});
        Start(StartAccidental, {{"TYPE", "SHARP"}});
    }
    EndChord(reader);
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(EntryNoteCount(entries[0].data()), 12);
    // The accidentals of the notes left out do not fall on the last note kept.
    EXPECT_EQ(NoteAlteration(Note(entries[0], 11)), 1);
    EXPECT_EQ(Log(), "Error: too many notes in chord 5 of layer 1 of measure 1 \n");
}

TEST_F(FigureBuildingTest, AccidentalsAreAbsoluteAgainstTheKey) {
    // The alteration is the sum of the accidentals less what the key already gives that letter. In
    // G major F has +1 from the key, so a natural is 0 - 1 = -1, two sharps are 2 - 1 = 1, and a
    // flat with a double flat is -3 - 1 = -4. In E flat major B has -1, so a natural is 0 + 1 = 1.
    // An unknown key alters nothing.
    struct Case {
        const char* key;
        const char* height;  // treble clef
        std::vector<const char*> types;
        int16_t alteration;
    } cases[] = {
        {"SOLM", "1", {"NATURAL"}, -1},  // F natural in G major
        {"SOLM", "1", {"SHARP"}, 0},     // F sharp is the key's
        {"SOLM", "1", {}, 0},
        {"SOLM", "1", {"SHARP", "SHARP"}, 1},  // the key is taken out once
        {"SOLM", "1", {"FLAT", "DFLAT"}, -4},  // three flats on F
        {"MIbM", "4", {"NATURAL"}, 1},         // B natural in E flat major
        {"DOM", "0", {"DSHARP"}, 2},
        {"xx", "1", {"FLAT"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.height + " " + std::to_string(c.types.size()));
        zhost::Document fresh;
        zhost::SetCurrentDocument(&fresh);
        ResetImportDocument();
        // Figures go into the layer named here, so it is set again after the reset and before the
        // note is built.
        gImport.reader.currentLayer = 1;
        StaffWithMeasures(1, "TREBLE", c.key);
        zhost::CurrentSession().reset();
        Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}, {"HEIGHT", c.height}});
        for (const char* type : c.types) Start(StartAccidental, {{"TYPE", type}});
        auto entries = Layer();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(NoteAlteration(Note(entries[0], 0)), c.alteration);
        // The flag follows the presence of an accidental and not its effect: the sharp on F in G
        // major is shown although the alteration is 0.
        EXPECT_EQ((NoteFlags(Note(entries[0], 0)) & NOTE_FLAG_ACC_SHOWN) != 0, !c.types.empty());
    }
    zhost::SetCurrentDocument(&doc);
}

TEST_F(FigureBuildingTest, NotesWithoutIdsEachTakeTheKeyOutOfTheirOwnAccidental) {
    StaffWithMeasures(1, "TREBLE", "SOLM");
    // Without IDs both notes carry figure ID 0, so the ID cannot tell them apart. If the second
    // sharp were taken for another accidental on the first note, the key would not be taken out
    // again and the result would be 1 instead of 0.
    for (int i = 0; i < 2; ++i) {
        Start(StartNote, {{"DURATION", "D1_4"}, {"HEIGHT", "1"}});
        Start(StartAccidental, {{"TYPE", "SHARP"}});
    }
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(NoteAlteration(Note(entries[0], 0)), 0);
    EXPECT_EQ(NoteAlteration(Note(entries[1], 0)), 0);
}

TEST_F(FigureBuildingTest, AccidentalInParenthesesAndUnknownAccidental) {
    StaffWithMeasures(1);
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}});
    Start(StartAccidental, {{"TYPE", "FLAT"}, {"ROUNDBRACKET", "YES"}});
    Start(StartNote, {{"ID", "2"}, {"DURATION", "D1_4"}});
    // An unknown type changes nothing on its note, so the parentheses asked for with it are left
    // out too.
    Start(StartAccidental, {{"TYPE", "TRIPLESHARP"}, {"ROUNDBRACKET", "YES"}});
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(NoteFlags(Note(entries[0], 0)),
              NOTE_FLAG_IMPORTED | NOTE_FLAG_ACC_SHOWN | NOTE_FLAG_ACC_PARENTHESES);
    EXPECT_EQ(NoteFlags(Note(entries[1], 0)), NOTE_FLAG_IMPORTED);
    EXPECT_EQ(NoteAlteration(Note(entries[1], 0)), -1);  // the earlier flat holds
    EXPECT_EQ(Alerts(),
              std::vector<std::string>{NotImplemented("accidental", "TYPE", "TRIPLESHARP")});
    EXPECT_EQ(Log(), "Error: unknown accidental type for a note of layer 1 of measure 1 \n");
}

TEST_F(FigureBuildingTest, AccidentalAfterAChordNoteGoesToTheLaterNoteOfItsPitch) {
    StaffWithMeasures(1);
    Start(StartChord, {{"ID", "1"}, {"DURATION", "D1_4"}});
    // Notes 1 and 3 share HEIGHT 3. The accidental looks for the pitch of the last note read and
    // must settle on index 2, leaving index 0 as it was.
    Start(StartChordNote, {{"ID", "1"}, {"HEIGHT", "3"}});
    Start(StartChordNote, {{"ID", "2"}, {"HEIGHT", "1"}});
    Start(StartChordNote, {{"ID", "3"}, {"HEIGHT", "3"}});
    Start(StartAccidental, {{"TYPE", "SHARP"}});
    EndChord(reader);
    auto entries = Layer();
    ASSERT_EQ(EntryNoteCount(entries[0].data()), 3);
    EXPECT_EQ(NoteAlteration(Note(entries[0], 0)), 0);
    EXPECT_EQ(NoteAlteration(Note(entries[0], 2)), 1);
    EXPECT_NE(NoteFlags(Note(entries[0], 2)) & NOTE_FLAG_ACC_SHOWN, 0u);
}

TEST_F(FigureBuildingTest, AccidentalHoldsForItsPitchToTheEndOfTheMeasureLayer) {
    // G major, treble clef: F4 is HEIGHT 1, F5 HEIGHT 8.
    StaffWithMeasures(2, "TREBLE", "SOLM");
    // The natural makes F4 0 - 1 = -1 against the key, and that value is held for F4. Notes 2 and
    // the F4 of chord 4 take it over without showing an accidental.
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}, {"HEIGHT", "1"}});
    Start(StartAccidental, {{"TYPE", "NATURAL"}});
    Start(StartNote, {{"ID", "2"}, {"DURATION", "D1_4"}, {"HEIGHT", "1"}});
    Start(StartNote, {{"ID", "3"}, {"DURATION", "D1_4"}, {"HEIGHT", "8"}});
    Start(StartChord, {{"ID", "4"}, {"DURATION", "D1_4"}});
    Start(StartChordNote, {{"ID", "1"}, {"HEIGHT", "1"}});
    Start(StartChordNote, {{"ID", "2"}, {"HEIGHT", "3"}});
    EndChord(reader);
    // An accidental on the held pitch starts again from the natural letter.
    Start(StartNote, {{"ID", "5"}, {"DURATION", "D1_4"}, {"HEIGHT", "1"}});
    Start(StartAccidental, {{"TYPE", "SHARP"}});
    // Note 6 shows that the held value was replaced: it takes 1 - 1 = 0 from the sharp on note 5
    // and no longer the -1 of the first natural.
    Start(StartNote, {{"ID", "6"}, {"DURATION", "D1_4"}, {"HEIGHT", "1"}});
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(NoteAlteration(Note(entries[0], 0)), -1);
    EXPECT_EQ(NoteAlteration(Note(entries[1], 0)), -1);
    EXPECT_EQ(NoteFlags(Note(entries[1], 0)) & NOTE_FLAG_ACC_SHOWN, 0u);
    EXPECT_EQ(NoteAlteration(Note(entries[2], 0)), 0);  // another octave keeps the key's sharp
    EXPECT_EQ(NoteAlteration(Note(entries[3], 0)), -1);
    EXPECT_EQ(NoteAlteration(Note(entries[3], 1)), 0);
    EXPECT_EQ(NoteAlteration(Note(entries[4], 0)), 0);
    EXPECT_EQ(NoteAlteration(Note(entries[5], 0)), 0);

    // A new layer element, and a new measure, start from the key signature again.
    Start(StartLayer, {{"NUMBER", "1"}});
    Start(StartNote, {{"ID", "7"}, {"DURATION", "D1_4"}, {"HEIGHT", "1"}});
    // This natural leaves -1 held for F4 in layer 1. If it carried over, the notes in layer 2 and
    // in measure 2 would read -1 where the key alone gives 0.
    Start(StartAccidental, {{"TYPE", "NATURAL"}});
    Start(StartLayer, {{"NUMBER", "2"}});
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}, {"HEIGHT", "1"}});
    // StartMeasure moves on from this value, so the next figures land in measure 2.
    gImport.document.currentMeasure = 1;
    Start(StartMeasure);
    Start(StartLayer, {{"NUMBER", "1"}});
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}, {"HEIGHT", "1"}});
    EXPECT_EQ(NoteAlteration(Note(Layer(1, 2)[0], 0)), 0);
    EXPECT_EQ(NoteAlteration(Note(Layer(2, 1)[0], 0)), 0);
}

TEST_F(FigureBuildingTest, DotsLengthenTheLastEntry) {
    // Each dot adds half of what the one before added: 1024 + 512 = 1536, then 256 more is 1792,
    // then 128 more is 1920. Five dots count as three and are reported. Zero, negative, unreadable
    // and missing values leave the duration alone without a report.
    struct Case {
        const char* duration;
        const char* dots;  // null: attribute absent
        int16_t units;
        bool reported;
    } cases[] = {
        {"D1_4", "1", 1536, false},  {"D1_4", "2", 1792, false}, {"D1_4", "3", 1920, false},
        {"D1_4", "5", 1920, true},   {"D2", "3", 15360, false},  {"D1_4", "0", 1024, false},
        {"D1_4", "-1", 1024, false}, {"D1_4", "x", 1024, false}, {"D1_4", nullptr, 1024, false},
        {"D1_256", "3", 30, false},
    };
    StaffWithMeasures(1);
    for (const Case& c : cases) {
        Start(StartNote, {{"DURATION", c.duration}});
        if (c.dots)
            Start(StartAugmentation, {{"DOTS", c.dots}});
        else
            Start(StartAugmentation);
    }
    auto entries = Layer();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(EntryDuration(entries[i].data()), cases[i].units) << i;
    EXPECT_EQ(Alerts(), std::vector<std::string>{NotImplemented("augmentation", "DOTS", "5")});
    EXPECT_EQ(Log(), "Error: unknown augmentation value for a note of layer 1 of measure 1 \n");
}

TEST_F(FigureBuildingTest, RepeatedDotsNeverWrapTheDuration) {
    StaffWithMeasures(1);
    Start(StartNote, {{"DURATION", "D2"}});
    // Three dots multiply by 15/8, so 8192 becomes 15360 and then 28800. The third round would
    // give 54000, beyond the 32767 a 16-bit duration can hold, and is left out.
    for (int i = 0; i < 3; ++i) Start(StartAugmentation, {{"DOTS", "3"}});
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(EntryDuration(entries[0].data()), 28800);
}

TEST_F(FigureBuildingTest, ClefAndKeyChangesInALayerAreOnlyValidated) {
    StaffWithMeasures(1, "TREBLE", "DOM");
    Start(StartNote, {{"DURATION", "D1_4"}, {"HEIGHT", "0"}});
    // A known change is accepted silently and an unknown one is reported, but neither touches the
    // clef and key used for pitch. The second note therefore stays at 2; in the bass clef and G
    // major, HEIGHT 0 would give -14.
    Start(StartChangeClef, {{"TYPE", "BASS"}, {"ID", "2"}});
    Start(StartChangeKeySignature, {{"TYPE", "SOLM"}});
    Start(StartNote, {{"DURATION", "D1_4"}, {"HEIGHT", "0"}});
    // The unknown STEMS value of the beam is not reported: the alerts below hold only the clef and
    // the key.
    Start(StartBeam, {{"STEMS", "SIDEWAYS"}});
    Start(StartChangeClef, {{"TYPE", "bass"}});
    Start(StartChangeKeySignature, {{"TYPE", "G"}});
    auto entries = Layer();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(NoteDisplacement(Note(entries[1], 0)), 2);
    EXPECT_EQ(gImport.reader.currentClef, 0);
    EXPECT_EQ(gImport.reader.currentKey, 3);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{NotImplemented("clef", "TYPE", "bass"),
                                                  NotImplemented("keysignature", "type", "G")}));
    EXPECT_EQ(Log(),
              "Error: unknown clef type for measure 1 \n"
              "Error: unknown key signature type for measure 1 \n");
}

TEST_F(FigureBuildingTest, FiguresWithoutAFrameBuildNothing) {
    StaffWithMeasures(1);
    // Layer 5 has no frame, so the note is dropped. Its notehead, the accidental and the dot go
    // with it.
    gImport.reader.currentLayer = 5;
    Start(StartNote, {{"DURATION", "D1_4"}, {"HEAD", "X"}});
    Start(StartAccidental, {{"TYPE", "SHARP"}});
    Start(StartAugmentation, {{"DOTS", "1"}});
    gImport.reader.currentLayer = 1;
    // The staff has one measure, so measure 9 gives the rest and the chord no frame either.
    gImport.document.currentMeasure = 9;
    Start(StartRest, {{"DURATION", "D1_4"}});
    Start(StartChord, {{"DURATION", "D1_4"}});
    Start(StartChordNote, {{"HEAD", "X"}});
    EndChord(reader);
    gImport.document.currentMeasure = 1;
    // An empty layer has no entry for a chord note, an accidental or dots.
    Start(StartChordNote, {{"ID", "1"}});
    Start(StartAccidental, {{"TYPE", "SHARP"}});
    Start(StartAugmentation, {{"DOTS", "1"}});
    EXPECT_TRUE(Layer().empty());
    // The chord note, the accidental and the dots belong to a figure that was not built.
    EXPECT_EQ(Alerts(), std::vector<std::string>{});
    // Three figures were lost in this test, but only the note in layer 5 counts under this reason.
    // The rest and the chord failed on their measure.
    EXPECT_EQ(reader.dropped[kDropLayerNumber].count, 1);
}

// The host holds 32,767 entries in a layer: the figures after them are counted and said once,
// and what belongs to them (chord notes, dots) does not go to the last figure that fitted.
TEST_F(FigureBuildingTest, FiguresPastAFullLayerAreCountedAndSaidOnce) {
    StaffWithMeasures(1);
    // Storing 32,766 ready-made entries leaves room for exactly one more. Their duration of 256
    // tells them apart from the quarter added below.
    zhost::Bytes entries((size_t)(INT16_MAX - 1) * ENTRY_RECORD_SIZE, 0);
    for (int i = 0; i < INT16_MAX - 1; ++i) SetEntryDuration(FrameEntry(entries.data(), i), 256);
    ASSERT_TRUE(doc.storeFrame(CurrentStaffId(), 1, 1, entries));
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}});
    // Note 1 takes the last place, so this is the first figure dropped. Chord 3 and rest 4 bring
    // the count to 3; the chord's note is not counted on its own.
    Start(StartNote, {{"ID", "2"}, {"DURATION", "D1_4"}});
    Start(StartAugmentation, {{"DOTS", "1"}});
    Start(StartChord, {{"ID", "3"}, {"DURATION", "D1_4"}});
    Start(StartChordNote, {{"ID", "1"}, {"HEIGHT", "3"}});
    EndChord(reader);
    Start(StartRest, {{"ID", "4"}, {"DURATION", "D1_4"}});
    // Dropped figures stay silent while the layer is read. The alert and the log line come when
    // ReportDroppedFigures is called.
    EXPECT_EQ(Alerts(), std::vector<std::string>{});
    ReportDroppedFigures(reader);
    EXPECT_EQ(Alerts(),
              std::vector<std::string>{"Figures past the 32767 a layer holds, skipped: 3 "});
    EXPECT_EQ(Log(),
              "Error: figures past the 32767 a layer holds, skipped: 3, the first in layer 1 "
              "of measure 1 \n");
    const zhost::Bytes* frame = doc.frame(CurrentStaffId(), 1, 1);
    ASSERT_EQ(frame->size(), (size_t)INT16_MAX * ENTRY_RECORD_SIZE);
    const uint8_t* last = frame->data() + (size_t)(INT16_MAX - 1) * ENTRY_RECORD_SIZE;
    // The last entry is note 1. Had the dot of note 2 reached it, it would be 1536 long, and the
    // note of chord 3 would have made its note count 2.
    EXPECT_EQ(EntryDuration(last), 1024);
    EXPECT_EQ(EntryNoteCount(last), 1);
}

}  // namespace
