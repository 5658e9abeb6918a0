#!/usr/bin/env bash
# The launcher's options, the settings file and the comfort keys in the real window, as a person
# uses them (on a virtual X display, without a window manager):
#  - a wrong option (exit 2) and no display (exit 1), each one line naming what failed;
#  - no settings file and no change: no file; F11 and Alt+Enter to full screen and back, the
#    file on disk following the mode; P pauses (the sign over a still picture, taps unheard, a
#    quiet processor) and goes on; M mutes (on disk); F12 saves the picture in ~/Pictures;
#  - a second run with options: they hold for the run and are not written;
#  - a broken settings file: one line naming its line, the game runs, the file left as it was.
# With "small" (a 320 x 240 screen): the game starts in the 320 x 240 window, whole on the screen.
# Usage: comfort_test.sh MARLOVEK_BINARY SOURCE_DIR OUTPUT_DIR [small]   (run under xvfb-run)
set -u
game=$1 source=$2 out=$3 variant=${4:-}
rm -rf "$out"
mkdir -p "$out/home"
cd "$source" || exit 1
export SDL_AUDIODRIVER=dummy MARLOVEK_KEY_LOG=1
export HOME="$out/home" XDG_CONFIG_HOME="$out/config"
unset WAYLAND_DISPLAY
cfg="$XDG_CONFIG_HOME/marlovek/settings.ini"
pid=""
finish() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; }
fail() { echo "comfort test: $*"; echo "--- game's standard error (tail):"; tail -n 5 "$out/stderr.txt" 2>/dev/null; finish; exit 1; }
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')

start() {
    "$game" "$@" 2>"$out/stderr.txt" &
    pid=$!
    wid=$(timeout 10 xdotool search --sync --name '^ - Marlovek - $' | head -n 1)
    [ -n "$wid" ] || fail "no window (options: $*)"
}
source "$(dirname "${BASH_SOURCE[0]}")/game_window.sh"
expect_client() {  # "X Y W H" or "W H"
    for _ in $(seq 50); do
        case "$(client)" in *"$1") return 0 ;; esac
        sleep 0.1
    done
    fail "window is $(client), expected $1 ($2)"
}
expect_setting() {
    for _ in $(seq 30); do grep -qx "$1" "$cfg" 2>/dev/null && return 0; sleep 0.1; done
    fail "the settings file has no line '$1' ($2): $(cat "$cfg" 2>&1)"
}
quit() {
    key Escape
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    wait "$pid"; local code=$?
    pid=""
    [ "$code" -eq 0 ] || fail "exit code $code after Escape"
}
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)]" info:; }

if [ "$variant" = small ]; then
    # The 640 x 480 window does not fit: the game starts in the 320 x 240 one, which fits only
    # when kept from being centred off the screen's edges.
    start
    expect_client "320 240" "a small screen"
    read -r x y _ _ < <(client)
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "the window starts off the screen at $x,$y"
    quit
    [ -e "$cfg" ] && fail "a settings file was written without a change"
    # --window asks for 640 x 480 by name: it gets it, its corner kept on the screen.
    start --window
    expect_client "0 0 640 480" "--window on a small screen"
    quit
    rm -rf "$out"
    echo "comfort test: passed (small screen)"
    exit 0
fi

# 1. A wrong option, and no display: one line each, naming what failed.
"$game" --volume 300 >/dev/null 2>"$out/stderr.txt"; code=$?
[ "$code" -eq 2 ] || fail "--volume 300 gave exit code $code"
[ "$(wc -l <"$out/stderr.txt")" -eq 1 ] || fail "--volume 300 said: $(cat "$out/stderr.txt")"
DISPLAY=:97 timeout 20 "$game" >/dev/null 2>"$out/stderr.txt"; code=$?
[ "$code" -eq 1 ] || fail "no display gave exit code $code"
[ "$(wc -l <"$out/stderr.txt")" -eq 1 ] && grep -q '":97"' "$out/stderr.txt" ||
    fail "no display said: $(cat "$out/stderr.txt")"

# 2. No settings file: none written until the player changes something.
start
expect_client "640 480" "the game's own start"
sleep 1
[ -e "$cfg" ] && fail "a settings file was written without a change"
key F11
expect_client "0 0 $screen_w $screen_h" "F11"
expect_setting "mode = fullscreen" "after F11"
key F11
expect_client "640 480" "F11 again"
expect_setting "mode = window" "after F11 again"
key alt+Return
expect_client "0 0 $screen_w $screen_h" "Alt+Enter"
key alt+Return
expect_client "640 480" "Alt+Enter again"
read -r cx cy _ _ < <(client)

# 3. Pause: the sign over a still picture, no press heard, a quiet processor; P goes on.
sleep 1.5
taps 1   # the game starts; the sea moves on every frame
sleep 1
key p
sleep 0.5
import -window root "$out/pause1.png" || fail "no screenshot"
from=$(loglines); taps 3; sleep 0.5
n=$(presses "$from"); [ "$n" -eq 0 ] || fail "$n taps were heard while paused"
import -window root "$out/pause2.png" || fail "no screenshot"
diff=$(compare -metric AE "$out/pause1.png" "$out/pause2.png" null: 2>&1)
[ "$diff" = 0 ] || fail "the picture moved while paused ($diff pixels)"
# The sign: 35 x 13 cells of 4 pixels, centred on the picture; a white edge, black inside.
sx=$((cx + (640 - 140) / 2)) sy=$((cy + (480 - 52) / 2))
[ "$(pixel "$out/pause1.png" $((sx + 1)) $((sy + 1)))" = "255 255" ] || fail "no white edge of the PAUSE sign at $sx,$sy"
[ "$(pixel "$out/pause1.png" $((sx + 6)) $((sy + 6)))" = "0 0" ] || fail "the PAUSE sign is not black inside"
t0=$(awk '{print $14 + $15}' /proc/$pid/stat); sleep 2; t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
cpu=$(( (t1 - t0) * 100 / $(getconf CLK_TCK) / 2 ))
echo "comfort test: paused: ${cpu}% of a core"
[ "$cpu" -lt 5 ] || fail "the paused game used ${cpu}% of a core"
key p
sleep 0.5
import -window root "$out/going.png" || fail "no screenshot"
diff=$(compare -metric AE "$out/pause2.png" "$out/going.png" null: 2>&1)
[ "$diff" != 0 ] || fail "the game did not go on after the second P"
from=$(loglines); taps 2; sleep 0.5
n=$(presses "$from"); [ "$n" -eq 2 ] || fail "$n of 2 taps were heard after the pause"

# 4. M mutes, and the file keeps it; F12 saves the picture where the player finds it.
key m
expect_setting "mute = yes" "after M"
key F12
for _ in $(seq 30); do grep -q 'picture saved as' "$out/stderr.txt" && break; sleep 0.1; done
saved=$(sed -n 's/^marlovek: picture saved as //p' "$out/stderr.txt")
case "$saved" in "$HOME/Pictures/marlovek-"*.png) ;; *) fail "F12 said: $(grep picture "$out/stderr.txt")" ;; esac
[ "$(identify -format '%wx%h' "$saved")" = 320x240 ] || fail "the picture is not 320 x 240"
quit

# 5. Options hold for one run and are not written; --reset-settings moves the file aside.
cp "$cfg" "$out/before.ini"
start --small --language en --mute --volume 50
expect_client "320 240" "--small"
quit
cmp -s "$cfg" "$out/before.ini" || fail "options of one run were written: $(diff "$out/before.ini" "$cfg")"
start --fullscreen --reset-settings
expect_client "0 0 $screen_w $screen_h" "--fullscreen"
grep -q "settings reset; the old file is now $cfg.old" "$out/stderr.txt" || fail "--reset-settings said: $(cat "$out/stderr.txt")"
quit
[ -e "$cfg" ] && fail "a settings file was written after a reset without a change"
cmp -s "$cfg.old" "$out/before.ini" || fail "the reset did not keep the old file"

# 6. A broken file: one line naming its line; the game runs; the file stays as it was.
printf '[sound]\nvolume = loud\n\x00\x01\xff\n[display]\nmode = small\n' >"$cfg"
cp "$cfg" "$out/before.ini"
start
expect_client "320 240" "mode = small from the broken file"
grep -c 'settings.ini line 2: volume' "$out/stderr.txt" | grep -qx 1 || fail "no one line about line 2: $(cat "$out/stderr.txt")"
quit
cmp -s "$cfg" "$out/before.ini" || fail "the broken file was changed"

rm -rf "$out"
echo "comfort test: passed"
