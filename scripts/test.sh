#!/usr/bin/env bash
# Set-up, build and every test, in stages:
#   1. set-up and the build (scripts/setup.sh), and the pixel tests on the scalar reference
#      build (scripts/test-scalar.sh);
#   1a. the habits (scripts/lint.sh): clang-format over the project's own C++ and clang-tidy
#      over its sources (build-lint/, configured only);
#   1b. 64-bit ARM: the cross build under qemu-aarch64 (scripts/test-arm64.sh, build-arm64/):
#      maths, pixels, rows on every ARM instruction set, goldens, the replay tool's output;
#   2. the build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/; clang, which
#      also builds the fuzz targets, else the default compiler);
#   3. each fuzz target for a short run (when clang is there);
#   4. the whole suite built with the sanitizers (the soak shortened, see the soak's CMake);
#   5. the web build and its tests (scripts/web.sh test): the WebAssembly golden replays through
#      Node and the page in headless Chromium;
#   6. the whole suite: unit, end-to-end through the replay tool, the soak, and the real window
#      under Xvfb. It comes last, so CTest's summary line ends the output.
# MARLOVEK_LINT=0 skips stage 1a; MARLOVEK_ARM64=0 skips stage 1b; MARLOVEK_SANITIZED=0 skips
# stages 2 to 4; MARLOVEK_WEB=0 skips stage 5; MARLOVEK_FUZZ_SECONDS (default 45) sets stage 3's
# time per target, 0 skips it.
# docs/RELIABILITY.md, docs/PORTABILITY.md and docs/WEB.md tell more.
set -euo pipefail
cd "$(dirname "$0")/.."
lint=${MARLOVEK_LINT:-1}
sanitized=${MARLOVEK_SANITIZED:-1}
arm64=${MARLOVEK_ARM64:-1}
web=${MARLOVEK_WEB:-1}
fuzz_seconds=${MARLOVEK_FUZZ_SECONDS:-45}
# Each stage says when it starts, in minutes and seconds since the command began.
stage() { printf '=== test.sh: %s (at %d:%02d) ===\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

setup_and_build() {
    stage "set-up and build"
    scripts/setup.sh
}

sanitized_build() {
    stage "sanitized build (build-asan)"
    local compilers=() fuzz=OFF
    if command -v clang >/dev/null && command -v clang++ >/dev/null; then
        compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
        fuzz=ON
    fi
    cmake -S . -B build-asan -G Ninja "${compilers[@]}" -DMARLOVEK_SANITIZE=ON \
        -DMARLOVEK_FUZZ=$fuzz -DMARLOVEK_BENCH=OFF > build-asan.log 2>&1 ||
        { cat build-asan.log; exit 1; }
    cmake --build build-asan -- -j2 >> build-asan.log 2>&1 || { tail -n 60 build-asan.log; exit 1; }
}

fuzz_short() {
    [ -x build-asan/tests/fuzz/fuzz_bmp ] || { stage "fuzz: skipped (no clang)"; return 0; }
    stage "fuzz, ${fuzz_seconds} s per target"
    scripts/fuzz.sh "$fuzz_seconds" build-asan
}

sanitized_suite() {
    stage "sanitized suite"
    # Leaks inside system libraries only; see the file. libdbus and the Mesa GL driver are
    # loaded by SDL and libGL and unloaded before LeakSanitizer reports, which would leave their
    # blocks without a library name to match; preloading them keeps them mapped.
    local preload=() lib
    for lib in /usr/lib/x86_64-linux-gnu/libdbus-1.so.3 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
        [ -e "$lib" ] && preload+=("$lib")
    done
    LD_PRELOAD="${preload[*]}" \
        LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure -j2
}

web_stage() {
    stage "web build and its tests (build-web)"
    scripts/web.sh test
}

suite() {
    stage "suite"
    ctest --test-dir build --output-on-failure -j2
}

setup_and_build
scripts/test-scalar.sh  # the pixel tests on the scalar reference build too
if [ "$lint" != 0 ]; then
    stage "lint: format and clang-tidy (build-lint)"
    scripts/lint.sh
fi
if [ "$arm64" != 0 ]; then
    stage "64-bit ARM under qemu (build-arm64)"
    scripts/test-arm64.sh
fi
if [ "$sanitized" != 0 ]; then
    sanitized_build
    if [ "$fuzz_seconds" != 0 ]; then fuzz_short; fi
    sanitized_suite
fi
if [ "$web" != 0 ]; then web_stage; fi
suite
