#!/usr/bin/env bash
# Sets up, builds, and runs the main job on the bundled sample, Petzold's Minuet in G
# (samples/sample.json): exports it as a ZORVE XML package, printing the exporter's
# statistics report, imports the package into a new document (completed by the host, which
# restores the ties, slurs, tuplets and grace notes the importer leaves behind), and tells
# what came back.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the build needs, and only the command and the plug-ins: the tests' tools and
# programs are scripts/test.sh's.
bash scripts/setup.sh
cmake -S . -B build -DZORVE_TESTS=OFF -DZORVE_BENCH=OFF > build.configure.log 2>&1 \
  || { cat build.configure.log; exit 1; }
cmake --build build -j "$(nproc)" --target zorve ExportZorveXml ImportZorveXml > build.log 2>&1 \
  || { tail -50 build.log; exit 1; }

zorve=./build/bin/zorve
out=$(mktemp -d)
# The exporter reads the mapping table from the folder that holds the package.
cp samples/ExportZORVEXML.tab "$out/"

echo "== the sample"
"$zorve" show samples/sample.json | sed -n '1,3p'
echo
echo "== export to $out/minuet.zdf"
"$zorve" export samples/sample.json --to "$out/minuet" --registry "$out/registry.json" \
  --alerts "$out/export-alerts.json"
echo "package: $(cd "$out/minuet.zdf" && ls | tr '\n' ' ')"
echo
echo "== import of $out/minuet.zdf/minuet.zdf"
"$zorve" import "$out/minuet.zdf/minuet.zdf" --save "$out/imported.json" --complete \
  --alerts "$out/import-alerts.json"
echo "-- the importer's report.log:"
cat "$out/minuet.zdf/report.log"
echo
echo "== what came back"
"$zorve" show "$out/imported.json" | sed -n '1,3p'
echo "-- what came back differently, carried by the package or not (zorve diff):"
# Exit status 1 only says that something differs.
"$zorve" diff samples/sample.json "$out/imported.json" || true
"$zorve" render samples/sample.json --html "$out/sample.html"
"$zorve" render "$out/imported.json" --html "$out/imported.html"
echo
echo "engraved as music: $out/sample.html (the sample) and $out/imported.html (what came back)"
