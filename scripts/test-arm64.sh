#!/usr/bin/env bash
# 64-bit ARM, built here and run under qemu-aarch64: the game's build without SDL, the replay
# tool and the tests that prove the same results (pixels, rows, goldens, maths), in build-arm64/.
#   1. installs the cross compiler and qemu-user if missing (the only change to the machine);
#   2. unpacks Debian's arm64 libraries (FreeType, fontconfig, libpng, Highway, GoogleTest and
#      what they need) into build-arm64/sysroot, with an apt of its own (lists and downloads in
#      build-arm64/apt): the machine's package configuration is left alone, and removing
#      build-arm64/ undoes everything;
#   3. builds only what it runs (-j2);
#   4. runs, under qemu-aarch64 -cpu max: the maths results, the pixel tests (tests/gfx,
#      tests/render; the row tests on every ARM instruction set the CPU has) and the golden
#      replays; the row tests again under the CPUs that make Highway choose each of its other
#      ARM instruction sets (NEON, SVE at 512 and 256 bits, SVE2 at 128 bits; see below), with
#      the golden replays again on NEON and SVE; and
#      the replay tool against the native one (traces and pictures byte for byte) under
#      -cpu max (SVE2) and -cpu max,sve=off (NEON).
# Needs the native build (build/, scripts/setup.sh) for the last step. docs/PORTABILITY.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD/build-arm64
sysroot=$root/sysroot
started=$SECONDS
say() { echo "arm64: $*"; }

# 1. The cross compiler and the emulator.
missing=()
for p in g++-aarch64-linux-gnu qemu-user; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# 2. The arm64 libraries, with their dependencies as apt resolves them for an empty arm64
#    system, from the machine's own package sources.
libraries=(libfreetype-dev libfontconfig-dev libpng-dev libhwy-dev libgtest-dev)
stamp=$sysroot/.unpacked-2
if [ "$(cat "$stamp" 2>/dev/null)" != "${libraries[*]}" ]; then
    say "unpacking the arm64 libraries into $sysroot"
    rm -rf "$sysroot" "$root/apt"
    mkdir -p "$root/apt/state/lists/partial" "$root/apt/cache/archives/partial" "$sysroot"
    touch "$root/apt/status"
    apt_opts=(-qq -o "Dir::State=$root/apt/state" -o "Dir::State::status=$root/apt/status"
              -o "Dir::Cache=$root/apt/cache" -o APT::Architecture=arm64
              -o APT::Architectures::=arm64 -o Debug::NoLocking=1)
    apt-get "${apt_opts[@]}" update
    apt-get "${apt_opts[@]}" -y --no-install-recommends install --download-only "${libraries[@]}" \
        > "$root/apt/download.log"
    # The C library's headers and start files come with the cross compiler; the sysroot's
    # would mix with them.
    for deb in "$root"/apt/cache/archives/*.deb; do
        case "$(dpkg-deb -f "$deb" Package)" in
            libc6-dev | libc-dev-bin | linux-libc-dev | libcrypt-dev | libnsl-dev | libtirpc-dev | rpcsvc-proto) ;;
            *) dpkg-deb -x "$deb" "$sysroot" ;;
        esac
    done
    rm -rf "$root/apt/cache/archives"
    # Fonts and fontconfig's configuration stay the machine's (qemu reads a path from the
    # sysroot when it is there), so that the text is drawn with the same face as natively.
    rm -rf "$sysroot/etc/fonts" "$sysroot/usr/share/fonts" "$sysroot/var/cache/fontconfig"
    echo "${libraries[*]}" > "$stamp"
fi

# 3. The build: the game without SDL, the replay tool, the tests that run here.
targets=(marlovek marlovek-replay test_maths test_gfx test_render test_golden)
# Highway's ARM instruction sets (NEON, SVE, SVE2 and their fixed-width variants) are built;
# MARLOVEK_ARM64_SIMD=0 leaves them out, so that the rows run Highway's portable target.
simd=${MARLOVEK_ARM64_SIMD:-1}
flags=-O2
# (HWY_SVE2_128 | HWY_SVE_256 | HWY_SVE2 | HWY_SVE | HWY_NEON: bits 24 to 28)
[ "$simd" = 1 ] || flags="$flags -DHWY_DISABLED_TARGETS=0x1F000000LL"
cmake -S . -B "$root/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/arm64-toolchain.cmake" \
    -DMARLOVEK_ARM64_SYSROOT="$sysroot" -DMARLOVEK_SDL=OFF -DMARLOVEK_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    > "$root/configure.log" 2>&1 || { cat "$root/configure.log"; exit 1; }
cmake --build "$root/build" -j2 --target "${targets[@]}" > "$root/build.log" 2>&1 ||
    { tail -n 60 "$root/build.log"; exit 1; }
say "built in $((SECONDS - started)) s"

run() {  # run CPU PROGRAM ARGUMENTS...
    local cpu=$1
    shift
    qemu-aarch64 -cpu "$cpu" -L "$sysroot" -E LD_LIBRARY_PATH=/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu "$@"
}
tests=$root/build/tests

# 4. The tests.
say "-cpu max: maths, pixels and golden replays"
for t in maths gfx render golden; do
    echo "arm64 (max): test_$t"
    run max "$tests/test_$t" --gtest_brief=1
done
# Each of Highway's ARM instruction sets, under the CPU that makes Highway choose it, the rows
# restricted to it (the tests say so, or skip where the CPU lacks it: that fails here).
sets=()
[ "$simd" = 1 ] && sets+=(max:SVE2 max,sve=off:NEON a64fx:SVE a64fx,sve-default-vector-length=32:SVE_256
                             max,sve-default-vector-length=16:SVE2_128)
for pair in "${sets[@]}"; do
    cpu=${pair%:*} target=${pair##*:}
    echo "arm64 ($cpu): row tests on $target"
    run "$cpu" "$tests/test_maths" --gtest_brief=1 --gtest_filter='Contraction.*'
    out=$(MARLOVEK_SIMD_TARGET=$target run "$cpu" "$tests/test_gfx" --gtest_brief=1 \
          --gtest_filter='SpanRows.*') || { echo "$out"; exit 1; }
    echo "$out" | tail -n 1
    grep -q "restricted to $target\$" <<< "$out" || { echo "$out"; echo "arm64: $target did not run"; exit 1; }
    case $target in
        NEON | SVE)  # the golden replays too on the two sets most ARM machines have
            out=$(MARLOVEK_SIMD_TARGET=$target run "$cpu" "$tests/test_golden" --gtest_brief=1) ||
                { echo "$out"; exit 1; }
            echo "$out" | tail -n 1
            grep -q "restricted to $target\$" <<< "$out" ||
                { echo "$out"; echo "arm64: the golden replays did not run on $target"; exit 1; }
            ;;
    esac
done

# The replay tool: the arm64 one gives the native one's traces and pictures, byte for byte.
replays=$root/replays
rm -rf "$replays"
mkdir -p "$replays"
replay_args=(--frames 900 --time 3 --script scripts/readme.script --shot-frames 0-900/60)
build/tools/replay/marlovek-replay "${replay_args[@]}" --trace "$replays/native.jsonl" \
    --shots "$replays/native"
for cpu in max max,sve=off; do
    run "$cpu" "$root/build/tools/replay/marlovek-replay" "${replay_args[@]}" \
        --trace "$replays/$cpu.jsonl" --shots "$replays/$cpu"
    cmp "$replays/native.jsonl" "$replays/$cpu.jsonl"
    diff -r "$replays/native" "$replays/$cpu"
    echo "arm64 ($cpu): the replay tool's trace and $(ls "$replays/$cpu" | wc -l) pictures equal the native tool's"
done
rm -rf "$replays"
mkdir -p "$replays"
say "done in $((SECONDS - started)) s"
