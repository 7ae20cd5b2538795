// The figure writer over hand-built layers: start tags, heights, accidentals, dots, rests,
// the region bounds and the order of the per-entry log lines.
#include <string>
#include <vector>

#include "export/figure_parts.h"
#include "host/record_tags.h"
#include "tests/export/test_figures_fixture.h"

using figuretest::LayerFixture;
using figuretest::NoteSpec;

namespace {

const int16_t kQuarter = 1024;

// The accidental types written inside each figure, one text per figure ("" for none).
std::vector<std::string> AccidentalsPerFigure(const std::string& score) {
    std::vector<std::string> result;
    size_t from = 0;
    for (size_t end = score.find("</note>"); end != std::string::npos;
         end = score.find("</note>", from)) {
        std::string figure = score.substr(from, end - from), types;
        const std::string marker = "<accidental TYPE=\"";
        for (size_t at = figure.find(marker); at != std::string::npos;
             at = figure.find(marker, at + 1)) {
            size_t start = at + marker.size();
            if (!types.empty()) types += ",";
            types += figure.substr(start, figure.find('"', start) - start);
        }
        result.push_back(types);
        from = end + 7;
    }
    return result;
}

}  // namespace

using FigureWriter = LayerFixture;

TEST_F(FigureWriter, SingleNoteWritesTagHeightAndLogLines) {
    AddNote(kQuarter, 0, ENTRY_FLAG_STEM_UP);
    Write();
    Finish();
    EXPECT_EQ(score, "<note ID=\"1\" DURATION=\"D1_4\" STEM=\"UP\" HEIGHT=\"-2\" ></note>");
    EXPECT_EQ(log,
              "\nNote Single -- Durate of 1/4 \nNote with Stem UP\nNote high -2 (0) \n"
              "Note --> pitch:0 octave:2\n");
    EXPECT_EQ(Found(kRowNotes), 1);
    EXPECT_EQ(Saved(kRowNotes), 1);
}

// HEIGHT from the displacement and the clef's offsets; pitch letter and octave index of the
// accidental memory, clamped at both ends with a warning.
TEST_F(FigureWriter, HeightPitchAndOctaveFollowClefOffsets) {
    struct Case {
        int32_t staffOffset, clefBase;
        int16_t displacement;
        int32_t height;
        int pitch, octave;
        const char* warning;
    };
    const Case cases[] = {
        {0, 0, 0, -2, 0, 2, nullptr},     // middle C, treble clef
        {12, 12, -10, 0, 4, 0, nullptr},  // G2, bass clef
        {0, 0, -7, -9, 0, 1, nullptr},    // x = -7
        {0, 0, -8, -10, 6, 0, nullptr},   // x = -8
        // Every octave a note record holds has its own place in the accidental memory.
        {0, 0, 35, 33, 0, 7, nullptr},
        {0, 0, -15, -17, 6, -1, nullptr},
        {25, 12, 32767, 32790, 6, 4684, nullptr},     // the highest: bass 8va in B major
        {-2, 12, -32768, -32772, 6, -4682, nullptr},  // the lowest: the old bass clef
        // Only a height no note record gives lies beyond it.
        {100000, 0, 0, 99998, 5, 4684, "WARNING: Too high note accidentals may be incorrect\n"},
        {-100000, 0, 0, -100002, 2, -4682, "WARNING: Too low note accidentals may be incorrect\n"},
    };
    std::string expectedScore, expectedLog;
    for (const Case& c : cases) {
        gExport.staffPositionOffset = c.staffOffset;
        gExport.clefBaseOffset = c.clefBase;
        NextMeasure(1);
        AddNote(kQuarter, c.displacement);
        Write();
        std::string height = std::to_string(c.height);
        expectedScore +=
            "<note ID=\"1\" DURATION=\"D1_4\" STEM=\"DOWN\" HEIGHT=\"" + height + "\" ></note>";
        expectedLog += "\nNote Single -- Durate of 1/4 \nNote with Stem DOWN\nNote high " + height +
                       " (" + std::to_string(c.displacement) + ") \n" +
                       (c.warning ? c.warning : "") + "Note --> pitch:" + std::to_string(c.pitch) +
                       " octave:" + std::to_string(c.octave) + "\n";
    }
    Finish();
    EXPECT_EQ(score, expectedScore);
    EXPECT_EQ(log, expectedLog);
}

// G major (F sharp in the key, tonic G raising the staff position offset by 4): an
// accidental holds for its letter and octave until the end of the measure, a return to
// the key gets the key's sign, and the next measure starts afresh.
TEST_F(FigureWriter, AccidentalMemoryInGMajor) {
    gExport.staffPositionOffset = 4;
    gExport.keyAlteration[3] = 1;
    const int16_t f4 = -1, f5 = 6;
    AddNote(kQuarter, f4, 0, -1);
    AddNote(kQuarter, f4, 0, 0);
    AddNote(kQuarter, f4, 0, -1);
    AddNote(kQuarter, f4, 0, -1);
    AddNote(kQuarter, f5, 0, 0);
    Write();
    NextMeasure(2);
    AddNote(kQuarter, f4, 0, -1);
    Write();
    Finish();
    EXPECT_EQ(AccidentalsPerFigure(score),
              (std::vector<std::string>{"NATURAL", "SHARP", "NATURAL", "", "", "NATURAL"}));
    EXPECT_NE(score.find("<note ID=\"1\" DURATION=\"D1_4\" STEM=\"DOWN\" HEIGHT=\"1\" >"
                         "<accidental TYPE=\"NATURAL\" ROUNDBRACKET=\"NO\"/></note>"),
              std::string::npos);
    EXPECT_NE(score.find("<accidental TYPE=\"SHARP\" ROUNDBRACKET=\"NO\"/>"), std::string::npos);
    EXPECT_EQ(figuretest::CountOf(log, "Alteration -1 \n"), 4u);
}

// The same letter in octaves below the great octave: each keeps its own accidental, so the
// importer reads every note back as itself (A2 after A flat 1 is no A flat, G sharp 2 after
// G sharp 1 gets its sharp).
TEST_F(FigureWriter, AccidentalsOfTheLowestOctavesAreTheirOwn) {
    const int16_t a0 = -23, a1 = -16, a2 = -9, g1 = -17, g2 = -10, c8 = 49, c9 = 56;
    AddNote(kQuarter, a1, 0, -1);
    AddNote(kQuarter, a2, 0, 0);
    AddNote(kQuarter, a2, 0, -1);
    AddNote(kQuarter, a0, 0, -1);
    AddNote(kQuarter, g1, 0, 1);
    AddNote(kQuarter, g2, 0, 1);
    AddNote(kQuarter, c8, 0, 1);
    AddNote(kQuarter, c9, 0, 1);
    AddNote(kQuarter, c8, 0, 1);
    Write();
    Finish();
    EXPECT_EQ(AccidentalsPerFigure(score),
              (std::vector<std::string>{"FLAT", "", "FLAT", "FLAT", "SHARP", "SHARP", "SHARP",
                                        "SHARP", ""}));
    EXPECT_EQ(log.find("WARNING: Too"), std::string::npos);
}

// The elements for the sum of the key's and the note's alteration, and the round brackets.
TEST_F(FigureWriter, AccidentalElementsBySum) {
    struct Case {
        int32_t key;
        int16_t alteration;
        uint32_t noteFlags;
        const char* elements;
    };
    const Case cases[] = {
        {1, 2, 0,
         "<accidental TYPE=\"SHARP\" ROUNDBRACKET=\"NO\"/><accidental TYPE=\"DSHARP\" "
         "ROUNDBRACKET=\"NO\"/>"},
        {0, -3, 0,
         "<accidental TYPE=\"FLAT\" ROUNDBRACKET=\"NO\"/><accidental TYPE=\"DFLAT\" "
         "ROUNDBRACKET=\"NO\"/>"},
        {-1, -1, 0, "<accidental TYPE=\"DFLAT\" ROUNDBRACKET=\"NO\"/>"},
        {-1, 1, 0, "<accidental TYPE=\"NATURAL\" ROUNDBRACKET=\"NO\"/>"},
        {0, 1, NOTE_FLAG_ACC_PARENTHESES, "<accidental TYPE=\"SHARP\" ROUNDBRACKET=\"YES\"/>"},
        {1, 3, 0, ""},
    };
    std::string expected;
    int id = 0;
    for (const Case& c : cases) {
        NextMeasure(1);
        gExport.figureCounter = id;
        gExport.keyAlteration[0] = c.key;
        AddNote(kQuarter, 0, 0, c.alteration, c.noteFlags);
        Write();
        expected += "<note ID=\"" + std::to_string(++id) +
                    "\" DURATION=\"D1_4\" STEM=\"DOWN\" HEIGHT=\"-2\" >" + c.elements + "</note>";
    }
    Finish();
    EXPECT_EQ(score, expected);
    EXPECT_EQ(figuretest::CountOf(log, "Note with an accidental with round brakets \n"), 1u);
}

// A returning note gets the key's own sign: flat, natural or sharp.
TEST_F(FigureWriter, ReturnToKeyWritesKeySign) {
    gExport.keyAlteration[0] = -1;  // C flat in the key
    gExport.keyAlteration[1] = 0;
    gExport.keyAlteration[2] = 1;  // E sharp in the key
    for (int16_t displacement : {0, 1, 2}) {
        AddNote(kQuarter, displacement, 0, 1);
        AddNote(kQuarter, displacement, 0, 0);
    }
    Write();
    Finish();
    EXPECT_EQ(AccidentalsPerFigure(score),
              (std::vector<std::string>{"NATURAL", "FLAT", "SHARP", "NATURAL", "DSHARP", "SHARP"}));
}

TEST_F(FigureWriter, DotsChordsAndEmptyNoteEntry) {
    AddNote(3072, 0);
    AddEntry(3072, ENTRY_FLAG_NOTE | ENTRY_FLAG_STEM_UP, {{0, 0, 0}, {2, 0, 0}});
    AddEntry(kQuarter, ENTRY_FLAG_NOTE);  // a note entry without notes
    Write();
    Finish();
    EXPECT_EQ(score,
              "<note ID=\"1\" DURATION=\"D1_2\" STEM=\"DOWN\" HEIGHT=\"-2\" ><augmentation "
              "DOTS=\"1\"/></note>"
              "<chord ID=\"2\" DURATION=\"D1_2\" STEM=\"UP\" ><chordnote ID=\"1\"  "
              "HEIGHT=\"-2\"></chordnote>"
              "<chordnote ID=\"2\"  HEIGHT=\"0\"></chordnote><augmentation DOTS=\"1\"/></chord>"
              "<chord ID=\"3\" DURATION=\"D1_4\" STEM=\"DOWN\" ></chord>");
    EXPECT_NE(
        log.find(
            "\nChord of 2 notes -- Durate of 1/2 plus 1 dot\nNote with Stem UP\n"
            "Note high -2 \nNote --> pitch:0 octave:2\nNote high 0 \nNote --> pitch:2 octave:2\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("\nChord of 0 notes -- Durate of 1/4 \nNote with Stem DOWN\n"),
              std::string::npos);
    EXPECT_EQ(Found(kRowNotes), 3);
    EXPECT_EQ(Saved(kRowNotes), 3);
}

// A count above what the record holds must not make the writer read past the record (the
// frame is exactly as long as its entries); a negative count writes no notes.
TEST_F(FigureWriter, NoteCountOutsideRecordIsBounded) {
    std::vector<NoteSpec> twelve;
    for (int16_t i = 0; i < 12; ++i) twelve.push_back({i, 0, 0});
    uint8_t* full = AddEntry(kQuarter, ENTRY_FLAG_NOTE, twelve);
    SetEntryNoteCount(full, 13);
    uint8_t* negative = AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}});
    SetEntryNoteCount(negative, -2);
    Write();
    Finish();
    EXPECT_EQ(figuretest::CountOf(score, "<chordnote "), 12u);
    EXPECT_NE(score.find("<chordnote ID=\"12\"  HEIGHT=\"9\"></chordnote></chord>"),
              std::string::npos);
    EXPECT_NE(score.find("<chord ID=\"2\" DURATION=\"D1_4\" STEM=\"DOWN\" ></chord>"),
              std::string::npos);
    EXPECT_NE(log.find("WARNING: entry with 13 notes, only 12 can be read\nChord of 13 notes -- "),
              std::string::npos);
    EXPECT_NE(log.find("WARNING: entry with -2 notes, only 0 can be read\n"), std::string::npos);
    EXPECT_EQ(Found(kRowNotes), 12);
}

TEST_F(FigureWriter, RestsByDuration) {
    struct Case {
        int16_t duration;
        uint32_t flags;
        const char* element;  // after the ID
    };
    const Case cases[] = {
        {16384, 0, "DURATION=\"D4M\" HEIGHT=\"5\">"},
        {8192, 0, "DURATION=\"D2\" >"},
        {4096, 0, "DURATION=\"D1\" HEIGHT=\"6\">"},
        {2048, 0, "DURATION=\"D1_2\" HEIGHT=\"4\">"},
        {1536, 0, "DURATION=\"D1_4\" HEIGHT=\"1\"><augmentation DOTS=\"1\"/>"},
        {512, 0, "DURATION=\"D1_8\" HEIGHT=\"2\">"},
        {512, ENTRY_FLAG_GRACE, "DURATION=\"D1_8\" SIZE=\"SMALL\" HEIGHT=\"2\">"},
        {256, 0, "DURATION=\"D1_16\" HEIGHT=\"0\">"},
        {16, 0, "DURATION=\"D1_256\" HEIGHT=\"0\">"},
        {1000, 0, "DURATION=\"D1_8\" HEIGHT=\"2\">"},
    };
    std::string expected;
    int id = 0;
    for (const Case& c : cases) {
        // The rest's own displacement is never used for its height.
        AddEntry(c.duration, c.flags, {{7, 0, 0}});
        expected += "<rest ID=\"" + std::to_string(++id) + "\" " + c.element + "</rest>";
    }
    Write();
    Finish();
    EXPECT_EQ(score, expected);
    EXPECT_EQ(figuretest::CountOf(log, "Pause -- "), 10u);
    EXPECT_NE(log.find("Pause -- WARNING: figure with unknown durate \n"), std::string::npos);
    EXPECT_EQ(Found(kRowRests), 10);
    EXPECT_EQ(Saved(kRowRests), 10);
    EXPECT_EQ(Found(kRowNotes), 0);
}

TEST_F(FigureWriter, DurationNamesAndTheirLogLines) {
    struct Case {
        int16_t duration;
        const char* name;
        int dots;
        const char* line;
    };
    const Case cases[] = {
        {16, "D1_256", 0, "Durate of 1/256\n"},
        {30, "D1_256", 3, "Durate of 1/256 plus 3 dots \n"},
        {48, "D1_128", 1, "Durate of 1/128 plus 1 dot \n"},
        {96, "D1_64", 1, "Durate of 1/64 plus 1 dot\n"},
        {448, "D1_16", 2, "Durate of 1/16 plus 2 dots\n"},
        {960, "D1_8", 3, "Durate of 1/8 plus 3 dots \n"},
        {1024, "D1_4", 0, "Durate of 1/4 \n"},
        {7680, "D1", 3, "Durate of 1 plus 3 dots \n"},
        {15360, "D2", 3, "Durate of 2 plus 3 dots \n"},
        {16384, "D4M", 0, "Durate of 4 Measure only for rests ?? \n"},
        {1025, "D1_8", 0, "WARNING: figure with unknown durate \n"},
        {-4096, "D1_8", 0, "WARNING: figure with unknown durate \n"},
    };
    std::string expectedLog;
    for (const Case& c : cases) {
        int dots = -1;
        EXPECT_STREQ(NameDuration(c.duration, &dots), c.name) << c.duration;
        EXPECT_EQ(dots, c.dots) << c.duration;
        expectedLog += c.line;
    }
    Finish();
    EXPECT_EQ(log, expectedLog);
}

// Entries outside the bounds are skipped but each still leaves its line break in the log.
TEST_F(FigureWriter, RegionBoundsSkipEntries) {
    for (int i = 0; i < 4; ++i) AddNote(kQuarter, 0);  // positions 0, 1024, 2048, 3072
    Write(1024, 2047);
    Finish();
    EXPECT_EQ(score, "<note ID=\"1\" DURATION=\"D1_4\" STEM=\"DOWN\" HEIGHT=\"-2\" ></note>");
    EXPECT_EQ(log,
              "\n\nNote Single -- Durate of 1/4 \nNote with Stem DOWN\nNote high -2 (0) \n"
              "Note --> pitch:0 octave:2\n\n\n");
}

// The order of the per-entry log lines, for a note and a rest with every logged flag.
TEST_F(FigureWriter, LoggedFlagsInEntryOrder) {
    const uint32_t stemFlags = ENTRY_FLAG_STEM_TAIL | ENTRY_FLAG_STEM_FROZEN |
                               ENTRY_FLAG_REVERSE_UP_STEMS | ENTRY_FLAG_REVERSE_DOWN_STEMS |
                               ENTRY_FLAG_DOUBLE_STEM | ENTRY_FLAG_SPLIT_STEMS |
                               ENTRY_FLAG_CROSS_STAFF_UP | ENTRY_FLAG_CROSS_STAFF_DOWN;
    AddEntry(
        512,
        ENTRY_FLAG_NOTE | ENTRY_FLAG_HIDDEN | ENTRY_FLAG_GRACE | ENTRY_FLAG_STEM_UP | stemFlags,
        {{0, 0, NOTE_FLAG_CROSS_STAFF | NOTE_FLAG_DIVIDING_STEM | NOTE_FLAG_TIE_END}},
        ENTRY_MARK_GRACE_SLASH);
    AddEntry(512, ENTRY_FLAG_STEM_FROZEN);
    Write();
    Finish();
    EXPECT_EQ(score,
              "<note ID=\"1\" DURATION=\"D1_8\" SIZE=\"SMALL\" STEM=\"UP\" HEIGHT=\"-2\" ></note>"
              "<rest ID=\"2\" DURATION=\"D1_8\" HEIGHT=\"2\"></rest>");
    EXPECT_EQ(log,
              "\nInvisible Figure \nNote Single -- Durate of 1/8 \nNote with Stem UP\n"
              "Note high -2 (0) \nNote acrossing the staff, multisatff\nNote with dividing stem \n"
              "Nota Tie end in this note\nNote --> pitch:0 octave:2\n"
              "Grace note con lo barra, acciaccatura\nNote: stem tail \n"
              "Note: frozen stem, imposition: up stem\nNote: impose to reverse all up stems \n"
              "Note: impose to reverse all down stems \nNote: mask to double stemming ?? \n"
              "Note: mask to split bit stems ?? \nNote: cross-stave upward placement ?? \n"
              "Note: cross-stave downward placement ?? \n"
              "\nPause -- Durate of 1/8 \nNote: frozen stem, imposition: down stem\n");
}

// The notehead record of the entry (note index 0) gives the HEAD of every note; a glyph the
// table does not know, or a record the host does not have, gives no HEAD and a warning.
TEST_F(FigureWriter, NoteheadsByGlyph) {
    struct Case {
        uint16_t glyph;  // 0: no record
        const char* head;
        const char* lines;
    };
    const Case cases[] = {
        {NOTEHEAD_GLYPH_X, "HEAD=\"X\"",
         "Note IDinternal 1, alternated head 2bd8 \nNote with Notehead X\n"},
        {NOTEHEAD_GLYPH_THICK_SLASH, "HEAD=\"RHYTHMIC\"",
         "Note IDinternal 1, alternated head 2cb0 \nNote with Notehead THIK LINE / \n"},
        {NOTEHEAD_GLYPH_THIN_SLASH, "HEAD=\"RHYTHMIC\"",
         "Note IDinternal 1, alternated head 6310 \nNote with Notehead THIN LINE / \n"},
        {0x9440, "HEAD=\"CIRCLEX\"",
         "Note IDinternal 1, alternated head ffff9440 \nNote with Notehead hole note O \n"},
        {1234, "", "Note IDinternal 1, alternated head 4d2 \nWARNING: Unknown/Custom Notehead\n"},
        {0, "", "WARNING: Unknown/Custom Notehead\n"},
    };
    std::string expectedScore;
    int id = 0;
    for (const Case& c : cases) {
        uint8_t* entry = AddNote(kQuarter, 0, ENTRY_FLAG_NOTEHEAD);
        if (c.glyph != 0)
            PutForEntry(TAG_NOTEHEAD, EntryNumber(entry), 0, NOTEHEAD_RECORD_SIZE,
                        {{NOTEHEAD_OFF_NOTE_ID, 1}, {NOTEHEAD_OFF_GLYPH, c.glyph}});
        expectedScore += "<note ID=\"" + std::to_string(++id) +
                         "\" DURATION=\"D1_4\" STEM=\"DOWN\" HEIGHT=\"-2\" " + c.head + "></note>";
    }
    uint8_t* chord =
        AddEntry(kQuarter, ENTRY_FLAG_NOTE | ENTRY_FLAG_NOTEHEAD, {{0, 0, 0}, {2, 0, 0}});
    PutForEntry(TAG_NOTEHEAD, EntryNumber(chord), 0, NOTEHEAD_RECORD_SIZE,
                {{NOTEHEAD_OFF_GLYPH, NOTEHEAD_GLYPH_X}});
    expectedScore +=
        "<chord ID=\"7\" DURATION=\"D1_4\" STEM=\"DOWN\" ><chordnote ID=\"1\" HEAD=\"X\" "
        "HEIGHT=\"-2\">"
        "</chordnote><chordnote ID=\"2\" HEAD=\"X\" HEIGHT=\"0\"></chordnote></chord>";
    Write();
    Finish();
    EXPECT_EQ(score, expectedScore);
    for (const Case& c : cases)
        EXPECT_NE(log.find(std::string("Note with Stem DOWN\nNote details\n") + c.lines),
                  std::string::npos)
            << c.glyph;
}
