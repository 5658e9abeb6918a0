#!/usr/bin/env bash
# Soak: FRAMES frames of random play through the replay tool (every game key pressed, released
# and tapped, F1 and F2 cycling the display modes through full screen, pauses that deactivate
# the game). Escape is left out: it ends the game. The run must end with exit code 0 after
# all its frames, and, when MEMORY_SLACK_KB is not "-", the tool's resident memory must stay
# within MEMORY_SLACK_KB of its level after BASE frames. That level is the highest reading of the
# ten thousand frames from BASE on: the allocator hands freed pages back and takes them again, so
# single readings swing by a megabyte or two while the level the game keeps coming back to stays
# flat; a leak raises that level, a swing does not.
# Usage: soak_test.sh REPLAY_BINARY SOURCE_DIR FRAMES BASE MEMORY_SLACK_KB [SEED]
set -u
replay=$1 source=$2 frames=$3 base=$4 slack=$5 seed=${6:-1}
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "soak: $*"; exit 1; }

# The script: on each frame an event with probability 1/8 (keys), F1/F2 about every 1500
# frames, a pause of 1 to 40 turns about every 2000 frames.
awk -v frames="$frames" -v seed="$seed" 'BEGIN {
    srand(seed)
    split("up down left right return z space x c v", keys, " ")
    for (f = 0; f < frames; f++) {
        r = rand()
        if (r < 0.125) {
            k = keys[int(rand() * 10) + 1]
            a = rand()
            print f, (a < 0.4 ? "press" : a < 0.8 ? "release" : "tap"), k
        }
        if (rand() < 1 / 1500) print f, "tap", (rand() < 0.5 ? "f1" : "f2")
        if (rand() < 1 / 2000) print f, "pause", int(rand() * 40) + 1
    }
}' > "$work/soak.script"

# The trace goes through a pipe: a line every 1000 frames from BASE on tells how far the run
# is, and the tool's resident memory is read at each line.
mkfifo "$work/trace"
cd "$source" || exit 1
"$replay" --frames "$frames" --time "$seed" --script "$work/soak.script" --trace "$work/trace" \
    --trace-frames "$base-$frames/1000" 2>"$work/stderr.txt" &
pid=$!
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
level= low= high= last=-1
while IFS= read -r line; do
    frame=${line#\{\"frame\":}
    frame=${frame%%,*}
    last=$frame
    kb=$(rss)
    [ -n "$kb" ] || continue
    [ -z "$low" ] || [ "$kb" -lt "$low" ] && low=$kb
    if [ "$frame" -le $((base + 10000)) ]; then
        [ -z "$level" ] || [ "$kb" -gt "$level" ] && level=$kb
    else
        [ -z "$high" ] || [ "$kb" -gt "$high" ] && high=$kb
    fi
done < "$work/trace"
wait "$pid"; code=$?
pid=
[ "$code" -eq 0 ] || { cat "$work/stderr.txt"; fail "exit code $code"; }
[ "$last" -ge $((frames - 1000)) ] || fail "the trace ended at frame $last of $frames"
[ -n "$level" ] || fail "no memory reading"
high=${high:-$level}
echo "soak: $frames frames, exit 0; resident memory from frame $base on: level ${level} KB," \
    "lowest ${low} KB, highest ${high} KB later"
if [ "$slack" != "-" ]; then
    [ $((high - level)) -le "$slack" ] || fail "memory grew by $((high - level)) KB (limit $slack KB)"
fi
echo "soak: passed"
