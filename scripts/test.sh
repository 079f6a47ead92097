#!/usr/bin/env bash
# Checks the code's shape (format, include direction, code map, clang-tidy), then builds and runs
# every test: GCC with warnings as errors, then Clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (which also runs the fuzzers for a fixed number of runs), then the
# Windows programs cross-built with MinGW-w64, their unit and flow tests under Wine, and their zip
# (TREVALO_WINDOWS=0 leaves the Windows stage out). A failed check does not stop the builds and
# tests, but fails the script at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
jobs=$(nproc)

failed=()
check() {
  echo "== $1"
  if ! "scripts/$1.sh"; then
    failed+=("$1")
  fi
}

check check-format
check check-includes
check check-code-map

for preset in ci ci-sanitize; do
  echo "== $preset: configure and build (at ${SECONDS} s)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [ "$preset" = ci ]; then
    # clang-tidy reads the compile database the ci preset has just written.
    check check-tidy
  fi
  echo "== $preset: tests (at ${SECONDS} s)"
  ctest --preset "$preset" -j "$jobs"
done

if [ "${TREVALO_WINDOWS:-1}" = 1 ]; then
  echo "== windows: configure and build (at ${SECONDS} s)"
  cmake --preset windows >/dev/null
  # Wine's server stays up, with the prefix's services, until the tests end: a server that quits
  # between two tests can take the next one's connection down with it. The services start with
  # the prefix, with no output of a test's to hold open. Then the build lists the tests of two
  # programs side by side under Wine, and the tests run side by side.
  scripts/wine.sh build/windows wineserver --persistent </dev/null >/dev/null 2>&1
  trap 'scripts/wine.sh build/windows wineserver --kill || true' EXIT
  scripts/wine.sh build/windows wineboot --init </dev/null >/dev/null 2>&1
  cmake --build --preset windows -j "$jobs"
  echo "== windows: tests under Wine (at ${SECONDS} s)"
  ctest --preset windows -j "$jobs"
  scripts/wine.sh build/windows wineserver --kill || true
  trap - EXIT
  echo "== windows: zip (at ${SECONDS} s)"
  (cd build/windows && cpack)
fi

echo "== done (at ${SECONDS} s)"
if [ ${#failed[@]} -ne 0 ]; then
  echo "== failed checks: ${failed[*]}" >&2
  exit 1
fi
