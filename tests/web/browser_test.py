#!/usr/bin/python3
"""The page in a real browser: Debian's Chromium, headless, driven through chromium-driver
(python3-selenium). The page is served from out/web by a small server of this test on
127.0.0.1; a second address serves the same page with a broken res/image.bmp.

Usage: browser_test.py OUT_WEB_DIR   (run by CTest in the web build; docs/WEB.md)
"""
import functools
import http.server
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

PAGE = None  # the folder served, from the command line
SCAN = {"space": 0x39, "z": 0x2C}
KEYS = {  # key, code, windowsVirtualKeyCode for the DevTools protocol's key events
    "space": (" ", "Space", 32), "right": ("ArrowRight", "ArrowRight", 39),
    "left": ("ArrowLeft", "ArrowLeft", 37), "f1": ("F1", "F1", 112), "f2": ("F2", "F2", 113),
    "escape": ("Escape", "Escape", 27), "x": ("x", "KeyX", 88),
}


class Handler(http.server.SimpleHTTPRequestHandler):
    """The page's folder; under /broken/ the same page with a sprite sheet that is no image."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=PAGE, **kwargs)

    def do_GET(self):
        if self.path.startswith("/broken/"):
            if self.path == "/broken/res/image.bmp":
                body = b"BM this is no bitmap" + bytes(200)
                self.send_response(200)
                self.send_header("Content-Type", "image/bmp")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            self.path = self.path[len("/broken"):]
        super().do_GET()

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def start_server():
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def chromium(profile):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1024,768",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def wait_for(what, timeout=10.0, step=0.02):
    end = time.monotonic() + timeout
    while True:
        value = what()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


class Page(unittest.TestCase):
    """One browser for the whole class; each test starts from a freshly loaded page."""

    @classmethod
    def setUpClass(cls):
        cls.server = start_server()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.profile = tempfile.mkdtemp(prefix="marlovek-chromium-")
        cls.driver = chromium(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.profile, ignore_errors=True)

    # --- helpers ---
    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def load(self, path=""):
        self.driver.get(self.base + path)
        self.driver.get_log("browser")  # earlier pages' messages are not this page's
        self.assertTrue(wait_for(lambda: self.js("return window.marlovek && "
                                                 "marlovek.firstFrameAt > 0"), 15),
                        "no frame was drawn")

    def probe(self, what):
        return self.js("return Module._marlovek_web_probe(arguments[0])",
                       {"scene": 0, "x": 1, "torpedoes": 2, "mode": 3, "active": 4}[what])

    def frames(self):
        return self.js("return Module.framesShown()")

    def key(self, name, down):
        key, code, vk = KEYS[name]
        params = {"type": "keyDown" if down else "keyUp", "key": key, "code": code,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if down and len(key) == 1:
            params["text"] = key
        self.cdp("Input.dispatchKeyEvent", **params)

    def tap(self, name, hold=0.01):
        self.key(name, True)
        time.sleep(hold)
        self.key(name, False)

    def wait_frames(self, count):
        start = self.frames()
        self.assertTrue(wait_for(lambda: self.frames() >= start + count, 10),
                        "the game stopped drawing")

    def wait_for_prompt(self):
        # The prompt (near-white text) shows in the lower part of the title once the logo is in;
        # before it, nothing there is as light (the native frames 100 and 200: 0 and 332 pixels).
        def prompt_shows():
            data = self.canvas_pixels(0, 150, 320, 90)
            return sum(1 for i in range(0, len(data), 4)
                       if data[i] > 220 and data[i + 1] > 220 and data[i + 2] > 220) > 150
        self.assertTrue(wait_for(prompt_shows, 15), "no prompt on the title")

    def start_game(self):
        self.load()
        self.assertTrue(wait_for(lambda: self.probe("active") == 1, 5), "the page is inactive")
        self.wait_for_prompt()
        self.tap("space", 0.05)
        self.assertTrue(wait_for(lambda: self.probe("scene") == 1, 10), "Space started no game")
        self.wait_frames(90)  # the play scene's start

    def errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def canvas_pixels(self, x, y, width, height):
        return self.js("return Array.from(document.getElementById('picture').getContext('2d')"
                       ".getImageData(arguments[0], arguments[1], arguments[2], arguments[3])"
                       ".data)", x, y, width, height)

    # --- tests ---
    def test_loads_without_errors_and_shows_the_prompt(self):
        self.load()
        self.assertEqual(self.errors(), [])
        # The window's caption " - Marlovek - " (a page's title loses its outer spaces).
        self.assertEqual(self.js("return document.title"), "- Marlovek -")
        self.wait_for_prompt()
        self.assertEqual(self.errors(), [])

    def test_space_starts_and_an_arrow_moves(self):
        self.start_game()
        x = self.probe("x")
        self.key("right", True)
        self.wait_frames(30)
        self.key("right", False)
        self.assertGreater(self.probe("x"), x + 5, "the submarine did not move right")
        # A 10 ms tap, shorter than a frame, still fires a torpedo.
        before = self.probe("torpedoes")
        self.tap("space", 0.01)
        self.assertTrue(wait_for(lambda: self.probe("torpedoes") > before, 2),
                        "a 10 ms tap was not seen")

    def test_audio_runs_after_the_first_key(self):
        self.load()
        self.assertIn(self.js("return marlovek.audioState()"), ("waiting", "suspended"))
        self.tap("x", 0.02)
        self.assertTrue(wait_for(lambda: self.js("return marlovek.audioState()") == "running",
                                 5), "audio is " + self.js("return marlovek.audioState()"))

    def test_f1_full_screen_at_a_whole_factor(self):
        self.load()
        self.tap("f1", 0.03)
        self.assertTrue(wait_for(lambda: self.probe("mode") == 0, 5), "F1 changed no mode")
        self.assertTrue(wait_for(lambda: self.js("return !!document.fullscreenElement"), 5),
                        "the page is not in full screen")
        self.wait_frames(5)
        box = self.js("var r = document.getElementById('picture').getBoundingClientRect();"
                      "return [r.width * devicePixelRatio, r.height * devicePixelRatio,"
                      " innerWidth, innerHeight]")
        factor = box[0] / 320
        self.assertGreaterEqual(factor, 1)
        self.assertAlmostEqual(factor, round(factor), places=3)
        self.assertAlmostEqual(box[1] / 240, factor, places=3)
        # 16-bit colour: every channel is a widened 5- or 6-bit value.
        data = self.canvas_pixels(0, 0, 320, 240)
        def widened(v, bits):
            top = v >> (8 - bits)
            return v == (top << (8 - bits)) | (top >> (2 * bits - 8))
        self.assertTrue(all(widened(data[i], 5) and widened(data[i + 1], 6) and
                            widened(data[i + 2], 5) for i in range(0, len(data), 4 * 97)))
        self.tap("f1", 0.03)  # to the 320 x 240 window
        self.assertTrue(wait_for(lambda: self.probe("mode") == 1, 5))
        self.assertTrue(wait_for(lambda: not self.js("return !!document.fullscreenElement"), 5))

    def test_touch_fire_button_fires(self):
        self.start_game()
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.cdp("Input.dispatchTouchEvent", type="touchStart",
                 touchPoints=[{"x": 10, "y": 10}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.assertTrue(wait_for(lambda: self.js(
            "return !document.getElementById('touch').hidden"), 2), "no on-screen buttons")
        box = self.js("var r = document.getElementById('fire').getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2]")
        before = self.probe("torpedoes")
        self.cdp("Input.dispatchTouchEvent", type="touchStart",
                 touchPoints=[{"x": box[0], "y": box[1], "id": 1}])
        time.sleep(0.05)
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.assertTrue(wait_for(lambda: self.probe("torpedoes") > before, 2),
                        "the fire button fired nothing")

    def test_hidden_page_stops_and_shown_page_resumes(self):
        self.load()
        self.wait_frames(10)
        window = self.cdp("Browser.getWindowForTarget")["windowId"]
        self.cdp("Browser.setWindowBounds", windowId=window, bounds={"windowState": "minimized"})
        self.assertTrue(wait_for(lambda: self.js("return document.visibilityState") ==
                                 "hidden", 5), "the page did not go to the background")
        self.assertTrue(wait_for(lambda: self.probe("active") == 0, 2))
        held = self.frames()
        time.sleep(0.5)
        self.assertLessEqual(self.frames(), held + 1, "frames ran while hidden")
        self.cdp("Browser.setWindowBounds", windowId=window, bounds={"windowState": "normal"})
        self.assertTrue(wait_for(lambda: self.js("return document.visibilityState") ==
                                 "visible", 5))
        self.wait_frames(20)
        self.assertEqual(self.probe("active"), 1)

    def test_escape_ends_the_game_and_it_can_be_played_again(self):
        self.load()
        self.tap("escape", 0.02)
        self.assertTrue(wait_for(lambda: self.js("return marlovek.ended") == 0, 5),
                        "Escape did not end the game")
        self.assertFalse(self.js("return document.getElementById('ended').hidden"))
        self.js("document.getElementById('again').click()")
        self.assertTrue(wait_for(lambda: self.js("return marlovek.ended") is None, 5))
        self.wait_frames(10)

    def test_without_webassembly_one_readable_line(self):
        script = self.cdp("Page.addScriptToEvaluateOnNewDocument",
                          source="delete window.WebAssembly;")["identifier"]
        try:
            self.driver.get(self.base)
            self.assertEqual(self.js("return document.getElementById('status').textContent"),
                             "This browser cannot run Marlovek: it has no WebAssembly.")
        finally:
            self.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=script)

    def test_broken_sprite_sheet_shows_the_message_and_goes_on(self):
        self.driver.get(self.base + "broken/")
        self.assertTrue(wait_for(lambda: self.js(
            "return document.getElementById('message').open"), 15), "no message box")
        self.assertEqual(self.js("return document.getElementById('message-text').textContent"),
                         "res/image.bmp")
        self.js("document.querySelector('#message button').click()")
        self.assertTrue(wait_for(lambda: self.js("return marlovek.firstFrameAt > 0"), 10),
                        "the game did not go on")
        self.wait_frames(10)


if __name__ == "__main__":
    PAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
