#!/usr/bin/env bash
# Byte for byte, the Windows build must write what the Linux build writes: the package of the
# bundled sample and the document imported from it, and the package and imported document of
# each of the first $ZORVE_COMPARE_SEEDS (default 100) round-trip documents.
#   compare-windows.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(cd "$1" && pwd) windows=$(cd "$2" && pwd)
seeds=${ZORVE_COMPARE_SEEDS:-100}
wine_run() { ZORVE_WINEPREFIX=$windows/wine scripts/wine-run.sh "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample: exported, then imported, by each build's zorve.
for side in linux windows; do
  mkdir -p "$work/$side"
  cp samples/ExportZORVEXML.tab "$work/$side/"
  if [ "$side" = linux ]; then run=("$linux/bin/zorve"); else run=(wine_run "$windows/bin/zorve.exe"); fi
  "${run[@]}" export samples/sample.json --to "$work/$side/minuet" --registry "$work/$side/registry" --quiet
  "${run[@]}" import "$work/$side/minuet.zdf/minuet.zdf" --save "$work/$side/imported.json" --raw --quiet
done
diff -r "$work/linux" "$work/windows" -x 'registry*' -x ExportZORVEXML.tab > "$work/sample.diff" ||
  { echo "compare: the sample differs between the builds"; head -40 "$work/sample.diff"; exit 1; }
echo "compare: sample package ($(ls "$work/linux/minuet.zdf" | wc -l) files) and imported document identical"

# The round-trip documents, kept by each build's round-trip test.
export ZORVE_ROUNDTRIP_COUNT=$seeds
ZORVE_ROUNDTRIP_KEEP=$work/trips-linux "$linux/bin/test_roundtrip" \
  --gtest_filter='RoundTrip.RandomDocuments*' > "$work/trips-linux.log" || { cat "$work/trips-linux.log"; exit 1; }
ZORVE_ROUNDTRIP_KEEP=$work/trips-windows wine_run "$windows/bin/test_roundtrip.exe" \
  --gtest_filter='RoundTrip.RandomDocuments*' > "$work/trips-windows.log" || { cat "$work/trips-windows.log"; exit 1; }
kept=$(ls "$work/trips-linux" | wc -l)
[ "$kept" -eq "$seeds" ] || { echo "compare: $kept of $seeds round trips kept"; exit 1; }
diff -r "$work/trips-linux" "$work/trips-windows" > "$work/trips.diff" ||
  { echo "compare: round trips differ between the builds"; head -40 "$work/trips.diff"; exit 1; }
files=$(find "$work/trips-linux" -type f | wc -l)
echo "compare: $seeds round-trip packages and imported documents ($files files) identical"
