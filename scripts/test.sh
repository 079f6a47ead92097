#!/usr/bin/env bash
# Builds and runs every test: GCC with warnings as errors, then Clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (which also runs the fuzzers for a fixed number of runs), then the
# Windows programs cross-built with MinGW-w64, their unit and flow tests under Wine, and their zip.
# The Windows stage runs with TREVALO_WINDOWS=1 only, until the installation check's and the
# command line's tests pass under Wine too.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
jobs=$(nproc)

for preset in ci ci-sanitize; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

if [ "${TREVALO_WINDOWS:-0}" = 1 ]; then
  echo "== windows: configure and build"
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  echo "== windows: tests under Wine"
  # Wine makes its prefix once, before the tests run side by side in it.
  scripts/wine.sh build/windows wineboot --init
  ctest --preset windows -j "$jobs"
  echo "== windows: zip"
  (cd build/windows && cpack)
fi
