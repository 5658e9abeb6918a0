#!/usr/bin/env bash
# Set-up, build the game (only what it needs), and start it in a window. Where no display can be
# opened the game cannot show its window; a short headless run is made instead and its frames
# are written as pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --target marlovek

# A display counts only if it really answers: an X display to a quick query, a Wayland one by
# its socket. DISPLAY alone may name a server that is gone or unreachable.
display_answers() {
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        local socket=$WAYLAND_DISPLAY
        [ "${socket#/}" != "$socket" ] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
        [ -S "$socket" ] && return 0
    fi
    [ -n "${DISPLAY:-}" ] || return 1
    if command -v xdpyinfo >/dev/null; then
        timeout 5 xdpyinfo >/dev/null 2>&1
    else
        return 0  # nothing to ask with; trust DISPLAY
    fi
}

if display_answers; then
    exec ./build/marlovek
fi
if [ -n "${DISPLAY:-}" ]; then
    echo "play: the display '$DISPLAY' does not answer, so the game runs headless"
else
    echo "play: no display here, so the game runs headless"
fi
cmake --build build --target marlovek-replay
mkdir -p out/shots
./build/tools/replay/marlovek-replay --frames 400 --time 1 --script scripts/demo.script \
    --shots out/shots --shot-frames 0,60,150,250,399
echo "play: frames of a headless game are in out/shots/"
