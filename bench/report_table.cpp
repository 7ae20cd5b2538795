/*
 * Turns the results of finished benchmark cases into Markdown tables on stdout. Each table
 * function takes a list of results, skips those that failed, derives ratios or unit costs and,
 * where a target applies, prints a verdict beside the figure. The functions share no changing
 * state, so they can be called in any order. Failed cases appear with their error text only in the
 * closing list.
 */
#include "bench/report_table.h"

#include <cmath>
#include <cstdio>

namespace zbench {

namespace {

// Sizes in these tables are in units of 1,048,576 bytes.
const double kMega = 1024.0 * 1024.0;

const char* Verdict(bool met) { return met ? "ok" : "MISSED"; }

// Microseconds for one measure of one staff: 2 s for 20 staves of 1,000 measures is 2,000,000 /
// 20,000 = 100. Casting before the multiplication keeps the product out of int range limits.
double PerStaffMeasureMicros(double seconds, const CaseResult& c) {
    return seconds * 1e6 / ((double)c.staves * c.measures);
}

}  // namespace

void PrintFloorTable(const std::vector<CaseResult>& cases, const Targets& t) {
    printf("\n### Export and import against the floors\n\n");
    printf(
        "| staves × measures | package MB | export s | fwrite s | fwrite MB/s "
        "| export/fwrite (≤ %.1f) | bulk fwrite s | export/bulk (≤ %.1f) | part scores MB "
        "| import s | SAX s | SAX MB/s | import/SAX (≤ %.1f) |\n",
        t.exportRatio, t.exportBulkRatio, t.importRatio);
    printf("|---|---:|---:|---:|---:|---|---:|---|---:|---:|---:|---:|---|\n");
    for (const CaseResult& c : cases) {
        if (!c.ok) continue;
        // A side that was left out has 0 seconds; whatever ratio comes of that is never printed,
        // because the checks below keep the dashes.
        double exportRatio = c.exportSeconds / c.writeFloorSeconds;
        double bulkRatio = c.exportSeconds / c.bulkWriteSeconds;
        double importRatio = c.importSeconds / c.parseFloorSeconds;
        // Each fragment opens with a bar and ends with a space but no bar, since the row adds the
        // next one. The export fragment must always fill six columns and the import fragment four,
        // or the row no longer matches the header.
        char exported[160] = "| – | – | – | – | – | – ", imported[120] = "| – | – | – | – ";
        if (c.exportSeconds > 0)  // a side left out with --only shows dashes
            snprintf(exported, sizeof exported, "| %.3f | %.3f | %.0f | %.2f %s | %.3f | %.2f %s ",
                     c.exportSeconds, c.writeFloorSeconds,
                     c.packageBytes / kMega / c.writeFloorSeconds, exportRatio,
                     Verdict(exportRatio <= t.exportRatio), c.bulkWriteSeconds, bulkRatio,
                     Verdict(bulkRatio <= t.exportBulkRatio));
        if (c.importSeconds > 0)
            snprintf(imported, sizeof imported, "| %.3f | %.3f | %.0f | %.2f %s ",
                     c.importSeconds, c.parseFloorSeconds,
                     c.partScoreBytes / kMega / c.parseFloorSeconds, importRatio,
                     Verdict(importRatio <= t.importRatio));
        printf("| %d × %d | %.1f %s| %.1f %s|\n", c.staves, c.measures, c.packageBytes / kMega,
               exported, c.partScoreBytes / kMega, imported);
    }
}

void PrintCompletionTable(const std::vector<CaseResult>& cases) {
    printf("\n### Completing the import (zorve import --complete)\n\n");
    printf("| staves × measures | import s | completion s | completion/import |\n");
    printf("|---|---:|---:|---:|\n");
    for (const CaseResult& c : cases) {
        // Cases without an import are skipped, which also keeps the ratio from dividing by zero.
        if (!c.ok || c.importSeconds <= 0) continue;
        printf("| %d × %d | %.3f | %.3f | %.2f |\n", c.staves, c.measures, c.importSeconds,
               c.completeSeconds, c.completeSeconds / c.importSeconds);
    }
}

void PrintScalingTable(const std::vector<CaseResult>& rows, const Targets& t) {
    // Every drift is relative to the first row, so nothing is printed when that row is absent or
    // failed.
    if (rows.empty() || !rows[0].ok) return;
    const CaseResult& base = rows[0];
    double baseExport = PerStaffMeasureMicros(base.exportSeconds, base);
    double baseImport = PerStaffMeasureMicros(base.importSeconds, base);
    printf("\n### Cost per measure, one staff (drift from %d measures, target ±%.0f%%)\n\n",
           base.measures, t.scalingDrift * 100);
    printf("| measures | export µs/measure | drift | import µs/measure | drift |\n");
    printf("|---:|---:|---|---:|---|\n");
    for (const CaseResult& c : rows) {
        if (!c.ok) continue;
        double e = PerStaffMeasureMicros(c.exportSeconds, c);
        double i = PerStaffMeasureMicros(c.importSeconds, c);
        // Drift is the relative change from the first row: 2.10 µs against 2.00 µs is 0.05,
        // printed as +5%. The verdict uses the absolute value, so with a target of 0.10 a row that
        // is 15% cheaper is MISSED just like one 15% dearer. The first row itself shows +0%.
        double de = e / baseExport - 1, di = i / baseImport - 1;
        printf("| %d | %.2f | %+.0f%% %s | %.2f | %+.0f%% %s |\n", c.measures, e, de * 100,
               Verdict(std::fabs(de) <= t.scalingDrift), i, di * 100,
               Verdict(std::fabs(di) <= t.scalingDrift));
    }
}

void PrintMemoryTable(const std::vector<CaseResult>& cases) {
    printf("\n### Memory (heap; MB)\n\n");
    printf(
        "| staves × measures | loaded document | export beyond the document | import peak "
        "| imported document | import peak beyond it | peak resident size |\n");
    printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (const CaseResult& c : cases) {
        if (!c.ok) continue;
        // The byte counts are divided by kMega, but the resident size is already in kilobytes and
        // needs only 1024. The last heap column subtracts the finished document from the import's
        // peak, leaving the import's temporary memory.
        printf("| %d × %d | %.1f | %.2f | %.1f | %.1f | %.2f | %.0f |\n", c.staves, c.measures,
               c.documentBytes / kMega, c.exportExtraBytes / kMega, c.importPeakBytes / kMega,
               c.importedDocumentBytes / kMega,
               (c.importPeakBytes - c.importedDocumentBytes) / kMega, c.maxResidentKb / 1024.0);
    }
}

void PrintDocumentFileTable(const std::vector<DocumentFileResult>& files, const Targets& t) {
    if (files.empty()) return;
    printf("\n### Document file (named form)\n\n");
    printf(
        "| staves × measures | file MB | save s | load s | load/save (≤ %.1f) | load heap MB "
        "| load heap/file (≤ %.1f) |\n",
        t.documentLoadRatio, t.documentLoadMemory);
    printf("|---|---:|---:|---:|---|---:|---|\n");
    for (const DocumentFileResult& f : files) {
        if (!f.ok) continue;
        // Loading is judged against saving the same file, so 3 s to load after 2 s to save gives
        // 1.50.
        const double ratio = f.loadSeconds / f.saveSeconds;
        // Peak heap per byte of file: 300 MB needed for a 100 MB file gives 3.00.
        const double memory = double(f.loadPeakBytes) / double(f.fileBytes);
        printf("| %d × %d | %.1f | %.2f | %.2f | %.2f %s | %.1f | %.2f %s |\n", f.staves,
               f.measures, f.fileBytes / kMega, f.saveSeconds, f.loadSeconds, ratio,
               Verdict(ratio <= t.documentLoadRatio), f.loadPeakBytes / kMega, memory,
               Verdict(memory <= t.documentLoadMemory));
    }
}

// Lists the cases the tables leave out. It prints nothing when all succeeded, and the newline
// before each entry keeps it apart from a table above.
void PrintFailures(const std::vector<CaseResult>& cases,
                   const std::vector<DocumentFileResult>& files) {
    for (const CaseResult& c : cases)
        if (!c.ok) printf("\nFAILED %d × %d: %s\n", c.staves, c.measures, c.error);
    for (const DocumentFileResult& f : files)
        if (!f.ok) printf("\nFAILED document file %d × %d: %s\n", f.staves, f.measures, f.error);
}

}  // namespace zbench
