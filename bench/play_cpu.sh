#!/usr/bin/env bash
# Processor use and pacing of the real game while playing, on a virtual X display: for each
# binary given, in turn (ROUNDS times, interleaved, so that all see the same load), the game is
# started, a game begun, and over SECONDS the process's processor time (all its threads) and
# the moments the frame pacer returned (a uprobe on FramePacer::wait's return) are taken.
# Prints per binary: % of a core, ticks a second, and the frame intervals' median and spread.
#   bench/play_cpu.sh [-r ROUNDS] [-s SECONDS] BINARY...   (needs Xvfb, xdotool, perf; as root)
set -u
rounds=3 seconds=10
while getopts r:s: o; do case $o in r) rounds=$OPTARG ;; s) seconds=$OPTARG ;; *) exit 2 ;; esac; done
shift $((OPTIND - 1))
cd "$(dirname "$0")/.."
work=$(mktemp -d)
Xvfb :83 -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=:83 SDL_AUDIODRIVER=dummy HOME=$work XDG_CONFIG_HOME=$work/config
cpu_ns() { local t s=0; for t in /proc/$1/task/*/schedstat; do read -r a _ <"$t"; s=$((s + a)); done; echo $s; }
for round in $(seq "$rounds"); do
    for bin in "$@"; do
        perf probe -q -d 'probe_*:*' 2>/dev/null
        addr=$(nm "$bin" | awk '/ _ZN4plat10FramePacer4waitEb$/ { print $1 }')
        perf probe -q -x "$bin" -a "pacer=0x$addr%return" 2>/dev/null ||
            { echo "cannot probe $bin"; exit 1; }
        "$bin" 2>/dev/null &
        pid=$!
        wid=$(timeout 10 xdotool search --sync --name '^ - Marlovek - $' | head -n 1)
        sleep 2.5
        xdotool windowfocus --sync "$wid"; xdotool key space   # a game begins
        sleep 2
        perf record -q -o "$work/perf.data" -e 'probe_*:*' -p "$pid" -- sleep "$seconds" 2>/dev/null &
        rec=$!
        sleep 0.3
        c0=$(cpu_ns "$pid"); t0=$(date +%s%N)
        sleep "$((seconds - 1))"
        c1=$(cpu_ns "$pid"); t1=$(date +%s%N)
        wait "$rec"
        xdotool key Escape; wait "$pid"
        perf script -i "$work/perf.data" -F time 2>/dev/null | tr -d ' :' | python3 -c '
import statistics, sys
bin, cpu = sys.argv[1], int(sys.argv[2]) / 100
t = [float(x) for x in sys.stdin if x.strip()]
d = sorted((b - a) * 1000 for a, b in zip(t, t[1:]))
print(f"{bin:40} {cpu:5.2f}% of a core | {len(d) / (t[-1] - t[0]):.2f} ticks/s | interval "
      f"median {statistics.median(d):.3f} ms, sd {statistics.pstdev(d):.3f} ms, "
      f"p99 {d[int(0.99 * (len(d) - 1))]:.3f} ms, max {d[-1]:.3f} ms")
' "$bin" "$(( (c1 - c0) * 10000 / (t1 - t0) ))"
    done
done
perf probe -q -d 'probe_*:*' 2>/dev/null
