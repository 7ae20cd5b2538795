// Prints the benchmark's figures as Markdown tables: each ratio beside its target, the cost
// per staff-measure with its drift from the smallest score, the memory, and the document
// file's load and save times.
#pragma once
#include <vector>

#include "bench/bench_cases.h"

namespace zbench {

struct Targets {
    double exportRatio = 2.0;      // export within this many times the piecewise stdio write
    double exportBulkRatio = 3.0;  // and within this many times one write per file
    double importRatio = 1.5;      // import within this many times the empty-handler parse
    double scalingDrift = 0.10;    // cost per measure within ±10% of the smallest score's
    double documentLoadRatio = 1.5;   // a document file's load within this many times its save
    double documentLoadMemory = 3.0;  // and its heap within this many times the file's size
};

void PrintFloorTable(const std::vector<CaseResult>& cases, const Targets& targets);
// Rows of one staff, by number of measures: the first row is the reference.
void PrintScalingTable(const std::vector<CaseResult>& oneStaff, const Targets& targets);
void PrintMemoryTable(const std::vector<CaseResult>& cases);
// The host's completion of each import against the import itself.
void PrintCompletionTable(const std::vector<CaseResult>& cases);
void PrintDocumentFileTable(const std::vector<DocumentFileResult>& files, const Targets& targets);
void PrintFailures(const std::vector<CaseResult>& cases,
                   const std::vector<DocumentFileResult>& files);

}  // namespace zbench
