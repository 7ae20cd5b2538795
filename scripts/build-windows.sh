#!/usr/bin/env bash
# Builds the plug-ins as 32-bit Windows libraries, with the stand-in host and the tests, in
# build-windows/ (or the folder given). With --test it then runs the tests under Wine; with
# --compare LINUX_BUILD it checks that both builds write the same bytes
# (scripts/compare-windows.sh). Xerces-C++ is built for the target once, from Debian's
# source package, and kept in the build folder, so later runs reuse it.
#   bash scripts/build-windows.sh [BUILD_DIR] [--test] [--compare LINUX_BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build-windows test=0 compare=""
while [ $# -gt 0 ]; do
  case "$1" in
    --test) test=1 ;;
    --compare) compare=$2; shift ;;
    *) build=$1 ;;
  esac
  shift
done
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${ZORVE_JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-i686.cmake
deps=$build/deps
xerces=$deps/xerces-install

build_xerces() {
  local apt=$deps/apt src=$deps/xerces-src
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  # The archive the system installs from, as a source entry in a list of the build's own:
  # the system's apt configuration is left as it is.
  local uri suite
  uri=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null | head -n 1)
  suite=$(apt-get indextargets --format '$(RELEASE)' 'Created-By: Packages' 2>/dev/null | head -n 1)
  [ -n "$uri" ] && [ -n "$suite" ] || { echo "build-windows: apt knows no archive (run apt-get update)"; exit 1; }
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" > "$apt/sources.list"
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=-"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${options[@]}" -qq update
  rm -rf "$src" "$deps"/xerces-c_*
  (cd "$deps" && apt-get "${options[@]}" -qq source --download-only xerces-c)
  dpkg-source -x "$deps"/xerces-c_*.dsc "$src" > "$deps/xerces-unpack.log" 2>&1
  cmake -S "$src" -B "$deps/xerces-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dnetwork=OFF -Dtranscoder=windows \
    -Dmessage-loader=inmemory -DCMAKE_INSTALL_PREFIX="$xerces" > "$deps/xerces-configure.log" 2>&1
  cmake --build "$deps/xerces-build" -j "$jobs" --target xerces-c > "$deps/xerces-build.log" 2>&1
  cmake --install "$deps/xerces-build/src" > "$deps/xerces-install.log"
}

if [ ! -f "$xerces/cmake/XercesCConfig.cmake" ]; then
  echo "build-windows: building Xerces-C++ for the target (once)"
  build_xerces
fi

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZORVE_XERCES_DIR="$xerces" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh" -DZORVE_BENCH=OFF \
  ${ZORVE_HOST_MODULE:+-DZORVE_HOST_MODULE=$ZORVE_HOST_MODULE} > "$build/configure.log" \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
if [ "$test" = 1 ]; then
  # A new Wine prefix is made once, before tests start at once in it.
  ZORVE_WINEPREFIX="$build/wine" scripts/wine-run.sh wineboot --init
  ctest --test-dir "$build" -j "$jobs" --output-on-failure
fi
if [ -n "$compare" ]; then
  bash scripts/compare-windows.sh "$compare" "$build"
fi
