#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing), then
# configures and builds into build/.
# Usage: scripts/setup.sh [--target NAME]... [extra cmake arguments]
#   With --target, only the named targets are built (scripts/play.sh builds just the game);
#   without, everything: the game, the tools, every test and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
while [ $# -gt 0 ] && [ "$1" = "--target" ]; do
    [ $# -ge 2 ] || { echo "setup: --target needs a name" >&2; exit 2; }
    targets+=("$2")
    shift 2
done

# One package a line, each with what needs it. The game's own are always installed; those of
# the tests only for a whole build (scripts/play.sh builds just the game, and should not wait
# for a compiler and X tools it does not use).
game_packages=(
    build-essential cmake ninja-build pkg-config   # the build
    libsdl2-dev                                     # the real window, keys and sound
    libfreetype-dev libfontconfig-dev               # text
    fonts-ipafont-gothic                            # the Japanese face the game's fonts ask for
    libhwy-dev                                      # vectorised pixel loops
    libpng-dev                                      # replay tool's frame pictures, desktop icons
    libgtest-dev                                    # the tests (the configuration looks for it)
    x11-utils                                       # play.sh's display check (xdpyinfo)
)
test_packages=(
    libbenchmark-dev libpixman-1-dev                # benchmarks; pixman beside us in bench_gfx
    xvfb xdotool imagemagick                        # the real window's test under Xvfb
    openbox                                         # the same test under a window manager
    desktop-file-utils                              # install test: desktop-file-validate
    appstream                                       # install test: appstreamcli validate
    dpkg-dev                                        # the Debian package: dpkg-shlibdeps, dpkg-deb
    lintian                                         # package test: Debian's policy checks
    file                                            # package test: what the installed files are
    clang                                           # the sanitized build and the fuzz targets
    libclang-rt-14-dev                              # clang's sanitizer and libFuzzer runtimes
    llvm                                            # llvm-symbolizer: sanitizer reports with lines
    libmpfr-dev                                     # the maths tests' high-precision reference
    clang-format-14 clang-tidy-14                   # scripts/lint.sh: format and tidy checks
)
packages=("${game_packages[@]}")
[ ${#targets[@]} -gt 0 ] || packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja "$@" > build.log 2>&1 || { cat build.log; exit 1; }
if [ ${#targets[@]} -gt 0 ]; then
    cmake --build build --target "${targets[@]}"
else
    cmake --build build
fi
