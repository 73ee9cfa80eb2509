#!/usr/bin/env bash
# Start-up of the window: time from launch to the first painted window, and the peak
# resident memory of the process. Runs under Xvfb when xvfb-run is there, else on the
# offscreen platform; each run in a fresh temporary working folder (no files: defaults).
#   bash bench/startup.sh [--smoke] BUILD_DIR
# Targets: first paint < 400 ms, peak RSS < 80 MB.
set -euo pipefail
runs=5
if [ "${1:-}" = "--smoke" ]; then runs=1; shift; fi
build=${1:?usage: bench/startup.sh [--smoke] BUILD_DIR}
app="$build/tarnex"
if [ ! -x "$app" ]; then
  echo "startup: $app not built; skipped"
  exit 0
fi
app=$(cd "$(dirname "$app")" && pwd)/tarnex

# One run: prints "<first paint ms> <peak RSS kB>". The program prints the wall-clock
# time of its first paint (TARNEX_REPORT_FIRST_PAINT=1) and closes.
measure() {
  local dir status=0
  dir=$(mktemp -d)
  chmod 700 "$dir"
  python3 - "$app" "$dir" <<'PY' || status=$?
import os, resource, subprocess, sys, time
app, folder = sys.argv[1], sys.argv[2]
env = dict(os.environ, TARNEX_REPORT_FIRST_PAINT="1", XDG_RUNTIME_DIR=folder)
start = time.time_ns()
proc = subprocess.run([app, "--port", "/nonexistent/tty"], cwd=folder, env=env,
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
painted = None
for line in proc.stdout.decode().splitlines():
    if line.startswith("first-paint-ns "):
        painted = int(line.split()[1])
peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
if painted is None:
    sys.exit("no first paint reported (exit code %d)" % proc.returncode)
print("%.1f %d" % ((painted - start) / 1e6, peak_kb))
PY
  rm -rf "$dir"
  return $status
}

# Under Xvfb when there is one: the script runs itself again inside xvfb-run.
if [ -z "${TARNEX_BENCH_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  smoke=""
  [ "$runs" = 1 ] && smoke="--smoke"
  TARNEX_BENCH_DISPLAY="xcb (Xvfb)" exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" $smoke "$build"
fi
if [ -n "${TARNEX_BENCH_DISPLAY:-}" ]; then
  platform=$TARNEX_BENCH_DISPLAY
else
  platform="offscreen"
  export QT_QPA_PLATFORM=offscreen
fi

times=()
peak=0
for ((i = 0; i < runs; i++)); do
  read -r ms kb < <(measure)
  times+=("$ms")
  ((kb > peak)) && peak=$kb
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(((runs - 1) / 2))]}
plural=""; ((runs > 1)) && plural="s"
echo "startup ($platform, $runs run$plural): first paint median $median ms (min ${sorted[0]}, max ${sorted[$((runs - 1))]}; target < 400 ms)"
awk -v kb="$peak" 'BEGIN { printf "startup: peak RSS %.1f MB (target < 80 MB)\n", kb / 1024 }'
