#!/usr/bin/env bash
# Lays out the demo campaign: a game directory with its KOV.EXE variants and the data directory
# TREVALO. A folder it laid out before is reset to the demo's first state; any other folder that
# is not empty is refused, so a mistyped path can never wipe a real game directory.
# Usage: make-demo.sh GAME_DIRECTORY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: make-demo.sh GAME_DIRECTORY" >&2
  exit 2
fi
game=$1
# Written by this script only: the proof that a folder holds nothing but a demo it laid out.
marker=.trevalo-demo

if [ -e "$game" ] && [ ! -d "$game" ]; then
  echo "make-demo.sh: $game is not a folder" >&2
  exit 1
fi
if [ -d "$game" ] && [ -n "$(ls -A "$game")" ]; then
  if [ ! -f "$game/$marker" ]; then
    echo "make-demo.sh: $game is not empty and was not laid out by make-demo.sh; choose a new or empty folder" >&2
    exit 1
  fi
  find "$game" -mindepth 1 -maxdepth 1 -exec rm -rf -- {} +
fi
mkdir -p "$game"
cp -R "$here/game/." "$game/"
# The stand-in games must stay runnable whatever the checkout or the package did to their modes.
find "$game" -iname 'KOV.EXE' -exec chmod +x {} +
echo "The demo campaign of trevalo, laid out by make-demo.sh; running it again resets this folder." \
  >"$game/$marker"
