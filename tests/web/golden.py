#!/usr/bin/env python3
"""A golden replay on the WebAssembly replay tool: the game of a golden file in tests/golden/,
run by `node out/web/tools/marlovek-replay.js` with the options in the file's first line, must
give the hashes of that file (the native build's) for every frame. Names the first frame that
differs and how to see it.

Usage: golden.py SOURCE_DIR TOOL_JS GOLDEN_FILE
"""
import os
import shlex
import subprocess
import sys
import tempfile


def main():
    source, tool, golden = sys.argv[1:4]
    with open(golden, encoding="utf-8") as f:
        lines = f.read().splitlines()
    command = shlex.split(lines[0].lstrip("# "))
    if not command or command[0] != "marlovek-replay":
        sys.exit(f"{golden}: the first line does not say how the game was run")
    expected = [line for line in lines if line and not line.startswith("#")]
    with tempfile.TemporaryDirectory(prefix="marlovek-web-golden-") as tmp:
        out = os.path.join(tmp, "hashes.txt")
        run = subprocess.run(["node", tool] + command[1:] + ["--frame-hashes", out], cwd=source,
                             capture_output=True, text=True, timeout=900)
        if run.returncode != 0:
            sys.exit(f"the replay tool exited {run.returncode}: {run.stderr.strip()}")
        with open(out, encoding="utf-8") as f:
            got = f.read().splitlines()
    name = os.path.basename(golden)
    if got == expected:
        print(f"{name}: {len(got)} frames, every hash as natively")
        return
    differing = [i for i in range(min(len(got), len(expected))) if got[i] != expected[i]]
    if not differing:
        sys.exit(f"{name}: {len(got)} frames ran, {len(expected)} are pinned")
    first = differing[0]
    sys.exit(f"{name}: first differing frame is {first} ({len(differing)} of {len(got)} differ)\n"
             f"  native: {expected[first]}\n  wasm:   {got[first]}\n"
             f"  (frame, trace-line hash, picture hash; to see it: node {tool} "
             f"{' '.join(command[1:])} --trace t.jsonl --shots DIR --shot-frames {first})")


if __name__ == "__main__":
    main()
