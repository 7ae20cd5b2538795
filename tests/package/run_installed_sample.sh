#!/usr/bin/env bash
# Runs the bundled sample with zorve as a user gets it, never from the build folder:
#   install BUILD_DIR   `cmake --install` into a temporary folder, then the command from
#                       there and through a link to it, and from a copy of the installed tree
#                       once the first tree is gone (the tree finds its own library and
#                       plug-ins wherever it lies)
#   deb BUILD_DIR       the Debian package built with CPack, unpacked with `dpkg-deb -x` into
#                       a temporary folder (the system is left alone)
# Each run exports the sample, imports the package and shows what came back, then engraves
# it with the Verovio the tree carries (when Node.js is installed). Exit 77: the tools for
# the Debian package are missing.
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run_sample() {
    local zorve=$1 samples=$2 out=$3
    mkdir -p "$out"
    cp "$samples/ExportZORVEXML.tab" "$out/"
    (cd "$out" && "$zorve" export "$samples/sample.json" --to minuet --registry registry.json --quiet)
    "$zorve" import "$out/minuet.zdf/minuet.zdf" --save "$out/back.json" --quiet
    local shown
    shown=$("$zorve" show "$out/back.json")
    shown=${shown%%$'\n'*}
    [ "$shown" = "2 staves, 28 measures" ] || { echo "$zorve: show printed: $shown"; exit 1; }
    echo "$zorve: the sample went out and came back"
    if command -v node > /dev/null; then
        (cd "$out" && env -u ZORVE_ENGRAVER "$zorve" render "$samples/sample.json" --svg page.svg)
        grep -q "Engraved by Verovio" "$out/page.svg" || { echo "$zorve: render drew no page"; exit 1; }
        echo "$zorve: the sample was engraved"
    fi
}

case "$mode" in
install)
    cmake --install "$build" --prefix "$tmp/installed" > "$tmp/install.log"
    run_sample "$tmp/installed/bin/zorve" "$tmp/installed/share/zorve/samples" "$tmp/out"
    ln -s "$tmp/installed/bin/zorve" "$tmp/zorve"
    run_sample "$tmp/zorve" "$tmp/installed/share/zorve/samples" "$tmp/out-link"
    [ -f "$tmp/installed/share/doc/zorve/docs/command-line.md" ] || { echo "docs not installed"; exit 1; }
    [ -f "$tmp/installed/share/doc/zorve/verovio/VEROVIO-NOTICE" ] || { echo "Verovio's notice not installed"; exit 1; }
    cp -R "$tmp/installed" "$tmp/copied"
    rm -rf "$tmp/installed" "$tmp/zorve"
    run_sample "$tmp/copied/bin/zorve" "$tmp/copied/share/zorve/samples" "$tmp/out-copy"
    # Its library is the copy's own, not one installed where the tree was configured to go.
    lib=$(ldd "$tmp/copied/bin/zorve" | awk '/libzorvehost/ {print $3}')
    [[ "$lib" == "$tmp/copied/"* ]] || { echo "the copied tree loads $lib"; exit 1; }
    ;;
deb)
    command -v cpack > /dev/null && command -v dpkg-deb > /dev/null && command -v dpkg-shlibdeps > /dev/null \
        || { echo "cpack, dpkg-deb or dpkg-shlibdeps missing"; exit 77; }
    (cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" > "$tmp/cpack.log" 2>&1) \
        || { cat "$tmp/cpack.log"; exit 1; }
    deb=$(ls "$tmp"/package/zorve_*.deb)
    info=$(dpkg-deb -I "$deb")
    [[ "$info" == *"Package: zorve"* && "$info" == *"Depends:"*"nodejs"* ]] || { echo "$info"; exit 1; }
    dpkg-deb -x "$deb" "$tmp/root"
    run_sample "$tmp/root/usr/bin/zorve" "$tmp/root/usr/share/zorve/samples" "$tmp/out"
    ;;
*)
    echo "usage: $0 install|deb BUILD_DIR"; exit 2 ;;
esac
