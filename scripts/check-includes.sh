#!/usr/bin/env bash
# Fails when a library under src/ includes a header of a library it may not use: the layers are
# console <- dosname <- intro, launch <- originals <- shell <- squadron <- app, and platform (the only
# POSIX code) is used by app alone.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each library and the libraries whose headers it may include (itself always). A new folder of
# src/ needs a line here.
declare -A allowed=(
  [console]=""
  [dosname]="console"
  [terminal]="console"
  [launch]="console dosname"
  [originals]="console dosname launch"
  [shell]="console dosname launch originals"
  [intro]="console dosname"
  [squadron]="console dosname launch shell"
  [platform]="console terminal dosname launch originals shell"
  [app]="console terminal dosname launch originals shell intro squadron platform"
)

status=0
for dir in src/*/; do
  library=$(basename "$dir")
  if [[ ! -v allowed[$library] ]]; then
    echo "check-includes: src/$library is not in the layer table of $0" >&2
    status=1
    continue
  fi
  permitted=" $library ${allowed[$library]} "
  # Unit tests are built into the test binary, not into the library, so they may reach further.
  while IFS= read -r file; do
    while IFS=: read -r line included; do
      used=${included%%/*}
      if [[ "$permitted" != *" $used "* ]]; then
        echo "$file:$line: $library may not include \"$included\"" >&2
        status=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
  done < <(find "$dir" -maxdepth 1 \( -name '*.cpp' -o -name '*.hpp' \) ! -name '*_test.cpp' | sort)
done
[ "$status" -eq 0 ] && echo "check-includes: every library includes only the layers below it"
exit "$status"
