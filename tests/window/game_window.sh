# Shared by the window tests (sourced): the game's window and its keys, with $wid the window and
# $out/stderr.txt the game's standard error (MARLOVEK_KEY_LOG=1 logs every snapshot change).

# The client area: x y w h.
client() { xwininfo -id "$wid" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
focus() { xdotool windowfocus --sync "$wid" 2>/dev/null; }
key() { focus; xdotool key --clearmodifiers "$1"; }
# Quick taps: press and release with no delay between them, a tenth of a second apart.
taps() { focus; for _ in $(seq "$1"); do xdotool key --delay 0 space; sleep 0.1; done; }
# Space presses (snapshots reading Space down after one reading it up) logged after line $1.
presses() {
    tail -n +$(($1 + 1)) "$out/stderr.txt" |
        awk '/^keys /{ d = ($0 ~ / 39( |$)/); if (d && !was) n++; was = d } END { print n + 0 }'
}
loglines() { wc -l <"$out/stderr.txt"; }
