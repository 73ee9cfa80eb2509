#!/usr/bin/env bash
# bench_register on PostgreSQL: a private server started for it (scripts/postgres-cluster.sh,
# with fsync on as a real server has it), the register in its empty "postgres" database.
#   bash bench/register_postgres.sh [--smoke] BUILD_DIR
set -euo pipefail
smoke=""
if [ "${1:-}" = "--smoke" ]; then smoke="--smoke"; shift; fi
build=${1:?usage: bench/register_postgres.sh [--smoke] BUILD_DIR}
bench="$build/bench_register"
if [ ! -x "$bench" ]; then
  echo "register_postgres: $bench not built (no Qt SQL); skipped"
  exit 0
fi
bench=$(cd "$(dirname "$bench")" && pwd)/bench_register
here=$(cd "$(dirname "$0")/.." && pwd)
status=0
bash "$here/scripts/postgres-cluster.sh" run \
  bash -c 'TARNEX_BENCH_REGISTER="$TARNEX_TEST_POSTGRES" exec "$0" "$@"' "$bench" $smoke || status=$?
if [ "$status" -eq 77 ]; then
  echo "register_postgres: PostgreSQL is not installed; skipped"
  exit 0
fi
exit "$status"
