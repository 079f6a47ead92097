#!/usr/bin/env bash
# Builds trevalo, lays out a fresh copy of the demo campaign and starts the program in its data
# directory. Usage: scripts/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh" run
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null

game=$(mktemp -d "${TMPDIR:-/tmp}/trevalo-demo.XXXXXX")
"$root/demo/make-demo.sh" "$game"
echo "Demo campaign laid out in $game"
cd "$game/TREVALO"
exec "$root/build/release/trevalo"
