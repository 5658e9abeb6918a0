#!/usr/bin/python3
"""The page's figures in headless Chromium (docs/WEB.md): first frame after the page's start,
ticks a second, and the browser's processor use (all its processes, from /proc) while playing
and while the page is hidden. Not a test: it prints what it measured.

Usage: bench/web_page.py OUT_WEB_DIR [SECONDS]
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test as page  # noqa: E402  (the test's server and browser set-up)


def browser_cpu_seconds(root_pid):
    """User and system time of a process and all its descendants, in seconds."""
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
    total, todo = 0, [root_pid]
    while todo:
        pid = todo.pop()
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
        todo.extend(children.get(pid, []))
    return total / os.sysconf("SC_CLK_TCK")


def main():
    page.PAGE = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    server = page.start_server()
    driver = page.chromium(tempfile.mkdtemp(prefix="marlovek-bench-"))
    js = driver.execute_script
    try:
        driver.get("http://127.0.0.1:%d/" % server.server_address[1])
        page.wait_for(lambda: js("return marlovek.firstFrameAt > 0"), 30)
        print("first frame: %.0f ms after the page's start (load event at %.0f ms)" %
              (js("return marlovek.firstFrameAt"), js("return marlovek.loadedAt")))
        root = driver.service.process.pid  # chromedriver: Chromium's processes are below it
        time.sleep(3)
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "key": " ",
                               "code": "Space", "windowsVirtualKeyCode": 32, "text": " "})
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": " ",
                               "code": "Space", "windowsVirtualKeyCode": 32})
        time.sleep(2)
        for state in ("playing", "hidden"):
            if state == "hidden":
                window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
                driver.execute_cdp_cmd("Browser.setWindowBounds", {
                    "windowId": window, "bounds": {"windowState": "minimized"}})
                time.sleep(1)
            frames, cpu, start = js("return Module.framesShown()"), browser_cpu_seconds(root), \
                time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - start
            frames = js("return Module.framesShown()") - frames
            cpu = browser_cpu_seconds(root) - cpu
            print("%s: %.1f frames a second, the browser used %.1f %% of a core (%.2f s in %.1f s)"
                  % (state, frames / elapsed, 100 * cpu / elapsed, cpu, elapsed))
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
