#!/usr/bin/env bash
# SIGTERM while the game plays in a real window closes it normally: the game ends within a
# second or two with exit code 0.
# Usage: sigterm_play_test.sh MARLOVEK_BINARY SOURCE_DIR   (run under xvfb-run)
set -u
game=$1 source=$2
cd "$source" || exit 1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail() { echo "sigterm test: $*"; cat "$err"; kill -KILL "$pid" 2>/dev/null; exit 1; }
SDL_AUDIODRIVER=dummy "$game" 2>"$err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^ - Marlovek - $' | head -n 1)
[ -n "$wid" ] || fail "no window"
sleep 0.5
kill -TERM "$pid"
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the game within 2 s"
wait "$pid"; code=$?
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM during play"
echo "sigterm test: passed"
