#!/usr/bin/env bash
# Lays out the demo campaign: a game directory with its KOV.EXE variants and the data directory
# TREVALO. Usage: demo/make-demo.sh GAME_DIRECTORY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:?usage: make-demo.sh GAME_DIRECTORY}
mkdir -p "$game"
cp -R "$here/game/." "$game/"
# The stand-in games must stay runnable whatever the checkout did to their modes.
find "$game" -iname 'KOV.EXE' -exec chmod +x {} +
