// Staves, measures, barlines and repeats, clefs, keys and time signatures, built through the
// element handlers on a stand-in host document.
#include "tests/import/test_staff_building_fixture.h"

#include <cstring>
#include <functional>

#include "import/staff_builder.h"

namespace {

// Reads a signed 16-bit value at a byte offset without checking the record's length. An empty or
// short record would be read past its end, so assert the size before relying on a word of it.
int16_t Word(const zhost::Bytes& record, unsigned offset) {
    return LeGetS16(record.data(), offset);
}

using StaffBuildingTest = BuildingTest;

// An absent size and "0" give the five-line staff silently, just like "5", and "1" gives the
// one-line staff. "4", "6" and "-2" give five lines too, but with one alert and two log lines.
TEST_F(StaffBuildingTest, LineCountGivesOneLineStaffOrFiveLineStaff) {
    struct Case {
        const char* size;  // null: attribute absent
        int16_t flags;
        int16_t topLines;  // a five-line staff keeps the five lines the host gave it
        bool unknown;      // said to be unknown, then built with five lines
    } cases[] = {
        {nullptr, 0x0100, 5, false}, {"0", 0x0100, 5, false}, {"5", 0x0100, 5, false},
        {"1", 0x2120, 1, false},     {"6", 0x0100, 5, true},  {"4", 0x0100, 5, true},
        {"-2", 0x0100, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size ? c.size : "absent");
        // A document of its own lets a case expect exactly one slot. It lives only for one pass of
        // the loop, so the current document has to be set again before anything uses it after the
        // loop.
        zhost::Document fresh;
        zhost::SetCurrentDocument(&fresh);
        zhost::CurrentSession().reset();
        RestartLog();
        // A value other than 0 goes in first, so that the check after the start tag proves the
        // score handler sets the measure counter back.
        gImport.document.currentMeasure = 7;
        if (c.size)
            Start(StartScore, {{"ID", "3"}, {"INSTRUMENT", "Flute"}, {"TABLATURESIZE1", c.size}});
        else
            Start(StartScore, {{"ID", "3"}, {"INSTRUMENT", "Flute"}});
        EXPECT_EQ(gImport.document.currentMeasure, 0);
        ASSERT_EQ(fresh.slots().size(), 1u);
        zhost::Bytes staff = Record(TAG_STAFF, {(uint16_t)fresh.slots()[0], 0});
        ASSERT_EQ(staff.size(), 66u);
        EXPECT_EQ(Word(staff, STAFF_OFF_SCORE_ID), 3);
        EXPECT_EQ(Word(staff, STAFF_OFF_FLAGS), c.flags);
        EXPECT_EQ(Word(staff, STAFF_OFF_TOP_LINES), c.topLines);
        EXPECT_NE(Word(staff, STAFF_OFF_FULL_NAME), 0);
        // Only the case "1" comes here. For the five-line staves these words are not checked.
        if (c.topLines == 1) {
            EXPECT_EQ(Word(staff, STAFF_OFF_WORD0), -48);
            EXPECT_EQ(Word(staff, STAFF_OFF_WORD6), 7);
            EXPECT_EQ(Word(staff, STAFF_OFF_BOTTOM_LINES), 4);
            EXPECT_EQ(Word(staff, STAFF_OFF_WORD18), 48);
        }
        if (c.unknown) {
            // The alert names the attribute TABLATURESIZE, although the document's attribute is
            // TABLATURESIZE1. The value is shown as the text that was given, so "-2" appears as
            // "-2".
            EXPECT_EQ(Alerts(),
                      std::vector<std::string>{NotImplemented("score", "TABLATURESIZE", c.size)});
            // The staff number in both lines is the score's ID, 3 here, and not the slot number.
            // For "6" the second line reads "Error: staff 3 of 6 lines built with 5 lines".
            EXPECT_EQ(Log(),
                      "Fatal Error: unknown tablature size for staff 3 \n"
                      "Error: staff 3 of " +
                          std::string(c.size) + " lines built with 5 lines \n");
        } else {
            EXPECT_TRUE(Alerts().empty());
            EXPECT_EQ(Log(), "");
        }
    }
    // The fixture's document becomes current again, because the last pass left the current
    // document set to one that no longer exists.
    zhost::SetCurrentDocument(&doc);
}

// Follows the link from record to record: the full-name word of the staff record is the number
// under which both the text block and the text spec are stored.
TEST_F(StaffBuildingTest, InstrumentNameGoesIntoATextBlockThatTheStaffNames) {
    Start(StartScore, {{"ID", "1"}, {"INSTRUMENT", "Oboe"}});
    int16_t staff = CurrentStaffId();
    int16_t text = Word(Record(TAG_STAFF, {(uint16_t)staff, 0}), STAFF_OFF_FULL_NAME);
    ASSERT_NE(text, 0);
    zhost::Bytes block = Record(TAG_TEXT_BLOCK, {(uint16_t)text, 0});
    ASSERT_EQ(block.size(), 100u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data()),
                 "^font(Times New Roman,8192)^size(12)^efx(plain)Oboe");
    // The block has a fixed size of 100 bytes, and its last byte has to stay zero so that the text
    // is terminated whatever its length.
    EXPECT_EQ(block[99], 0);
    // The text spec with the same number holds that number in its first word, which ties it to the
    // text block.
    EXPECT_EQ(Word(Record(TAG_TEXT_SPEC, {(uint16_t)text, 0}), 0), text);
}

TEST_F(StaffBuildingTest, LongInstrumentNameIsCutToTheTextBlock) {
    // The font, size and effect commands before the name take 47 characters, as the expected text
    // for "Oboe" shows. With 80 more the text would be 127 long, so 99 remain, 52 of them from the
    // name.
    std::string name(80, 'n');
    Start(StartScore, {{"ID", "1"}, {"INSTRUMENT", name.c_str()}});
    int16_t text = Word(Record(TAG_STAFF, {(uint16_t)CurrentStaffId(), 0}), STAFF_OFF_FULL_NAME);
    zhost::Bytes block = Record(TAG_TEXT_BLOCK, {(uint16_t)text, 0});
    ASSERT_EQ(block.size(), 100u);
    // This zero is also what keeps the strlen below inside the block.
    EXPECT_EQ(block[99], 0);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(block.data())), 99u);
}

TEST_F(StaffBuildingTest, SecondDocumentReusesMeasuresAndAddsTheMissingOnes) {
    Start(StartScore, {{"ID", "1"}});
    for (int i = 0; i < 3; ++i) Start(StartMeasure);
    // The second score sets the counter back to 0, so its first three measures are the existing 1
    // to 3 and only 4 and 5 are added. Without the reuse the count would be 8 and not 5.
    Start(StartScore, {{"ID", "2"}});
    for (int i = 0; i < 5; ++i) Start(StartMeasure);
    EXPECT_EQ(doc.measureCount(), 5);
    ASSERT_EQ(doc.slots().size(), 2u);
    // Measures 4 and 5 came with the second staff, yet they must be just as empty on the first
    // staff as the ones it was built with.
    for (int m = 1; m <= 5; ++m) EXPECT_TRUE(Entries(doc.slots()[0], m, 1).empty());
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(StaffBuildingTest, MeasureStepsTheProgressDisplay) {
    Start(StartScore, {{"ID", "1"}});
    // The handle is stored where the measure handler finds it. The test opened the display itself,
    // so it also ends it below.
    gImport.document.progress = HostProgressStart(0, 2, HOST_INTERFACE_VERSION);
    Start(StartMeasure, {{"ID", "1"}, {"BARLINE", "SINGLE"}});
    // A BARLINE value that is not known is reported but does not stop the measure: the progress
    // still advances, giving two steps for two measures.
    Start(StartMeasure, {{"BARLINE", "WAVY"}});
    EXPECT_EQ(zhost::CurrentSession().progressSteps, 2);
    EXPECT_EQ(Alerts(), std::vector<std::string>{NotImplemented("measure", "BARLINE", "WAVY")});
    HostProgressEnd(gImport.document.progress, 0, HOST_INTERFACE_VERSION);
}

// Gives the flags word of a measure, or 0xFFFF when there is no such record. The low byte is then
// 0xFF, which no test here expects, so a missing measure shows up as a failed comparison and not
// as a crash.
uint16_t MeasureFlags(const zhost::Document& doc, int m) {
    uint16_t words[4] = {(uint16_t)m, 0, 0, 0};
    const zhost::Bytes* record = doc.find(zhost::MakeKey(TAG_MEASURE, words));
    return record ? LeGetU16(record->data(), MEASURE_OFF_FLAGS) : 0xFFFF;
}

TEST_F(StaffBuildingTest, BarlineTypesGiveKindsAndKeepTheHighFlags) {
    struct Case {
        const char* type;
        const char* lineType;
        uint16_t low;  // bits 0..7 of the flags word
    } cases[] = {
        {"SINGLE", "", 0x10},    {"SINGLE", "SOLID", 0x40},   {"SINGLE", "DASH", 0x30},
        {"SINGLE", "DOT", 0x30}, {"END", "SOLID", 0x50},      {"DOUBLE", "", 0x20},
        {"INVISIBLE", "", 0x00}, {"START_REFRAIN", "", 0x18},
    };
    Start(StartScore, {{"ID", "1"}});
    Start(StartMeasure);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.lineType);
        uint16_t words[4] = {1, 0, 0, 0};
        // The lookup gives a read-only record, so a copy is changed and saved back under the same
        // key. The record exists because the measure was started above.
        zhost::Bytes measure = *doc.find(zhost::MakeKey(TAG_MEASURE, words));
        // The high byte 0xAB must survive and the low byte 0x07 must be replaced as a whole.
        // INVISIBLE shows this best: the result is 0xAB00, so the old low bits are cleared and not
        // merely added to.
        LeSetU16(measure.data(), MEASURE_OFF_FLAGS, 0xAB07);
        doc.save(zhost::MakeKey(TAG_MEASURE, words), measure.data(), measure.size());
        Start(StartBarline, {{"TYPE", c.type}, {"LINETYPE", c.lineType}});
        EXPECT_EQ(MeasureFlags(doc, 1), 0xAB00 | c.low);
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(StaffBuildingTest, StartEndRefrainEndsHereAndStartsAtTheNextBarline) {
    Start(StartScore, {{"ID", "1"}});
    for (int m = 1; m <= 5; ++m) {
        Start(StartMeasure);
        // The barline has to follow its measure's start tag, because it applies to the current
        // measure. Measures 1 to 3 get no barline element.
        if (m == 4) Start(StartBarline, {{"TYPE", "START_END_REFRAIN"}});
        if (m == 5) Start(StartBarline, {{"TYPE", "SINGLE"}});
    }
    // Measure 4 gets only the end of the repeat, 0x14. The start is kept pending until the next
    // barline, where SINGLE in measure 5 gives 0x18 instead of its usual 0x10.
    EXPECT_EQ(MeasureFlags(doc, 4) & 0xFF, 0x14);
    EXPECT_EQ(MeasureFlags(doc, 5) & 0xFF, 0x18);
    // The pending start must be used up by measure 5, or later barlines would start repeats as
    // well. The measure remembered as the last start is the one that received it, 5 and not 4.
    EXPECT_FALSE(gImport.reader.pendingStartRepeat);
    EXPECT_EQ(gImport.reader.lastStartRepeatMeasure, 5);
}

TEST_F(StaffBuildingTest, OnlyTheFirstRepeatEndOfARunGetsTheBackwardRepeatRecord) {
    Start(StartScore, {{"ID", "1"}});
    // The measures are made first and the counter is then moved by hand, so that the barlines
    // below fall on existing records.
    for (int m = 1; m <= 12; ++m) Start(StartMeasure);
    // The host keeps a repeat detail record per measure; the first end of a repeat marks it.
    uint8_t detail[REPEAT_DETAIL_RECORD_SIZE] = {};
    // A value other than 0 is put into this word so that the later check for 0 proves the handler
    // clears it.
    LeSetU16(detail, 2, 9);
    uint16_t key6[4] = {6, 0, 0, 0};
    doc.save(zhost::MakeKey(TAG_REPEAT_DETAIL, key6), detail, sizeof detail);

    gImport.document.currentMeasure = 2;
    Start(StartBarline, {{"TYPE", "START_REFRAIN"}});
    gImport.document.currentMeasure = 6;
    Start(StartBarline, {{"TYPE", "END_REFRAIN"}});
    gImport.document.currentMeasure = 8;
    Start(StartBarline, {{"TYPE", "START_REFRAIN"}});
    gImport.document.currentMeasure = 12;
    Start(StartBarline, {{"TYPE", "END_REFRAIN"}});

    zhost::Bytes repeat = Record(TAG_BACKWARD_REPEAT, {6, 0});
    ASSERT_EQ(repeat.size(), 24u);
    // The whole record is compared, so bytes that are not set here must be zero in the built
    // record too.
    zhost::Bytes expected(24, 0);
    LeSetU16(expected.data(), 2, 2);
    LeSetU16(expected.data(), 4, 2);
    LeSetU16(expected.data(), 10, 0x0840);
    EXPECT_EQ(repeat, expected);
    zhost::Bytes marked = Record(TAG_REPEAT_DETAIL, {6, 0});
    EXPECT_EQ(Word(marked, 2), 0);
    EXPECT_EQ(LeGetU16(marked.data(), 10), 0x3400);
    EXPECT_EQ(Word(marked, 24), 1);
    EXPECT_EQ(Word(marked, 26), 1);

    // The new START_REFRAIN at measure 8 does not allow a second record. Measure 12 still gets its
    // repeat-end barline flags, 0x14; only the record is left out.
    EXPECT_TRUE(Record(TAG_BACKWARD_REPEAT, {12, 0}).empty());
    EXPECT_EQ(MeasureFlags(doc, 8) & 0xFF, 0x18);
    EXPECT_EQ(MeasureFlags(doc, 12) & 0xFF, 0x14);
    EXPECT_TRUE(gImport.run.repeatRecordMade);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(StaffBuildingTest, RepeatRecordThatCannotBeCreatedIsReportedAndNotTriedAgain) {
    Start(StartScore, {{"ID", "1"}});
    for (int m = 1; m <= 3; ++m) Start(StartMeasure);
    uint8_t existing[BACKWARD_REPEAT_RECORD_SIZE] = {};
    uint16_t key[4] = {2, 0, 0, 0};
    // A record already stored under this key makes the creation for measure 2 fail.
    doc.save(zhost::MakeKey(TAG_BACKWARD_REPEAT, key), existing, sizeof existing);
    gImport.document.currentMeasure = 2;
    Start(StartBarline, {{"TYPE", "END_REFRAIN"}});
    gImport.document.currentMeasure = 3;
    Start(StartBarline, {{"TYPE", "END_REFRAIN"}});
    EXPECT_EQ(Alerts(), std::vector<std::string>{"An error occured during create repeat struct "});
    EXPECT_EQ(Log(), "Fatal Error: i can't build repeat record for measure 2 \n");
    // Nothing is stored for measure 3, so creating a record there could have succeeded. That it is
    // absent, with still only one alert, proves the failed attempt counts as the only one.
    EXPECT_TRUE(Record(TAG_BACKWARD_REPEAT, {3, 0}).empty());
    EXPECT_EQ(MeasureFlags(doc, 3) & 0xFF, 0x14);
}

TEST_F(StaffBuildingTest, ClefNamesGiveHostClefs) {
    struct Case {
        const char* type;
        int32_t clef;
    } cases[] = {{"TREBLE", 0},   {"TENOR8", 2}, {"BASSOLD", 3}, {"TAB", 15},
                 {"8TREBLE", 13}, {"BASS8", 6},  {"EMPTY", 15}};
    Start(StartScore, {{"ID", "1"}});
    int m = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A measure can take only one clef record per staff, so every case starts a new measure,
        // and m keeps step with the measure counter.
        Start(StartMeasure);
        ++m;
        Start(StartClef, {{"TYPE", c.type}, {"SIZE", "NORMAL"}});
        // The clef is kept in two places, the reader's state and the staff's record for the
        // measure, and the two must agree. TAB and EMPTY share the host clef 15.
        EXPECT_EQ(gImport.reader.currentClef, c.clef);
        zhost::Bytes record =
            Record(TAG_STAFF_MEASURE, {(uint16_t)CurrentStaffId(), (uint16_t)m, 0});
        ASSERT_EQ(record.size(), 12u);
        EXPECT_EQ(Word(record, 0), c.clef);
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(StaffBuildingTest, FailingClefRecordIsReportedAndTheClefStillPlacesNotes) {
    Start(StartScore, {{"ID", "1"}});
    Start(StartMeasure);
    Start(StartClef, {{"TYPE", "TREBLE"}});
    // The measure's clef record exists now, so a second one cannot be created.
    Start(StartClef, {{"TYPE", "BASS"}});
    EXPECT_EQ(Alerts(), std::vector<std::string>{"An error occured during create clef "});
    EXPECT_EQ(Log(), "Fatal Error: i can't build clef for measure 1 \n");
    // The reader's clef changes to 3 even though the record was refused. If it stayed at 0, the
    // notes that follow would be placed by the treble clef.
    EXPECT_EQ(gImport.reader.currentClef, 3);
    Start(StartLayer, {{"NUMBER", "1"}});
    Start(StartNote, {{"ID", "1"}, {"DURATION", "D1_4"}, {"HEIGHT", "0"}});
    auto entries = Entries(CurrentStaffId(), 1, 1);
    ASSERT_EQ(entries.size(), 1u);
    // With clef 3, HEIGHT 0 gives 0 + 2 - 12 = -10.
    EXPECT_EQ(NoteDisplacement(EntryNoteConst(entries[0].data(), 0)), 0 + 2 - 12);
}

TEST_F(StaffBuildingTest, KeyNamesSetTheKeyWordAndTheCurrentKey) {
    struct Case {
        const char* type;
        // In these cases the low byte is the number of sharps, or of flats as a negative byte, and
        // the high byte is 1 for a minor key. SIbM has two flats, hence 0x00FE, and SOLdm has five
        // sharps, hence 0x0105.
        uint16_t word;
        int32_t code;
    } cases[] = {{"LAm", 0x0100, 21},
                 {"DObM", 0x00F9, 1},
                 {"SOLdm", 0x0105, 28},
                 {"SIbM", 0x00FE, 12},
                 {"LAbm", 0x01F9, 30}};
    Start(StartScore, {{"ID", "1"}});
    Start(StartMeasure);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cases share one measure, since a key signature replaces the one before it, unlike a
        // clef record, which can be created only once.
        Start(StartKeySignature, {{"TYPE", c.type}});
        EXPECT_EQ(LeGetU16(Record(TAG_MEASURE, {1, 0}).data(), MEASURE_OFF_KEY), c.word);
        // The key is read back through the host's own call as well, so the word must be valid for
        // the host and not just present in the record.
        EXPECT_EQ(HostKeySignatureAtMeasure(1, CurrentStaffId(), 0, 0, HOST_INTERFACE_VERSION),
                  (int16_t)c.word);
        EXPECT_EQ(gImport.reader.currentKey, c.code);
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(StaffBuildingTest, TimeSignatures) {
    struct Case {
        TestAttributes::Pairs attributes;
        // For fractions the beat duration is 4096 divided by the denominator: 4 gives 1024, 8
        // gives 512 and 4096 gives 1. With 8192 the division would give 0, so that denominator is
        // refused.
        int16_t beats, beatDuration;  // after a 5/8 measure
        const char* refused;          // the attribute reported as out of range, if any
    } cases[] = {
        {{{"TYPE", "C"}}, 4, 1024, nullptr},
        {{{"TYPE", "CSLASH"}}, 2, 2048, nullptr},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "3"}, {"DENOMINATOR", "4"}}, 3, 1024, nullptr},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "6"}, {"DENOMINATOR", "8"}}, 6, 512, nullptr},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "32767"}, {"DENOMINATOR", "4096"}},
         32767,
         1,
         nullptr},
        // A display pair of its own leaves the signature as it was.
        {{{"TYPE", "FRACTION"},
          {"NUMERATOR", "6"},
          {"DENOMINATOR", "8"},
          {"TIMENUMERATOR", "3"},
          {"TIMEDENOMINATOR", "8"}},
         5,
         512,
         nullptr},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "6"}, {"DENOMINATOR", "8"}, {"TIMENUMERATOR", "3"}},
         6,
         512,
         nullptr},
        // Values the measure cannot hold (no beat duration, a beat of 0 or below, beats
        // past 16 bits or below 1) are reported and leave the signature.
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "3"}, {"DENOMINATOR", "0"}}, 5, 512, "DENOMINATOR"},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "3"}}, 5, 512, "DENOMINATOR"},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "3"}, {"DENOMINATOR", "x"}}, 5, 512, "DENOMINATOR"},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "3"}, {"DENOMINATOR", "8192"}},
         5,
         512,
         "DENOMINATOR"},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "3"}, {"DENOMINATOR", "-4"}}, 5, 512, "DENOMINATOR"},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "40000"}, {"DENOMINATOR", "4"}}, 5, 512, "NUMERATOR"},
        // A measure of no beats or of fewer than none is refused the same way.
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "0"}, {"DENOMINATOR", "4"}}, 5, 512, "NUMERATOR"},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "-3"}, {"DENOMINATOR", "4"}}, 5, 512, "NUMERATOR"},
        {{{"TYPE", "FRACTION"}, {"DENOMINATOR", "4"}}, 5, 512, "NUMERATOR"},
        {{{"TYPE", "FRACTION"}, {"NUMERATOR", "-32768"}, {"DENOMINATOR", "4096"}},
         5,
         512,
         "NUMERATOR"},
    };
    Start(StartScore, {{"ID", "1"}});
    Start(StartMeasure);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        zhost::CurrentSession().alerts.clear();
        RestartLog();
        // The measure is put back to 5/8 before every case, so a signature left alone shows as 5
        // and 512 and cannot be mistaken for the result of the previous case.
        SetTimeSignature(5, 8, 0, 0, 1);
        Start(StartTimeSignature, c.attributes);
        zhost::Bytes measure = Record(TAG_MEASURE, {1, 0});
        EXPECT_EQ(Word(measure, MEASURE_OFF_BEATS), c.beats);
        EXPECT_EQ(Word(measure, MEASURE_OFF_BEAT_DURATION), c.beatDuration);
        if (c.refused == nullptr) {
            EXPECT_TRUE(Alerts().empty());
            continue;
        }
        // Stays empty when the refused attribute is not in the list, as with a FRACTION that has
        // no DENOMINATOR: the alert then shows an empty value.
        std::string value;
        for (const auto& pair : c.attributes)
            if (pair.first == c.refused) value = pair.second;
        EXPECT_EQ(Alerts(),
                  std::vector<std::string>{NotImplemented("timesignature", c.refused, value)});
        // The log line is the same for both attributes. Only the alert tells whether the numerator
        // or the denominator was refused.
        EXPECT_EQ(Log(), "Error: time signature out of range for measure 1 \n");
    }
}

// An unknown value of a measure attribute: one alert naming it, one report line, and the
// measure left as the fallback says (a normal barline, the treble clef, the key before, the
// time signature before).
TEST_F(StaffBuildingTest, UnknownValuesFallBackWithAReport) {
    struct Case {
        StartHandler handler;
        const char* element;
        // For keysignature and timesignature the alert says "type" in lower case, although the
        // attribute passed to the handler is TYPE in all four cases.
        const char* attribute;  // as the alert names it
        // "treble" and "fraction" are known names in the wrong case, so these cases also fix that
        // type names are matched with regard to case.
        const char* value;
        const char* logLine;
        std::function<void()> before;  // what the measure holds first
        std::function<void()> check;   // what the fallback leaves
    } cases[] = {
        {StartBarline, "barline", "TYPE", "HEAVY", "Error: unknown barline type for measure 1 \n",
         [] {}, [] { EXPECT_EQ(MeasureFlags(zhost::CurrentDocument(), 1) & 0xFF, 0x10); }},
        {StartClef, "clef", "TYPE", "treble", "Error: unknown clef type for measure 1 \n",
         [] { gImport.reader.currentClef = 3; }, [] { EXPECT_EQ(gImport.reader.currentClef, 0); }},
        {StartKeySignature, "keysignature", "type", "H-dur",
         "Error: unknown key signature type for measure 1 \n",
         [&] {
             // A known key goes in first, so that the word 0x0002 afterwards shows the unknown
             // name left the measure's key alone.
             Start(StartKeySignature, {{"TYPE", "REM"}});
         },
         [&] {
             EXPECT_EQ(LeGetU16(Record(TAG_MEASURE, {1, 0}).data(), MEASURE_OFF_KEY), 0x0002);
             EXPECT_EQ(gImport.reader.currentKey, 0);
         }},
        {StartTimeSignature, "timesignature", "type", "fraction",
         "Error: unknown time signature type for measure 1 \n", [] {},
         [&] {
             EXPECT_EQ(LeGetS16(Record(TAG_MEASURE, {1, 0}).data(), MEASURE_OFF_BEATS), 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The checks have to read the current document, which is this one. The fixture's doc is
        // not touched by the handlers during the loop.
        zhost::Document fresh;
        zhost::SetCurrentDocument(&fresh);
        zhost::CurrentSession().resetSilent();
        Start(StartScore, {{"ID", "1"}});
        Start(StartMeasure);
        // Runs ahead of the log restart, so that only the unknown value can add to the log. The
        // clef case sets clef 3 here, because a reader already at 0 would not show the fallback to
        // treble.
        c.before();
        RestartLog();
        Start(c.handler, {{"TYPE", c.value}});
        c.check();
        EXPECT_EQ(Alerts(),
                  std::vector<std::string>{NotImplemented(c.element, c.attribute, c.value)});
        EXPECT_EQ(Log(), c.logLine);
    }
    zhost::SetCurrentDocument(&doc);
}

TEST_F(StaffBuildingTest, MissingMeasureRecordMakesMeasureAttributesDoNothing) {
    Start(StartClef, {{"TYPE", "BASS"}});  // before any staff
    Start(StartScore, {{"ID", "1"}});
    // No measure is started in this test, so neither number has a record.
    for (int16_t m : {0, 4}) {  // before the first measure, and a measure that does not exist
        gImport.document.currentMeasure = m;
        Start(StartBarline, {{"TYPE", "DOUBLE"}});
        Start(StartKeySignature, {{"TYPE", "REM"}});
        Start(StartTimeSignature, {{"TYPE", "C"}});
        Start(StartClef, {{"TYPE", "BASS"}});
        EXPECT_TRUE(
            Record(TAG_STAFF_MEASURE, {(uint16_t)CurrentStaffId(), (uint16_t)m, 0}).empty());
    }
    // The clef is remembered for placing notes even where there is no measure to store it in.
    EXPECT_EQ(gImport.reader.currentClef, 3);
    EXPECT_EQ(doc.measureCount(), 0);
    // The clef given before any staff must not have left a record under staff 0 and measure 0
    // either.
    EXPECT_TRUE(Record(TAG_STAFF_MEASURE, {0, 0, 0}).empty());
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Log(), "");
}

// Measures past the host's last measure number are skipped, said once, and what they hold
// builds nothing, instead of the measure counter wrapping to negative numbers.
TEST_F(StaffBuildingTest, MeasuresPastTheLargestNumberAreSkippedOnce) {
    Start(StartScore, {{"ID", "1"}});
    gImport.document.currentMeasure = INT16_MAX;
    Start(StartMeasure);
    // Adding 1 to 32767 does not fit in 16 bits and would wrap to -32768. The counter becomes -1
    // instead, which marks the measures as skipped.
    EXPECT_EQ(gImport.document.currentMeasure, -1);
    // A second measure past the end must neither move the counter from -1 nor repeat the alert and
    // the log line.
    Start(StartMeasure);
    Start(StartBarline, {{"TYPE", "DOUBLE"}});
    Start(StartClef, {{"TYPE", "BASS"}});
    EXPECT_EQ(gImport.document.currentMeasure, -1);
    EXPECT_EQ(doc.measureCount(), 0);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Too many measures, the rest is skipped! "});
    EXPECT_EQ(Log(), "Error: too many measures, the measures after 32767 are skipped \n");
}

TEST_F(StaffBuildingTest, ElementsWithoutEffectReportOnlyWhatTheyCheck) {
    Start(StartScore, {{"ID", "1"}});
    Start(StartMeasure);
    // The odd values in this group, such as the volume "x" or the justification "CUBIC", pass
    // without a report. CODA and FINE are accepted as well, but they open no text.
    Start(StartMidiInfo, {{"CODE", "1"}, {"VOLUME", "x"}});
    Start(StartMidiDynMap, {{"DYN", "?"}});
    Start(StartJustification, {{"MAINTYPE", "CUBIC"}});
    Start(StartBeatScan, {{"NBEATS", "z"}});
    Start(StartLabel, {{"TYPE", "CODA"}});
    Start(StartJump, {{"TYPE", "FINE"}});
    Start(StartMetronome, {{"NOTETYPE", "D1_4"}, {"VALUE", "96"}});
    EXPECT_TRUE(Alerts().empty());
    EXPECT_FALSE(reader.labelTextOpen);
    EXPECT_FALSE(reader.jumpTextOpen);

    Start(StartJump, {{"TYPE", "DS"}});
    Start(StartMetronome, {{"NOTETYPE", "D1_256"}});
    // A metronome without NOTETYPE is reported like one with an unknown value, with nothing after
    // the equals sign.
    Start(StartMetronome);
    Start(StartLabel, {{"TYPE", "TEXT"}});
    Start(StartJump, {{"TYPE", "TEXT"}});
    EXPECT_EQ(Alerts(), (std::vector<std::string>{NotImplemented("jump", "TYPE", "DS"),
                                                  NotImplemented("metronome", "NOTETYPE", "D1_256"),
                                                  NotImplemented("metronome", "NOTETYPE", "")}));
    // Only TYPE="TEXT" sets these flags, and they were still false after CODA and FINE.
    EXPECT_TRUE(reader.labelTextOpen);
    EXPECT_TRUE(reader.jumpTextOpen);
    // These elements report through alerts alone, unlike barlines, clefs, keys and time
    // signatures, whose unknown values also write a log line.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(doc.measureCount(), 1);
}

}  // namespace
