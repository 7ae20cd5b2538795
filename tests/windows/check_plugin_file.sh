#!/usr/bin/env bash
# Checks a plug-in library as a host would find it: a PE32 file for i386 that exports exactly
# the six entry points by name, imports the host services from the host module by ordinal
# only and nothing but Windows' own libraries besides, and carries its string table, its
# dialogs and its version resource.
#   check_plugin_file.sh OBJDUMP FILE.fxt HOST_MODULE
set -uo pipefail
objdump=$1 file=$2 host=$3
dump=$("$objdump" -p "$file") || { echo "cannot read $file"; exit 1; }
failures=0
fail() { echo "$(basename "$file"): $*"; failures=$((failures + 1)); }

grep -q "file format pei-i386" <<<"$dump" || fail "not a PE file for i386"
grep -Eq "^Magic[[:space:]]+010b[[:space:]]+\(PE32\)" <<<"$dump" || fail "not PE32"
grep -Eq "^Characteristics .*" <<<"$dump" && grep -q "DLL" <<<"$dump" || fail "not a DLL"

# The export name table: "[   n] Name" lines after its heading.
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
expected=$(printf '%s\n' FinaleExtensionEnumerate FinaleExtensionGetMenuStatus FinaleExtensionInit \
  FinaleExtensionInvoke FinaleExtensionTerminate FinaleExtensionVersion)
[ "$exports" = "$expected" ] || fail "exports are not the six entry points: $(echo $exports)"

# Imports, library by library: "DLL Name: X" then its members.
allowed=" ${host,,} kernel32.dll user32.dll advapi32.dll msvcrt.dll "
libraries=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
for library in $libraries; do
  [[ "$allowed" == *" ${library,,} "* ]] || fail "imports from $library"
done
grep -qi "DLL Name: $host" <<<"$dump" || fail "imports nothing from $host"
host_members=$(awk -v host="${host,,}" '
  /DLL Name:/ { inside = (tolower($3) == host); next }
  inside && /^[[:space:]]*$/ { inside = 0 }
  inside && /^[[:space:]]*[0-9a-f]+[[:space:]]/ { print }' <<<"$dump")
[ -n "$host_members" ] || fail "no host service imported"
by_name=$(awk '$3 != "<none>"' <<<"$host_members")
[ -z "$by_name" ] || fail "host services imported by name: $by_name"

# Resources: the resource directory lists types (RT_DIALOG 5, RT_STRING 6, RT_VERSION 16)
# and under each the ids; a string table holds block (id / 16) + 1.
types=$(sed -n 's/^[0-9a-f]*   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' <<<"$dump")
names=$(sed -n 's/^[0-9a-f]*     Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' <<<"$dump")
has_type() { for t in $types; do [ $((16#$t)) -eq "$1" ] && return 0; done; return 1; }
has_name() { for n in $names; do [ $((16#$n)) -eq "$1" ] && return 0; done; return 1; }
for type in 5:dialogs 6:strings 16:version; do
  has_type "${type%%:*}" || fail "no ${type#*:} resource"
done
case "$(basename "$file")" in
  ExportZorveXml.fxt) dialogs="20128 20129" block=1 ;;
  ImportZorveXml.fxt) dialogs="20100" block=$((20000 / 16 + 1)) ;;
esac
for id in $dialogs; do
  has_name "$id" || fail "no dialog $id"
done
has_name "$block" || fail "no string block $block"
[ "$failures" -eq 0 ] && echo "$(basename "$file"): PE32 i386, six exports, host services by ordinal, resources present"
exit $((failures > 0))
