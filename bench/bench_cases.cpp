/*
 * Measures two kinds of case on generated scores: export and import through the plug-ins, and
 * saving and loading the host's own document file. Each public function runs its case in a forked
 * child through InChild, which copies the record's raw bytes through a pipe, so the records must
 * stay free of pointers and strings. In a plug-in case the counted export has to come first: its
 * files are the input of the import and of both floors. A failure is written into the record with
 * Fail, and no further run starts after it.
 */
#include "bench/bench_cases.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/child_process.h"
#include "bench/floors.h"
#include "bench/heap_meter.h"
#include "bench/plugin_session.h"
#include "bench/score_document.h"
#include "platform/document_file.h"
#include "platform/import_completion.h"
#include "platform/imported_documents.h"

namespace zbench {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never goes back, so a change of the system time during a run cannot distort a
// figure.
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Accepts a name that starts with a digit from 1 to 9 and ends in ".szf": "1.long.szf" passes,
// "score.zdf" does not. The length test comes before the compare because size() - 4 would wrap
// around for a shorter name.
bool IsPartScore(const std::string& name) {
    return !name.empty() && name[0] >= '1' && name[0] <= '9' && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".szf") == 0;
}
// What the exporter wrote: everything but the importer's report log.
bool IsExportOutput(const std::string& name) { return name != "report.log"; }

// For example "plugins" with 8 staves and 1000 measures gives "<work>/plugins-8x1000". Repeated
// rounds of a case share the name, which works because each case removes its folder at the end.
std::string CaseFolder(const BenchSettings& settings, const char* kind, int staves, int measures) {
    return settings.work + "/" + kind + "-" + std::to_string(staves) + "x" +
           std::to_string(measures);
}

// Keeps the smaller of a figure and a new measurement (the first one taken as it is).
void KeepBest(double* best, double seconds, int run) {
    // The record's figures start at 0, which no measured time could undercut, so run 0 has to set
    // them.
    if (run == 0 || seconds < *best) *best = seconds;
}

// The memory figures come from one counted run of each plug-in. The times come from
// uncounted runs in which each plug-in runs right before its floor, so a slow spell of a
// shared machine slows both figures of a ratio alike; the best of each is kept.
void MeasurePlugins(const BenchSettings& settings, zhost::Document& document,
                    const std::string& folder, CaseResult* r) {
    const std::string package = folder + "/score";
    // The exporter gets the path without an extension; its files are then read from the folder
    // with ".zdf" added, and this header is what the import opens.
    const std::string header = package + ".zdf/score.zdf";
    // An empty `only` leaves both sides on. With "import" the counted export below still runs,
    // because the import needs its package.
    const bool exportTimed = settings.only != "import";
    const bool importTimed = settings.only != "export";

    // After the reset the peak equals the live bytes, so the peak minus `before` is what the
    // export added. Without it, an earlier and higher peak could hide the export's own.
    HeapResetPeak();
    int64_t before = HeapLiveBytes();
    PluginOutcome outcome = RunExport(document, package);
    // Fail returns nothing, so it can be returned from a void function. Leaving early skips the
    // clean-up at the end, but PluginCase removes the whole case folder anyway.
    if (!outcome.ran) return Fail(r, "export: " + outcome.error);
    if (outcome.reports != 1) return Fail(r, "export showed no report");
    r->exportExtraBytes = HeapPeakBytes() - before;

    // These copies stay in memory for the write floor and are counted, so the import below takes a
    // new baseline after them.
    std::vector<FileBytes> written = ReadFolder(package + ".zdf", IsExportOutput);
    std::vector<std::string> parts;
    for (const FileBytes& file : written) {
        r->packageBytes += (int64_t)file.bytes.size();
        if (IsPartScore(file.name)) {
            r->partScoreBytes += (int64_t)file.bytes.size();
            parts.push_back(package + ".zdf/" + file.name);
        }
    }
    if (importTimed) {
        HeapResetPeak();
        before = HeapLiveBytes();
        // Created after the baseline, so the document object itself is part of both import
        // figures.
        auto imported = std::make_unique<zhost::Document>();
        outcome = RunImport(*imported, header);
        if (!outcome.ran) return Fail(r, "import: " + outcome.error);
        r->importPeakBytes = HeapPeakBytes() - before;
        // Read while the document is still alive; anything else the import leaves allocated is
        // included.
        r->importedDocumentBytes = HeapLiveBytes() - before;
        r->importedStaves = (int)imported->slots().size();
        r->importedMeasures = imported->measureCount();
    }

    const std::string floorFolder = folder + "/floor-write";
    for (int run = 0; run < settings.repeat; ++run) {
        // Declared first in the loop body and so destroyed last: the documents made below are
        // freed while counting is still off.
        UncountedHeap uncounted;
        if (exportTimed) {
            auto start = Clock::now();
            outcome = RunExport(document, package);
            KeepBest(&r->exportSeconds, Since(start), run);
            if (!outcome.ran) return Fail(r, "export: " + outcome.error);
            // Both write figures use the same bytes in memory, first one fwrite per piece, then
            // one per file.
            KeepBest(&r->writeFloorSeconds, TimeStdioWrite(written, floorFolder, true), run);
            KeepBest(&r->bulkWriteSeconds, TimeStdioWrite(written, floorFolder, false), run);
        }
        if (importTimed) {
            // Constructed before the clock starts, so only the import itself is timed.
            auto imported = std::make_unique<zhost::Document>();
            auto start = Clock::now();
            outcome = RunImport(*imported, header);
            KeepBest(&r->importSeconds, Since(start), run);
            if (!outcome.ran) return Fail(r, "import: " + outcome.error);
            start = Clock::now();
            // Works on the document just imported, which is why it is timed here with a clock of
            // its own and not in a separate loop.
            zhost::CompletionCounts completed = zhost::CompleteImport(
                *imported, zhost::ImportedScoreDocuments(header), [](const std::string&) {});
            KeepBest(&r->completeSeconds, Since(start), run);
            if (completed.problems > 0) return Fail(r, "the completion reported problems");
            // Frees the document now, so that the parse floor runs without it in memory.
            imported.reset();
            bool parsed = false;
            KeepBest(&r->parseFloorSeconds, TimeEmptySaxParse(parts, &parsed), run);
            if (!parsed) return Fail(r, "a part score document does not parse");
        }
    }
    // With "import" alone the folder was never made; remove_all then does nothing and reports no
    // error.
    std::filesystem::remove_all(floorFolder);
}

CaseResult PluginCase(const BenchSettings& settings, int staves, int measures) {
    CaseResult r;
    r.staves = staves;
    r.measures = measures;
    // Starts as true because Fail only ever clears it.
    r.ok = true;
    std::string error;
    if (!LoadPlugins(&error)) {
        Fail(&r, error);
        return r;
    }
    std::string folder = CaseFolder(settings, "plugins", staves, measures);
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before a plug-in runs.
    std::ofstream(folder + "/ExportZORVEXML.tab", std::ios::binary) << MappingTableText();

    ScoreSize size{staves, measures, 1};
    int64_t before = HeapLiveBytes();
    auto start = Clock::now();
    auto document = std::make_unique<zhost::Document>();
    BuildScoreDocument(size, *document);
    // A document open in the host has its layout (pages and staff systems); the exporter
    // would otherwise have the host build it during the first export.
    document->updateLayout();
    // Time and heap are both read after the layout is built, so both include it.
    r.buildSeconds = Since(start);
    r.documentBytes = HeapLiveBytes() - before;

    MeasurePlugins(settings, *document, folder, &r);
    // With "export" nothing was imported and the counts are still 0, which would look like a
    // mismatch. Testing r.ok first keeps an earlier message from being overwritten.
    if (r.ok && settings.only != "export" &&
        (r.importedStaves != staves || r.importedMeasures != measures))
        Fail(&r, "the import built " + std::to_string(r.importedStaves) + " staves and " +
                     std::to_string(r.importedMeasures) + " measures");
    std::filesystem::remove_all(folder);
    return r;
}

// Saves the generated document in timed runs, then loads the file once with the heap counted and
// again in timed runs.
DocumentFileResult DocumentFileCase(const BenchSettings& settings, int staves, int measures) {
    DocumentFileResult r;
    r.staves = staves;
    r.measures = measures;
    r.ok = true;
    std::string folder = CaseFolder(settings, "document", staves, measures);
    std::filesystem::create_directories(folder);
    std::string path = folder + "/score.json";
    {
        // The block frees the generated document before the first load, so it is not in memory
        // while loads are measured.
        zhost::Document document;
        BuildScoreDocument(ScoreSize{staves, measures, 1}, document);
        for (int run = 0; run < settings.repeat && r.ok; ++run) {
            UncountedHeap uncounted;
            std::string error;
            auto start = Clock::now();
            if (!zhost::SaveDocumentFile(path, document, false, &error)) Fail(&r, "save: " + error);
            double seconds = Since(start);
            if (run == 0 || seconds < r.saveSeconds) r.saveSeconds = seconds;
        }
    }
    std::error_code error;
    // After a failed save the file may not exist; the error_code overload keeps that from
    // throwing.
    r.fileBytes = (int64_t)std::filesystem::file_size(path, error);
    if (r.ok) {  // counted once, outside the timed runs
        zhost::Document loaded;
        HeapResetPeak();
        const int64_t held = HeapLiveBytes();
        zhost::LoadResult result = zhost::LoadDocumentFile(path, loaded);
        r.loadPeakBytes = HeapPeakBytes() - held;
        if (!result.ok) Fail(&r, "load: " + result.message);
    }
    for (int run = 0; run < settings.repeat && r.ok; ++run) {
        UncountedHeap uncounted;
        zhost::Document loaded;
        auto start = Clock::now();
        zhost::LoadResult result = zhost::LoadDocumentFile(path, loaded);
        // Read while `loaded` is alive, so the time to free the document is not part of the load.
        double seconds = Since(start);
        if (!result.ok) Fail(&r, "load: " + result.message);
        if (run == 0 || seconds < r.loadSeconds) r.loadSeconds = seconds;
    }
    std::filesystem::remove_all(folder);
    return r;
}

}  // namespace

// The `failed` record carries the case's size, so its table row can still be identified when the
// child dies. The resident size is known to the parent only after the child has ended, so it is
// filled in here.
CaseResult RunPluginCase(const BenchSettings& settings, int staves, int measures) {
    int64_t resident = 0;
    CaseResult failed;
    failed.staves = staves;
    failed.measures = measures;
    CaseResult r = InChild(
        failed, [&] { return PluginCase(settings, staves, measures); }, &resident);
    r.maxResidentKb = resident;
    return r;
}

// This record has no field for the resident size, hence the null pointer.
DocumentFileResult RunDocumentFileCase(const BenchSettings& settings, int staves, int measures) {
    DocumentFileResult failed;
    failed.staves = staves;
    failed.measures = measures;
    return InChild(
        failed, [&] { return DocumentFileCase(settings, staves, measures); }, nullptr);
}

}  // namespace zbench
