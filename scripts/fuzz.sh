#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a bounded time, starting from its seeds in fuzz/corpus/.
# A crash, a leak, a sanitizer report or a timeout fails the run; the failing input is kept
# in build-fuzz/artifacts/. One summary line per target.
#
#   scripts/fuzz.sh [SECONDS]      seconds per target (default 60, or $FUZZ_SECONDS); the
#                                  targets run side by side, one per core ($FUZZ_JOBS)
#   scripts/fuzz.sh 60 fuzz_score_reader ...   only the targets named
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_score_reader fuzz_header_scanner fuzz_mapping_table fuzz_document_file
                                  fuzz_export_document fuzz_musicxml)
jobs=$(nproc)
dir=build-fuzz

# Every library is instrumented for coverage; only the targets link the fuzzer's main.
mkdir -p "$dir"
CC=clang CXX=clang++ cmake -S . -B "$dir" -DZORVE_FUZZ=ON -DZORVE_SANITIZE=ON \
    -DZORVE_TESTS=OFF -DZORVE_BENCH=OFF \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs" --target "${targets[@]}" > "$dir/build.log" 2>&1 ||
    { tail -50 "$dir/build.log"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The words each input format is made of, so that the fuzzer gets past the first tag or key.
dictionary() {
    case $1 in
        fuzz_score_reader|fuzz_header_scanner) echo -dict=fuzz/score_document.dict ;;
        fuzz_document_file|fuzz_export_document) echo -dict=fuzz/document_file.dict ;;
        fuzz_musicxml) echo -dict=fuzz/musicxml.dict ;;
    esac
}

# Inputs up to the size of the largest seed: the document-file seeds nest 100,000 levels deep.
max_len() {
    case $1 in
        fuzz_document_file|fuzz_export_document) echo -max_len=262144 ;;
        *) echo -max_len=16384 ;;
    esac
}

# One target's run; its summary lines go to $dir/<target>.summary, its status to .status.
run_target() {
    local target=$1
    local work="$dir/corpus/$target"   # grows with what the fuzzer finds; the seeds stay as they are
    mkdir -p "$work" "$dir/artifacts"
    local log="$dir/$target.log" summary="$dir/$target.summary"
    local start status=0
    start=$(date +%s)
    "$dir/bin/$target" "$work" "fuzz/corpus/$target" $(dictionary "$target") -max_total_time="$seconds" \
        $(max_len "$target") -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/$target-" > "$log" 2>&1 || status=$?
    local took=$(( $(date +%s) - start ))
    local runs
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || echo 0)
    if [ "$status" -eq 0 ]; then
        echo "$target: clean, $runs runs in ${took} s, corpus $(ls "$work" | wc -l) inputs" > "$summary"
    else
        local artifact
        artifact=$(grep -Eo "Test unit written to [^ ]+" "$log" | tail -1 | sed 's/Test unit written to //')
        {
            echo "$target: FAILED (status $status) after ${took} s: ${artifact:-see $log}"
            grep -E 'ERROR: |runtime error|SUMMARY' "$log" | head -5 | sed 's/^/    /'
        } > "$summary"
    fi
    echo "$status" > "$dir/$target.status"
}

# Each fuzzer is one process on one core, and its time is fixed: the targets run side by
# side, as many at a time as there are cores ($FUZZ_JOBS to choose), so the step takes
# about seconds x targets / cores.
parallel=${FUZZ_JOBS:-$jobs}
running=0
for target in "${targets[@]}"; do
    rm -f "$dir/$target.status" "$dir/$target.summary"
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

failed=0
for target in "${targets[@]}"; do
    cat "$dir/$target.summary" 2>/dev/null || echo "$target: FAILED (no result)"
    [ "$(cat "$dir/$target.status" 2>/dev/null)" = 0 ] || failed=1
done
exit "$failed"
