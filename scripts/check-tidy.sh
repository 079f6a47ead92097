#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy and fails on any finding. A whole run takes many
# minutes on two cores, so by default only the C++ files changed since a base revision are checked
# (for a changed header, the .cpp beside it):
#   TREVALO_TIDY_BASE=rev   the base revision; otherwise where HEAD left main, or else HEAD~1
#   --all                   every file of the compile database
# Usage: scripts/check-tidy.sh [--all] [BUILD_DIR]   (BUILD_DIR holds compile_commands.json;
# build/ci by default, configured with the ci preset when missing)
set -euo pipefail
cd "$(dirname "$0")/.."

all=false
if [ "${1:-}" = --all ]; then
  all=true
  shift
fi
build=${1:-build/ci}

tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "check-tidy: clang-tidy is not installed (scripts/install-deps.sh test)" >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset ci >/dev/null
  build=build/ci
fi

# Every translation unit of the project in the compile database.
mapfile -t units < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
                     sed "s|^$PWD/||" | sort -u)

if ! $all; then
  base=${TREVALO_TIDY_BASE:-}
  if [ -z "$base" ]; then
    for main in main origin/main; do
      if fork=$(git merge-base HEAD "$main" 2>/dev/null) && [ "$fork" != "$(git rev-parse HEAD)" ]; then
        base=$fork
        break
      fi
    done
  fi
  if [ -z "$base" ] && git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
  fi
  if [ -n "$base" ]; then
    # Changed and new files, committed or not; a header stands for the .cpp beside it.
    mapfile -t changed < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.hpp'
                             git ls-files --others --exclude-standard -- '*.cpp' '*.hpp'; } |
                           sed 's/\.hpp$/.cpp/' | sort -u)
    selected=()
    for unit in "${units[@]}"; do
      for file in "${changed[@]}"; do
        if [ "$unit" = "$file" ]; then
          selected+=("$unit")
          break
        fi
      done
    done
    echo "check-tidy: ${#selected[@]} of ${#units[@]} files changed since $(git rev-parse --short "$base")"
    units=("${selected[@]}")
  fi
fi
if [ ${#units[@]} -eq 0 ]; then
  echo "check-tidy: nothing to check"
  exit 0
fi

jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# One clang-tidy per file, as many at once as there are cores; any finding fails the check.
printf '%s\n' "${units[@]}" |
  xargs -P "$jobs" -n 1 "$tidy" -p "$build" --quiet --warnings-as-errors='*' >"$log" 2>&1 || true
if grep -qE '(warning|error): ' "$log"; then
  grep -E -A3 '(warning|error): ' "$log" >&2
  echo "check-tidy: findings in $(grep -cE '(warning|error): ' "$log") place(s)" >&2
  exit 1
fi
echo "check-tidy: ${#units[@]} file(s) without findings"
