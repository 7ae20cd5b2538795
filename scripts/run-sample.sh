#!/usr/bin/env bash
# Sets up, builds, and runs the main job on the bundled sample document: shows the sample,
# lists the plug-ins' menu entries, exports the sample as a ZORVE XML package (with the
# statistics report) and imports the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DZORVE_BENCH=OFF > build.configure.log 2>&1 || { cat build.configure.log; exit 1; }
cmake --build build -j "$(nproc)" > build.log 2>&1 || { tail -50 build.log; exit 1; }

zorve=./build/bin/zorve
out=$(mktemp -d)
# The mapping table is read from the folder that holds the package.
cp samples/ExportZORVEXML.tab "$out/"

echo "== the sample document"
"$zorve" show samples/sample.json
echo
echo "== the plug-ins"
"$zorve" menu
echo
echo "== export to $out/sample.zdf"
"$zorve" export samples/sample.json --to "$out/sample" --registry "$out/registry.json" \
  --alerts "$out/alerts.json" --report "$out/report.json"
ls -l "$out/sample.zdf"
echo
echo "== import of the package again, saved as $out/imported.json"
"$zorve" import "$out/sample.zdf/sample.zdf" --save "$out/imported.json" --quiet
"$zorve" show "$out/imported.json"
