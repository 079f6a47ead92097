#!/usr/bin/env bash
# Lays out the demo campaign: a game directory with its KOV.EXE variants and the data directory
# TREVALO. With --dos the five KOV.EXE files are tiny DOS programs (from demo/dos, written by
# tools/make_dos_standins.cpp) that trevalo starts in a DOS emulator; otherwise they are shell
# scripts. Usage: demo/make-demo.sh [--dos] GAME_DIRECTORY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dos=false
if [ "${1:-}" = --dos ]; then
  dos=true
  shift
fi
game=${1:?usage: make-demo.sh [--dos] GAME_DIRECTORY}
mkdir -p "$game"
cp -R "$here/game/." "$game/"
if $dos; then
  cp -R "$here/dos/." "$game/"
else
  # The stand-in games must stay runnable whatever the checkout did to their modes.
  find "$game" -iname 'KOV.EXE' -exec chmod +x {} +
fi
