#!/usr/bin/env bash
# Builds and runs every test: GCC with warnings as errors, then Clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (which also runs the fuzzers for a fixed number of runs).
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
