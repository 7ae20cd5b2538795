#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, in the build's own Wine prefix
# ($ZORVE_WINEPREFIX, else wine/ beside this build's bin/), quietly and without the prompts a
# new prefix would show. The cross build's tests run through it.
set -euo pipefail
program=$1
if [ -z "${ZORVE_WINEPREFIX:-}" ]; then
  ZORVE_WINEPREFIX="$(cd "$(dirname "$program")/.." && pwd)/wine"
fi
mkdir -p "$ZORVE_WINEPREFIX"
export WINEPREFIX=$ZORVE_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
