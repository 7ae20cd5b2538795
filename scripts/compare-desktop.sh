#!/usr/bin/env bash
# Times a desktop notation program on the same music as the benchmarks, for comparison
# (not run in CI): zorve-gen writes the generated one-staff scores as MusicXML, MuseScore 3
# (Debian's musescore3) converts each, headless, to MusicXML again, and `zorve convert`
# takes the same file to a package and the package back to MusicXML. The exporter's own time
# for the same scores is in the benchmark tables.
#
#   scripts/compare-desktop.sh              1,000 and 10,000 measures
#   scripts/compare-desktop.sh 1000 4000    the measure counts to time
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v mscore3 > /dev/null; then
  echo "compare-desktop: mscore3 is not installed (Debian: apt-get install musescore3)" >&2
  exit 2
fi
dir=build-bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DZORVE_BENCH=ON -DZORVE_TESTS=OFF \
  > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)" --target zorve-gen zorve ExportZorveXml ImportZorveXml > "$dir/build.log" 2>&1 \
  || { tail -50 "$dir/build.log"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
printf '| measures | MusicXML MB | mscore3 s | zorve convert to a package and back s | times faster |\n|---:|---:|---:|---:|---:|\n'
for measures in "${@:-1000 10000}"; do
  for m in $measures; do
    in="$work/score-$m.musicxml"
    "$dir/bin/zorve-gen" --staves 1 --measures "$m" --musicxml "$in"
    size=$(du -m "$in" | cut -f1)
    start=$(date +%s.%N)
    mscore3 -o "$work/out-$m.musicxml" "$in" > "$work/mscore-$m.log" 2>&1 \
      || { echo "compare-desktop: mscore3 failed on $m measures (see its log)" >&2; tail -5 "$work/mscore-$m.log" >&2; }
    end=$(date +%s.%N)
    desktop=$(echo "$end - $start" | bc -l)
    start=$(date +%s.%N)
    "$dir/bin/zorve" convert "$in" --to "$work/package-$m" > "$work/convert-$m.log" 2>&1 &&
      "$dir/bin/zorve" convert "$work/package-$m/score-$m/score-$m.zdf" --to "$work/back-$m" >> "$work/convert-$m.log" 2>&1 \
      || { echo "compare-desktop: zorve convert failed on $m measures" >&2; tail -5 "$work/convert-$m.log" >&2; }
    end=$(date +%s.%N)
    ours=$(echo "$end - $start" | bc -l)
    printf '| %s | %s | %.1f | %.2f | %.0f |\n' "$m" "$size" "$desktop" "$ours" "$(echo "$desktop / $ours" | bc -l)"
  done
done
