#!/usr/bin/env bash
# The Debian packages, built from a small build of their own (the game, the replay tool and the
# icons; no tests, no benchmarks; prefix /usr), as a packager and a player meet them:
#   - their control fields, their files and places (dpkg-deb -I, -c);
#   - lintian --pedantic, info and experimental tags included: no tag at all but the overrides
#     the packages carry (each explained in dist/debian/*.lintian-overrides);
#   - the release history: the Debian changelog's newest entry is the packages' version, and
#     every AppStream release has its entry;
#   - installed with dpkg into a root folder of their own, the game run from /usr/games: a
#     private mount namespace lays that root over the system's /usr, so the game finds its data
#     in /usr/share/marlovek and its manual page where man looks, and nothing of the machine
#     changes (the five helpers' test runs share one machine and one dpkg); then purged, which
#     must leave nothing behind.
# Usage: package_test.sh SOURCE_DIR VERSION BUILD_DIR
#   BUILD_DIR is the small build's folder; it is kept, so a later run only rebuilds what changed.
set -u
source=$1 version=$2 build=$3
here=$(dirname "$(readlink -f "$0")")
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || { echo "package test: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package test: $*"; exit 1; }

# The packages' version: the project's, and the Debian revision of the changelog's newest entry.
head=$(head -n 1 "$source/dist/debian/changelog")
[[ $head =~ ^marlovek\ \(([^\)-]+)-([^\)]+)\)\  ]] || fail "the changelog's first line: $head"
[ "${BASH_REMATCH[1]}" = "$version" ] ||
    fail "the changelog's newest entry is ${BASH_REMATCH[1]}, the project is $version"
debversion=$version-${BASH_REMATCH[2]}

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DMARLOVEK_TESTS=OFF -DMARLOVEK_BENCH=OFF > "$tmp/log" 2>&1 || { cat "$tmp/log"; fail "configure"; }
cmake --build "$build" -j2 >> "$tmp/log" 2>&1 || { tail -40 "$tmp/log"; fail "build"; }
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB) >> "$tmp/log" 2>&1 || { tail -40 "$tmp/log"; fail "cpack"; }
grep -q 'CMake Warning' "$tmp/log" && { cat "$tmp/log"; fail "warnings while packing (above)"; }
game=$(echo "$build"/marlovek_"$debversion"_*.deb)
tools=$(echo "$build"/marlovek-tools_"$debversion"_*.deb)
[ -f "$game" ] && [ -f "$tools" ] || fail "expected the two packages, found: $(ls "$build"/*.deb)"

# Control fields.
for deb in "$game" "$tools"; do
    [ "$(dpkg-deb -f "$deb" Version)" = "$debversion" ] || fail "$deb: version"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "$deb: section"
    [ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "$deb names a homepage the project does not have"
done
depends=$(dpkg-deb -f "$game" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libfreetype6 libfontconfig1; do
    grep -q "\b$lib\b" <<<"$depends" || fail "marlovek's Depends lacks $lib: $depends"
done
grep -q 'fonts-ipafont-gothic' <<<"$depends" || fail "Depends lacks the Japanese face: $depends"
tools_depends=$(dpkg-deb -f "$tools" Depends)
grep -qF "marlovek (= $debversion)" <<<"$tools_depends" ||
    fail "marlovek-tools does not depend on this marlovek: $tools_depends"
grep -q 'libpng16-16' <<<"$tools_depends" || fail "marlovek-tools' Depends lacks libpng: $tools_depends"

# The files and their places: the game in /usr/games, the replay tool only in marlovek-tools,
# compressed manual pages, each package's copyright file and changelog; nothing outside /usr
# and nothing on every user's PATH but the game's own folder.
contents() { dpkg-deb -c "$1" | awk '{print $NF}' | sed 's|^\./|/|'; }
contents "$game" > "$tmp/game.list"
contents "$tools" > "$tmp/tools.list"
check_has() {
    local list=$1
    shift
    for f in "$@"; do grep -qx "$f" "$tmp/$list.list" || fail "the $list package lacks $f"; done
}
check_has game /usr/games/marlovek /usr/share/marlovek/res/image.bmp \
    /usr/share/marlovek/res/piko.wav /usr/share/marlovek/res/ga.wav \
    /usr/share/applications/org.marlovek.marlovek.desktop \
    /usr/share/metainfo/org.marlovek.marlovek.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/marlovek.png /usr/share/icons/hicolor/256x256/apps/marlovek.png \
    /usr/share/man/man6/marlovek.6.gz /usr/share/doc/marlovek/copyright \
    /usr/share/doc/marlovek/changelog.Debian.gz
check_has tools /usr/games/marlovek-replay /usr/share/man/man6/marlovek-replay.6.gz \
    /usr/share/doc/marlovek-tools/copyright /usr/share/doc/marlovek-tools/changelog.Debian.gz
grep -q 'marlovek-replay' "$tmp/game.list" && fail "the game's package carries the replay tool"
outside=$(cat "$tmp/game.list" "$tmp/tools.list" | grep -v -e '^/$' -e '^/usr/') &&
    fail "files outside /usr: $outside"
onpath=$(cat "$tmp/game.list" "$tmp/tools.list" | grep -E '^/usr/(local/)?s?bin/') &&
    fail "files on every user's PATH: $onpath"
plain_pages=$(grep -E '^/usr/share/man/.*\.[0-9]$' "$tmp/game.list" "$tmp/tools.list") &&
    fail "manual pages not compressed: $plain_pages"

# lintian, as pedantic as it goes.
lintian --pedantic --display-info --display-experimental "$game" "$tools" > "$tmp/lintian.txt" 2>&1
code=$?
tags=$(grep -E '^[EWIPX]: ' "$tmp/lintian.txt")
[ $code -eq 0 ] && [ -z "$tags" ] || { cat "$tmp/lintian.txt"; fail "lintian (above), exit code $code"; }
grep -v -e '^running with root privileges' -e '^$' "$tmp/lintian.txt" && fail "lintian said more (above)"

# The release history: the changelog's newest entry is this version, and every AppStream release
# has an entry of the same upstream version.
dpkg-deb -x "$game" "$tmp/unpacked"
changelog=$(zcat "$tmp/unpacked/usr/share/doc/marlovek/changelog.Debian.gz")
[ "$(head -n 1 <<<"$changelog" | cut -d' ' -f2)" = "($debversion)" ] ||
    fail "the packed changelog's newest entry is not $debversion"
metainfo=$tmp/unpacked/usr/share/metainfo/org.marlovek.marlovek.metainfo.xml
releases=$(grep -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$(head -n 1 <<<"$releases")" = "$version" ] || fail "the newest AppStream release is not $version"
for r in $releases; do
    grep -q "^marlovek ($r-[^)]*) " <<<"$changelog" || fail "AppStream release $r has no changelog entry"
done

# Installable here: every dependency is present or can be had (apt only simulates).
if command -v apt-get >/dev/null; then
    apt-get install --simulate "$game" "$tools" > "$tmp/apt.txt" 2>&1 ||
        { cat "$tmp/apt.txt"; fail "the packages cannot be installed on this system"; }
fi

# Installed and run from /usr/games. dpkg installs into a root of its own (its dependencies are
# the system's, checked just above), which is then laid over /usr in a private mount namespace.
if [ "$(id -u)" -ne 0 ]; then
    echo "package test: passed; not root, so the packages were not installed and run"
    exit 0
fi
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --log=/dev/null "$@" > "$tmp/dpkg.txt" 2>&1; }
dpkg_root --force-depends -i "$game" "$tools" || { cat "$tmp/dpkg.txt"; fail "dpkg -i"; }
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' marlovek)" = "install ok installed" ] ||
    fail "dpkg does not hold marlovek as installed"

mkdir -p "$tmp/elsewhere" "$tmp/shots" "$tmp/window"
cat > "$tmp/in_usr.sh" <<EOF
set -u
mount -t overlay overlay -o lowerdir="$root/usr":/usr /usr 2>/dev/null || exit 90
fail() { echo "\$*"; exit 1; }
[ "\$(/usr/games/marlovek --version)" = "marlovek $version" ] || fail "/usr/games/marlovek --version"
grep -qx 'Exec=/usr/games/marlovek' /usr/share/applications/org.marlovek.marlovek.desktop ||
    fail "the desktop entry does not start /usr/games/marlovek"
if command -v man >/dev/null; then
    for page in marlovek marlovek-replay; do
        [ "\$(man -w 6 \$page)" = /usr/share/man/man6/\$page.6.gz ] || fail "man does not find \$page(6)"
    done
fi
# The replay tool as its manual page shows it: from the data folder.
(cd /usr/share/marlovek && /usr/games/marlovek-replay --frames 160 --time 1 --shots "$tmp/shots" \
    --shot-frames 159) || fail "marlovek-replay from /usr/share/marlovek"
[ -s "$tmp/shots/frame-000159.png" ] || fail "marlovek-replay wrote no picture"
# The game from another folder, in a window on a virtual display: the title scene, Escape ends it.
# Its settings, should it write any, go to the test's folder.
export XDG_CONFIG_HOME="$tmp/config"
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    cd "$tmp/elsewhere" &&
        xvfb-run -a -s "-screen 0 1024x768x24" bash "$here/installed_window.sh" /usr/games/marlovek \
            "$tmp/window" || fail "the game in its window (above)"
else
    echo "package test: xvfb-run or xdotool missing; the packaged game's window is not tried"
fi
EOF
ran="from /usr/games"
code=90
if unshare --mount --propagation private true 2>/dev/null; then
    unshare --mount --propagation private bash "$tmp/in_usr.sh"
    code=$?
fi
if [ $code -eq 90 ]; then
    # No private mount namespace or overlay here (a restricted container): the game runs from the
    # installed root instead.
    echo "package test: /usr cannot be overlaid here; the game runs from $root/usr/games"
    ran="from $root/usr/games"
    [ "$("$root/usr/games/marlovek" --version)" = "marlovek $version" ] || fail "installed --version"
    (cd "$tmp/elsewhere" && "$root/usr/games/marlovek" --help) | grep -q '/usr/share/marlovek' ||
        fail "the installed game does not look in /usr/share/marlovek"
elif [ $code -ne 0 ]; then
    fail "the installed packages (above)"
fi

# Purged, nothing is left.
dpkg_root --purge marlovek-tools marlovek || { cat "$tmp/dpkg.txt"; fail "dpkg --purge"; }
left=$(find "$root" -path "$root/var" -prune -o -print | grep -v -x "$root")
[ -z "$left" ] || fail "left after the purge: $left"
echo "package test: passed ($(basename "$game") and $(basename "$tools"), lintian-clean, installed," \
    "run $ran and purged; Depends: $depends)"
