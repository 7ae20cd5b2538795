// The round trip: random documents are exported as a package, the package is imported into
// a fresh document, and what the package carries must come back equal.
//
// What does not come back, by design of the two plug-ins, and how the comparison treats it:
// - grace figures: the exporter marks them SIZE="SMALL", which the importer reads without
//   effect (it takes grace from STATUS, which the exporter never writes) -> grace cleared;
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
// - TENOR8, BASSOLD and TAB (imported as TENOR, BASS, EMPTY) and clef lists;
// - four wholes (16384 units: no such value on import), beat durations outside the
//   exporter's table (written over 4), keys outside -7..7 and non-standard keys (the
//   exporter abandons such a measure), staves of other than 1 or 5 lines (no staff built);
// - notes outside the octaves of the exporter's accidental memory (it clamps them, so an
//   accidental can be judged against the wrong octave), and chord notes on one step;
// - layers 3 and 4, ties, slurs, tuplets, texts, lyrics, chord symbols, articulations,
//   expressions and repeat texts (not built on import), noteheads (the importer maps the
//   shapes to other glyphs), parenthesised accidentals, staff names and layout: the
//   comparison does not look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/score_compare.h"
#include "platform/session.h"
#include "tests/roundtrip/random_score.h"
#include "tests/support/plugin_runner.h"
#include "tests/support/test_support.h"

namespace {

using zcli::BarlineKind;
using zcli::FigureKind;
using zcli::FigureView;
using zcli::ScoreView;

// The view of the original with what does not come back by design taken out.
ScoreView ExpectedAfterRoundTrip(ScoreView view) {
    for (zcli::MeasureView& m : view.measures) {
        if (m.startRepeat || m.endRepeat) m.barline = BarlineKind::Single;
        if (m.endRepeat) m.startRepeat = false;
    }
    for (zcli::StaffView& staff : view.staves) {
        for (zcli::StaffMeasureView& m : staff.measures) {
            for (std::vector<FigureView>& layer : m.layers)
                for (FigureView& f : layer) f.grace = f.hidden = false;
            if (m.layers[0].empty() && m.layers[1].empty()) {
                FigureView whole;
                whole.kind = FigureKind::Rest;
                whole.baseUnits = 4096;
                m.layers[0].push_back(whole);
            }
        }
    }
    return view;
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

// Exports `original`, imports the package into a fresh document and returns the
// differences from what should have come back; failures of the runs come back as lines too.
std::vector<std::string> RoundTrip(zhost::Document& original) {
    testsupport::TempDir dir;
    // An empty mapping table beside the package keeps the table's notice out of the run.
    testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), "");
    zhost::CurrentSession().reset();
    zhost::CurrentSession().quiet = true;
    testsupport::PluginRun exported =
        testsupport::RunExport(original, nullptr, testsupport::UserScript::Typing(dir.file("song")));
    if (!exported.loaded) return {"export not loaded: " + exported.error};
    if (!exported.alerts.empty()) return {"export alerts:\n" + AlertTexts(exported)};

    zhost::Document imported;
    std::string header = dir.file("song.zdf/song.zdf");
    testsupport::PluginRun read =
        testsupport::RunImport(imported, testsupport::UserScript::Typing(header));
    if (!read.loaded) return {"import not loaded: " + read.error};
    if (!read.alerts.empty()) return {"import alerts:\n" + AlertTexts(read)};
    std::string log = testsupport::ReadFile(dir.file("song.zdf/report.log"));
    if (!log.empty()) return {"import report log:\n" + log};

    return zcli::CompareScores(ExpectedAfterRoundTrip(zcli::ReadScoreView(original)),
                               zcli::ReadScoreView(imported));
}

// ZORVE_ROUNDTRIP_SEED=n replays one document; ZORVE_ROUNDTRIP_COUNT=n runs n of them.
uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? strtoull(value, nullptr, 10) : fallback;
}

TEST(RoundTrip, RandomDocumentsComeBackAsTheyWereExported) {
    const uint64_t first = EnvNumber("ZORVE_ROUNDTRIP_SEED", 1);
    const uint64_t count = getenv("ZORVE_ROUNDTRIP_SEED") ? 1 : EnvNumber("ZORVE_ROUNDTRIP_COUNT", 300);
    int failures = 0;
    for (uint64_t seed = first; seed < first + count && failures < 3; ++seed) {
        zhost::Document original;
        roundtrip::BuildRandomScore(seed, roundtrip::ScoreShape{}, original);
        std::vector<std::string> differences = RoundTrip(original);
        if (!differences.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << " (replay with ZORVE_ROUNDTRIP_SEED=" << seed
                          << "): what came back differs, original -> imported:\n"
                          << Lines(differences);
        }
    }
}

}  // namespace
