#!/usr/bin/env bash
# Installs what the project needs, when it is missing: Debian packages (run as root or with
# sudo available), and the engraver of `zorve render`, Verovio at the version that
# render/package-lock.json pins, from the npm registry into render/node_modules (npm ci).
#
#   scripts/setup.sh           what building the command and the plug-ins needs
#   scripts/setup.sh --tests   that, and the tools of the tests: GoogleTest, Google Benchmark,
#                              clang for the fuzz targets, Valgrind, dpkg-dev for the Debian
#                              package test, xmllint (libxml2-utils) and unzip for the
#                              MusicXML schema test, Chromium for the screenshot test unless
#                              ZORVE_WITH_BROWSER=0, MuseScore 3 for the real-music tests
#                              unless ZORVE_WITH_MUSESCORE=0, and for the Windows build and its
#                              tests under Wine unless ZORVE_WITH_WINDOWS=0: mingw-w64, Wine
#                              with its 32-bit part (adding the i386 architecture),
#                              GoogleTest's sources, and the ja_JP.UTF-8 locale, in which Wine
#                              runs the tests of code page 932
set -euo pipefail

build=(build-essential cmake pkg-config libxerces-c-dev nlohmann-json3-dev libcli11-dev
       librsvg2-dev libcairo2-dev libpugixml-dev libzip-dev fonts-dejavu-core)
tests=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev valgrind dpkg-dev
       libxml2-utils unzip)

wanted=("${build[@]}")
if [ "${1:-}" = "--tests" ]; then
  wanted+=("${tests[@]}")
  if [ "${ZORVE_WITH_BROWSER:-1}" = 1 ]; then wanted+=(chromium); fi
  # MuseScore 3 makes MusicXML of its demo scores for the real-music tests.
  if [ "${ZORVE_WITH_MUSESCORE:-1}" = 1 ]; then wanted+=(musescore3); fi
  if [ "${ZORVE_WITH_WINDOWS:-1}" = 1 ]; then
    wanted+=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 googletest locales)
  fi
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--tests]" >&2
  exit 2
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in "${wanted[@]}"; do
  have_pkg "$p" || need+=("$p")
done
# Node.js runs Verovio (14.18 or later; Debian 12 has 18). A Node.js from elsewhere that
# brings its own npm is kept.
command -v node > /dev/null || need+=(nodejs)
command -v npm > /dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  if [[ " ${need[*]} " == *" wine32:i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Wine takes its code page from the locale: the Windows tests of code page 932 need a Japanese
# one, made as Debian makes locales (listed in /etc/locale.gen, so that locale-gen keeps it).
if [[ " ${wanted[*]} " == *" locales "* ]] && ! locale -a | grep -ix 'ja_JP.utf8' > /dev/null; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen > /dev/null
  $SUDO locale-gen > /dev/null
fi

# Verovio into render/node_modules, unless the pinned version is there already.
render=$(cd "$(dirname "$0")/../render" && pwd)
pinned=$(R=$render node -p "require(process.env.R + '/package.json').dependencies.verovio")
installed=$(R=$render node -p \
  "try { require(process.env.R + '/node_modules/verovio/package.json').version } catch (e) { '' }")
if [ "$installed" != "$pinned" ]; then
  echo "setup: installing Verovio $pinned into render/node_modules"
  (cd "$render" && npm ci --no-audit --no-fund --loglevel=error)
fi
