#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with: with apt-get when run as root,
# otherwise it names the packages that are missing. Usage: scripts/install-deps.sh [run|test]
set -euo pipefail

purpose=${1:-test}
# run: what scripts/run.sh needs to build trevalo and trevalo-view. test: also the screenshots
# tool (libpng), the tests, benchmarks and fuzzers, the .deb (dpkg-dev, for its computed
# dependencies), and the Windows build and its tests (MinGW-w64, its zlib, Wine) unless
# TREVALO_WINDOWS=0.
packages=(g++ cmake ninja-build pkg-config zlib1g-dev libncurses-dev libxxhash-dev libstb-dev)
if [ "$purpose" = test ]; then
  # dosbox: the end-to-end tests start a real DOS program in it, drawing to no display. dialog:
  # the terminal benchmark's measure of a first page. bash-completion: the shell completion's test
  # loads it as an interactive bash does.
  packages+=(libpng-dev clang clang-format clang-tidy libclang-rt-14-dev googletest libgtest-dev
             libgmock-dev libbenchmark-dev libvterm-dev tmux screen dpkg-dev dosbox dialog
             bash-completion)
  if [ "${TREVALO_WINDOWS:-1}" = 1 ]; then
    # groff-base: the manual pages as text for the Windows zip.
    packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 groff-base)
  fi
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
