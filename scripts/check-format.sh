#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format writes with the project's .clang-format.
# Usage: scripts/check-format.sh [--fix]   (--fix rewrites the files in place instead)
set -euo pipefail
cd "$(dirname "$0")/.."

# The Debian 12 version, whose output the repository is formatted with, when installed.
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh test)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.c' '*.h')
if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi

differing=()
for file in "${files[@]}"; do
  if ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    differing+=("$file")
  fi
done
if [ ${#differing[@]} -ne 0 ]; then
  printf 'check-format: %s differs from clang-format\n' "${differing[@]}" >&2
  echo "check-format: ${#differing[@]} file(s) to format; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
echo "check-format: all ${#files[@]} C++ files are formatted"
