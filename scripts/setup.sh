#!/usr/bin/env bash
# Installs what the project needs to build and test, when it is missing.
# Debian packages only; run as root or with sudo available.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in build-essential cmake pkg-config libxerces-c-dev nlohmann-json3-dev libcli11-dev librsvg2-dev libcairo2-dev libpugixml-dev libzip-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev valgrind; do
  have_pkg "$p" || need+=("$p")
done
# MuseScore 3 makes MusicXML of its demo scores for the real-music tests.
if [ "${ZORVE_WITH_MUSESCORE:-1}" = 1 ]; then
  have_pkg musescore3 || need+=(musescore3)
fi
if [ "${ZORVE_WITH_BROWSER:-0}" = 1 ]; then
  have_pkg chromium || need+=(chromium)
fi
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "setup: installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
