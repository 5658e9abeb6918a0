#!/usr/bin/python3
"""The page's figures in headless Chromium (docs/WEB.md): first frame after the page's start,
ticks a second, frames drawn, and the browser's processor use while playing and while the page
is hidden, in all and by process (the renderer, which runs the page and our WebAssembly; the
GPU process, which composites, in software without a GPU; the browser and the others), from
/proc. With --floor, the same figures for a page that only animates a 320 x 240 canvas shown at
640 x 480 (on every requestAnimationFrame, a changed picture copied in and put, as the game's page does): what the browser
costs for a 60 Hz picture whatever draws it. Not a test: it prints what it measured.

Usage: bench/web_page.py OUT_WEB_DIR [SECONDS] [--gpu] [--floor]
  --gpu    run Chromium without --disable-gpu (its default: SwiftShader's GL without a GPU)
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test as page  # noqa: E402  (the test's server and browser set-up)

# A page that animates a canvas as the game's page does, and nothing else.
FLOOR_PAGE = """<!doctype html><html><body style="background:#101418">
<div style="width:640px;height:480px;background:#000"><canvas id="c" width="320" height="240"
style="width:640px;height:480px;image-rendering:pixelated"></canvas></div><script>
var c = document.getElementById('c').getContext('2d', {alpha: false});
var image = c.createImageData(320, 240), n = 0, pictures = [];
for (var k = 0; k < 2; k++) {  // two pictures, shown in turn: every frame changes
  var p = new Uint8ClampedArray(320 * 240 * 4);
  for (var i = 0; i < p.length; i += 4) { p[i] = (i >> 2) + 64 * k; p[i + 1] = 128 * k; p[i + 2] = 96; p[i + 3] = 255; }
  pictures.push(p);
}
window.Module = {framesShown: function() { return n; }};
window.marlovek = {firstFrameAt: 0, loadedAt: 0};
function frame(ms) {  // what the game's page does with a frame: copy it in, put it
  image.data.set(pictures[n & 1]);
  c.putImageData(image, 0, 0);
  if (!n++) marlovek.firstFrameAt = ms;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>
"""


def processes(root_pid):
    """The processes below `root_pid` (itself included)."""
    children = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(pid))
        except OSError:
            pass
    found, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def kind(pid):
    """What a Chromium process is: its --type (renderer, gpu-process, utility, ...) or browser."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            args = f.read().replace(b"\0", b" ").split()  # Chromium rewrites its own title
    except OSError:
        return "gone"
    name = os.path.basename(args[0].decode(errors="replace"))
    if "chromedriver" in name:
        return "chromedriver"
    for a in args:
        if a.startswith(b"--type="):
            t = a[7:].decode()
            if t == "utility":
                for b in args:
                    if b.startswith(b"--utility-sub-type="):
                        return "utility " + b.split(b"=")[1].decode().split(".")[-1]
            return t
    return "browser"


def cpu_by_kind(root_pid):
    """User and system time in seconds of every process below root_pid, summed by kind."""
    out = {}
    for pid in processes(root_pid):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        k = kind(pid)
        out[k] = out.get(k, 0) + (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    gpu, floor = "--gpu" in sys.argv, "--floor" in sys.argv
    page.PAGE = os.path.abspath(args[0])
    seconds = float(args[1]) if len(args) > 1 else 10
    path = ""
    if floor:
        folder = tempfile.mkdtemp(prefix="marlovek-floor-")
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(FLOOR_PAGE)
        page.PAGE = folder
    server = page.start_server()
    profile = tempfile.mkdtemp(prefix="marlovek-bench-")
    if gpu:
        real = page.Options.add_argument
        page.Options.add_argument = lambda self, flag: None if flag == "--disable-gpu" else \
            real(self, flag)
    driver = page.chromium(profile)
    js = driver.execute_script
    try:
        driver.get("http://127.0.0.1:%d/%s" % (server.server_address[1], path))
        page.wait_for(lambda: js("return marlovek.firstFrameAt > 0"), 30)
        if not floor:
            print("first frame: %.0f ms after the page's start (load event at %.0f ms)" %
                  (js("return marlovek.firstFrameAt"), js("return marlovek.loadedAt")))
        root = driver.service.process.pid  # chromedriver: Chromium's processes are below it
        time.sleep(3)
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "key": " ",
                               "code": "Space", "windowsVirtualKeyCode": 32, "text": " "})
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": " ",
                               "code": "Space", "windowsVirtualKeyCode": 32})
        time.sleep(2)
        drawn = "return Module.framesDrawn ? Module.framesDrawn() : Module.framesShown()"
        for state in ("playing", "hidden"):
            if state == "hidden":
                window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
                driver.execute_cdp_cmd("Browser.setWindowBounds", {
                    "windowId": window, "bounds": {"windowState": "minimized"}})
                time.sleep(1)
            frames, drawn0 = js("return Module.framesShown()"), js(drawn)
            cpu, start = cpu_by_kind(root), time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - start
            frames = js("return Module.framesShown()") - frames
            drawn1 = js(drawn) - drawn0
            after = cpu_by_kind(root)
            used = {k: after[k] - cpu.get(k, 0) for k in after}
            total = sum(used.values())
            print("%s%s, %s: %.1f ticks a second (%.1f drawn), the browser used %.1f %% of a core"
                  % ("floor page" if floor else "game", " (default GPU set-up)" if gpu else
                     " (--disable-gpu)", state, frames / elapsed, drawn1 / elapsed,
                     100 * total / elapsed))
            for k, v in sorted(used.items(), key=lambda kv: -kv[1]):
                if v > 0:
                    print("    %-24s %5.1f %%" % (k, 100 * v / elapsed))
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
