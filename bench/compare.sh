#!/usr/bin/env bash
# Before and after in one run: builds two revisions of the project (Release, each in a build
# folder of its own, only bench_frames, bench_gfx and marlovek-replay), runs their benchmarks
# interleaved round by round, and prints for every benchmark the median before, the median
# after and their ratio; then the instruction counts of the same fixed workloads under
# valgrind's callgrind, which a busy machine does not disturb. Also checks that both builds
# give the same frames (the replay tool's per-frame hashes of the long random game).
#
# Usage: bench/compare.sh BEFORE_REV [AFTER_REV|worktree]
#   A revision is anything git understands (main, HEAD~2, a hash); "worktree" (the default
#   after) is this checkout as it is, uncommitted changes included.
# Settings (environment):
#   MARLOVEK_COMPARE_ROUNDS      rounds of timing (default 5); each round runs both builds,
#                                the order alternating (before first in odd rounds)
#   MARLOVEK_COMPARE_FRAME_REPS  bench_frames' repetitions in each run (default 1)
#   MARLOVEK_COMPARE_GFX_TIME    bench_gfx's --benchmark_min_time in seconds (default 0.2)
#   MARLOVEK_COMPARE_GFX_FILTER  bench_gfx's --benchmark_filter (default: all but pixman's)
#   MARLOVEK_COMPARE_CPU         the core every timed run is pinned to (default 0; empty: none)
#   MARLOVEK_COMPARE_CALLGRIND   0 skips the callgrind counts
#   MARLOVEK_COMPARE_BUILD_TYPE  CMake build type (default Release)
#   MARLOVEK_COMPARE_DIR         where sources and builds go (default build-compare/)
# Builds are kept (build-compare/build-<hash>, build-compare/worktree), so a second comparison
# against the same revision only rebuilds what changed. docs/PERFORMANCE.md tells more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usage() {
    sed -n '/^# Usage/,/^# Builds/p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
case "$1" in -h | --help) usage ;; esac
before_rev=$1
after_rev=${2:-worktree}
rounds=${MARLOVEK_COMPARE_ROUNDS:-5}
frame_reps=${MARLOVEK_COMPARE_FRAME_REPS:-1}
gfx_time=${MARLOVEK_COMPARE_GFX_TIME:-0.2}
gfx_filter=${MARLOVEK_COMPARE_GFX_FILTER:-^[^P]}
cpu=${MARLOVEK_COMPARE_CPU-0}
callgrind=${MARLOVEK_COMPARE_CALLGRIND:-1}
build_type=${MARLOVEK_COMPARE_BUILD_TYPE:-Release}
out=${MARLOVEK_COMPARE_DIR:-$root/build-compare}
case "$rounds" in '' | *[!0-9]* | 0) echo "compare: MARLOVEK_COMPARE_ROUNDS must be a positive number" >&2; exit 2 ;; esac
mkdir -p "$out"
out=$(cd "$out" && pwd)

pin=()
if [ -n "$cpu" ]; then pin=(taskset -c "$cpu"); fi

# prepare REV SIDE: gives the source folder (src_SIDE) and build folder (bld_SIDE) of REV,
# built. A committed revision is exported with git archive into a folder named by its hash.
prepare() {
    local rev=$1 side=$2 src bld sha
    if [ "$rev" = worktree ]; then
        src=$root
        bld=$out/worktree
        echo "compare: $side = this worktree ($(git rev-parse --short HEAD) and uncommitted changes)"
    else
        sha=$(git rev-parse --verify --quiet "$rev^{commit}") ||
            { echo "compare: no such revision: $rev" >&2; exit 2; }
        sha=${sha:0:12}
        src=$out/src-$sha
        bld=$out/build-$sha
        if [ ! -d "$src" ]; then
            rm -rf "$src.tmp"
            mkdir -p "$src.tmp"
            git archive "$sha" | tar -x -C "$src.tmp"
            mv "$src.tmp" "$src"
        fi
        echo "compare: $side = $rev ($sha: $(git log -1 --format=%s "$sha" | cut -c1-70))"
    fi
    local log=$out/$(basename "$bld").log
    cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DMARLOVEK_BENCH=ON \
        > "$log" 2>&1 || { tail -n 40 "$log"; echo "compare: configuring $rev failed" >&2; exit 1; }
    cmake --build "$bld" --target bench_frames bench_gfx marlovek-replay -j2 >> "$log" 2>&1 ||
        { tail -n 40 "$log"; echo "compare: building $rev failed (log: $log)" >&2; exit 1; }
    printf -v "src_$side" '%s' "$src"
    printf -v "bld_$side" '%s' "$bld"
}

src_before='' bld_before='' src_after='' bld_after=''
prepare "$before_rev" before
prepare "$after_rev" after
[ "$bld_before" != "$bld_after" ] || echo "compare: note: before and after are the same build"

results=$out/results.tsv  # side, round, benchmark, value (ms or us: lower is faster)
: > "$results"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_side SIDE ROUND: one run of each benchmark program of SIDE, appended to $results.
run_side() {
    local side=$1 round=$2 bld src
    if [ "$side" = before ]; then bld=$bld_before src=$src_before; else bld=$bld_after src=$src_after; fi
    # bench_frames: every row's mean (ms per frame), and the replay tool's speed as us per frame.
    "${pin[@]}" "$bld/bench/bench_frames" "$frame_reps" > "$work/frames.txt" ||
        { echo "compare: $side's bench_frames failed" >&2; cat "$work/frames.txt" >&2; exit 1; }
    {
        sed -nE 's/^ *(.*[^ ]) +([0-9.]+) +([0-9.]+) +([0-9.]+) +\(.*entries in use\)$/frames: \1 (ms)\t\2/p' "$work/frames.txt"
        sed -nE 's/^replay: ([0-9.]+) frames per second.*/frames: replay tool, processor time per frame (us)\t\1/p' "$work/frames.txt" |
            awk -F'\t' '{ printf "%s\t%.3f\n", $1, 1e6 / $2 }'
    } | awk -F'\t' -v s="$side" -v r="$round" '{ printf "%s\t%s\t%s\t%s\n", s, r, $1, $2 }' >> "$results"
    # bench_gfx: CPU time of each benchmark (us), from its CSV file.
    (cd "$src" && "${pin[@]}" "$bld/bench/bench_gfx" --benchmark_filter="$gfx_filter" \
        --benchmark_min_time="$gfx_time" --benchmark_out="$work/gfx.csv" \
        --benchmark_out_format=csv > "$work/gfx.txt" 2>&1) ||
        { echo "compare: $side's bench_gfx failed" >&2; cat "$work/gfx.txt" >&2; exit 1; }
    awk -F',' -v s="$side" -v r="$round" '
        header && NF >= 5 { name = $1; gsub(/"/, "", name)
                            printf "%s\t%s\tgfx: %s (%s)\t%s\n", s, r, name, $5, $4 }
        /^name,/ { header = 1 }' "$work/gfx.csv" >> "$results"
}

echo "compare: $rounds rounds${cpu:+, pinned to CPU $cpu}"
for ((round = 1; round <= rounds; round++)); do
    if ((round % 2)); then order=(before after); else order=(after before); fi
    for side in "${order[@]}"; do run_side "$side" "$round"; done
    echo "compare: round $round of $rounds done"
done

# The table: per benchmark, the median of each side over the rounds, their ratio, and the
# range of the ratios of the rounds' pairs (each pair ran within seconds of each other).
echo
awk -F'\t' '
    function median(list,   n, v, i, j, t) {
        n = split(list, v, " ")
        for (i = 2; i <= n; i++) { t = v[i] + 0; for (j = i - 1; j >= 1 && v[j] + 0 > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    !($3 in seen) { seen[$3] = 1; order[++count] = $3 }
    { values[$3, $1] = values[$3, $1] " " $4; pair[$3, $2, $1] = $4; rounds[$3] = ($2 > rounds[$3] ? $2 : rounds[$3]) }
    END {
        printf "%-62s %10s %10s %8s %15s\n", "benchmark (lower is faster)", "before", "after", "after/b", "rounds\x27 range"
        for (k = 1; k <= count; k++) {
            b = order[k]
            if (!((b, "before") in values) || !((b, "after") in values)) continue
            mb = median(values[b, "before"]); ma = median(values[b, "after"])
            lo = ""; hi = ""
            for (r = 1; r <= rounds[b]; r++) {
                if (!((b, r, "before") in pair) || !((b, r, "after") in pair) || pair[b, r, "before"] == 0) continue
                q = pair[b, r, "after"] / pair[b, r, "before"]
                if (lo == "" || q < lo) lo = q
                if (hi == "" || q > hi) hi = q
            }
            printf "%-62s %10.4g %10.4g %8.3f %7.3f-%.3f\n", substr(b, 1, 62), mb, ma, (mb > 0 ? ma / mb : 0), lo, hi
        }
    }' "$results"

# The same frames? The replay tool's per-frame hashes (trace line and picture) of the long
# random game, in both builds.
echo
for side in before after; do
    if [ "$side" = before ]; then bld=$bld_before src=$src_before; else bld=$bld_after src=$src_after; fi
    (cd "$src" && "$bld/tools/replay/marlovek-replay" --frames 2400 --time 20261212 \
        --script tests/golden/random.script --frame-hashes "$work/hashes-$side.txt" > /dev/null 2>&1) ||
        : > "$work/hashes-$side.txt"
done
if [ ! -s "$work/hashes-before.txt" ] || [ ! -s "$work/hashes-after.txt" ]; then
    echo "frames: not compared (a build's replay tool has no --frame-hashes or failed)"
elif cmp -s "$work/hashes-before.txt" "$work/hashes-after.txt"; then
    echo "frames: the same 2400 frames of the random game in both builds"
else
    echo "frames: THE BUILDS DIFFER; first different frame:"
    diff "$work/hashes-before.txt" "$work/hashes-after.txt" | sed -n 2p
fi

[ "$callgrind" != 0 ] || exit 0
command -v valgrind > /dev/null || { echo "callgrind: skipped (no valgrind)"; exit 0; }
# Instruction counts (callgrind's Ir over the whole process) of two fixed workloads. Valgrind
# does not run AVX-512, so the pixel loops take the widest target it offers (the line
# "pixel loops" says which): the counts compare the code, not this machine's fastest road.
# Highway's library measures its timer when it is loaded, with RDTSCP, which valgrind refuses
# where the processor does not announce it (this virtual machine); a preloaded stand-in for
# that one function (never used by the game) lets the programs start.
shim=$out/hwy_timer_stand_in.so
if [ ! -f "$shim" ]; then
    printf '%s\n' '#include <cstdint>' \
        'namespace hwy::platform { uint64_t TimerResolution() { return 1; } }' > "$work/shim.cpp"
    c++ -std=c++17 -shared -fPIC -O2 -o "$shim" "$work/shim.cpp"
fi
echo
echo "callgrind: instructions executed (millions), one run each"
printf "%-62s %10s %10s %8s\n" "workload" "before" "after" "after/b"
count() {  # count SRC COMMAND...: the instruction count of COMMAND run in SRC
    local src=$1 file
    shift
    file=$work/callgrind.out
    rm -f "$file"
    (cd "$src" && LD_PRELOAD=$shim valgrind --tool=callgrind --callgrind-out-file="$file" "$@" > "$work/cg.txt" 2>&1) ||
        { echo "compare: under callgrind failed: $*" >&2; tail -n 20 "$work/cg.txt" >&2; exit 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$file"
}
workload() {  # workload NAME ARGS...: ARGS[0] is the program's path in a build folder
    local name=$1 program=$2 b a
    shift 2
    b=$(count "$src_before" "$bld_before/$program" "$@")
    a=$(count "$src_after" "$bld_after/$program" "$@")
    awk -v n="$name" -v b="$b" -v a="$a" \
        'BEGIN { printf "%-62s %10.1f %10.1f %8.4f\n", n, b / 1e6, a / 1e6, a / b }'
}
workload "replay: 2400 frames of the random game" tools/replay/marlovek-replay \
    --frames 2400 --time 20261212 --script tests/golden/random.script
workload "bench_frames 1 busiest (420 frames, 120 of them busiest)" bench/bench_frames 1 busiest
grep -m1 '^pixel loops' "$work/cg.txt" | sed 's/^/callgrind: /' || true
