#!/usr/bin/env bash
# Byte for byte, the Windows build must write what the Linux build writes: the package of the
# bundled sample and the document imported from it, under a plain name and a name beyond
# ASCII; the package of that name written by each build and imported by the other; and the
# package and imported document of each of the first $ZORVE_COMPARE_SEEDS (default 100)
# round-trip documents.
#   compare-windows.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(cd "$1" && pwd) windows=$(cd "$2" && pwd)
seeds=${ZORVE_COMPARE_SEEDS:-100}
# Wine runs in code page 1252, which it takes from the locale.
wine_run() { LC_ALL=C.UTF-8 ZORVE_WINEPREFIX=$windows/wine scripts/wine-run.sh "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample: exported, then imported, by each build's zorve, under each name. The header
# names the files in UTF-8 on both systems.
names=(minuet café)
zorve_on() {
  local side=$1
  shift
  if [ "$side" = linux ]; then "$linux/bin/zorve" "$@"; else wine_run "$windows/bin/zorve.exe" "$@"; fi
}
for side in linux windows; do
  mkdir -p "$work/$side"
  cp samples/ExportZORVEXML.tab "$work/$side/"
  for name in "${names[@]}"; do
    zorve_on $side export samples/sample.json --to "$work/$side/$name" --registry "$work/$side/registry" --quiet
    zorve_on $side import "$work/$side/$name.zdf/$name.zdf" --save "$work/$side/$name.json" --raw --quiet
  done
done
diff -r "$work/linux" "$work/windows" -x 'registry*' -x ExportZORVEXML.tab > "$work/sample.diff" ||
  { echo "compare: the sample differs between the builds"; head -40 "$work/sample.diff"; exit 1; }
echo "compare: sample packages (${names[*]}: $(ls "$work/linux/minuet.zdf" | wc -l) files each) and imported documents identical"

# Each build imports the package the other wrote.
name=${names[1]}
for side in linux windows; do
  other=linux
  [ "$side" = linux ] && other=windows
  zorve_on $side import "$work/$other/$name.zdf/$name.zdf" --save "$work/$side-from-$other.json" --raw --quiet
  cmp -s "$work/$side-from-$other.json" "$work/$side/$name.json" ||
    { echo "compare: the $side build imports the $other build's package $name otherwise"; exit 1; }
done
echo "compare: package $name written by each build and imported by the other"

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
