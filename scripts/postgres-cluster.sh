#!/usr/bin/env bash
# A private PostgreSQL cluster for the register's tests and benchmarks: made in a
# temporary folder, listening on a Unix socket only (no TCP port), and always stopped
# and removed at the end, whatever COMMAND's result. When run as root, the server runs
# as the unprivileged user "nobody" (PostgreSQL refuses to run as root).
#
#   scripts/postgres-cluster.sh run [--fast] COMMAND [ARG...]
#       starts the cluster, runs COMMAND with TARNEX_TEST_POSTGRES set to a connection
#       string of its superuser "postgres" (database "postgres"), then stops it and
#       exits with COMMAND's status. --fast: no fsync (for tests; benchmarks leave it on).
#   scripts/postgres-cluster.sh stop | start
#       inside COMMAND: stops or starts that same cluster again (a test of a server that
#       goes away and comes back).
# Exits with 77 (skipped) when PostgreSQL's server programs are not installed.
set -euo pipefail

bindir=""
for d in /usr/lib/postgresql/*/bin; do
  [ -x "$d/initdb" ] && bindir=$d
done
if [ -z "$bindir" ] && command -v initdb >/dev/null 2>&1; then
  bindir=$(dirname "$(command -v initdb)")
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

pg_ctl_quiet() {
  as_owner "$bindir/pg_ctl" -D "$TARNEX_TEST_POSTGRES_DIR/data" -l "$TARNEX_TEST_POSTGRES_DIR/server.log" -w "$@" >/dev/null
}

case "${1:-}" in
  stop)
    pg_ctl_quiet -m fast stop
    exit 0
    ;;
  start)
    pg_ctl_quiet start
    exit 0
    ;;
  run)
    shift
    ;;
  *)
    echo "usage: $0 run [--fast] COMMAND [ARG...] | stop | start" >&2
    exit 64
    ;;
esac

fast=""
if [ "${1:-}" = "--fast" ]; then fast=1; shift; fi
if [ $# -eq 0 ]; then
  echo "usage: $0 run [--fast] COMMAND [ARG...]" >&2
  exit 64
fi
if [ -z "$bindir" ]; then
  echo "postgres-cluster: PostgreSQL's server programs (initdb, pg_ctl) are not installed: skipped" >&2
  echo "  (bash scripts/install-deps.sh installs them)" >&2
  exit 77
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/tarnex-postgres-XXXXXX")
chmod 755 "$dir"
[ "$(id -u)" -eq 0 ] && chown nobody "$dir"
export TARNEX_TEST_POSTGRES_DIR=$dir
started=""
finish() {
  if [ -n "$started" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap finish EXIT

as_owner "$bindir/initdb" -D "$dir/data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
{
  echo "listen_addresses = ''"
  echo "unix_socket_directories = '$dir'"
  echo "max_connections = 60"
  if [ -n "$fast" ]; then
    echo "fsync = off"
    echo "synchronous_commit = off"
    echo "full_page_writes = off"
  fi
} >>"$dir/data/postgresql.conf"
started=1
pg_ctl_quiet start || { cat "$dir/server.log" >&2; exit 1; }

export TARNEX_TEST_POSTGRES="host=$dir dbname=postgres user=postgres"
export TARNEX_TEST_POSTGRES_CONTROL="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
status=0
"$@" || status=$?
exit $status
