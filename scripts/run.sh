#!/usr/bin/env bash
# Builds trevalo and starts it in the data directory of the demo campaign, which is laid out once
# in build/demo and kept between runs, so a later run finds the squadrons already set up.
# Usage: scripts/run.sh [--reset]   (--reset lays the demo out afresh first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

reset=false
case "${1-}" in
  "") ;;
  --reset) reset=true ;;
  *) echo "usage: scripts/run.sh [--reset]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh" run
echo "Building trevalo in build/release (the first build takes a minute or two)..."
cmake --preset release -S "$root" >/dev/null
# Ninja's progress lines show; the compiler's output goes to a log, shown when the build fails.
log=$root/build/release/build.log
if ! cmake --build --preset release -j "$(nproc)" --target trevalo 2>&1 | tee "$log" |
     { grep --line-buffered -E '^\[[0-9]+/[0-9]+\]' || true; }; then
  tail -n 40 "$log" >&2
  echo "run.sh: the build failed; all of its output is in $log" >&2
  exit 1
fi

game=$root/build/demo
if $reset || [ ! -d "$game/TREVALO" ]; then
  "$root/demo/make-demo.sh" "$game"
  echo "Demo campaign laid out in $game"
else
  echo "Demo campaign in $game, as the last run left it (scripts/run.sh --reset starts afresh)"
fi
cd "$game/TREVALO"
exec "$root/build/release/trevalo"
