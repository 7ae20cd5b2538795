// One long layer: a part score document of one measure whose first layer holds N figures
// (single notes, with a two-note chord every fourth figure), imported in this process. The
// importer loads, grows and saves the layer's entry frame for every figure it adds, so this
// case shows what the host's frame services cost as a frame grows.
#pragma once
#include <vector>

#include "bench/bench_cases.h"

namespace zbench {

struct LongLayerResult {
    int figures = 0;
    bool ok = false;
    char error[160] = {0};
    int entries = 0;  // entries the import built
    int64_t partScoreBytes = 0;
    double importSeconds = 0;      // best import run
    double parseFloorSeconds = 0;  // best empty-handler parse of the same document
};

// Runs the case in a child process and waits for it.
LongLayerResult RunLongLayerCase(const BenchSettings& settings, int figures);

void PrintLongLayerTable(const std::vector<LongLayerResult>& rows);

}  // namespace zbench
