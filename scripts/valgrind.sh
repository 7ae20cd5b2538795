#!/usr/bin/env bash
# Runs the plug-ins' code paths under Valgrind's memcheck in a normal (non-sanitizer) build:
# the command exporting the bundled sample and importing the package again (also completed by
# the host), then the
# exporter, importer, plug-in and fault tests. Any invalid read or write, use of an
# uninitialised value, or memory definitely lost fails the run.
#
#   scripts/valgrind.sh [BUILD_DIR]     default: build (configured and built when needed)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [ ! -x "$dir/bin/zorve" ]; then
    cmake -S . -B "$dir" -DZORVE_BENCH=OFF > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" -j "$(nproc)" > "$dir/valgrind-build.log" 2>&1 || { tail -50 "$dir/valgrind-build.log"; exit 1; }

memcheck=(valgrind -q --tool=memcheck --error-exitcode=99 --leak-check=full
          --show-leak-kinds=definite --errors-for-leak-kinds=definite --track-origins=yes)
# Each check runs in its own process, as many at a time as there are cores
# ($VALGRIND_JOBS), and within a time budget of its own ($VALGRIND_SECONDS each, default
# 1200): a check that runs past it fails, so the step can never hang.
budget=${VALGRIND_SECONDS:-1200}
parallel=${VALGRIND_JOBS:-$(nproc)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
names=()
running=0

run_check() {
    local name=$1 file=$2; shift 2
    local start=$SECONDS status=0
    timeout --kill-after=10 "$budget" "${memcheck[@]}" "$@" > "$out/$file.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "valgrind $name: clean ($(( SECONDS - start )) s)" > "$out/$file.summary"
    else
        {
            if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
                echo "valgrind $name: FAILED (past its budget of $budget s)"
            else
                echo "valgrind $name: FAILED (status $status)"
            fi
            grep -E '==[0-9]+== ' "$out/$file.log" | head -40 || tail -40 "$out/$file.log"
        } > "$out/$file.summary"
    fi
    echo "$status" > "$out/$file.status"
}

check() {
    local name=$1; shift
    local file=${name//[^a-zA-Z0-9_-]/_}
    names+=("$file")
    run_check "$name" "$file" "$@" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
}

cp samples/ExportZORVEXML.tab "$out/"
mkdir -p "$out/musicxml"
# The imports read the package the export writes: that one runs first, alone.
run_check "zorve export" zorve_export "$dir/bin/zorve" export samples/sample.json --to "$out/sample" \
    --registry "$out/registry.json" --quiet
names+=(zorve_export)
check "zorve import" "$dir/bin/zorve" import "$out/sample.zdf/sample.zdf" --save "$out/imported.json" \
    --quiet
check "zorve import --complete" "$dir/bin/zorve" import "$out/sample.zdf/sample.zdf" \
    --save "$out/completed.json" --complete --quiet
check "zorve from-musicxml" "$dir/bin/zorve" from-musicxml tests/musicxml/fixtures/lyrics_harmony.musicxml \
    --save "$out/musicxml/doc.json" --quiet
check "zorve to-musicxml" "$dir/bin/zorve" to-musicxml samples/sample.json --out "$out/sample.mxl"
for tests in test_export test_import test_plugins test_faults; do
    check "$tests" "$dir/bin/$tests" --gtest_brief=1
done
wait || true

failed=0
for file in "${names[@]}"; do
    cat "$out/$file.summary"
    [ "$(cat "$out/$file.status")" = 0 ] || failed=1
done
exit "$failed"
