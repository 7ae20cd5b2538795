/*
 * Measures how the import copes with very many figures in a single layer of one measure. The child
 * process writes a generated part score, then in each run imports it and parses the same file with
 * empty handlers, keeping the best time of each. The entries found in the imported document are
 * compared with the number of figures written, so an import that drops some fails instead of
 * looking fast. The results are printed as a Markdown table.
 */
#include "bench/long_layer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/child_process.h"
#include "bench/floors.h"
#include "bench/plugin_session.h"

namespace zbench {

namespace {

using Clock = std::chrono::steady_clock;

// The part score document: one measure in the treble clef whose first layer holds
// `figures` quarter notes, every fourth one a chord of two notes.
std::string LongLayerDocument(int figures) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SZF_Part><score ID=\"1\" TYPE=\"NORMAL\" "
        "INSTRUMENT=\"Fl.\"><measure PROGRESSIVE=\"1\" ID=\"1\"><header><clef TYPE=\"TREBLE\" "
        "SIZE=\"NORMAL\"/><keysignature TYPE=\"DOM\"/></header><timesignature TYPE=\"C\"/>"
        "<layer NUMBER=\"1\">";
    // The longer form, the chord, stays under 150 characters with a five-digit ID, so nothing is
    // cut off.
    char figure[200];
    for (int i = 1; i <= figures; ++i) {
        // A chord has two notes but is one figure with one ID. Figure 4 becomes a chord with
        // heights 4 and 6, figure 5 a note with height 5.
        if (i % 4 == 0)
            snprintf(
                figure, sizeof figure,
                "<chord ID=\"%d\" DURATION=\"D1_4\" STEM=\"UP\"><chordnote ID=\"1\" HEIGHT=\"%d\">"
                "</chordnote><chordnote ID=\"2\" HEIGHT=\"%d\"></chordnote></chord>",
                i, i % 7, i % 7 + 2);
        else
            snprintf(figure, sizeof figure,
                     "<note ID=\"%d\" DURATION=\"D1_4\" STEM=\"UP\" HEIGHT=\"%d\"></note>", i,
                     i % 9);
        text += figure;
    }
    return text + "</layer><barline TYPE=\"INVISIBLE\"/></measure></score></SZF_Part>";
}

// Divides the size of the frame by 146 to get the entries, so 292,000 bytes count as 2,000. A
// document without slots or without this frame gives 0, which the caller then reports as a
// mismatch.
int EntriesOfLayer(const zhost::Document& document) {
    if (document.slots().empty()) return 0;
    const zhost::Bytes* frame = document.frame(document.slots()[0], 1, 1);
    return frame ? (int)(frame->size() / 146) : 0;
}

LongLayerResult LongLayerCase(const BenchSettings& settings, int figures) {
    LongLayerResult r;
    r.figures = figures;
    r.ok = true;
    std::string error;
    if (!LoadPlugins(&error)) {
        Fail(&r, error);
        return r;
    }
    const std::string folder = settings.work + "/long-layer-" + std::to_string(figures);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/1.long.szf";
    const std::string text = LongLayerDocument(figures);
    // The temporary stream closes the file at the end of the statement, before the first import
    // opens it.
    std::ofstream(path, std::ios::binary) << text;
    r.partScoreBytes = (int64_t)text.size();
    for (int run = 0; run < settings.repeat && r.ok; ++run) {
        // A new document for each run, made before the clock starts.
        auto imported = std::make_unique<zhost::Document>();
        auto start = Clock::now();
        PluginOutcome outcome = RunImport(*imported, path);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!outcome.ran) Fail(&r, "import: " + outcome.error);
        if (run == 0 || seconds < r.importSeconds) r.importSeconds = seconds;
        r.entries = EntriesOfLayer(*imported);
        bool parsed = false;
        // Runs right after the import, so that a slow spell of the machine affects both figures.
        double floor = TimeEmptySaxParse({path}, &parsed);
        if (!parsed) Fail(&r, "the part score document does not parse");
        if (run == 0 || floor < r.parseFloorSeconds) r.parseFloorSeconds = floor;
    }
    // Checked only when nothing failed before, so that the first message is kept. The count is
    // that of the last run.
    if (r.ok && r.entries != figures)
        Fail(&r, "the import built " + std::to_string(r.entries) + " entries");
    std::filesystem::remove_all(folder);
    return r;
}

}  // namespace

// The `failed` record carries the figure count, so the table can still name the case when the
// child gives no result.
LongLayerResult RunLongLayerCase(const BenchSettings& settings, int figures) {
    LongLayerResult failed;
    failed.figures = figures;
    return InChild(
        failed, [&] { return LongLayerCase(settings, figures); }, nullptr);
}

void PrintLongLayerTable(const std::vector<LongLayerResult>& rows) {
    // Without rows, as after --case, not even the heading is printed.
    if (rows.empty()) return;
    printf(
        "\n### One long layer (one measure; the import against the parse of the same "
        "document)\n\n");
    printf("| figures | part score MB | import s | SAX s | import/SAX | import µs/figure |\n");
    printf("|---:|---:|---:|---:|---:|---:|\n");
    for (const LongLayerResult& r : rows) {
        // A failed case may have a parse time of 0, so its row is printed without the ratios.
        if (!r.ok) {
            printf("| %d | FAILED: %s | | | | |\n", r.figures, r.error);
            continue;
        }
        // The last column is the import time per figure in microseconds: 0.5 s for 8,000 figures
        // gives 62.50. If it grows with the length of the layer, the import takes more than linear
        // time.
        printf("| %d | %.2f | %.3f | %.4f | %.1f | %.2f |\n", r.figures,
               r.partScoreBytes / (1024.0 * 1024.0), r.importSeconds, r.parseFloorSeconds,
               r.importSeconds / r.parseFloorSeconds, r.importSeconds * 1e6 / r.figures);
    }
}

}  // namespace zbench
