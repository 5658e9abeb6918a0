#!/usr/bin/env python3
"""The replay tool in WebAssembly keeps the native tool's contract when Node runs it: options,
exit codes, messages, and the same outputs (trace, pictures, sound) byte for byte as the native
tool's where that is built (build/tools/replay/marlovek-replay).

Usage: replay_tool_test.py SOURCE_DIR TOOL_JS
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE = TOOL = None


def run(*args, cwd=None):
    return subprocess.run(["node", TOOL] + list(args), cwd=cwd or SOURCE, capture_output=True,
                          text=True, timeout=300)


class ReplayTool(unittest.TestCase):
    def test_help_version_and_refusals(self):
        r = run("--help")
        self.assertEqual(r.returncode, 0)
        self.assertIn("Usage: marlovek-replay", r.stdout)
        r = run("--version")
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, r"^marlovek-replay \d+\.\d+\.\d+\n$")
        for args, says in ((["--frames", "ten"], "--frames needs a whole number"),
                           (["--bogus"], "unknown argument '--bogus'"),
                           (["--script", "no/such/file"], "no/such/file"),
                           (["--shot-frames", "1"], "--shot-frames needs --shots DIR")):
            r = run(*args)
            self.assertEqual(r.returncode, 2, args)
            self.assertEqual(r.stdout, "")
            self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
            self.assertIn(says, r.stderr)

    def test_outputs_as_the_native_tool_writes_them(self):
        native = os.path.join(SOURCE, "build", "tools", "replay", "marlovek-replay")
        with tempfile.TemporaryDirectory(prefix="marlovek-web-replay-") as tmp:
            def outputs(command, name):
                folder = os.path.join(tmp, name)
                os.makedirs(folder)
                args = ["--time", "3", "--frames", "200", "--script", "scripts/readme.script",
                        "--trace", os.path.join(folder, "trace.jsonl"), "--trace-frames",
                        "0-199/7", "--shots", os.path.join(folder, "shots"), "--shot-frames",
                        "60,199", "--audio", os.path.join(folder, "sound.wav")]
                r = subprocess.run(command + args, cwd=SOURCE, capture_output=True, text=True,
                                   timeout=300)
                self.assertEqual(r.returncode, 0, r.stderr)
                files = {}
                for base, _, names in os.walk(folder):
                    for n in names:
                        path = os.path.join(base, n)
                        with open(path, "rb") as f:
                            files[os.path.relpath(path, folder)] = f.read()
                return files

            wasm = outputs(["node", TOOL], "wasm")
            self.assertEqual(sorted(wasm), ["shots/frame-000060.png", "shots/frame-000199.png",
                                            "sound.wav", "trace.jsonl"])
            self.assertEqual(len(wasm["trace.jsonl"].splitlines()), 29)
            png = wasm["shots/frame-000199.png"]
            self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">IIBB", png[16:26]), (320, 240, 8, 2))  # RGB
            wav = wasm["sound.wav"]
            self.assertEqual(wav[:4] + wav[8:16], b"RIFFWAVEfmt ")
            self.assertEqual(len(wav) - 44, 200 * 735 * 4)  # a frame's share of 44100 Hz stereo
            if not os.access(native, os.X_OK):
                self.skipTest("the native replay tool is not built: " + native)
            self.assertEqual(wasm, outputs([native], "native"))


if __name__ == "__main__":
    SOURCE, TOOL = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
