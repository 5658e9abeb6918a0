#!/usr/bin/env bash
# Runs every fuzz target for SECONDS seconds each (default 45), two at a time, each from a copy of
# its seed corpus (tests/fuzz/corpus/NAME) in a scratch folder. Needs the fuzz build: a build
# folder configured with clang and -DMARLOVEK_FUZZ=ON (scripts/test.sh makes build-asan so).
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR] [TARGET...]
# Prints each target's executions; exits 1 if any target found a crash, a leak or a hang (the
# input that did it is kept in fuzz-findings/NAME/).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
build=${2:-build-asan}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bmp wav script frame_list cp932 text)
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_one() {
    local name=$1 log=$scratch/$1.log
    mkdir -p "$scratch/$name" "fuzz-findings/$name"
    cp tests/fuzz/corpus/"$name"/* "$scratch/$name/"
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="fuzz-findings/$name/" "$scratch/$name" \
        >"$log" 2>&1
    local code=$?
    local runs
    runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
    if [ $code -eq 0 ]; then
        echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no finding"
        rmdir "fuzz-findings/$name" 2>/dev/null
    else
        echo "fuzz $name: FAILED (exit $code); the input is in fuzz-findings/$name/"
        grep -E -A12 'ERROR|SUMMARY|Test unit written' "$log" | head -40
    fi
    return $code
}

status=0
pids=()
for name in "${targets[@]}"; do
    [ -x "$build/tests/fuzz/fuzz_$name" ] || { echo "fuzz: no fuzz_$name in $build"; exit 1; }
    run_one "$name" &
    pids+=($!)
    if [ ${#pids[@]} -eq 2 ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[1]}")
    fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
rmdir fuzz-findings 2>/dev/null
exit $status
