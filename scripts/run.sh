#!/usr/bin/env bash
# Installs what the build needs, builds the program (release, build/release) and starts
# it. The program works in the current folder ("default.cnt", "RODOred.cfg"), or in the
# folder given with --workdir. Anything after "--" goes to the program (e.g. --port).
# With no serial adapter present (no /dev/ttyUSB*, /dev/ttyACM*) and no --port given, it
# starts in demonstration mode (--demo: the controller emulator stands in).
#   bash scripts/run.sh [--workdir FOLDER] [-- PROGRAM OPTIONS]
set -euo pipefail
workdir=$(pwd)
while (($#)); do
  case "$1" in
    --workdir) workdir=${2:?--workdir needs a folder}; shift 2 ;;
    --workdir=*) workdir=${1#--workdir=}; shift ;;
    --) shift; break ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$workdir"
workdir=$(cd "$workdir" && pwd)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEX_WITH_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target tarnex tarnex-sim -j "$(nproc)"

if [[ " $* " != *" --port"* && " $* " != *" --demo "* ]] &&
   ! compgen -G "/dev/ttyUSB*" >/dev/null && ! compgen -G "/dev/ttyACM*" >/dev/null; then
  echo "run.sh: no serial adapter found (/dev/ttyUSB*, /dev/ttyACM*): starting in demonstration mode (--demo)"
  set -- --demo "$@"
fi

cd "$workdir"
exec "$root/build/release/tarnex" "$@"
