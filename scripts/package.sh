#!/usr/bin/env bash
# Builds the Debian package from a release tree, lists its contents and checks its
# desktop entry and AppStream metainfo with their validators.
# Usage: scripts/package.sh [BUILD_DIR]   (default build/release, configured if missing)
# Install the result with: sudo apt install ./BUILD_DIR/tarnex_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEX_WITH_TESTS=OFF
fi
cmake --build "$build" -j "$(nproc)" --target tarnex tarnex-cli tarnex-sim man_pages
rm -f "$build"/tarnex_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tarnex_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
dpkg-deb -c "$deb"

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
dpkg-deb -x "$deb" "$staging"
desktop-file-validate "$staging"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$staging"/usr/share/metainfo/*.metainfo.xml
for page in "$staging"/usr/share/man/man1/*.1.gz; do
  # Any troff warning about a page is a fault in it.
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings -E UTF-8 - 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done
echo "package checked: $deb"
