#!/usr/bin/env bash
# Builds the .deb from a build folder, unpacks it into a temporary root as dpkg would install it,
# and runs what it installed: the programs, their manual pages, and the demo campaign checked by
# the installed trevalo. Usage: package_test.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/trevalo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = trevalo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Recommends)" = dosbox ] || fail "Recommends is '$(field Recommends)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
# Computed from the programs' libraries: the C++ runtime and zlib; no libpng, as the tool writes
# PNGs with stb_image_write, compiled in.
for library in libc6 libstdc++6 zlib1g; do
  field Depends | grep -q "\\b$library\\b" || fail "Depends lacks $library: $(field Depends)"
done
if field Depends | grep -q libpng; then fail "Depends names libpng: $(field Depends)"; fi

dpkg -x "$deb" "$work/root"
usr=$work/root/usr
for file in games/trevalo bin/trevalo-view; do
  [ -x "$usr/$file" ] || fail "no program /usr/$file"
done
[ "$("$usr/games/trevalo" --version </dev/null)" = "trevalo $version" ] ||
  fail "the installed trevalo --version says '$("$usr/games/trevalo" --version)'"
[ "$("$usr/bin/trevalo-view" --version </dev/null)" = "trevalo-view $version" ] ||
  fail "the installed trevalo-view --version is wrong"
# libpng serves only the screenshots tool, which is not installed; trevalo-view writes PNGs with stb.
for program in games/trevalo bin/trevalo-view; do
  if ldd "$usr/$program" | grep -q libpng; then
    fail "$program links libpng, which only the screenshots tool needs"
  fi
done

for page in man6/trevalo.6.gz man1/trevalo-view.1.gz; do
  [ -f "$usr/share/man/$page" ] || fail "no manual page $page"
  zcat "$usr/share/man/$page" | grep -q "^\.TH .* \"trevalo $version\"" ||
    fail "$page does not carry the version $version"
done
for doc in README.md docs/fatal-errors.md docs/comspec.md docs/comspec-dosbox.sh docs/main-menu.png; do
  [ -f "$usr/share/doc/trevalo/$doc" ] || fail "no /usr/share/doc/trevalo/$doc"
done

# The demo as a package user lays it out, checked by the installed program.
"$usr/share/games/trevalo/demo/make-demo.sh" "$work/game" >/dev/null
(cd "$work/game/TREVALO" && "$usr/games/trevalo" --check </dev/null >"$work/check.log") ||
  { cat "$work/check.log" >&2; fail "the installed trevalo --check found faults in the demo"; }
tail -n 1 "$work/check.log" | grep -q ' 0 faults' || fail "no summary line: $(tail -n 1 "$work/check.log")"
echo "package test: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs and runs"
