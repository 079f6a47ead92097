#!/usr/bin/env bash
# Runs a Windows program under Wine with the prefix of a build tree (made on first use), and without
# Wine's offers to download Mono and Gecko, which nothing here needs. "wineserver" is run as Wine's
# own server program, for the same prefix.
# Usage: scripts/wine.sh BUILD_DIR PROGRAM [ARGUMENTS...]   e.g. scripts/wine.sh build/windows wineboot
set -euo pipefail
build_dir=$1
shift
export WINEPREFIX WINEDLLOVERRIDES=mscoree,mshtml= WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64
# The server, unlike wine, does not make the prefix's folder.
mkdir -p "$build_dir/wine"
WINEPREFIX=$(cd "$build_dir/wine" && pwd)
if [ "$1" = wineserver ]; then
  shift
  exec wineserver "$@"
fi
exec wine "$@"
