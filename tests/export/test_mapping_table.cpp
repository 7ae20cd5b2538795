// The mapping table: reading the file, attaching a table entry in the context of a note, a
// rest or an anchorage, chord lookup, and the alerts for missing entries.
#include "export/mapping_table.h"
#include "tests/export/writer_fixture.h"

namespace {

// Feeds table text through ReadTable into the global gMappingTables, then has AttachFromTable and
// LookUpChord turn its entries into score output. The reader tests inspect the table itself, while
// the attach and lookup tests compare the score, log, alerts and saved counter that the fixture
// collects. A table must be read before anything is attached or looked up, and a new read replaces
// the old one. Where a test compares whole outputs over several cases, it calls Restart first, so
// that nothing from the case before is left.
class MappingTableTest : public writertest::WriterFixture {
protected:
    // An empty slot has number -1 and gives null here. The indexes are not checked, so number must
    // stay below kMappingTableEntries, and the text should be used before the next ReadTable.
    const char* Template(int table, int number) {
        const MappingEntry& entry = gMappingTables.entries[table][number];
        return entry.number == -1 ? nullptr : entry.templateText;
    }
};

struct ReaderCase {
    const char* name;
    const char* table;  // file content
    int kind;
    // For a chord this is its position in the section, counted from 1, because chord lines carry
    // no number of their own.
    int number;
    const char* expected;  // null: the entry stays empty
};

// The number's prefix sets its base: 010 fills slot 8 and 0x1F fills 16 + 15 = 31. Chord lines
// count only when they define something, so in "C", empty line, "G" the G is 2, but after a C
// without a template it is 1. A keyword line may run on, as single-char-expressions-more still
// selects its section. In a line that is not valid UTF-8, byte E9 becomes C3 A9, 80 becomes E2 82
// AC, and 81, which has no character in Windows-1252, becomes a question mark.
const ReaderCase kReaderCases[] = {
    {"decimal", "articulations\n5 <fermata UPDOWN=\"%s\"/>\n", kTableArticulations, 5,
     "<fermata UPDOWN=\"%s\"/>"},
    {"octal 010 is 8", "articulations\n010 <a/>\n", kTableArticulations, 8, "<a/>"},
    {"010 is not 10", "articulations\n010 <a/>\n", kTableArticulations, 10, nullptr},
    {"hexadecimal", "shape-expressions\n0x1F <breath/>\n", kTableShape, 31, "<breath/>"},
    {"leading blanks, no blank before the template", "single-char-expressions\n  7<text/>\n",
     kTableSingleChar, 7, "<text/>"},
    {"trailing blanks kept", "articulations\n1 <a/>  \n", kTableArticulations, 1, "<a/>  "},
    {"number alone defines nothing", "articulations\n4\n4   \n", kTableArticulations, 4, nullptr},
    {"599 is the last entry", "articulations\n599 <a/>\n", kTableArticulations, 599, "<a/>"},
    {"before the first keyword: articulations", "3 <b/>\nchords\n", kTableArticulations, 3, "<b/>"},
    {"later line replaces", "articulations\n2 <old/>\n2 <new/>\n", kTableArticulations, 2,
     "<new/>"},
    {"section again adds to its table",
     "single-char-expressions\n1 <x/>\narticulations\n1 <y/>\nsingle-char-expressions-more\n"
     "2 <z/>\n",
     kTableSingleChar, 2, "<z/>"},
    {"CR LF line break", "articulations\r\n6 <c/>\r\n", kTableArticulations, 6, "<c/>"},
    {"comment line", "articulations\n# 9 <no/>\n", kTableArticulations, 9, nullptr},
    {"chords: empty line between", "chords\nC <c/>\n\nG <g/>\n", kTableChords, 2, "<g/>"},
    {"chords: name alone is no chord", "chords\nC\nG <g/>\n", kTableChords, 1, "<g/>"},
    {"UTF-8 line as it is", "articulations\n3 <text>Caf\xC3\xA9</text>\n", kTableArticulations, 3,
     "<text>Caf\xC3\xA9</text>"},
    {"Windows-1252 line in UTF-8", "articulations\n3 <text>Caf\xE9 \x80 \x81</text>\n",
     kTableArticulations, 3, "<text>Caf\xC3\xA9 \xE2\x82\xAC ?</text>"},
    {"Windows-1252 chord line", "chords\nDo\xB0 <fretboard NAME=\"Do\xB0\"/>\n", kTableChords, 1,
     "<fretboard NAME=\"Do\xC2\xB0\"/>"},
    // A byte-order mark is no part of the first line: its keyword still switches.
    {"byte-order mark before the first keyword",
     "\xEF\xBB\xBFsingle-char-expressions\n7 <dynamictext/>\n", kTableSingleChar, 7,
     "<dynamictext/>"},
    {"byte-order mark before a Windows-1252 table",
     "\xEF\xBB\xBF"
     "chords\nDo\xB0 <c/>\n",
     kTableChords, 1, "<c/>"},
    {"byte-order mark before a number line",
     "\xEF\xBB\xBF"
     "5 <a/>\n",
     kTableArticulations, 5, "<a/>"},
    {"not skipped after the first line",
     "3 <b/>\n\xEF\xBB\xBF"
     "chords\n4 <d/>\n",
     kTableArticulations, 4, "<d/>"},
};

TEST_F(MappingTableTest, ReaderParsesNumberAndChordLines) {
    for (const ReaderCase& c : kReaderCases) {
        SCOPED_TRACE(c.name);
        ReadTable(c.table);
        EXPECT_EQ(gMappingTables.loaded, 1);
        const char* got = Template(c.kind, c.number);
        // A std::string must not be built from null, so both sides use "(empty)" for a missing
        // entry, which also makes a failure readable.
        EXPECT_EQ(std::string(got ? got : "(empty)"),
                  std::string(c.expected ? c.expected : "(empty)"));
    }
    // Checked after the loop, so it covers the reads of all cases: lines that are skipped or
    // replaced are passed over without an alert.
    EXPECT_TRUE(Alerts().empty());
}

// Every part score must parse, so a template that is not a well-formed fragment of one is
// ignored like any malformed line; its number then counts as missing.
TEST_F(MappingTableTest, TemplatesThatAreNotWellFormedAreIgnored) {
    struct Case {
        const char* templateText;
        bool kept;
    };
    // Placeholders are still in the text when it is checked, so <%s/> has to pass although a
    // percent sign cannot start an XML name. The xml prefix is predefined, while ns would need a
    // declaration. Only the five predefined entities and references to permitted characters pass,
    // which rules out &nbsp; and &#0;. Two refusals are stricter than XML itself: the processing
    // instruction and the attribute name outside ASCII.
    const Case kCases[] = {
        {"<fermata UPDOWN=\"%s\"/>", true},
        {"<%s/>", true},
        {"plain text", true},
        {"<a>x</a><b c='1' d=\"2\"/>", true},
        {"<!-- note --><a/>", true},
        {"<![CDATA[<x> & ]]>", true},
        {"&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;", true},
        {"<a xml:lang=\"it\" v=\"50%%\"/>", true},
        {"<a>", false},
        {"</a>", false},
        {"<a><b></a></b>", false},
        {"<a b=c/>", false},
        {"<a b=\"1\"c=\"2\"/>", false},
        {"<a b=\"1\" b=\"2\"/>", false},
        {"<a b=\"<\"/>", false},
        {"a & b", false},
        {"<a>&nbsp;</a>", false},
        {"&#0;", false},
        {"\x01<a/>", false},
        {"<a/>]]>", false},
        {"<!-- a -- b -->", false},
        {"<!DOCTYPE a>", false},
        {"<?pi?>", false},
        {"<ns:a/>", false},
        {"<1a/>", false},
        {"<a \xC3\xA9=\"1\"/>", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.templateText);
        // The kept templates come first, so the first refused one also proves that a read empties
        // slot 1, which the previous case had filled.
        ReadTable(std::string("articulations\n1 ") + c.templateText + "\n");
        const char* got = Template(kTableArticulations, 1);
        EXPECT_EQ(got != nullptr, c.kept);
    }
}

TEST_F(MappingTableTest, ReaderBoundsLinesTemplatesNumbersAndChordNames) {
    // A physical line longer than 519 characters reads as two lines: the second one here is
    // an entry of its own. Its first part holds a template longer than 299 characters, which
    // is ignored rather than cut (cut, it would leave its element open in the part score).
    std::string longTemplate(600, 'x');
    // The number and blank plus 517 characters make exactly 519 with no line break, so the "7
    // <seven/>" appended next starts the second piece.
    std::string first = "1 " + longTemplate.substr(0, 517);
    // Slot numbers that must not be stored: 600 is one past the end, -1 is negative, and the
    // twenty digits overflow even 64 bits.
    std::string table = "articulations\n" + first + "7 <seven/>\n" + "600 <a/>\n-1 <a/>\n" +
                        "99999999999999999999 <a/>\n" + "chords\nCmaj7add9sus4 <long/>\n";
    ReadTable(table);
    EXPECT_EQ(Template(kTableArticulations, 1), nullptr);
    EXPECT_STREQ(Template(kTableArticulations, 7), "<seven/>");
    // The thirteen-character name is cut to its first nine, and the chord is still kept.
    EXPECT_STREQ(gMappingTables.entries[kTableChords][1].name, "Cmaj7add9");
    // Looks through the whole table, because a number that was clamped or wrapped would show up in
    // some other slot. Slot 0 is included, and 7 is the only one filled.
    for (int i = 0; i < kMappingTableEntries; ++i) {
        if (i == 7) continue;
        EXPECT_EQ(Template(kTableArticulations, i), nullptr) << i;
    }
}

TEST_F(MappingTableTest, AtMost599ChordsAreRead) {
    std::string table = "chords\n";
    // K1 to K600 is one chord more than fits. Slot 0 stays unused, so K599 takes the last slot and
    // K600 must be dropped without replacing it.
    for (int i = 1; i <= 600; ++i) table += "K" + std::to_string(i) + " <c/>\n";
    ReadTable(table);
    EXPECT_STREQ(gMappingTables.entries[kTableChords][599].name, "K599");
    LookUpChord(context, &stats, "K600", true);
    EXPECT_EQ(Score(), "");
    EXPECT_TRUE(Alerts().empty());  // the table is full: no gap, so no missing-chord alert
}

struct AttachCase {
    const char* name;
    const char* templateText;
    // 0 and 1 in restFlag tell a note from a rest. An anchorage is passed as -1 in both fields.
    int restFlag, contextFlag;
    // Chooses the word that replaces %s in the template, UP or DOWN. A template without %s is
    // written the same either way.
    bool up;
    const char* written;  // "" when refused
    const char* log;
};

// On a rest the word fermata in the template decides, not the element: the trill passes only
// because its text ends in that word. In an anchorage the marker is refused and the breath is
// written. The score gets the filled-in template, but the log shows it as read, so %% is one
// percent sign in the score and two in the log. Other sequences such as %d are copied unchanged.
const AttachCase kAttachCases[] = {
    {"fermata on a note", "<fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>", 0, 0, true,
     "<fermata TYPE=\"SHORT\" UPDOWN=\"UP\"/>",
     "Articulation: number 5, zorvedesc:<fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"},
    {"fermata on a rest", "<fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>", 1, 0, false,
     "<fermata TYPE=\"SHORT\" UPDOWN=\"DOWN\"/>",
     "Articulation: number 5, zorvedesc:<fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"},
    {"staccato refused on a rest", "<marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>", 1, 1, true, "",
     "WARNING: Impossible to link on a rest: Articulation: number 5, "
     "zorvedesc:<marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n"},
    {"staccato on a chord", "<marker TYPE=\"STACCATO\"/>", 0, 1, true,
     "<marker TYPE=\"STACCATO\"/>",
     "Articulation: number 5, zorvedesc:<marker TYPE=\"STACCATO\"/>\n"},
    {"template ending with fermata on a rest", "<ornament TYPE=\"TRILL\"/>fermata", 1, 0, true,
     "<ornament TYPE=\"TRILL\"/>fermata",
     "Articulation: number 5, zorvedesc:<ornament TYPE=\"TRILL\"/>fermata\n"},
    {"marker refused in an anchorage", "<marker TYPE=\"STACCATO\"/>", -1, -1, false, "",
     "WARNING: Impossible to link on an achorage: Articulation: number 5, "
     "zorvedesc:<marker TYPE=\"STACCATO\"/>\n"},
    {"breath in an anchorage", "<breath UPDOWN=\"%s\"/>", -1, -1, false,
     "<breath UPDOWN=\"DOWN\"/>", "Articulation: number 5, zorvedesc:<breath UPDOWN=\"%s\"/>\n"},
    {"percent sequences", "<marker TYPE=\"GENERIC\" NAME=\"50%% %d %\" UPDOWN=\"%s\"/>", 0, 0, true,
     "<marker TYPE=\"GENERIC\" NAME=\"50% %d %\" UPDOWN=\"UP\"/>",
     "Articulation: number 5, zorvedesc:<marker TYPE=\"GENERIC\" NAME=\"50%% %d %\" "
     "UPDOWN=\"%s\"/>\n"},
};

TEST_F(MappingTableTest, AttachWritesTheTemplateWhereItsContextAllows) {
    for (const AttachCase& c : kAttachCases) {
        SCOPED_TRACE(c.name);
        Restart();
        // There is no keyword line, so the entry falls into the articulations section, where the
        // call below looks for it.
        ReadTable(std::string("5 ") + c.templateText + "\n");
        int16_t result =
            AttachFromTable(context, kTableArticulations, 5, c.up, c.restFlag, c.contextFlag);
        // The result is 1 only when something was written. A refusal gives 0, just like a missing
        // entry, and only the log tells the two apart.
        EXPECT_EQ(result, c.written[0] != '\0' ? 1 : 0);
        EXPECT_EQ(Score(), c.written);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(MappingTableTest, MissingEntriesGiveOneAlertPerTableAndALineEachTime) {
    ReadTable("articulations\n1 <a/>\nsingle-char-expressions\n1 <b/>\n");
    EXPECT_EQ(AttachFromTable(context, kTableArticulations, 7, true, 0, 0), 0);
    // 600 lies outside the table, so it has to be reported as missing without being used as an
    // index.
    EXPECT_EQ(AttachFromTable(context, kTableArticulations, 600, true, 0, 0), 0);
    EXPECT_EQ(AttachFromTable(context, kTableSingleChar, 3, false, 0, 0), 0);
    EXPECT_EQ(Score(), "");
    EXPECT_EQ(Log(),
              "WARNING: Articulation number 7 not defined in table\n"
              "WARNING: Articulation number 600 not defined in table\n"
              "WARNING: Single char expression number 3 not defined in table\n");
    // Three misses in two tables give two alerts. The articulation alert names 7, the first number
    // missed, and 600 appears only in the log.
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].id, 11);
    EXPECT_NE(Alerts()[0].text.find("Articulation Table to be filled."), std::string::npos);
    EXPECT_NE(Alerts()[0].text.find("Missing Articulation: number 7 !"), std::string::npos);
    EXPECT_EQ(Alerts()[1].id, 12);
    EXPECT_NE(Alerts()[1].text.find("Missing Single char expression: number 3 !"),
              std::string::npos);
}

TEST_F(MappingTableTest, ASecondExportSeesALineRemovedFromTheFile) {
    ReadTable("articulations\n1 <a/>\n2 <b/>\n");
    EXPECT_EQ(AttachFromTable(context, kTableArticulations, 2, true, 0, 0), 1);
    // Uses up the articulation alert of the first export, so the one after Restart can only appear
    // if the once-per-table state was reset.
    EXPECT_EQ(AttachFromTable(context, kTableArticulations, 9, true, 0, 0), 0);
    ASSERT_EQ(Alerts().size(), 1u);

    // The next export re-reads the table, which also shows each alert again.
    Restart();
    ReadTable("articulations\n1 <a/>\n");
    // Number 2 was attached successfully above. It must now be missing, which fails if the slot
    // survives the second read.
    EXPECT_EQ(AttachFromTable(context, kTableArticulations, 2, true, 0, 0), 0);
    EXPECT_EQ(Score(), "");
    EXPECT_EQ(Log(), "WARNING: Articulation number 2 not defined in table\n");
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].id, 11);
}

TEST_F(MappingTableTest, WithoutTheFileNothingIsAttachedAndChordsAreMissingOnce) {
    ReadMappingTable(context, (dir.path() + "/nowhere/").c_str());
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].id, 10);
    EXPECT_EQ(gMappingTables.loaded, 0);
    // With no table loaded, this returns 0 without a log line or an alert, unlike a missing number
    // in a table that was read.
    EXPECT_EQ(AttachFromTable(context, kTableArticulations, 1, true, 0, 0), 0);
    LookUpChord(context, &stats, "C", true);
    // The second missing chord adds nothing: the log and alert checks below expect only the entry
    // for C.
    LookUpChord(context, &stats, "G", true);
    EXPECT_EQ(Score(), "");
    EXPECT_EQ(Log(), "WARNING: chord C is not defined in table\n");
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[1].id, 14);
    EXPECT_EQ(Saved(kRowChordSymbols), 0);
}

TEST_F(MappingTableTest, ChordLookupMatchesNamesExactly) {
    ReadTable("chords\nC <fretboard NAME=\"C\" UPDOWN=\"%s\"/>\n\nCm7 <fretboard NAME=\"Cm7\"/>\n");
    LookUpChord(context, &stats, "Cm7", true);
    LookUpChord(context, &stats, "C", false);
    // Differs from the stored C only in case, so it must count as missing.
    LookUpChord(context, &stats, "c", true);
    // The output follows the order of the lookups, not that of the table. Only C has a %s, so only
    // there does the direction argument show.
    EXPECT_EQ(Score(), "<fretboard NAME=\"Cm7\"/><fretboard NAME=\"C\" UPDOWN=\"DOWN\"/>");
    EXPECT_EQ(Log(),
              "Fretboard/chord recognised, Cm7 as <fretboard NAME=\"Cm7\"/>\n"
              "Fretboard/chord recognised, C as <fretboard NAME=\"C\" UPDOWN=\"%s\"/>\n"
              "WARNING: chord c is not defined in table\n");
    EXPECT_EQ(Saved(kRowChordSymbols), 2);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].id, 14);
}

// The host's chord name is Windows-1252 and the table is read in UTF-8: a name with a letter
// outside ASCII is found whichever of the two the table was saved in.
// Names are compared in UTF-8, and the name field holds 9 characters in either encoding.
TEST_F(MappingTableTest, ChordNamesOutsideAsciiAreFoundInEitherEncoding) {
    struct Case {
        const char* table;  // the chord line
        // Converted to UTF-8 before the comparison: Do\xB0 becomes Do\xC2\xB0, which is how the
        // table holds the name whichever way its line was saved.
        const char* host;   // the host's name, Windows-1252
    } cases[] = {
        {"Do\xB0", "Do\xB0"},
        {"Do\xC2\xB0", "Do\xB0"},
        // Nine characters, 18 bytes in UTF-8.
        {"R\xE9\x80\xE9\xE9\xE9\xE9\xE9\xB0", "R\xE9\x80\xE9\xE9\xE9\xE9\xE9\xB0"},
        {"R\xC3\xA9\xE2\x82\xAC\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC2\xB0",
         "R\xE9\x80\xE9\xE9\xE9\xE9\xE9\xB0"},
        // Ten characters of three bytes each: cut after the ninth, whole.
        {"\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80", "\x80\x80\x80\x80\x80\x80\x80\x80\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Restart();
        ReadTable(std::string("chords\n") + c.table + " <fretboard NAME=\"dim\"/>\n");
        LookUpChord(context, &stats, c.host, true);
        EXPECT_NE(Score().find("<fretboard NAME=\"dim\"/>"), std::string::npos);
        // A name that was not found would raise the missing-chord alert, so an empty list confirms
        // the match.
        EXPECT_TRUE(Alerts().empty());
    }
}

}  // namespace
