#!/usr/bin/env bash
# The real game in a real window, on a virtual X display, as a person meets it:
#  - the window's title, and the window centred from the start;
#  - ten quick taps (press and release with no delay) at the title and ten in play, every one
#    seen by the game as a press (the first one at the title starts the game, seen on screen);
#  - a quiet processor while another window has the focus (and while minimised, with a window
#    manager);
#  - full screen: a whole-factor, sharp, centred picture on black; F1 back to a centred window;
#    the client size in each windowed mode;
#  - Escape ending the game with exit code 0.
# The game runs with MARLOVEK_KEY_LOG=1, which makes the SDL host print every change of the
# keyboard snapshot the game reads on standard error (and changes nothing else).
# Usage: window_test.sh MARLOVEK_BINARY SOURCE_DIR OUTPUT_DIR [wm]   (run under xvfb-run; with
# "wm", openbox manages the windows)
set -u
game=$1 source=$2 out=$3 wm=${4:-}
rm -rf "$out"
mkdir -p "$out"
cd "$source" || exit 1
export SDL_AUDIODRIVER=dummy   # no sound card here; the game runs silent either way
export MARLOVEK_KEY_LOG=1
# F1 and F2 are changes the game keeps in its settings file: keep it in the test's folder.
export XDG_CONFIG_HOME="$out/config"
pid="" wmpid="" other=""
finish() { for p in $pid $other $wmpid; do kill "$p" 2>/dev/null; done; }
fail() { echo "window test: $*"; echo "--- game's standard error (tail):"; tail -n 5 "$out/stderr.txt"; finish; exit 1; }

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
# Another window, to take the focus later; under a window manager it also tells when the manager
# is at work (it frames the window), before the game starts.
xev -name marlovek-test-other >/dev/null 2>&1 &
other=$!
owid=$(timeout 10 xdotool search --sync --name '^marlovek-test-other$' | head -n 1)
[ -n "$owid" ] || fail "no other window to give the focus to"
if [ "$wm" = wm ]; then
    openbox >/dev/null 2>&1 &
    wmpid=$!
    for _ in $(seq 100); do
        xprop -id "$owid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
        sleep 0.1
    done
    xprop -id "$owid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' || fail "openbox did not start"
fi

"$game" 2>"$out/stderr.txt" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^ - Marlovek - $' | head -n 1)
[ -n "$wid" ] || fail "no window titled ' - Marlovek - '"
title=$(xdotool getwindowname "$wid")
[ "$title" = " - Marlovek - " ] || fail "title is '$title'"

source "$(dirname "${BASH_SOURCE[0]}")/game_window.sh"
# The outer rectangle with the window manager's frame, if any.
outer() {
    local x y w h l=0 r=0 t=0 b=0 ext
    read -r x y w h < <(client)
    ext=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [ -n "$ext" ] && read -r l r t b <<<"$ext"
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
# Waits for the client size, then for the outer rectangle to be centred on the screen.
expect_window() {
    local want=$1 what=$2 got x y w h
    for _ in $(seq 50); do
        read -r _ _ w h < <(client); got="${w}x${h}"
        if [ "$got" = "$want" ]; then
            read -r x y w h < <(outer)
            local dx=$((2 * x + w - screen_w)) dy=$((2 * y + h - screen_h))
            [ ${dx#-} -le 4 ] && [ ${dy#-} -le 4 ] && return 0
        fi
        sleep 0.1
    done
    fail "window $(client) (outer $(outer)), expected a centred ${want} client ($what)"
}
mean() { convert "$1" -crop "$2" -colorspace gray -format '%[fx:mean]' info:; }
# Process time of the game (all threads) in percent of a core, and the share of the time its
# main thread was running or waiting to run (near 100 for a loop that never sleeps, however
# busy the machine), over three seconds.
quiet() {
    local what=$1 t0 t1 s0 s1 w0 w1
    t0=$(awk '{print $14 + $15}' /proc/$pid/stat); read -r s0 w0 _ </proc/$pid/schedstat
    local start=$(date +%s%N); sleep 3; local end=$(date +%s%N)
    t1=$(awk '{print $14 + $15}' /proc/$pid/stat); read -r s1 w1 _ </proc/$pid/schedstat
    local hz=$(getconf CLK_TCK) wall=$((end - start))
    local cpu=$(((t1 - t0) * 1000000000 / hz * 100 / wall))
    local runnable=$(((s1 - s0 + w1 - w0) * 100 / wall))
    echo "window test: $what: ${cpu}% of a core, main thread runnable ${runnable}% of the time"
    [ "$cpu" -lt 5 ] || fail "$what: the game used ${cpu}% of a core"
    [ "$runnable" -lt 50 ] || fail "$what: the main thread never rests (runnable ${runnable}%)"
}

expect_window 640x480 "mode 2 at start"
sleep 2.5   # the title's fade-in (52 frames) and the logo's (50): then it waits for a press
shot="$out/title.png"
import -window "$wid" "$shot" || fail "no screenshot"
# The title scene is sea, sea bed and logo: many colours, never a blank picture.
colours=$(identify -format '%k' "$shot")
[ "$colours" -ge 16 ] || fail "the screenshot has only $colours colours"
title_mean=$(mean "$shot" 640x480+0+0)

# Ten quick taps at the title: the first starts the game (the title's white veil goes).
from=$(loglines); taps 10; sleep 0.5
n=$(presses "$from"); [ "$n" -eq 10 ] || fail "$n of 10 quick taps at the title were seen"
for _ in $(seq 20); do   # the veil fades out over 50 frames
    import -window "$wid" "$out/play.png" || fail "no screenshot"
    play_mean=$(mean "$out/play.png" 640x480+0+0)
    awk -v t="$title_mean" -v p="$play_mean" 'BEGIN { exit !(p < t - 0.1) }' && break
    sleep 0.5
done
awk -v t="$title_mean" -v p="$play_mean" 'BEGIN { exit !(p < t - 0.1) }' ||
    fail "the game did not start on a quick tap (brightness $title_mean, then $play_mean)"
# Ten quick taps in play, each a torpedo.
from=$(loglines); taps 10; sleep 0.5
n=$(presses "$from"); [ "$n" -eq 10 ] || fail "$n of 10 quick taps in play were seen"

# Another window has the focus: the game waits quietly.
if [ "$wm" = wm ]; then xdotool windowactivate --sync "$owid" 2>/dev/null; else xdotool windowfocus --sync "$owid"; fi
sleep 0.5
quiet "focus elsewhere"
if [ "$wm" = wm ]; then
    xdotool windowactivate --sync "$wid" 2>/dev/null; sleep 0.3
    xdotool windowminimize --sync "$wid" 2>/dev/null; sleep 0.5
    quiet "minimised"
    xdotool windowactivate --sync "$wid" 2>/dev/null; sleep 0.3
fi
# Back in front, it plays on (the snapshot is read again).
from=$(loglines); taps 1; sleep 0.5
n=$(presses "$from"); [ "$n" -eq 1 ] || fail "the game did not come back after the focus did"

# Full screen: the picture at the largest whole factor, nearest-neighbour, centred on black.
key F1
for _ in $(seq 50); do [ "$(client)" = "0 0 $screen_w $screen_h" ] && break; sleep 0.1; done
[ "$(client)" = "0 0 $screen_w $screen_h" ] || fail "full screen window is $(client)"
factor=$((screen_w / 320 < screen_h / 240 ? screen_w / 320 : screen_h / 240))
pw=$((320 * factor)) ph=$((240 * factor))
box="${pw}x${ph}+$(((screen_w - pw) / 2))+$(((screen_h - ph) / 2))"
for _ in $(seq 20); do   # the first frames after the switch may still be on their way
    sleep 0.3
    import -window root "$out/full.png" || fail "no screenshot of the screen"
    got=$(convert "$out/full.png" -trim -format '%wx%h%O' info:)
    [ "$got" = "$box" ] && break
done
[ "$got" = "$box" ] || fail "full-screen picture at $got, expected $box on black"
# Sharp: every picture pixel is a uniform factor x factor square.
convert "$out/full.png" -crop "$box" +repage "$out/picture.png"
convert "$out/picture.png" -sample 320x240 -sample "${pw}x${ph}" "$out/resampled.png"
diff=$(compare -metric AE "$out/picture.png" "$out/resampled.png" null: 2>&1)
[ "$diff" = 0 ] || fail "full-screen picture is not made of whole ${factor}x squares ($diff differ)"

key F1; expect_window 320x240 "F1 from full screen gives mode 1"
key F1; expect_window 640x480 "F1 from mode 1 gives mode 2"
key F2; expect_window 320x240 "F2 from mode 2 gives mode 1"
key F1; expect_window 640x480 "F1 from mode 1 gives mode 2"
key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the game"
wait "$pid"; code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code after Escape"
# The last display mode the player chose is on disk.
grep -qx 'mode = window' "$XDG_CONFIG_HOME/marlovek/settings.ini" ||
    fail "the settings file does not hold the last mode: $(cat "$XDG_CONFIG_HOME/marlovek/settings.ini" 2>&1)"
finish
rm -rf "$out"
echo "window test: passed${wm:+ (with a window manager)}"
