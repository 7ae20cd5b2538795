// zorve-bench: the plug-ins' speed and memory on generated scores, against the two floors.
//
//   zorve-bench            the full set: 1 staff of 1,000, 10,000 and 32,000 measures; 8 and
//                          32 staves of 1,000 measures; document files of 1 × 32,000 and
//                          4 × 25,000 staff-measures; one layer of 2,000, 8,000 and 32,000
//                          figures
//   zorve-bench --quick    small scores only, for a check after a change
//
// The host numbers measures with 16-bit values, so a score holds at most 32,767 measures:
// the longest single-staff case is 32,000 measures, and 4 staves × 25,000 measures gives the
// document file 100,000 staff-measures.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/long_layer.h"
#include "bench/report_table.h"

namespace {

struct Shape {
    int staves, measures;
};

// One staff at growing lengths. Only these results go to the scaling table; the other tables of
// plug-in results also take the kStaves rows.
const Shape kScaling[] = {{1, 1000}, {1, 10000}, {1, 32000}};
// The length stays the same while the number of staves grows.
const Shape kStaves[] = {{8, 1000}, {32, 1000}};
const Shape kDocumentFiles[] = {{1, 32000}, {4, 25000}};

// A frame holds at most 32,767 entries.
const int kLongLayers[] = {2000, 8000, 32000};
// The quick set leaves out the longest layer.
const int kQuickLongLayers[] = {2000, 8000};

// The quick lists follow the same split as the full ones, with fewer and smaller scores.
const Shape kQuickScaling[] = {{1, 1000}, {1, 4000}};
const Shape kQuickStaves[] = {{8, 500}};
const Shape kQuickDocumentFiles[] = {{1, 4000}};

// Takes the first "model name" line and skips the colon and the space after it, so "model name :
// X" gives "X". If the file cannot be opened the loop never runs and the fallback text is
// returned.
std::string CpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 10, "model name") == 0) return line.substr(line.find(':') + 2);
    return "unknown processor";
}

// Returns an empty string on failure, which main turns into a message and exit status 1.
std::string MakeWorkFolder() {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error) return std::string();
    std::string pattern = base + "/zorve-bench-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

// The best of each figure over `rounds` processes: on a shared machine one process can run
// slow from start to end, which the best of its own runs cannot undo.
void KeepBest(const zbench::CaseResult& next, zbench::CaseResult* best) {
    // A failure sticks: a failed round replaces the best so far, and later good rounds do not
    // bring the case back. Instability in one round therefore still fails the whole benchmark.
    if (!next.ok || !best->ok) {
        if (!next.ok) *best = next;
        return;
    }
    auto low = [](double a, double b) { return a < b ? a : b; };
    // Each time is lowered on its own, so the kept figures may come from different rounds: an
    // import of 2.0 s and then 1.8 s keeps 1.8 s. The byte counts and the resident size stay those
    // of the first round. A side that was not timed is 0 in every round and stays 0.
    best->buildSeconds = low(best->buildSeconds, next.buildSeconds);
    best->exportSeconds = low(best->exportSeconds, next.exportSeconds);
    best->writeFloorSeconds = low(best->writeFloorSeconds, next.writeFloorSeconds);
    best->bulkWriteSeconds = low(best->bulkWriteSeconds, next.bulkWriteSeconds);
    best->importSeconds = low(best->importSeconds, next.importSeconds);
    best->parseFloorSeconds = low(best->parseFloorSeconds, next.parseFloorSeconds);
    best->completeSeconds = low(best->completeSeconds, next.completeSeconds);
}

// The array is taken by reference so that N is deduced, which lets the lists of different lengths
// and main's single case share this function.
template <size_t N>
void RunCases(const zbench::BenchSettings& settings, int rounds, const Shape (&shapes)[N],
              std::vector<zbench::CaseResult>* out) {
    for (const Shape& shape : shapes) {
        // Progress goes to stderr, so that stdout holds only the report.
        fprintf(stderr, "plug-ins: %d staves × %d measures ...\n", shape.staves, shape.measures);
        // The first round sets the starting values; with the default of one round the loop below
        // does not run.
        zbench::CaseResult best = zbench::RunPluginCase(settings, shape.staves, shape.measures);
        for (int round = 1; round < rounds; ++round)
            KeepBest(zbench::RunPluginCase(settings, shape.staves, shape.measures), &best);
        out->push_back(best);
    }
}

}  // namespace

// Reads the options, settles the work folder, runs the selected cases one after another, prints
// the tables and turns any failed case into exit status 1.
int main(int argc, char** argv) {
    CLI::App app{"zorve-bench: export and import speed and memory against the floors"};
    app.name("zorve-bench");
    bool quick = false;
    zbench::BenchSettings settings;
    app.add_flag("--quick", quick, "small scores only");
    // At least one run is required, because the figures are set by run 0.
    app.add_option("--repeat", settings.repeat,
                   "timed runs per figure in one process (the best is kept)")
        ->check(CLI::Range(1, 100));
    int rounds = 1;
    app.add_option("--rounds", rounds,
                   "processes per plug-in case (the best of each figure is kept)")
        ->check(CLI::Range(1, 20));
    app.add_option("--work", settings.work,
                   "folder for the packages (default: a new temporary one)");
    // Stays empty unless --case is given; the selections below test for that.
    std::vector<int> only;
    app.add_option("--case", only, "only the plug-in case of STAVES MEASURES (for profiling)")
        ->expected(2)
        ->type_name("STAVES MEASURES");
    app.add_option("--only", settings.only,
                   "with --case: time only the exports, or only the imports")
        ->check(CLI::IsMember({"export", "import"}))
        ->needs("--case");
    std::vector<int> onlyDocument;
    // 0 means not given, which is unambiguous because the option accepts values from 1 up.
    int onlyLayer = 0;
    // Excludes --case but not --document: given together, the layer case and the document-file
    // case both run.
    app.add_option("--layer", onlyLayer, "only the long-layer case of N figures (for profiling)")
        ->check(CLI::Range(1, 32767))
        ->excludes("--case");
    app.add_option("--document", onlyDocument,
                   "only the document-file case of STAVES MEASURES (for profiling)")
        ->expected(2)
        ->type_name("STAVES MEASURES")
        ->excludes("--case");
    // Returns from main on a bad option or on --help, so no work folder has been created by then.
    CLI11_PARSE(app, argc, argv);

    // Remembered before the path is filled in, because only a folder made here may be deleted at
    // the end.
    bool ownFolder = settings.work.empty();
    if (ownFolder) settings.work = MakeWorkFolder();
    if (settings.work.empty()) {
        fprintf(stderr, "zorve-bench: cannot create a work folder\n");
        return 1;
    }
    // Set before the first case, since the forked children inherit the environment. The last
    // argument replaces a value that is already set.
    setenv("ZORVE_REGISTRY", (settings.work + "/registry.json").c_str(), 1);

    printf("## zorve-bench%s\n\n", quick ? " --quick" : "");
    printf("%s, %ld processors; best of %d runs in each of %d processes per figure\n",
           CpuName().c_str(), sysconf(_SC_NPROCESSORS_ONLN), settings.repeat, rounds);

    std::vector<zbench::CaseResult> scaling, staves;
    std::vector<zbench::DocumentFileResult> files;
    // A single case is reported with the scaling rows and leaves `staves` empty.
    if (!only.empty()) {
        const Shape one[] = {{only[0], only[1]}};
        RunCases(settings, rounds, one, &scaling);
    } else if (!onlyDocument.empty() || onlyLayer > 0) {
        // the document-file or long-layer case alone, below
    } else if (quick) {
        RunCases(settings, rounds, kQuickScaling, &scaling);
        RunCases(settings, rounds, kQuickStaves, &staves);
    } else {
        RunCases(settings, rounds, kScaling, &scaling);
        RunCases(settings, rounds, kStaves, &staves);
    }
    // The list stays empty when only a plug-in case or only a layer was asked for.
    std::vector<Shape> documentFiles;
    if (!onlyDocument.empty())
        documentFiles.push_back({onlyDocument[0], onlyDocument[1]});
    else if (only.empty() && onlyLayer == 0 && quick)
        documentFiles.assign(std::begin(kQuickDocumentFiles), std::end(kQuickDocumentFiles));
    else if (only.empty() && onlyLayer == 0 && !quick)
        documentFiles.assign(std::begin(kDocumentFiles), std::end(kDocumentFiles));
    for (const Shape& shape : documentFiles) {
        fprintf(stderr, "document file: %d staves × %d measures ...\n", shape.staves,
                shape.measures);
        zbench::DocumentFileResult best =
            zbench::RunDocumentFileCase(settings, shape.staves, shape.measures);
        // Stops at the first failure, and the failed record becomes the result. As with the
        // plug-in cases, the best save and the best load may come from different rounds.
        for (int round = 1; round < rounds && best.ok; ++round) {
            zbench::DocumentFileResult next =
                zbench::RunDocumentFileCase(settings, shape.staves, shape.measures);
            if (!next.ok) best = next;
            if (next.saveSeconds < best.saveSeconds) best.saveSeconds = next.saveSeconds;
            if (next.loadSeconds < best.loadSeconds) best.loadSeconds = next.loadSeconds;
        }
        files.push_back(best);
    }

    // Selected in the same way: --layer gives one entry, --case or --document alone gives none.
    std::vector<int> layers;
    if (onlyLayer > 0)
        layers.push_back(onlyLayer);
    else if (only.empty() && onlyDocument.empty() && quick)
        layers.assign(std::begin(kQuickLongLayers), std::end(kQuickLongLayers));
    else if (only.empty() && onlyDocument.empty())
        layers.assign(std::begin(kLongLayers), std::end(kLongLayers));
    std::vector<zbench::LongLayerResult> longLayers;
    for (int figures : layers) {
        fprintf(stderr, "one layer of %d figures ...\n", figures);
        // Each length runs in one process; --rounds has no effect here, --repeat does.
        longLayers.push_back(zbench::RunLongLayerCase(settings, figures));
    }

    // A copy, because the scaling table needs the single-staff rows on their own.
    std::vector<zbench::CaseResult> all = scaling;
    all.insert(all.end(), staves.begin(), staves.end());
    zbench::Targets targets;
    zbench::PrintFloorTable(all, targets);
    zbench::PrintScalingTable(scaling, targets);
    zbench::PrintMemoryTable(all);
    zbench::PrintCompletionTable(all);
    zbench::PrintDocumentFileTable(files, targets);
    zbench::PrintLongLayerTable(longLayers);
    zbench::PrintFailures(all, files);

    // A folder named with --work is kept. A failed removal is reported but does not change the
    // exit status.
    if (ownFolder) {
        std::error_code error;
        std::filesystem::remove_all(settings.work, error);
        if (error) fprintf(stderr, "zorve-bench: %s left behind\n", settings.work.c_str());
    }
    // The long layers count here too; their failures are shown in their own table, since
    // PrintFailures is not given them.
    bool failed = false;
    for (const auto& c : all) failed = failed || !c.ok;
    for (const auto& f : files) failed = failed || !f.ok;
    for (const auto& l : longLayers) failed = failed || !l.ok;
    return failed ? 1 : 0;
}
