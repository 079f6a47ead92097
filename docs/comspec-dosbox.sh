#!/usr/bin/env bash
# An example COMSPEC for trevalo: it runs the game in the DOSBox emulator and carries out the
# mission manager's file commands (copy, del, ren) itself. trevalo starts it as
#     comspec-dosbox.sh /C "LINE"
# in the directory the line is meant for: the data directory for the file commands, the game
# directory for the game. Without DOSBox installed it starts the game as a program of this system,
# which is what the demo campaign's stand-in games are.
# Usage: COMSPEC=/path/to/comspec-dosbox.sh trevalo
set -u
shopt -s nullglob

if [ "${1:-}" != "/C" ] && [ "${1:-}" != "/c" ]; then
  echo "usage: $0 /C LINE" >&2
  exit 1
fi
line=${2:-}
read -r command first second rest <<<"$line"

# A DOS name pattern as a bash pattern for the same files: letters in either case, "\" as "/".
as_glob() {
  local pattern=${1//\\//} glob='' character
  for ((index = 0; index < ${#pattern}; index++)); do
    character=${pattern:index:1}
    case $character in
      [A-Za-z]) glob+="[${character,,}${character^^}]" ;;
      *) glob+=$character ;;
    esac
  done
  printf '%s' "$glob"
}

# The files a DOS pattern names (the pattern has no blanks, so the expansion is safe).
matching() {
  local glob
  glob=$(as_glob "$1")
  files=($glob)
}

case ${command,,} in
  copy)
    # copy PATTERN [FOLDER]: every matching file into the folder (here when none), replaced.
    matching "$first"
    if [ ${#files[@]} -eq 0 ]; then echo "File not found - $first"; exit 0; fi
    cp -f -- "${files[@]}" "${second:-.}/"
    echo "        ${#files[@]} file(s) copied"
    ;;
  del)
    matching "$first"
    if [ ${#files[@]} -eq 0 ]; then echo "File not found"; exit 0; fi
    rm -f -- "${files[@]}"
    ;;
  ren)
    # The mission manager's only renaming: "ren ????????.3qm ????????.sqm", a new extension for
    # every file with the old one; a name already taken keeps the file as it was.
    old=${first##*.} new=${second##*.}
    matching "*.$old"
    renamed=("${files[@]}")
    for file in "${renamed[@]}"; do
      target="${file%.*}.$new"
      matching "$target"
      if [ ${#files[@]} -eq 0 ]; then mv -- "$file" "$target"; else echo "Duplicate file name or file not found"; fi
    done
    ;;
  *)
    # Anything else is a program to start: the game.
    if command -v dosbox >/dev/null; then
      exec dosbox -c "mount c \"$PWD\"" -c "c:" -c "$line" -c "exit"
    fi
    exec "./$command" ${first:+"$first"} ${second:+"$second"}
    ;;
esac
