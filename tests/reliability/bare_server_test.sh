#!/usr/bin/env bash
# The real game as the only client of a fresh X server: an X server whose last client leaves
# resets itself, so a display check that connected and left just before the game's own
# connection must not make the game find no display. Each start must still be running, with no
# "no display" line, a few seconds later.
# Usage: bare_server_test.sh MARLOVEK_BINARY XVFB_BINARY SOURCE_DIR
set -u
game=$1 xvfb=$2 source=$3
work=$(mktemp -d)
server= game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "bare server test: $*"; cat "$work/stderr.txt" 2>/dev/null; exit 1; }

# A server of our own, on a free display number that it picks itself.
"$xvfb" -displayfd 3 -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(cat "$work/display")
[ -n "$display" ] || fail "Xvfb did not start"

cd "$source" || exit 1
for run in 1 2 3 4 5 6; do
    env -u WAYLAND_DISPLAY DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" 2>"$work/stderr.txt" &
    game_pid=$!
    sleep 3
    kill -0 "$game_pid" 2>/dev/null || fail "start $run ended early"
    grep -q "no display" "$work/stderr.txt" && fail "start $run found no display"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
    sleep 0.5  # the server resets now that its last client has gone
done
echo "bare server test: passed"
