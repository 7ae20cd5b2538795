#!/usr/bin/env bash
# zorve.exe on packages whose names are more than ASCII, in one ANSI code page:
#   1252  a package named "café" is named in UTF-8 by its header; a header that names its
#         files in the code page, as an older build wrote it, imports the same; a name the
#         code page has no character for is skipped with its reason.
#   932   (a Japanese locale) "ソ" is the bytes 83 5C, the second a '\': a package of that name
#         exports with the mapping table beside it, is offered again from the registry,
#         imports with its report log inside it, and completes.
# In both, the facilities' cases of the code page pass (test_windows.exe).
# Exits 77 when the system lacks the locale of the code page.
#   code_page_test.sh WINE_RUN ZORVE_EXE TEST_WINDOWS_EXE SOURCE_DIR 1252|932
set -euo pipefail
wine_run=$1 zorve=$2 tests=$3 source=$4 code_page=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
z() { "$wine_run" "$zorve" "$@"; }
fail() { echo "$*"; exit 1; }
has() { LC_ALL=C grep -aqF "$1" "$2"; }
sample=$source/samples/sample.json

# Wine takes the code page from the locale.
case "$code_page" in
  1252) locale=C.UTF-8 name=café encoding=CP1252 ;;
  932)
    locale -a | grep -ix 'ja_JP.utf8' > /dev/null || { echo "no ja_JP.UTF-8 locale (scripts/setup.sh --tests)"; exit 77; }
    locale=ja_JP.UTF-8 name=ソ encoding=CP932 ;;
  *) fail "unknown code page $code_page" ;;
esac
export LC_ALL=$locale ZORVE_CODE_PAGE=$code_page
"$wine_run" "$tests" --gtest_filter='FileNames.*:PathSplit.*' --gtest_brief=1
utf8=$(printf '%s' "$name" | LC_ALL=C od -An -tx1 | tr -d ' \n')

# The package under a folder of the same name: every separator of its paths is then beside a
# character of the name.
mkdir "$name"
cp "$source/samples/ExportZORVEXML.tab" "$name/"
z export "$sample" --to "$name/$name" --registry "$work/registry" --alerts alerts.json --quiet
package=$name/$name.zdf
[ "$(ls "$package" | wc -l)" -eq 6 ] || fail "package holds: $(ls "$package")"
! has '"id": 10' alerts.json || fail "the mapping table beside the package not read"
# The registry keeps the folder the package went to: a second run offers it again.
z export "$sample" --registry "$work/registry" --alerts alerts.json --answer yes --quiet
has '"id": 9' alerts.json || fail "the saved folder is not the package's: $(cat alerts.json)"
[ "$(find . -type d -name '*.zdf')" = "./$package" ] ||
  fail "the second export wrote elsewhere: $(find . -type d -name '*.zdf')"
has "<Filename>1.$name.szf</Filename>" "$package/$name.zdf" ||
  fail "header names its files otherwise than in UTF-8 ($utf8): $(LC_ALL=C grep -a Filename "$package/$name.zdf")"

z import "$package/$name.zdf" --save imported.json --quiet
[ "$(find . -name '*report.log')" = "./$package/report.log" ] ||
  fail "report logs: $(find . -name '*report.log')"
has "Error: TIE horizontals not built in staff 2" "$package/report.log" || fail "report log: $(cat "$package/report.log")"
z import "$package/$name.zdf" --save completed.json --complete --quiet 2> complete.txt ||
  fail "complete: $(cat complete.txt)"

# A header that names the files in the code page, as the Windows build once wrote it.
mkdir old
cp -r "$package" old/
iconv -f UTF-8 -t "$encoding" "$package/$name.zdf" > "old/$name.zdf/$name.zdf"
z import "old/$name.zdf/$name.zdf" --save old.json --quiet
cmp -s imported.json old.json || fail "a header in the code page imports otherwise"

# A part named with a character the code page has not (a Hangul syllable) is skipped, with
# its reason, even though the file is there.
mkdir -p foreign/pkg.zdf
for file in "$package"/*.szf "$package/$name.zdf"; do
  base=$(basename "$file")
  cp "$file" "foreign/pkg.zdf/${base//$name/한}"
done
sed "s/$name/한/g" "$package/$name.zdf" > foreign/pkg.zdf/pkg.zdf
status=0
z import foreign/pkg.zdf/pkg.zdf --save foreign.json --alerts alerts.json --quiet 2> /dev/null || status=$?
[ "$status" -eq 3 ] || fail "exit $status for parts the code page cannot name"
has "File name not in the system's code page, skipped! " alerts.json || fail "alerts: $(cat alerts.json)"
has "Error: file name not in the system's code page, skipped: 2." foreign/pkg.zdf/report.log ||
  fail "report log: $(cat foreign/pkg.zdf/report.log)"
echo "code page $code_page: package $name exported, imported and completed by zorve.exe"
