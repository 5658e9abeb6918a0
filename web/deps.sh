#!/usr/bin/env bash
# Builds the web build's libraries for WebAssembly from Debian's own source packages: FreeType
# (the text, as natively), Highway (the pixel loops' WebAssembly SIMD target), and zlib with
# libpng (the replay tool's PNG pictures). Sources are fetched with apt's own tools into the
# build folder, in an apt state of their own (its own source list, lists and cache), so the
# machine's apt configuration is neither read for sources nor changed; apt checks the archive's
# signatures and the files' checksums. Each library is built with emcmake and installed into
# BUILD/deps/prefix. A library already installed there is not built again.
#
# Usage: web/deps.sh BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: web/deps.sh BUILD_DIR" >&2; exit 2; }
mkdir -p "$1"
build=$(cd "$1" && pwd)
deps=$build/deps
prefix=$deps/prefix
jobs=${MARLOVEK_JOBS:-2}
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript tools find acorn there

# The same Debian archive the machine installs from, as deb-src entries: one-line .list files
# and deb822 .sources files under /etc/apt.
source_entries() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            function flush() {
                if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no" && uris != "") {
                    n = split(uris, u, /[[:space:]]+/); m = split(suites, s, /[[:space:]]+/)
                    for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) if (u[i] != "" && s[j] != "")
                        printf "deb-src %s%s %s %s\n", (signed != "" ? "[signed-by=" signed "] " : ""), u[i], s[j], comps
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            { key = $1; sub(/:$/, "", key); $1 = ""; sub(/^[[:space:]]+/, "")
              if (key == "Types") types = $0; else if (key == "URIs") uris = $0
              else if (key == "Suites") suites = $0; else if (key == "Components") comps = $0
              else if (key == "Signed-By") signed = $0; else if (key == "Enabled") enabled = $0 }
            END { flush() }' "$f"
    done | grep -v 'signed-by=-----' || true
}

apt_dir=$deps/apt
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list"
          -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
          -o Dir::State::Lists="$apt_dir/lists"
          -o Dir::Cache="$apt_dir/cache"
          -o Debug::NoLocking=1)
# As root apt would hand the downloads to its unprivileged user, who cannot write here.
[ "$(id -u)" -ne 0 ] || apt_opts+=(-o APT::Sandbox::User=root)

fetch_source() {  # PACKAGE INSTALLED-BINARY: unpacks Debian's source of PACKAGE into src/
    local package=$1 binary=$2 version
    if [ ! -f "$apt_dir/updated" ]; then
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
        source_entries > "$apt_dir/sources.list"
        [ -s "$apt_dir/sources.list" ] || { echo "web/deps.sh: no Debian archive in /etc/apt" >&2; exit 1; }
        echo "web/deps.sh: reading the source index of the machine's Debian archive" >&2
        apt-get "${apt_opts[@]}" -qq update
        touch "$apt_dir/updated"
    fi
    rm -rf "$deps/src/$package" && mkdir -p "$deps/src/$package"
    # The version the native build uses first; else the archive's versions, newest first (a
    # mirror may lack one of them).
    version=$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true)
    local versions
    versions=$( { [ -z "$version" ] || echo "$version"
                  apt-cache "${apt_opts[@]}" showsrc --only-source "$package" 2>/dev/null |
                      sed -n 's/^Version: //p' | sort -r -V; } | awk '!seen[$0]++')
    (
        cd "$deps/src/$package"
        for v in $versions; do
            apt-get "${apt_opts[@]}" -qq source --only-source "$package=$v" > fetch.log 2>&1 &&
                exit 0
            rm -rf -- ./*/
        done
        cat fetch.log >&2
        exit 1
    )
    local dir
    dir=$(find "$deps/src/$package" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$dir" ] || { echo "web/deps.sh: $package: nothing unpacked" >&2; exit 1; }
    echo "web/deps.sh: $package $(basename "$deps/src/$package"/*.dsc .dsc | sed 's/^[^_]*_//')" \
         "from Debian's source package" >&2
    echo "$dir"
}

# zlib's own configure script (Debian's source has no win32/ folder, which its CMake file wants).
build_zlib() {
    local dir
    [ -f "$prefix/.built-zlib" ] && return 0
    dir=$(fetch_source zlib zlib1g)
    echo "web/deps.sh: building zlib for WebAssembly" >&2
    (
        cd "$dir"
        emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
            emmake make install
    ) > "$deps/build-zlib.log" 2>&1 || { tail -n 40 "$deps/build-zlib.log"; exit 1; }
    touch "$prefix/.built-zlib"
}

# FreeType flattens curves by its DDA on x86-64 and 64-bit ARM and by binary splits elsewhere,
# which gives other coverage at the edges of curves: the WebAssembly build takes the DDA's
# portable code too (the one 64-bit ARM runs), so its glyphs are the native build's to the pixel.
agree_with_native_freetype() {
    local file=$1/src/smooth/ftgrays.c
    sed -i 's/^#if FT_SSE2                || \\$/#if FT_SSE2 || defined( __wasm__ ) || \\/' "$file"
    grep -q '^#if FT_SSE2 || defined( __wasm__ ) ||' "$file" ||
        { echo "web/deps.sh: $file: the DDA switch is not where it was" >&2; exit 1; }
}

build_library() {  # NAME PACKAGE INSTALLED-BINARY [CMAKE ARGUMENTS...]
    local name=$1 package=$2 binary=$3 dir
    shift 3
    [ -f "$prefix/.built-$name" ] && return 0
    dir=$(fetch_source "$package" "$binary")
    if [ "$name" = freetype ]; then agree_with_native_freetype "$dir"; fi
    echo "web/deps.sh: building $name for WebAssembly"
    emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
        > "$deps/build-$name.log" 2>&1 || { tail -n 40 "$deps/build-$name.log"; exit 1; }
    { cmake --build "$deps/build/$name" -j "$jobs" && cmake --install "$deps/build/$name"; } \
        >> "$deps/build-$name.log" 2>&1 || { tail -n 40 "$deps/build-$name.log"; exit 1; }
    touch "$prefix/.built-$name"
}

mkdir -p "$prefix"
build_zlib
# With zlib, as Debian builds it (else FreeType compiles in a copy of its own, which clashes
# with libpng's zlib in the replay tool); none of the other optional libraries.
build_library freetype freetype libfreetype6 \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_library highway highway libhwy1 \
    -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=OFF \
    -DHWY_ENABLE_INSTALL=ON -DCMAKE_CXX_FLAGS=-msimd128
build_library libpng libpng1.6 libpng16-16 \
    -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_ROOT="$prefix"
