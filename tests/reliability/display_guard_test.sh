#!/usr/bin/env bash
# The real game against a display server that accepts the connection and never answers: it
# must give up on the display within its time limit and end as it does with no display (exit
# 1), and SIGTERM must end it at once while it waits, leaving no process behind.
# Usage: display_guard_test.sh MARLOVEK_BINARY SILENT_DISPLAY_BINARY SOURCE_DIR
set -u
game=$1 silent=$2 source=$3
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "display guard test: $*"; [ -f "$work/stderr.txt" ] && cat "$work/stderr.txt"; exit 1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The children of a process, from /proc (no procps needed).
children() {
    local stat
    for stat in /proc/[0-9]*/stat; do
        local rest
        read -r rest < "$stat" 2>/dev/null || continue
        rest=${rest##*) }
        set -- $rest
        [ "$2" = "$game_pid" ] && basename "$(dirname "$stat")"
    done
}

"$silent" 60 > "$work/display" &
server=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(cat "$work/display")
[ -n "$display" ] || fail "the silent display server did not start"

cd "$source" || exit 1
start_game() {
    env -u WAYLAND_DISPLAY DISPLAY="127.0.0.1:$display" XAUTHORITY=/nonexistent \
        SDL_AUDIODRIVER=dummy "$game" 2>"$work/stderr.txt" &
    game_pid=$!
}
# Waits up to $1 ms for the game to end; sets `code` and `waited`.
wait_game() {
    local limit=$1 begin
    begin=$(now_ms)
    while kill -0 "$game_pid" 2>/dev/null; do
        waited=$(( $(now_ms) - begin ))
        if [ "$waited" -gt "$limit" ]; then
            kill -KILL "$game_pid" 2>/dev/null
            wait "$game_pid" 2>/dev/null
            return 1
        fi
        sleep 0.05
    done
    wait "$game_pid"; code=$?
    waited=$(( $(now_ms) - begin ))
    return 0
}

# 1. The time limit: the game goes on without a display and ends as it does then.
start_game
wait_game 12000 || fail "still waiting for the display after 12 s"
[ "$code" -eq 1 ] || fail "exit code $code after giving up on the display"
grep -q "did not answer" "$work/stderr.txt" || fail "no message about the display not answering"
echo "display guard test: gave up on the display, ended after ${waited} ms"

# 2. SIGTERM while the display is being opened ends the game at once, probe included.
start_game
sleep 1
kids=$(children)
kill -TERM "$game_pid"
wait_game 1000 || fail "SIGTERM did not end the game within 1 s"
[ "$code" -ne 0 ] || fail "exit code 0 after SIGTERM during start-up"
# A child counts as gone once it is dead, even if nobody has reaped it yet.
alive() {
    local stat
    read -r stat < "/proc/$1/stat" 2>/dev/null || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
for kid in $kids; do
    for _ in $(seq 20); do alive "$kid" || break; sleep 0.05; done
    alive "$kid" && { kill -KILL "$kid"; fail "process $kid outlived the game"; }
done
echo "display guard test: SIGTERM ended it after ${waited} ms (exit $code)"
echo "display guard test: passed"
