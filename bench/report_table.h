// Prints the benchmark's figures as Markdown tables: each ratio beside its target, the cost
// per staff-measure with its drift from the smallest score, the memory, and the document
// file's load and save times.
#pragma once
#include <vector>

#include "bench/bench_cases.h"

namespace zbench {

struct Targets {
    double exportRatio = 3.0;    // export within this many times the stdio write
    double importRatio = 2.0;    // import within this many times the empty-handler parse
    double scalingDrift = 0.20;  // cost per measure within ±20% of the smallest score's
    double documentFileSeconds = 5.0;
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
