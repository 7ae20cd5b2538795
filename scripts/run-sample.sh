#!/usr/bin/env bash
# Sets up, builds, and runs the main job on the bundled sample document.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DZORVE_BENCH=OFF > build.configure.log 2>&1 || { cat build.configure.log; exit 1; }
cmake --build build -j "$(nproc)" > build.log 2>&1 || { tail -50 build.log; exit 1; }
out=$(mktemp -d)
./build/bin/zorve show samples/sample.json
./build/bin/zorve menu
