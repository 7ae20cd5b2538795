// The measure header: clef lookup and clef element, key signature with the pitch state it
// leaves for the figure writer, time signature, and the clef-change tracker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/measure_header.h"
#include "format/vocabulary.h"
#include "host/music_facts.h"
#include "tests/export/writer_fixture.h"

namespace {

using writertest::Record;

class MeasureHeaderTest : public writertest::WriterFixture {
protected:
    // Per-staff-measure record {staff, measure, 0}.
    void PutStaffMeasure(uint16_t staff, uint16_t measure, int16_t clef, uint16_t flags = 0) {
        Put(TAG_STAFF_MEASURE, {staff, measure, 0},
            Record(12).u16(0, (uint16_t)clef).u16(2, flags));
    }
    void PutClefList(uint16_t list, const std::vector<int16_t>& clefs) {
        for (size_t i = 0; i < clefs.size(); ++i)
            Put(TAG_CLEF_LIST, {list, (uint16_t)i, 0}, Record(12).u16(0, (uint16_t)clefs[i]));
    }
    // Staff record with its clef word (+12) and clef flags (+20).
    Record StaffRecord(uint16_t clefs, bool highByte) {
        return Record(66).u16(12, clefs).u16(20, highByte ? 0x8000 : 0);
    }
    void PutMeasure(uint16_t measure, int16_t key, int16_t beats = 4, int16_t beatDuration = 1024) {
        Put(TAG_MEASURE, {measure, 0},
            Record(24)
                .u16(2, (uint16_t)key)
                .u16(4, (uint16_t)beats)
                .u16(6, (uint16_t)beatDuration));
    }
};

// The exporter's own words for every clef; the offsets it leaves are the host's.
TEST_F(MeasureHeaderTest, EveryClefOfTheTable) {
    struct Case {
        int16_t number;
        const char* type;
        const char* log;
    };
    const Case kCases[] = {
        {0, "TREBLE", "Clef CViolino\n"},
        {1, "ALTO", "Clef CContralto\n"},
        {2, "TENOR", "Clef CTenore\n"},
        {3, "BASS", "Clef CBasso\n"},
        {4, "PERCUSBOX", "Clef CPercusBox\n"},
        {5, "TREBLE8", "Clef CViolino8\n"},
        {6, "BASS8", "Clef CBasso8\n"},
        {7, "BARITONE", "Clef CBaritono\n"},
        {8, "BASSOLD", "Clef CBassoOld\n"},
        {9, "TENOR8", "Clef CTenore8\n"},
        {10, "MEZZOSOPRANO", "Clef CMezzoSoprano\n"},
        {11, "SOPRANO", "Clef CSoprano\n"},
        {12, "PERCUS2LINES", "Clef CPercus2Lines\n"},
        {13, "8TREBLE", "Clef CViolino8Sopra\n"},
        {14, "8BASS", "Clef CBasso8Sopra\n"},
        {15, "EMPTY", "Clef CVuota\n"},
        {101, "TAB", "Clef CTab\n"},
        {16, "TREBLE", "WARNING: clef 16 not recorgnized\n"},
        {-1, "TREBLE", "WARNING: clef -1 not recorgnized\n"},
    };
    size_t known = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.number);
        const HostClefFacts* facts = HostFindClef(c.number);
        known += facts != nullptr;
        Restart();
        gExport.staffPositionOffset = 99;
        gExport.clefBaseOffset = 99;
        WriteClef(c.number);
        EXPECT_EQ(Score(), std::string("<clef TYPE=\"") + c.type + "\" SIZE=\"NORMAL\"/>");
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(gExport.staffPositionOffset, facts ? facts->positionOffset : 0);
        EXPECT_EQ(gExport.clefBaseOffset, facts ? facts->baseOffset : 0);
    }
    EXPECT_EQ(known, HOST_CLEF_COUNT);
}

// The vocabulary's name of every key; the tonic and the alterations it leaves are the host's.
TEST_F(MeasureHeaderTest, EveryKeyOfTheTables) {
    PutMeasure(1, 0);
    for (int count = -7; count <= 7; ++count) {
        for (int minor = 0; minor <= 1; ++minor) {
            SCOPED_TRACE(std::to_string(count) + (minor ? " minor" : " major"));
            const char* const* names = minor ? zorve::kMinorKeyNames : zorve::kMajorKeyNames;
            const char* name = names[count - zorve::kKeyCountMin];
            Restart();
            PutMeasure(1, (int16_t)((minor << 8) | (count & 0xFF)));
            gExport.staffPositionOffset = 10;
            WriteKeySignature(1, 1);
            EXPECT_EQ(Score(), std::string("<keysignature TYPE=\"") + name + "\"/>");
            EXPECT_EQ(Log(), std::string("Key signature major: ") + name + " with " +
                                 std::to_string(count) + " accidentals \n");
            EXPECT_EQ(gExport.staffPositionOffset, 10 + HostKeyTonic(count, minor));
            for (int letter = 0; letter < 7; ++letter)
                EXPECT_EQ(gExport.keyAlteration[letter], HostKeyAlteration(count, letter))
                    << "letter " << letter;
        }
    }
}

TEST_F(MeasureHeaderTest, KeyAlterationTableFollowsSharpAndFlatOrder) {
    struct Case {
        int16_t key;
        const char* name;
        int tonic;
        int32_t alteration[7];  // DO RE MI FA SOL LA SI
    };
    const Case kCases[] = {
        {0x0002, "REM", 1, {1, 0, 0, 1, 0, 0, 0}},  {0x01FD, "DOm", 0, {0, 0, -1, 0, 0, -1, -1}},
        {0x0000, "DOM", 0, {0, 0, 0, 0, 0, 0, 0}},  {0x0007, "DOdM", 0, {1, 1, 1, 1, 1, 1, 1}},
        {0x0001, "SOLM", 4, {0, 0, 0, 1, 0, 0, 0}}, {0x00FF, "FAM", 3, {0, 0, 0, 0, 0, 0, -1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Restart();
        PutMeasure(1, c.key);
        for (int32_t& a : gExport.keyAlteration) a = 5;
        gExport.staffPositionOffset = 0;
        WriteKeySignature(1, 1);
        EXPECT_EQ(Score(), std::string("<keysignature TYPE=\"") + c.name + "\"/>");
        EXPECT_EQ(gExport.staffPositionOffset, c.tonic);
        for (int step = 0; step < 7; ++step)
            EXPECT_EQ(gExport.keyAlteration[step], c.alteration[step]) << "step " << step;
    }
}

// A key the format has no name for is written as C major so that the measure stays whole.
TEST_F(MeasureHeaderTest, KeyThatIsNeitherMajorNorMinorIsWrittenAsCMajorWithWarning) {
    const int16_t kKeys[] = {0x0200, 0x4000, (int16_t)0x8001, 0x0008, 0x01F8};
    for (int16_t key : kKeys) {
        SCOPED_TRACE(key);
        Restart();
        PutMeasure(1, key);
        gExport.staffPositionOffset = 3;
        for (int32_t& a : gExport.keyAlteration) a = 1;
        WriteKeySignature(1, 1);
        EXPECT_EQ(Score(), "<keysignature TYPE=\"DOM\"/>");
        EXPECT_EQ(Log().rfind("WARNING: ", 0), 0u);
        EXPECT_EQ(gExport.staffPositionOffset, 3);
        for (int32_t a : gExport.keyAlteration) EXPECT_EQ(a, 0);
    }
}

// Every beat of the host's time signatures as a fraction, and the cases that are written
// otherwise: common and cut time by their sign, a beat the host has no signature for as 4.
TEST_F(MeasureHeaderTest, EveryTimeSignatureRow) {
    for (const HostBeatFacts& beat : kHostBeats) {
        SCOPED_TRACE(beat.beatDuration);
        const int beats = 5;  // never 4/4 or 2/2
        std::string numerator = std::to_string(beats * beat.multiplier);
        std::string denominator = std::to_string(beat.denominator);
        Restart();
        WriteTimeSignature(beats, beat.beatDuration);
        EXPECT_EQ(Score(), "<timesignature TYPE=\"FRACTION\" NUMERATOR=\"" + numerator +
                               "\" DENOMINATOR=\"" + denominator + "\" />");
        EXPECT_EQ(Log(), "Time Signature: " + numerator + "/" + denominator + "\n");
    }
    struct Case {
        int16_t beats;
        int16_t beatDuration;
        const char* element;
        const char* log;
    };
    const Case kCases[] = {
        {4, 1024, "<timesignature TYPE=\"C\"/>", "Time Signature: 4/4\n"},
        {2, 2048, "<timesignature TYPE=\"CSLASH\"/>", "Time Signature: 2/2\n"},
        {2, 1536, "<timesignature TYPE=\"FRACTION\" NUMERATOR=\"6\" DENOMINATOR=\"8\" />",
         "Time Signature: 6/8\n"},
        {5, 640, "<timesignature TYPE=\"FRACTION\" NUMERATOR=\"5\" DENOMINATOR=\"4\" />",
         "WARNING: unknown time signature \nTime Signature: 5/4\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.log);
        Restart();
        WriteTimeSignature(c.beats, c.beatDuration);
        EXPECT_EQ(Score(), c.element);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(MeasureHeaderTest, ClefLookupFallsBackMeasureByMeasure) {
    // Staff 1: measure 2 has clef 3 (bass), measure 4 clef 9 (above 7), measure 6 a clef
    // list that opens with clef 1 (alto). The staff's own clef byte is 2 (tenor).
    Put(TAG_STAFF, {1, 1}, StaffRecord(0x0002, false));
    PutStaffMeasure(1, 2, 3);
    PutStaffMeasure(1, 4, 9);
    PutStaffMeasure(1, 6, 50, 0x0400);
    PutClefList(50, {1, 3});
    struct Step {
        int16_t measure;
        int16_t clef;
        bool keeps;  // the lookup leaves the clef of the measure before
    };
    const Step kSteps[] = {
        {1, 2, false},  // no record up to here: the staff's clef byte
        {2, 3, false},  // its own record
        {3, 3, false},  // looks back to measure 2
        {4, 9, false},  // its own record, even above 7
        {5, 9, true},   // looks back to measure 4, whose clef is above 7
        {6, 1, false},  // a clef list: its first entry
        {7, 1, false},  // looks back to measure 6
    };
    // Walked in order, as the driver does.
    for (const Step& s : kSteps) {
        WriteMeasureHeader(&stats, 1, s.measure, Record(24).bytes.data(), s.measure == 1);
        EXPECT_EQ(gExport.measureClef, s.clef) << "measure " << s.measure;
    }
    // Each measure on its own, backwards: the same clefs.
    for (int i = 6; i >= 0; --i) {
        const Step& s = kSteps[i];
        gExport.measureClef = 77;
        LookUpClef(1, s.measure);
        EXPECT_EQ(gExport.measureClef, s.keeps ? 77 : s.clef) << "measure " << s.measure;
    }
}

TEST_F(MeasureHeaderTest, StaffClefByteAndFallbacks) {
    struct Case {
        const char* what;
        bool staffRecord;
        uint16_t clefs;
        bool highByte;
        int16_t before;
        int16_t after;
    };
    const Case kCases[] = {
        {"low byte", true, 0x0503, false, 0, 3},
        {"high byte", true, 0x0503, true, 0, 5},
        {"byte above 7 keeps the clef", true, 0x000C, false, 6, 6},
        {"no staff record keeps the clef", false, 0, false, 4, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        doc = zhost::Document();
        if (c.staffRecord) Put(TAG_STAFF, {1, 1}, StaffRecord(c.clefs, c.highByte));
        gExport.measureClef = c.before;
        LookUpClef(1, 3);
        EXPECT_EQ(gExport.measureClef, c.after);
    }
}

TEST_F(MeasureHeaderTest, MeasureHeaderWritesEverythingInOrderAndCounts) {
    PutMeasure(1, 0);
    PutMeasure(2, 0);
    PutMeasure(3, 0x0002, 3, 1024);  // the host's measures are numbered 1..n
    PutStaffMeasure(1, 3, 3);
    Record measure = Record(24).u16(2, 0x0002).u16(4, 3).u16(6, 1024);
    WriteMeasureHeader(&stats, 1, 3, measure.bytes.data(), true);
    EXPECT_EQ(Score(),
              "<header><clef TYPE=\"BASS\" SIZE=\"NORMAL\"/><keysignature TYPE=\"REM\"/></header>"
              "<timesignature TYPE=\"FRACTION\" NUMERATOR=\"3\" DENOMINATOR=\"4\" />");
    EXPECT_EQ(Log(),
              "Clef CBasso\nKey signature major: REM with 2 accidentals \n"
              "Time Signature: 3/4\nFirst Measure of the staff\n");
    // Bass clef offset 12, raised by D's tonic step 1.
    EXPECT_EQ(gExport.staffPositionOffset, 13);
    EXPECT_EQ(gExport.clefBaseOffset, 12);
    EXPECT_EQ(Found(kRowTimeSigChanges), 1);
    EXPECT_EQ(Saved(kRowTimeSigChanges), 1);
}

TEST_F(MeasureHeaderTest, ClefChangesAreCountedAndLogged) {
    // The driver's copy of the staff record {1, 0}: the staff's clef is 0.
    Record staff = StaffRecord(0x0000, false);
    PutStaffMeasure(1, 2, 3);          // bass
    PutStaffMeasure(1, 3, 3);          // bass again: no change
    PutStaffMeasure(1, 4, 60, 0x400);  // a clef list: bass, treble, treble, alto
    PutClefList(60, {3, 0, 0, 1});
    struct Step {
        int16_t measure;
        int changes;  // clef changes found in this measure
        const char* log;
    };
    const Step kSteps[] = {
        {1, 0, ""},
        {2, 1, "WARNING: a change of clef\n"},
        {3, 0, ""},
        {4, 2,
         "WARNING: a change of clef, clefnumber 0 \nWARNING: a change of clef, clefnumber 1 \n"},
        {5, 1, "WARNING: a change of clef\n"},  // back to the staff's clef 0
    };
    ClefTracker tracker{0, 0};
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.measure);
        Restart();
        TrackClefChange(&tracker, &stats, 1, s.measure, staff.bytes.data());
        EXPECT_EQ(Log(), s.log);
        EXPECT_EQ(Score(), "");
        EXPECT_EQ(Found(kRowClefChanges), s.changes);
        EXPECT_EQ(Saved(kRowClefChanges), 0);
    }
}

}  // namespace
