#!/usr/bin/env bash
# Installs, builds and runs every test: an address+undefined-behaviour sanitizer build of
# everything (the site register's suite runs there on SQLite and, as the ctest
# Register.OnPostgreSQL, once more on a private PostgreSQL server that
# scripts/postgres-cluster.sh starts and always stops), a thread-sanitizer build of the
# threaded core, and the release build that scripts/run.sh starts, with the benchmarks'
# smoke run on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNEX_SANITIZE=address
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNEX_SANITIZE=thread -DTARNEX_WITH_GUI=OFF
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threads

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEX_WITH_TESTS=OFF
bash scripts/bench.sh --smoke build/release

bash scripts/package.sh build/release
