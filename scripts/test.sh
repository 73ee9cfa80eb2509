#!/usr/bin/env bash
# Installs, builds and runs every test: an address+undefined-behaviour sanitizer build of
# everything (the site register's suite runs there on SQLite and, as the ctest
# Register.OnPostgreSQL, once more on a private PostgreSQL server that
# scripts/postgres-cluster.sh starts and always stops), a thread-sanitizer build of the
# threaded core, one of the window's threads (the live monitor and the transfers with
# the window, offscreen), and the release build that scripts/run.sh starts, with the
# benchmarks' smoke run on it.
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

# The window's threads: only the program of their tests is built in this tree; it carries
# its own sanitizer options (tests/tsan-qt.supp for what happens inside Qt itself).
cmake -S . -B build/tsan-gui -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNEX_SANITIZE=thread
cmake --build build/tsan-gui -j "$jobs" --target test_gui_threads
ctest --test-dir build/tsan-gui --output-on-failure -j "$jobs" -L gui-threads

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEX_WITH_TESTS=OFF
bash scripts/bench.sh --smoke build/release

bash scripts/package.sh build/release
