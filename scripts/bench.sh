#!/usr/bin/env bash
# Runs the benchmarks and prints their figures. --smoke: short runs, to show they work.
# Usage: scripts/bench.sh [--smoke] [BUILD_DIR]   (default build/release, built if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=""
if [ "${1:-}" = "--smoke" ]; then smoke="--smoke"; shift; fi
build=${1:-build/release}
if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEX_WITH_TESTS=OFF
fi
cmake --build "$build" -j "$(nproc)" > "$build/bench-build.log" 2>&1 || { cat "$build/bench-build.log"; exit 1; }
shopt -s nullglob
for b in "$build"/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" $smoke
done
for s in bench/*.sh; do
  echo "== $(basename "$s")"
  bash "$s" $smoke "$build"
done
