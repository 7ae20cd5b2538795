#!/usr/bin/env bash
# zorve.exe --registry with a relative path names a file of the working folder, as on Linux:
# the same name from another folder is another registry, and the same file reached by another
# path is the same one.
#   relative_registry_test.sh WINE_RUN ZORVE_EXE SOURCE_DIR
set -euo pipefail
wine_run=$1 zorve=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
z() { "$wine_run" "$zorve" "$@"; }
fail() { echo "$*"; exit 1; }
sample=$source/samples/sample.json
mkdir "$work/a" "$work/b"
cp "$source/samples/ExportZORVEXML.tab" "$work/a/"
cd "$work/a"
z export "$sample" --to minuet --registry registry --quiet

# From another folder the same name keeps no package folder: the dialog offers nothing.
cd "$work/b"
status=0
z export "$sample" --registry registry --alerts alerts.json --quiet 2> /dev/null || status=$?
[ "$status" -eq 3 ] && grep -q '"id": 4' alerts.json ||
  fail "exit $status, a registry of another folder's: $(cat alerts.json)"
[ ! -e minuet.zdf ] || fail "a package was written in the second folder"

# The first folder's registry by another path offers its package, and asks before replacing it.
z export "$sample" --registry ../a/registry --alerts alerts.json --answer yes --quiet
grep -q '"id": 9' alerts.json || fail "the package of ../a/registry not offered: $(cat alerts.json)"
echo "a relative --registry is a file of the working folder"
