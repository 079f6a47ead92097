#!/usr/bin/env bash
# Fails when a source file is not named in CODE-MAP.md. Files are named in backticks under the
# heading of their folder ("## src/console — ..."); "a.hpp/.cpp" names both files, and a unit test
# foo_test.cpp counts as named when foo.cpp or foo.hpp is.
set -euo pipefail
cd "$(dirname "$0")/.."

map=CODE-MAP.md
# Every path the map names: each backticked word under a "## folder" heading, joined to it.
named=$(awk '
  /^## / { folder = $2; next }
  folder != "" {
    line = $0
    while (match(line, /`[^`]+`/)) {
      word = substr(line, RSTART + 1, RLENGTH - 2)
      line = substr(line, RSTART + RLENGTH)
      if (word ~ /[ ]/) continue
      n = split(word, parts, "/")
      last = parts[n]
      if (last ~ /^\./ && n > 1) {
        # "dir/name.hpp/.cpp": the stem of the part before, with this extension too
        stem = word; sub(/\/[^\/]*$/, "", stem)
        print folder "/" stem
        base = stem; sub(/\.[^.\/]*$/, "", base)
        print folder "/" base last
      } else {
        print folder "/" word
      }
    }
  }' "$map" | sort -u)

is_named() { grep -qxF "$1" <<<"$named"; }

missing=0
while IFS= read -r file; do
  if is_named "$file"; then
    continue
  fi
  if [[ "$file" == *_test.cpp ]]; then
    stem=${file%_test.cpp}
    if is_named "$stem.cpp" || is_named "$stem.hpp"; then
      continue
    fi
  fi
  echo "check-code-map: $file is not named in $map" >&2
  missing=$((missing + 1))
done < <(git ls-files --cached --others --exclude-standard -- src tests tools bench fuzz scripts |
         grep -E '\.(cpp|hpp|c|h|sh)$' | sort)

if [ "$missing" -ne 0 ]; then
  echo "check-code-map: $missing file(s) missing from $map" >&2
  exit 1
fi
echo "check-code-map: every source file is named in $map"
