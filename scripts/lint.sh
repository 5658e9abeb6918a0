#!/usr/bin/env bash
# The project's habits, checked: clang-format-14 over the project's own C++ (.clang-format), and
# clang-tidy-14 (.clang-tidy, platform/gfx/.clang-tidy) over the project's own .cpp/.cc files in
# the compile database of a build folder of its own (build-lint/, configured, not built).
# Exits nonzero with the findings when either finds anything.
# Usage: scripts/lint.sh [--format | --tidy] [FILE.cpp...]
#   Default: both checks over every file. With files, clang-tidy checks only those (and does not
#   report lines of the pending list, below, as no longer needed).
# MARLOVEK_LINT_JOBS (default 2) sets how many clang-tidy processes run at once.
#
# Findings in files being reworked (functions above platform/gfx's complexity threshold, with
# their current figure) are listed in scripts/lint-pending.txt: the check allows each at most
# that figure, and fails when an entry is no longer needed (remove the line then), so the list
# only shrinks. The tests are format-checked only (see .clang-tidy).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MARLOVEK_LINT_JOBS:-2}
do_format=1 do_tidy=1
case "${1:-}" in
    --format) do_tidy=0; shift ;;
    --tidy) do_format=0; shift ;;
    -*) echo "Usage: scripts/lint.sh [--format | --tidy] [FILE.cpp...]" >&2; exit 2 ;;
esac
only=("$@")
clang_format=clang-format-14
clang_tidy=clang-tidy-14
for tool in $clang_format $clang_tidy; do
    command -v $tool > /dev/null ||
        { echo "lint: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

# The project's own C++: every folder of ours, no build folders, no generated tables.
own_dirs=(app bench game input platform render sound tests tools web)
tidy_dirs=(app bench game input platform render sound tools web)
# Not checked for format: written by a tool (tools/cp932).
format_excluded='^platform/cp932_table_data\.inc$'
own_files() {
    find "${own_dirs[@]}" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.inc' \) |
        sort
}

status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$do_format" = 1 ]; then
    echo "lint: clang-format ($($clang_format --version | grep -o 'version [0-9.]*'))"
    own_files | grep -Ev "$format_excluded" > "$work/format-files"
    if ! xargs -a "$work/format-files" $clang_format --dry-run -Werror > "$work/format.txt" 2>&1; then
        cat "$work/format.txt"
        echo "lint: $(grep -c 'clang-format-violations' "$work/format.txt") places are not formatted" \
            "(clang-format-14 -i FILE fixes them)"
        status=1
    fi
fi

if [ "$do_tidy" = 1 ]; then
    echo "lint: clang-tidy ($($clang_tidy --version | grep -o 'version [0-9.]*'), $jobs at once)"
    cmake -S . -B build-lint -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > "$work/cmake.txt" 2>&1 ||
        { cat "$work/cmake.txt"; exit 1; }
    # The compiled files of ours in the database (a file compiled twice is checked once).
    own_regex="^$root/($(IFS='|'; echo "${tidy_dirs[*]}"))/"
    sed -nE 's/^ *"file": "(.*)",?$/\1/p' build-lint/compile_commands.json | grep -E "$own_regex" |
        sort -u > "$work/tidy-files"
    if [ ${#only[@]} -gt 0 ]; then
        for f in "${only[@]}"; do
            f=$(realpath -m "$f")
            grep -qxF "$f" "$work/tidy-files" || { echo "lint: $f is not a compiled file of ours" >&2; exit 2; }
            echo "$f"
        done > "$work/tidy-only"
        mv "$work/tidy-only" "$work/tidy-files"
    fi
    [ -s "$work/tidy-files" ] || { echo "lint: no files in build-lint/compile_commands.json" >&2; exit 1; }
    header_filter="^$root/($(IFS='|'; echo "${tidy_dirs[*]}"))/"
    export clang_tidy header_filter work
    # One output file per source file, so that the findings are not interleaved.
    nl -ba -w1 -s' ' "$work/tidy-files" | xargs -P "$jobs" -L 1 bash -c '
        "$clang_tidy" -p build-lint --quiet --header-filter="$header_filter" "$1" \
            > "$work/tidy-$0.txt" 2>&1 || echo "clang-tidy exited with $? on $1" >> "$work/tidy-$0.txt"'
    # Findings as blocks (a warning or error and its notes), each once (a header's findings
    # come once per file including it), less those the pending list allows.
    cat "$work"/tidy-*.txt | awk -v root="$root/" -v pending=scripts/lint-pending.txt -v whole=$((${#only[@]} == 0)) '
        BEGIN {
            while ((getline line < pending) > 0) {
                if (line ~ /^[ \t]*(#|$)/) continue
                split(line, f, /[ \t]+/)
                allowed[f[1] " " f[2]] = f[3] + 0
                listed[f[1] " " f[2]] = line
            }
        }
        function flush() {
            if (block == "" || (head in seen)) { block = ""; return }
            seen[head] = 1
            check = head; sub(/.*\[/, "", check); sub(/\].*/, "", check)
            file = head; sub(/:.*/, "", file); sub(root, "", file)
            if (check != "" && (file " [" check "]") in allowed) {
                key = file " [" check "]"
                used[key]++
                if (used[key] <= allowed[key]) { block = ""; return }
                block = block "lint: " key " is listed at " allowed[key] ", and now has more\n"
            } else if (head ~ /readability-function-cognitive-complexity/ &&
                match(head, /(function \047[^\047]*\047|lambda) has cognitive complexity of [0-9]+/)) {
                text = substr(head, RSTART, RLENGTH)
                name = text; sub(/^function \047/, "", name); sub(/\047? has .*/, "", name)
                figure = text; sub(/.* of /, "", figure)
                key = file " " name
                if (key in allowed) {
                    used[key] = figure + 0
                    if (figure + 0 <= allowed[key]) { block = ""; return }
                    block = block "lint: " key " is listed at " allowed[key] \
                        ", and now has " figure "\n"
                }
            }
            printf "%s", block; found++
            block = ""
        }
        /: (warning|error): / { flush(); head = $0; block = $0 "\n"; next }
        /^clang-tidy exited/ { flush(); print; found++; next }
        /^[0-9]+ (warnings?|errors?) generated\.$/ { next }
        /^Suppressed [0-9]+ warnings/ || /^Use -header-filter/ { next }
        block != "" { block = block $0 "\n" }
        END {
            flush()
            for (key in listed)
                if (whole && !(key in used)) {
                    print "lint: " key " is no longer found: remove its line from " pending
                    found++
                }
            exit found > 0
        }' || status=1
    [ "$status" = 0 ] || echo "lint: clang-tidy found the above (.clang-tidy lists the checks)"
fi

if [ "$status" = 0 ]; then echo "lint: clean"; fi
exit $status
