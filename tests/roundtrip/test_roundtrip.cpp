// The round trip: random documents are exported as a package, the package is imported into
// a fresh document, and what the package carries must come back equal. Each trip is made
// twice: once by the plug-in alone, which leaves the package's ties, slurs, tuplets, grace
// notes and marks behind, and says so of the first four in its report log, and once
// completed by the host, which brings them back. The marks (articulations, expressions,
// texts, chord symbols, measure expressions and repeat texts, by the sample's mapping
// table) are compared for the trips of whole documents, as diff compares them.
//
// What does not come back, by design of the two plug-ins, and how the comparison treats it:
// - without the completion, grace figures (the exporter marks them SIZE="SMALL", which the
//   importer reads without effect), ties, slurs and tuplets (written as horizontals, which
//   the importer does not build): each lost kind is one report log line per staff with its
//   count, and the measure comes back as full as its figures then are;
// - hidden figures: the exporter only logs them -> hidden cleared;
// - the barline kind of a measure with a repeat: a start or end repeat replaces the kind in
//   the one barline element, and the importer gives it a single line -> kind single;
// - a start and an end repeat on one measure: the exporter writes END_REFRAIN only -> the
//   start repeat is lost. (A start repeat alone is written at the end of its measure, one
//   barline later than the host draws it, and the importer sets it on that same measure,
//   so it comes back where it was.)
// - a measure of a staff with no figures in layers 1 and 2: the exporter fills it with a
//   whole rest -> one whole rest in layer 1;
// - partial and custom barline kinds are written as a single line; the comparison already
//   reads them as one.
// What the generator leaves out because it cannot come back:
// - TENOR8, BASSOLD and TAB (imported as TENOR, BASS, EMPTY);
// - a staff's first clef above BARITONE given only in its staff record: the exporter takes
//   only TREBLE to BARITONE from there (the same fault as at a region's start, below);
// - four wholes (16384 units: no such value on import), beat durations outside the
//   exporter's table (written over 4), keys outside -7..7 and non-standard keys (the
//   exporter abandons such a measure), staves of other than 1 or 5 lines (no staff built);
// - notes outside the octaves of the exporter's accidental memory (it clamps them, so an
//   accidental can be judged against the wrong octave), and chord notes on one step;
// - ties, slurs and tuplets across barlines (a region's edge would cut them), overlapping
//   slurs (the host's marks pair in turn), tuplets of other than the conventional ratio
//   (the package carries only their number) and the grace slash;
// - layers 3 and 4, lyrics, measure texts (never written), noteheads (the importer maps the
//   shapes to other glyphs),
//   parenthesised accidentals, staff names, layout, and the clefs of a clef list after its
//   first (a measure's header holds one clef): the comparison does not look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/document_diff.h"
#include "cli/score_compare.h"
#include "platform/document_file.h"
#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/selection_region.h"
#include "platform/import_completion.h"
#include "platform/imported_documents.h"
#include "platform/mapping_table_lines.h"
#include "platform/mark_completion.h"
#include "platform/session.h"
#include "tests/roundtrip/random_score.h"
#include "tests/support/plugin_runner.h"
#include "tests/support/score_builder.h"
#include "tests/support/test_support.h"

namespace {

using zcli::BarlineKind;
using zcli::FigureKind;
using zcli::FigureView;
using zcli::ScoreView;

// The original with what the trip loses taken out of its entries: hidden figures always;
// without the completion also grace notes, ties, tuplets and slurs.
zhost::Document WithoutLosses(const zhost::Document& original, bool complete) {
    zhost::Document copy = original;
    uint32_t entryFlags = ENTRY_FLAG_HIDDEN;
    uint16_t marks = 0;
    uint32_t noteFlags = 0;
    if (!complete) {
        entryFlags |= ENTRY_FLAG_GRACE | ENTRY_FLAG_TUPLET_START;
        marks = ENTRY_MARK_IN_TUPLET | ENTRY_MARK_SLUR;
        noteFlags = NOTE_FLAG_TIE_START | NOTE_FLAG_TIE_END;
    }
    original.forEachFrame([&](int16_t staff, int m, int layer, const zhost::Bytes& frame) {
        zhost::Bytes entries = frame;
        for (size_t at = 0; at + ENTRY_RECORD_SIZE <= entries.size(); at += ENTRY_RECORD_SIZE) {
            uint8_t* entry = entries.data() + at;
            SetEntryFlags(entry, EntryFlags(entry) & ~entryFlags);
            SetEntryMarks(entry, (uint16_t)(EntryMarks(entry) & ~marks));
            for (int i = 0; i < EntryReadableNotes(entry); ++i)
                SetNoteFlags(EntryNote(entry, i), NoteFlags(EntryNote(entry, i)) & ~noteFlags);
        }
        copy.storeFrame(staff, m, layer, entries);
    });
    return copy;
}

// The view of the original with what does not come back by design taken out.
ScoreView ExpectedAfterRoundTrip(const zhost::Document& original, bool complete) {
    ScoreView view = zcli::ReadScoreView(WithoutLosses(original, complete));
    for (zcli::MeasureView& m : view.measures) {
        if (m.startRepeat || m.endRepeat) m.barline = BarlineKind::Single;
        if (m.endRepeat) m.startRepeat = false;
    }
    for (zcli::StaffView& staff : view.staves) {
        for (zcli::StaffMeasureView& m : staff.measures) {
            if (m.layers[0].empty() && m.layers[1].empty()) {
                FigureView whole;
                whole.kind = FigureKind::Rest;
                whole.baseUnits = 4096;
                m.layers[0].push_back(whole);
                m.lengths[0] = 4096;
            }
        }
    }
    return view;
}

// The plug-in's report log for a package of `part` (the exported slots from `firstSlot`):
// per staff, one line per kind of horizontal in it and one for its grace figures.
std::string ExpectedReportLog(const ScoreView& part, int firstSlot) {
    std::string log;
    for (size_t s = 0; s < part.staves.size(); ++s) {
        int slurMarks = 0, ties = 0, tuplets = 0, graces = 0;
        for (const zcli::StaffMeasureView& m : part.staves[s].measures) {
            for (const std::vector<FigureView>& layer : m.layers) {
                for (const FigureView& f : layer) {
                    slurMarks += f.slur;
                    tuplets += f.tuplet.number > 0;
                    graces += f.grace;
                    for (const zcli::TieView& tie : f.ties) ties += tie.start;
                }
            }
        }
        std::string staff = std::to_string(firstSlot + (int)s);
        const std::pair<const char*, int> kinds[] = {
            {"SLUR", slurMarks / 2}, {"TIE", ties}, {"TUPLE", tuplets}};
        for (const auto& kind : kinds)
            if (kind.second > 0)
                log += std::string("Error: ") + kind.first + " horizontals not built in staff " +
                       staff + ": " + std::to_string(kind.second) + " \n";
        if (graces > 0)
            log += "Error: small (grace) figures built as plain figures in staff " + staff + ": " +
                   std::to_string(graces) + " \n";
    }
    return log;
}

std::string Lines(const std::vector<std::string>& lines, size_t most = 20) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < most; ++i) text += "  " + lines[i] + "\n";
    if (lines.size() > most) text += "  ... " + std::to_string(lines.size() - most) + " more\n";
    return text;
}

std::string AlertTexts(const testsupport::PluginRun& run) {
    std::vector<std::string> texts;
    for (const zhost::AlertShown& alert : run.alerts) texts.push_back(alert.text);
    return Lines(texts);
}

// The part of a view that a region export carries: its slots and measures, renumbered
// from 1 on import.
ScoreView Slice(const ScoreView& view, const SelectionRegion& region) {
    ScoreView part;
    for (int m = region.startMeasure; m <= region.endMeasure; ++m)
        part.measures.push_back(view.measures[m - 1]);
    for (int s = region.startSlot; s <= region.endSlot; ++s) {
        zcli::StaffView staff = view.staves[s - 1];
        staff.measures.assign(staff.measures.begin() + (region.startMeasure - 1),
                              staff.measures.begin() + region.endMeasure);
        part.staves.push_back(staff);
    }
    return part;
}

// Fault left in place in the exporter: at the first measure of a region, a clef held from
// an earlier measure is only taken when it is 0 to 7 (TREBLE to BARITONE); a held
// MEZZOSOPRANO, SOPRANO, PERCUS2LINES, 8TREBLE, 8BASS or EMPTY is replaced by the clef the
// export had before (TREBLE, or the previous staff's). Until that is mended, region trips
// write such a held clef into the region's first measure, which changes no music.
void HoldHighClefsIntoRegion(zhost::Document& doc, const SelectionRegion& region) {
    ScoreView view = zcli::ReadScoreView(doc);
    testsupport::ScoreBuilder builder(doc);
    for (int s = region.startSlot; s <= region.endSlot; ++s) {
        int16_t staff = doc.staffOfSlot(s);
        const uint16_t key[4] = {(uint16_t)staff, (uint16_t)region.startMeasure, 0, 0};
        int clef = view.staves[s - 1].measures[region.startMeasure - 1].clef;
        if (clef > 7 && doc.find(zhost::MakeKey(TAG_STAFF_MEASURE, key)) == nullptr)
            builder.SetMeasureClef(staff, region.startMeasure, (int16_t)clef);
    }
}

struct Trip {
    const SelectionRegion* region = nullptr;  // null: the whole document
    zhost::Document* target = nullptr;        // the document open before the import
    bool complete = true;                     // the host completes the import
    std::string keep;                         // not empty: the package and the imported
                                              // document are kept in this folder
    bool marks = false;                       // the document has marks: the sample's table
};

// Exports `original`, imports the package into `trip.target` and returns the differences
// from what should have come back; failures of the runs come back as lines too.
std::vector<std::string> RoundTrip(zhost::Document& original, const Trip& trip) {
    testsupport::TempDir dir;
    // A mapping table beside the package keeps the table's notice out of the run; the marks
    // take their numbers from the sample's.
    const std::string table =
        trip.marks
            ? testsupport::ReadFile(std::string(ZORVE_SOURCE_DIR) + "/samples/ExportZORVEXML.tab")
            : std::string();
    testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), table);
    zhost::CurrentSession().reset();
    zhost::CurrentSession().quiet = true;
    testsupport::PluginRun exported = testsupport::RunExport(
        original, trip.region, testsupport::UserScript::Typing(dir.file("song")));
    if (!exported.loaded) return {"export not loaded: " + exported.error};
    if (!exported.alerts.empty()) return {"export alerts:\n" + AlertTexts(exported)};

    std::string header = dir.file("song.zdf/song.zdf");
    testsupport::PluginRun read =
        testsupport::RunImport(*trip.target, testsupport::UserScript::Typing(header));
    if (!read.loaded) return {"import not loaded: " + read.error};
    if (!read.alerts.empty()) return {"import alerts:\n" + AlertTexts(read)};
    if (trip.complete) {
        std::vector<std::string> problems;
        zhost::CompleteImport(*trip.target, zhost::ImportedScoreDocuments(header),
                              [&](const std::string& line) { problems.push_back(line); });
        zhost::MarkDefinitions signs;
        signs.glyphs = roundtrip::SampleSignGlyphs();
        zhost::CompleteMarks(*trip.target, zhost::ImportedScoreDocuments(header), table, signs,
                             [&](const std::string& line) { problems.push_back(line); });
        if (!problems.empty()) return {"completion problems:\n" + Lines(problems)};
    }
    if (!trip.keep.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(trip.keep, ignored);
        std::filesystem::copy(dir.file("song.zdf"), trip.keep + "/song.zdf",
                              std::filesystem::copy_options::recursive, ignored);
        std::string error;
        zhost::SaveDocumentFile(trip.keep + "/imported.json", *trip.target, true, &error);
    }

    ScoreView whole = zcli::ReadScoreView(original);
    ScoreView expected = ExpectedAfterRoundTrip(original, trip.complete);
    if (trip.region != nullptr) {
        whole = Slice(whole, *trip.region);
        expected = Slice(expected, *trip.region);
    }
    std::string log = testsupport::ReadFile(dir.file("song.zdf/report.log"));
    std::string expectedLog = ExpectedReportLog(whole, trip.region ? trip.region->startSlot : 1);
    if (log != expectedLog) return {"import report log:\n" + log + "expected:\n" + expectedLog};
    std::vector<std::string> differences =
        zcli::CompareScores(expected, zcli::ReadScoreView(*trip.target));
    // The marks of a whole document come back with the completion, as diff compares them.
    if (trip.marks && trip.complete && trip.region == nullptr)
        for (const zcli::Difference& d : zcli::CompareDocuments(original, *trip.target))
            if (d.aspect == zcli::Aspect::Articulations || d.aspect == zcli::Aspect::Expressions ||
                d.aspect == zcli::Aspect::ChordSymbols || d.aspect == zcli::Aspect::RepeatTexts)
                differences.push_back(d.line);
    return differences;
}

// ZORVE_ROUNDTRIP_SEED=n replays one document; ZORVE_ROUNDTRIP_COUNT=n runs n of them;
// ZORVE_ROUNDTRIP_KEEP=DIR keeps each document's package and what was imported from it in
// DIR/seed-n, so that two builds can be compared byte for byte.
uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? strtoull(value, nullptr, 10) : fallback;
}

// Most documents go whole into a new document; every tenth may run over several pages.
// Every third exports a random region of staves and measures instead, and every fourth is
// imported over another random document, which the import must replace entirely.
TEST(RoundTrip, RandomDocumentsComeBackAsTheyWereExported) {
    const uint64_t first = EnvNumber("ZORVE_ROUNDTRIP_SEED", 1);
    const uint64_t count =
        getenv("ZORVE_ROUNDTRIP_SEED") ? 1 : EnvNumber("ZORVE_ROUNDTRIP_COUNT", 300);
    int failures = 0;
    for (uint64_t seed = first; seed < first + count && failures < 3; ++seed) {
        zhost::Document original, target;
        roundtrip::ScoreShape shape;
        if (seed % 10 == 0) shape.maxMeasures = 30;  // over several systems and pages
        shape.marks = true;
        roundtrip::BuildRandomScore(seed, shape, original);
        if (seed % 4 == 0)
            roundtrip::BuildRandomScore(seed + 1000000, roundtrip::ScoreShape{}, target);
        Trip trip;
        trip.target = &target;
        trip.marks = true;
        if (const char* keep = getenv("ZORVE_ROUNDTRIP_KEEP"))
            trip.keep = std::string(keep) + "/seed-" + std::to_string(seed);
        SelectionRegion region = zhost::WholeDocumentRegion(original);
        if (seed % 3 == 0) {
            roundtrip::Random r(seed + 2000000);
            region.startSlot = (int16_t)r.between(1, region.endSlot);
            region.endSlot = (int16_t)r.between(region.startSlot, region.endSlot);
            region.startMeasure = (int16_t)r.between(1, region.endMeasure);
            region.endMeasure = (int16_t)r.between(region.startMeasure, region.endMeasure);
            trip.region = &region;
            HoldHighClefsIntoRegion(original, region);
        }
        // The plug-in alone, then completed by the host.
        std::vector<std::string> differences;
        for (bool complete : {false, true}) {
            trip.complete = complete;
            differences = RoundTrip(original, trip);
            if (!differences.empty()) break;
        }
        if (!differences.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << (trip.complete ? ", completed" : ", not completed")
                          << " (replay with ZORVE_ROUNDTRIP_SEED=" << seed << "), slots "
                          << region.startSlot << "-" << region.endSlot << ", measures "
                          << region.startMeasure << "-" << region.endMeasure
                          << (seed % 4 == 0 ? ", imported over another document" : "")
                          << ": what came back differs, original -> imported:\n"
                          << Lines(differences);
        }
    }
}

// What came back once must come back again unchanged: the importer builds nothing that
// the exporter cannot write.
//
// Fault left in place in the exporter: its time signature table has no beat of 64 units,
// which the importer builds for a denominator of 64, so an imported 9/64 is exported again
// as 9/4. Until that is mended, these documents have no x/64 measures.
TEST(RoundTrip, AnImportedDocumentGoesThroughAgainUnchanged) {
    const uint64_t count = EnvNumber("ZORVE_ROUNDTRIP_COUNT", 300) / 3;
    roundtrip::ScoreShape shape;
    shape.sixtyFourthBeats = false;
    int failures = 0;
    for (uint64_t seed = 1; seed <= count && failures < 3; ++seed) {
        zhost::Document original, once, twice;
        roundtrip::BuildRandomScore(seed, shape, original);
        std::vector<std::string> differences = RoundTrip(original, Trip{nullptr, &once, true, ""});
        if (differences.empty()) differences = RoundTrip(once, Trip{nullptr, &twice, true, ""});
        if (!differences.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": the second trip differs, once -> twice:\n"
                          << Lines(differences);
        }
    }
}

}  // namespace
