// zorve-bench-musicxml: the MusicXML bridge's speed on the generator's one-staff scores:
// to-musicxml and from-musicxml alone (each should grow linearly with the score), and the
// whole trip a user makes: MusicXML read into a document, exported as a package, the
// package imported, and the document written as MusicXML again. The heap each direction
// needs (counted once, outside the timed runs) is set against the MusicXML file's size.
//
//   zorve-bench-musicxml                 1,000, 2,000, 5,000 and 10,000 measures
//   zorve-bench-musicxml 1000 10000      the measure counts to time
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bench/heap_meter.h"
#include "bench/plugin_session.h"
#include "bench/score_document.h"
#include "musicxml/mapping_table_text.h"
#include "musicxml/musicxml_convert.h"

namespace {

using zbench::HeapLiveBytes;
using zbench::HeapPeakBytes;
using zbench::HeapResetPeak;
using zbench::UncountedHeap;
using Clock = std::chrono::steady_clock;

// Seconds from `start` to now. The clock is steady_clock, so setting the system time during a run
// cannot distort a figure.
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const int kRepeat = 3;
// Decimal megabytes: a score of 10,000,000 bytes prints as 10.0, where a table counted in units of
// 1024 × 1024 would show 9.5.
const double kMega = 1e6;
const double kMostMemory = 3.0;  // peak heap within this many times the MusicXML's size

const char* Verdict(bool met) { return met ? "ok" : "MISSED"; }

// The figures of one table row. The three times start at 1e9 so that the first run replaces them
// through std::min, which leaves the fastest of the kRepeat runs.
struct Row {
    int measures = 0;
    double megabytes = 0;
    double write = 1e9, read = 1e9, trip = 1e9;
    int64_t writePeak = 0, readPeak = 0;  // heap beyond what was held before, in a counted run
};

// Measures one score size in four stages: a counted write, the timed writes, a counted read, then
// the timed reads and round trips. The first write also creates score.musicxml, which every later
// stage reads, so it has to come first. Any failure prints its message and returns false, leaving
// the row partly filled.
bool TimeCase(const std::string& work, int measures, Row* row) {
    std::string folder = work + "/m" + std::to_string(measures);
    mkdir(folder.c_str(), 0777);
    std::string score = folder + "/score.musicxml";
    zhost::Document generated;
    zbench::BuildScoreDocument(zbench::ScoreSize{1, measures, 1}, generated);
    std::string error;
    row->measures = measures;
    // The live size is taken after the score is built, so the generated document counts as already
    // held and the difference is only what the writer adds at its highest point.
    HeapResetPeak();
    int64_t held = HeapLiveBytes();
    // The comma operator prints the message and then makes the return value false.
    if (!zmusicxml::DocumentToMusicXml(generated, score, &error))
        return fprintf(stderr, "%s\n", error.c_str()), false;
    row->writePeak = HeapPeakBytes() - held;
    for (int i = 0; i < kRepeat; ++i) {
        // Covers the whole iteration, so heap counting stays out of the timed work.
        UncountedHeap uncounted;
        Clock::time_point start = Clock::now();
        if (!zmusicxml::DocumentToMusicXml(generated, score, &error))
            return fprintf(stderr, "%s\n", error.c_str()), false;
        row->write = std::min(row->write, Since(start));
    }
    struct stat info;
    if (stat(score.c_str(), &info) == 0) row->megabytes = info.st_size / kMega;
    {
        // These objects exist before the live size is read, so only what the reader puts into
        // them, and its working memory, is counted. The enclosing block frees them before the
        // timed reads begin.
        zhost::Document document;
        zmusicxml::HostScore host;
        zmusicxml::LostReport lost;
        HeapResetPeak();
        held = HeapLiveBytes();
        if (!zmusicxml::MusicXmlToDocument(score, zmusicxml::ReadLimits(), &document, &host, &lost,
                                           &error))
            return fprintf(stderr, "%s\n", error.c_str()), false;
        row->readPeak = HeapPeakBytes() - held;
    }
    for (int i = 0; i < kRepeat; ++i) {
        UncountedHeap uncounted;
        zhost::Document document;
        zmusicxml::HostScore host;
        zmusicxml::LostReport lost;
        Clock::time_point start = Clock::now();
        if (!zmusicxml::MusicXmlToDocument(score, zmusicxml::ReadLimits(), &document, &host, &lost,
                                           &error))
            return fprintf(stderr, "%s\n", error.c_str()), false;
        // The time is taken while the document still exists, so destroying it is not part of the
        // read figure.
        row->read = std::min(row->read, Since(start));
    }
    for (int i = 0; i < kRepeat; ++i) {
        // The clock starts before the document is constructed, and the trip also includes writing
        // the mapping table and running both plug-ins.
        Clock::time_point start = Clock::now();
        zhost::Document document;
        zmusicxml::HostScore host;
        zmusicxml::LostReport lost;
        if (!zmusicxml::MusicXmlToDocument(score, zmusicxml::ReadLimits(), &document, &host, &lost,
                                           &error))
            return fprintf(stderr, "%s\n", error.c_str()), false;
        // The stream is a temporary, destroyed at the end of this statement, so the table is
        // flushed and closed before the export starts.
        std::ofstream(folder + "/" + zmusicxml::kMappingTableName, std::ios::binary)
            << zmusicxml::MappingTableText(host);
        zbench::PluginOutcome exported = zbench::RunExport(document, folder + "/package");
        zhost::Document imported;
        // The export was given the path without its extension; the header document has the same
        // name as the package folder that holds it.
        zbench::PluginOutcome back =
            zbench::RunImport(imported, folder + "/package.zdf/package.zdf");
        if (!exported.ran || !back.ran)
            return fprintf(stderr, "%s%s\n", exported.error.c_str(), back.error.c_str()), false;
        // Written under its own name, so the next repeat still reads the original score.musicxml.
        if (!zmusicxml::DocumentToMusicXml(imported, folder + "/back.musicxml", &error))
            return fprintf(stderr, "%s\n", error.c_str()), false;
        row->trip = std::min(row->trip, Since(start));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 2000, 5000, 10000};
    // mkdtemp replaces the X characters in place and returns this same array, so the pattern must
    // be writable and must outlive `work`.
    char pattern[] = "/tmp/zorve-bench-musicxml-XXXXXX";
    const char* work = mkdtemp(pattern);
    std::string error;
    if (work == nullptr || !zbench::LoadPlugins(&error)) {
        fprintf(stderr, "zorve-bench-musicxml: %s\n",
                work == nullptr ? "cannot make a work folder" : error.c_str());
        return 1;
    }
    // Set before the first plug-in run, so the registry path the run sees lies in the work folder
    // and is deleted with it.
    setenv("ZORVE_REGISTRY", (std::string(work) + "/registry.json").c_str(), 1);
    printf(
        "| measures | MusicXML MB | to-musicxml s | per 1,000 measures | from-musicxml s | per "
        "1,000 measures | MusicXML -> package -> MusicXML s | to-musicxml heap/MusicXML "
        "(≤ %.1f) | from-musicxml heap/MusicXML (≤ %.1f) |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---|---|\n",
        kMostMemory, kMostMemory);
    for (int measures : sizes) {
        Row row;
        // atoi gives 0 for text that is not a number, so such an argument is refused here along
        // with sizes above 32767, the largest signed 16-bit value. A refused size ends the run,
        // after the rows before it have been printed.
        if (measures < 1 || measures > 32767 || !TimeCase(work, measures, &row)) return 1;
        // Back to bytes, the unit of the peaks. A peak of 25,000,000 bytes for a 10 MB file gives
        // 2.50, which is within the limit.
        const double size = row.megabytes * kMega;
        const double writeMemory = row.writePeak / size, readMemory = row.readPeak / size;
        printf("| %d | %.1f | %.3f | %.4f | %.3f | %.4f | %.3f | %.2f %s | %.2f %s |\n",
               row.measures, row.megabytes, row.write, row.write * 1000 / row.measures, row.read,
               row.read * 1000 / row.measures, row.trip, writeMemory,
               Verdict(writeMemory <= kMostMemory), readMemory, Verdict(readMemory <= kMostMemory));
        // Shows each finished row at once, even when stdout is a pipe or a file and therefore
        // buffered.
        fflush(stdout);
    }
    std::string remove = std::string("rm -rf '") + work + "'";
    // The exit status tells whether the work folder could be removed; a MISSED verdict does not
    // change it.
    return system(remove.c_str()) == 0 ? 0 : 1;
}
