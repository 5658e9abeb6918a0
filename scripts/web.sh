#!/usr/bin/env bash
# The game in a browser: installs what is missing (Debian packages), builds the web build into
# out/web/ (the page, the game in WebAssembly, its data, and the replay tool for Node) and serves
# the page on 127.0.0.1 with Python's own server, printing the address.
#   scripts/web.sh            build and serve (MARLOVEK_WEB_PORT, default 8060)
#   scripts/web.sh build      build only
#   scripts/web.sh test       build, then run the web build's tests (ctest --test-dir build-web):
#                             the golden replays in WebAssembly, the page in headless Chromium
# The libraries (FreeType, Highway, zlib, libpng) are built for WebAssembly from Debian's source
# packages into build-web/deps/ the first time (web/deps.sh); docs/WEB.md tells more.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}
case "$mode" in
    serve | build | test) ;;
    *) echo "usage: scripts/web.sh [build | test]" >&2; exit 2 ;;
esac

packages=(
    emscripten cmake ninja-build     # the compiler and the build
    nodejs                           # emcc's own tools, the replay tool
    dpkg-dev                         # apt-get source unpacks with dpkg-source
    fonts-ipafont-gothic             # the Japanese face, cut down for the page
    python3-fonttools                # pyftsubset, which cuts it
)
[ "$mode" != test ] || packages+=(
    chromium chromium-driver python3-selenium   # the page's tests in a real browser
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript optimiser finds acorn there
web/deps.sh build-web
if [ ! -f build-web/build.ninja ]; then
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARLOVEK_SDL=OFF \
        -DCMAKE_PREFIX_PATH="$PWD/build-web/deps/prefix" \
        -DCMAKE_FIND_ROOT_PATH="$PWD/build-web/deps/prefix" > build-web.log 2>&1 ||
        { cat build-web.log; exit 1; }
fi
cmake --build build-web -j "${MARLOVEK_JOBS:-2}" >> build-web.log 2>&1 || { tail -n 60 build-web.log; exit 1; }
echo "web: built out/web/ (the page) and out/web/tools/marlovek-replay.js (node)"

if [ "$mode" = test ]; then
    ctest --test-dir build-web --output-on-failure -j2
    exit 0
fi
[ "$mode" = serve ] || exit 0
port=${MARLOVEK_WEB_PORT:-8060}
echo "web: serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory out/web
