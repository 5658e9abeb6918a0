#!/usr/bin/python3
"""A typical play frame in WebAssembly against the native frame, in one run (docs/WEB.md).

The frame benchmark (bench/frame_bench.cpp: the replay tool's library playing the long random
game of the golden replays, the same script, clock and frames in both builds) runs natively and
in Node, in turn, ROUNDS times, so that both see the same load. Each run times every frame of
typical play (frames 300 to 2399) by the monotonic clock, the only one WebAssembly has, three
times in the same process, and prints the best mean and median (the first pass in Node also
pays V8's compilation of the hot functions; the best pass is the steady state). The median is
the figure that other work on this shared machine disturbs least. Not a test: it prints what
it measured.

Usage: bench/web_frames.py NATIVE_BENCH_FRAMES WASM_BENCH_FRAMES.js [ROUNDS]
  e.g. bench/web_frames.py build/bench/bench_frames build-web/web/bench_frames.js
(`cmake --build build --target bench_frames`, `cmake --build build-web --target bench_frames`)
"""
import os
import re
import statistics
import subprocess
import sys

LINE = re.compile(r"mean ([0-9.]+) ms, median ([0-9.]+) ms")


def frame(command):
    """(mean, median) ms of a typical play frame from one run of the frame benchmark."""
    out = subprocess.run(command + ["3", "typical"], capture_output=True, text=True)
    found = LINE.search(out.stdout)
    if out.returncode != 0 or not found:
        sys.exit("web_frames: %s failed (%d): %s%s" % (" ".join(command), out.returncode,
                                                       out.stdout, out.stderr))
    return float(found.group(1)), float(found.group(2))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    tools = {"native": [os.path.abspath(sys.argv[1])],
             "wasm": ["node", os.path.abspath(sys.argv[2])]}
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    seen = {name: [] for name in tools}
    for _ in range(rounds):
        for name, command in tools.items():
            seen[name].append(frame(command))
    figures = {}
    for name in tools:
        mean = min(m for m, _ in seen[name])
        median = statistics.median(d for _, d in seen[name])
        figures[name] = (mean, median)
        print("%-6s typical play frame: median %.4f ms (rounds: %s), best mean %.4f ms" %
              (name, median, " ".join("%.4f" % d for _, d in seen[name]), mean))
    print("wasm / native: %.2f (medians), %.2f (best means)" %
          (figures["wasm"][1] / figures["native"][1], figures["wasm"][0] / figures["native"][0]))


if __name__ == "__main__":
    main()
