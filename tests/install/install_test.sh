#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a user gets: every file in its
# place (the programs in <prefix>/games), a valid desktop entry and AppStream file (where the
# validators are installed; pedantic, and without web addresses the project does not have), icons
# of the right sizes, compressed manual pages, the licence, --version and --help, and the
# installed game started from a
# working folder without res/: it finds its data and opens its window with the title scene
# (under Xvfb), and without any display it ends at once instead of waiting on a message box.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR INSTALL_PREFIX VERSION sdl|none
#   (none: the build has no real window, so the installed game is not started)
set -u
build=$1 source=$2 prefix=$3 version=$4 host=$5
here=$(dirname "$(readlink -f "$0")")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*"; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" > "$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; fail "cmake --install failed"; }
root=$tmp/root$prefix
bin=$root/games share=$root/share   # bin: the installed programs' folder

# Every file in its place.
expected=(
    games/marlovek games/marlovek-replay
    share/marlovek/res/image.bmp share/marlovek/res/icon.bmp share/marlovek/res/piko.wav
    share/marlovek/res/ban.wav share/marlovek/res/syu.wav share/marlovek/res/gogo.wav
    share/marlovek/res/ga.wav
    share/applications/org.marlovek.marlovek.desktop
    share/metainfo/org.marlovek.marlovek.metainfo.xml
    share/man/man6/marlovek.6.gz share/man/man6/marlovek-replay.6.gz
    share/doc/marlovek/copyright
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/marlovek.png")
done
for f in "${expected[@]}"; do
    [ -s "$root/$f" ] || fail "missing or empty: $prefix/$f"
done
[ -x "$bin/marlovek" ] && [ -x "$bin/marlovek-replay" ] || fail "the programs are not executable"
for f in image.bmp icon.bmp piko.wav ban.wav syu.wav gogo.wav ga.wav; do
    cmp -s "$share/marlovek/res/$f" "$source/res/$f" || fail "the installed res/$f differs"
done

# Icons: PNGs whose pixel size is the folder's.
if command -v file >/dev/null; then
    for size in 16 22 24 32 48 64 128 256; do
        desc=$(file -b "$share/icons/hicolor/${size}x${size}/apps/marlovek.png")
        case $desc in
            "PNG image data, $size x $size, 8-bit/color RGBA"*) ;;
            *) fail "icon ${size}x${size} is: $desc" ;;
        esac
    done
fi

# Desktop entry and AppStream metadata.
desktop=$share/applications/org.marlovek.marlovek.desktop
grep -qx "Exec=$prefix/games/marlovek" "$desktop" || fail "the desktop entry does not start the game"
grep -qx "Exec=$prefix/games/marlovek --fullscreen" "$desktop" ||
    fail "the desktop entry has no full-screen action"
grep -qx 'Icon=marlovek' "$desktop" || fail "the desktop entry names another icon"
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    echo "install test: desktop-file-validate is not installed; the desktop entry is not validated"
fi
metainfo=$share/metainfo/org.marlovek.marlovek.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"
# The project has no web address yet: no homepage, no screenshots to point at.
grep -qE '<url|<screenshot|example\.' "$metainfo" && fail "the AppStream file names a web address"
grep -q '<developer_name>The Marlovek developers</developer_name>' "$metainfo" ||
    fail "the AppStream file names no developer"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the AppStream licence is not MIT"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --pedantic --no-net "$metainfo" > "$tmp/appstream.log" 2>&1 ||
        { cat "$tmp/appstream.log"; fail "appstreamcli validate failed"; }
    grep -qE '^[EWIP]: ' "$tmp/appstream.log" &&
        { cat "$tmp/appstream.log"; fail "appstreamcli validate --pedantic has remarks"; }
else
    echo "install test: appstreamcli is not installed; the AppStream file is not validated"
fi

# Manual pages: they render, and name the data folder the game was built for. The licence.
if command -v man >/dev/null; then
    for page in marlovek marlovek-replay; do
        text=$(MANWIDTH=80 man -l "$share/man/man6/$page.6.gz" 2>"$tmp/man.err") ||
            fail "man cannot render $page.6: $(cat "$tmp/man.err")"
        grep -q -- "--version" <<<"$text" || fail "$page.6 does not list --version"
    done
fi
zgrep -q "$prefix/share/marlovek/res/" "$share/man/man6/marlovek.6.gz" ||
    fail "marlovek.6 does not name $prefix/share/marlovek"
grep -q '^Copyright: 2026 The Marlovek developers$' "$share/doc/marlovek/copyright" &&
    grep -q 'Permission is hereby granted' "$share/doc/marlovek/copyright" ||
    fail "the copyright file lacks the licence"

# --version, --help, and a refused argument.
[ "$("$bin/marlovek" --version)" = "marlovek $version" ] || fail "marlovek --version"
[ "$("$bin/marlovek-replay" --version)" = "marlovek-replay $version" ] ||
    fail "marlovek-replay --version"
"$bin/marlovek" --help | grep -q '^Usage: marlovek' || fail "marlovek --help"
"$bin/marlovek" --help | grep -q "$prefix/share/marlovek" || fail "marlovek --help: data folder"
"$bin/marlovek-replay" --help | grep -q -- '--shot-frames' || fail "marlovek-replay --help"
# Every option the replay tool's --help names is in its manual page.
options=$("$bin/marlovek-replay" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "marlovek-replay --help names no option"
for option in $options; do
    zcat "$share/man/man6/marlovek-replay.6.gz" | grep -Eq -- "^\.B[IR]* ${option//-/\\\\-}( |$)" ||
        fail "the manual page of marlovek-replay lacks $option"
done
"$bin/marlovek" --bogus 2>"$tmp/err.txt" >/dev/null
code=$?
[ $code -eq 2 ] && [ "$(wc -l <"$tmp/err.txt")" -eq 1 ] ||
    fail "an unknown argument gave exit code $code and: $(cat "$tmp/err.txt")"

# Our own messages start with "marlovek: " (a message box's text may go on over more lines);
# these are the libraries' own voices: ALSA without a sound card, Wayland's client library
# without a runtime folder, EGL and Mesa drivers.
no_library_noise() {
    local noise
    noise=$(grep -E '^(ALSA lib |error: XDG_RUNTIME_DIR|libEGL |MESA|Xlib: )' "$1") &&
        fail "$2 printed library noise: $noise"
    return 0
}

if [ "$host" != sdl ]; then
    echo "install test: passed (this build has no real window; the installed game was not started)"
    exit 0
fi

# Started from a folder without res/ and no display at all: the data is found beside the
# installed executable's prefix, and the game ends promptly with one line naming the missing
# display and exit status 1, instead of waiting on a message box nobody sees.
mkdir -p "$tmp/elsewhere"
(cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$bin/marlovek") \
    >/dev/null 2>"$tmp/nodisplay.txt"
code=$?
[ $code -eq 1 ] || fail "without a display the game ended with $code: $(cat "$tmp/nodisplay.txt")"
[ "$(wc -l <"$tmp/nodisplay.txt")" -eq 1 ] || fail "without a display it said more than one line: $(cat "$tmp/nodisplay.txt")"
no_library_noise "$tmp/nodisplay.txt" "the game without a display"
grep -q '^marlovek: no display: ' "$tmp/nodisplay.txt" ||
    fail "without a display the game said nothing about it: $(cat "$tmp/nodisplay.txt")"
grep -q 'no game data' "$tmp/nodisplay.txt" &&
    fail "the installed game did not find its data: $(cat "$tmp/nodisplay.txt")"

# The executable alone, away from any res/: one line names every folder it tried.
if [ ! -e "$prefix/share/marlovek/res/image.bmp" ]; then
    mkdir -p "$tmp/alone/bin"
    cp "$bin/marlovek" "$tmp/alone/bin/"
    (cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$tmp/alone/bin/marlovek") \
        >/dev/null 2>"$tmp/alone.txt"
    code=$?
    [ $code -eq 1 ] || fail "the lone executable ended with $code"
    line=$(grep 'no game data' "$tmp/alone.txt")
    [ "$(wc -l <<<"$line")" -eq 1 ] || fail "no one line about the missing data: $(cat "$tmp/alone.txt")"
    for where in "$(readlink -f "$tmp/elsewhere")" "$(readlink -f "$tmp/alone/bin")" \
        "$prefix/share/marlovek"; do
        grep -qF "$where" <<<"$line" || fail "the line does not name $where: $line"
    done
fi

# The window, from another working folder, on a virtual display.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    (cd "$tmp/elsewhere" &&
        xvfb-run -a -s "-screen 0 1024x768x24" bash "$here/installed_window.sh" \
            "$bin/marlovek" "$tmp/window") || fail "the installed game's window (above)"
    # A normal run says nothing at all.
    [ ! -s "$tmp/window/stderr.txt" ] ||
        fail "the game in its window wrote to stderr: $(cat "$tmp/window/stderr.txt")"
else
    echo "install test: xvfb-run or xdotool missing; the installed game's window is not tried"
fi
echo "install test: passed"
