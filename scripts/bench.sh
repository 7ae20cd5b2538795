#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: export and import of generated scores
# in-process, against the empty-handler parse and the stdio write of the same bytes, with
# the cost per measure, the memory, and the document file's load and save. Prints the
# tables as Markdown (docs/performance.md holds one run).
#
#   scripts/bench.sh              the full set (several minutes)
#   scripts/bench.sh --quick      small scores only
#   scripts/bench.sh --repeat 5   more timed runs per figure (the best is kept)
set -euo pipefail
cd "$(dirname "$0")/.."
ZORVE_WITH_BROWSER=0 bash scripts/setup.sh --tests  # Google Benchmark
dir=build-bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DZORVE_BENCH=ON -DZORVE_TESTS=OFF \
  > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)" --target zorve-bench zorve-gen > "$dir/build.log" 2>&1 \
  || { tail -50 "$dir/build.log"; exit 1; }
"$dir/bin/zorve-bench" "$@"
