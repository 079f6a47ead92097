#!/usr/bin/env bash
# An example COMSPEC for trevalo: it carries out the mission manager's file commands (copy, del,
# ren) itself and starts the game, in the DOSBox emulator when it is a DOS program. trevalo starts
# it as
#     comspec-dosbox.sh /C "LINE"
# in the directory the line is meant for: the data directory for the file commands, the game
# directory for the game. A program of this system (a file starting with the ELF magic or "#!",
# such as the demo campaign's stand-in games) is started as it is. trevalo's built-in interpreter
# does all this without a COMSPEC; a script like this one is where to start for doing it your way.
# Usage: COMSPEC=/path/to/comspec-dosbox.sh trevalo
#
# Its exit status is what trevalo reads for copy, del and ren: 0 when every file the line names was
# copied, deleted or renamed (or none matched), non-zero when one of them could not be. A copy goes
# through a temporary file that is renamed over the target, so an interrupted copy never leaves a
# part of a file under a real name (and trevalo removes the temporary "~TREVALO*.TMP" next time).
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

failed=0
temporary=''
trap 'rm -f -- "$temporary"; exit 1' INT TERM HUP

# Copies one file into a folder: the whole copy under a temporary name first, then renamed over
# the target (the name already there in any letter case, or the file's own).
copy_one() {
  local source=$1 folder=$2 name target
  name=${source##*/}
  matching "$folder/$name"
  target=${files[0]:-$folder/$name}
  temporary=$(mktemp --suffix=.TMP "$folder/~TREVALOXXXXXXXX") || return 1
  if cp -p -- "$source" "$temporary" && mv -f -- "$temporary" "$target"; then
    temporary=''
    return 0
  fi
  rm -f -- "$temporary"
  temporary=''
  return 1
}

case ${command,,} in
  copy)
    # copy PATTERN [FOLDER]: every matching file into the folder (here when none), replaced.
    matching "$first"
    if [ ${#files[@]} -eq 0 ]; then echo "File not found - $first"; exit 0; fi
    sources=("${files[@]}")
    copied=0
    for source in "${sources[@]}"; do
      if copy_one "$source" "${second:-.}"; then
        copied=$((copied + 1))
      else
        echo "Access denied - ${source##*/}"
        failed=1
      fi
    done
    echo "        $copied file(s) copied"
    ;;
  del)
    matching "$first"
    if [ ${#files[@]} -eq 0 ]; then echo "File not found"; exit 0; fi
    for file in "${files[@]}"; do
      rm -f -- "$file" || { echo "Access denied - $file"; failed=1; }
    done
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
      if [ ${#files[@]} -ne 0 ]; then
        echo "Duplicate file name or file not found"
      elif ! mv -- "$file" "$target"; then
        echo "Access denied - $file"
        failed=1
      fi
    done
    ;;
  *)
    # Anything else is a program to start: the game.
    matching "$command"
    program=${files[0]:-./$command}
    magic=$(head -c 4 -- "$program" 2>/dev/null | tr -d '\0')
    case $magic in
      $'\x7f'ELF* | '#!'*) native=true ;;
      *) case ${command^^} in *.EXE | *.COM | *.BAT) native=false ;; *) native=true ;; esac ;;
    esac
    if $native; then
      exec "./${program#./}" ${first:+"$first"} ${second:+"$second"}
    fi
    if ! command -v dosbox >/dev/null; then
      echo "$command is a DOS program, and dosbox is not installed (apt-get install dosbox)" >&2
      exit 1
    fi
    # DOSBox's console chatter goes to a log, not over the mission manager's screen.
    log_folder=${XDG_STATE_HOME:-$HOME/.local/state}/trevalo
    mkdir -p "$log_folder"
    exec dosbox -c "mount c ." -c "c:" -c "$line" -c "exit" >"$log_folder/emulator.log" 2>&1
    ;;
esac
exit $failed
