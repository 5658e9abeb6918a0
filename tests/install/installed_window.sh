#!/usr/bin/env bash
# Starts an installed game in the working folder (which has no res/) on the display of xvfb-run:
# its window opens with the title scene (a picture of many colours, not a message box), and
# Escape ends it with exit code 0. Sound is left to find no device, as on a machine without a
# sound card. Usage: installed_window.sh MARLOVEK_BINARY OUTPUT_DIR
set -u
game=$1 out=$2
mkdir -p "$out"
fail() { echo "installed window: $*"; kill "$pid" 2>/dev/null; cat "$out/stderr.txt"; exit 1; }

"$game" 2>"$out/stderr.txt" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^ - Marlovek - $' | head -n 1)
[ -n "$wid" ] || fail "no window titled ' - Marlovek - '"
sleep 2.5   # the title's fade-in
if command -v import >/dev/null; then
    import -window "$wid" "$out/title.png" || fail "no screenshot"
    colours=$(identify -format '%k' "$out/title.png")
    [ "$colours" -ge 16 ] || fail "the window shows only $colours colours"
fi
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --clearmodifiers Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the game"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after Escape"
