#!/usr/bin/env bash
# Builds the Debian package from a small build of its own (the game, the replay tool and the
# icons; no tests, no benchmarks; prefix /usr) and inspects it with dpkg-deb: its files and
# their places, its computed library dependencies, and the packed game's version and data
# folder. Usage: package_test.sh SOURCE_DIR VERSION
set -u
source=$1 version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "package test: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package test: $*"; exit 1; }

cmake -S "$source" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DMARLOVEK_TESTS=OFF -DMARLOVEK_BENCH=OFF > "$tmp/log" 2>&1 || { cat "$tmp/log"; fail "configure"; }
cmake --build "$tmp/build" -j2 >> "$tmp/log" 2>&1 || { tail -40 "$tmp/log"; fail "build"; }
(cd "$tmp/build" && cpack -G DEB) >> "$tmp/log" 2>&1 || { tail -40 "$tmp/log"; fail "cpack"; }
debs=("$tmp"/build/marlovek_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one marlovek_*.deb, found: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = marlovek ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"

# The files, in their places under /usr.
dpkg-deb -c "$deb" | awk '{print $NF}' > "$tmp/contents"
for f in ./usr/bin/marlovek ./usr/bin/marlovek-replay \
    ./usr/share/marlovek/res/image.bmp ./usr/share/marlovek/res/piko.wav \
    ./usr/share/marlovek/res/ga.wav ./usr/share/applications/org.marlovek.Marlovek.desktop \
    ./usr/share/metainfo/org.marlovek.Marlovek.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/marlovek.png \
    ./usr/share/icons/hicolor/256x256/apps/marlovek.png \
    ./usr/share/man/man6/marlovek.6 ./usr/share/man/man6/marlovek-replay.6; do
    grep -qx "$f" "$tmp/contents" || fail "the package lacks $f"
done
outside=$(grep -v -e '^\./$' -e '^\./usr/' "$tmp/contents") && fail "files outside /usr: $outside"

# Dependencies computed from the programs' libraries, and the font the texts need.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libfreetype6 libfontconfig1 libpng16-16; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q 'fonts-ipafont-gothic' <<<"$depends" || fail "Depends lacks the Japanese face: $depends"

# The packed game: its version, and the data folder compiled in is the package's own.
dpkg-deb -x "$deb" "$tmp/root"
[ "$("$tmp/root/usr/bin/marlovek" --version)" = "marlovek $version" ] || fail "packed --version"
"$tmp/root/usr/bin/marlovek" --help | grep -q '/usr/share/marlovek' ||
    fail "the packed game does not look in /usr/share/marlovek"
if command -v file >/dev/null; then
    file -b "$tmp/root/usr/bin/marlovek" | grep -q 'stripped' || fail "marlovek: $(file -b "$tmp/root/usr/bin/marlovek")"
    file -b "$tmp/root/usr/bin/marlovek" | grep -q 'not stripped' && fail "marlovek is not stripped"
fi
echo "package test: passed ($(basename "$deb"), Depends: $depends)"
