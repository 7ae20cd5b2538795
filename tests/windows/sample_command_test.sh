#!/usr/bin/env bash
# zorve.exe end to end on the bundled sample: export with the mapping table beside the
# package, a second export into the same folder after the overwrite question (declined by
# default, then answered yes), import of the header document, show and diff of what came
# back, and render, which says it needs Node.js.
#   sample_command_test.sh WINE_RUN ZORVE_EXE SOURCE_DIR
set -euo pipefail
wine_run=$1 zorve=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
z() { "$wine_run" "$zorve" "$@"; }
cp "$source/samples/ExportZORVEXML.tab" .
z export "$source/samples/sample.json" --to minuet --registry "$work/registry" --report report.json --quiet
[ "$(ls minuet.zdf | tr '\n' ' ')" = "1.minuet.log 1.minuet.szf 2.minuet.log 2.minuet.szf minuet.szf minuet.zdf " ] ||
  { echo "package holds: $(ls minuet.zdf)"; exit 1; }
grep -q '"45"' report.json || { echo "no report numbers"; cat report.json; exit 1; }
if grep -q $'\r' minuet.zdf/minuet.zdf minuet.zdf/1.minuet.log; then echo "CR LF line ends"; exit 1; fi
# The registry of the run offers the same folder again: the overwrite question is answered no
# by default, since the last package may hold another score, and yes when --answer says so.
if z export "$source/samples/sample.json" --registry "$work/registry" --alerts alerts.json --quiet; then
  echo "the registry's package was replaced without --answer yes"; exit 1
fi
grep -q '"id": 9' alerts.json || { echo "no overwrite question"; cat alerts.json; exit 1; }
z export "$source/samples/sample.json" --registry "$work/registry" --answer yes --alerts alerts.json --quiet
grep -q '"id": 9' alerts.json || { echo "no overwrite question"; cat alerts.json; exit 1; }
z import minuet.zdf/minuet.zdf --save imported.json --quiet
# The sample's ties, slurs and tuplets are not built on import, and the report log says so.
grep -q "^Error: TIE horizontals not built in staff 2" minuet.zdf/report.log ||
  { echo "report log:"; cat minuet.zdf/report.log; exit 1; }
z show imported.json | head -n 3
z diff "$source/samples/sample.json" imported.json > diff.txt || true
status=0
z render "$source/samples/sample.json" --svg page.svg 2> render.txt || status=$?
[ "$status" = 2 ] && [ "$(tr -d '\r' < render.txt | wc -l)" = 1 ] && grep -q "^zorve: render needs Node.js" render.txt ||
  { echo "render under Wine: status $status"; cat render.txt; exit 1; }
[ ! -e page.svg ] || { echo "render under Wine wrote page.svg"; exit 1; }
echo "sample exported and imported by zorve.exe"
