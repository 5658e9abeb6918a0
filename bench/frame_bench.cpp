// Whole frames of the real game on the headless host, through the replay tool's library:
// processor time per frame (this thread's CPU clock between the end of one frame and the end
// of the next: input, the scene's update and drawing, present) for a title frame, a typical
// play frame, the same play in full screen (R5G6B5), the busiest frame (all 1024 object
// entries in use) and the cost against the number of objects in use; and the replay tool's
// frames per second on typical play. Not a test: it prints figures.
//
// Usage: bench_frames [repetitions [busiest | typical]]  (run anywhere; it reads res/ from the
// source folder); "busiest" measures the busiest frame alone (for a profiler); "typical" the
// typical play frame alone, in wall-clock time (the clock WebAssembly has; the web build makes
// this program for Node too, and bench/web_frames.py compares the two).

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game/objects.h"
#include "game/scenery.h"
#include "platform/gfx/span_rows.h"
#include "platform/text/face_resolver.h"
#include "tools/replay/replay.h"

namespace {

bool wallClock = false;  // "typical": the monotonic clock in every build

double cpuNow() {
    timespec t;
#ifdef __EMSCRIPTEN__
    clock_gettime(CLOCK_MONOTONIC, &t);  // WebAssembly has no processor-time clock
#else
    clock_gettime(wallClock ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &t);
#endif
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Run {
    std::string script;  // script text
    int64_t time = 20261212;
    uint64_t frames = 0;
    uint64_t from = 0, to = 0;  // frames measured: [from, to)
    int keepInUse = -1;         // >= 0: after `from - 1`, top the table up to this many entries
};

int inUse() {
    int n = 0;
    for (const ObjectRecord& o : objects) n += o.inUse ? 1 : 0;
    return n;
}

// Fills the table up to `count` entries in use, in the proportions of the busiest moment of
// the long random game (59 bubbles, 14 explosions, 8 piranhas, 8 torpedoes): of every 12,
// 8 bubbles, 2 explosions, a piranha and a torpedo, spread over the screen.
void topUp(int count) {
    for (int i = inUse(), k = 0; i < count && k < kObjectCount; ++i, ++k) {
        const float x = static_cast<float>(scrollX + (i * 37) % 320);
        const float y = static_cast<float>(-8 - (i * 53) % 230);
        switch (i % 12) {
            case 0:
                spawnObject(x, y, static_cast<float>(i % 7), kindPiranha, teamPiranha, false,
                            0.5f + 0.25f * static_cast<float>(i % 4));
                break;
            case 1:
                spawnObject(x, y, 0, kindTorpedo, teamTorpedo, i % 2 == 0, 0);
                break;
            case 2:
            case 3:
                spawnObject(x, y, 0, kindExplosion, teamNone, false, 1.0f);
                break;
            default:
                spawnObject(x, y, 0, kindBubble, teamNone, false, 0);
                break;
        }
    }
}

struct Result {
    double meanMs = 0, medianMs = 0, maxMs = 0;
    double meanInUse = 0;
};

Result measure(const Run& r) {
    replay::Options options;
    options.frames = r.frames;
    options.timeGiven = true;
    options.time = r.time;
    std::string error;
    if (!replay::parseScript(r.script, options.script, error)) {
        std::fprintf(stderr, "bench_frames: %s\n", error.c_str());
        std::exit(2);
    }
    std::vector<double> times;
    double inUseSum = 0;
    double last = cpuNow();
    options.onFrame = [&](uint64_t frame, const std::vector<uint32_t>&) {
        const double now = cpuNow();
        if (frame >= r.from && frame < r.to) {
            times.push_back((now - last) * 1e3);
            inUseSum += inUse();
        }
        if (r.keepInUse >= 0 && frame + 1 >= r.from && frame + 1 < r.to) topUp(r.keepInUse);
        last = cpuNow();  // the bookkeeping above is not the frame's
    };
    replay::run(options);
    Result out;
    if (times.empty()) return out;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    for (double t : times) out.meanMs += t;
    out.meanMs /= static_cast<double>(times.size());
    out.medianMs = sorted[sorted.size() / 2];
    out.maxMs = sorted.back();
    out.meanInUse = inUseSum / static_cast<double>(times.size());
    return out;
}

// The best of `reps` runs (the least disturbed by other work on the machine).
Result best(const Run& r, int reps) {
    Result b = measure(r);
    for (int i = 1; i < reps; ++i) {
        const Result m = measure(r);
        if (m.meanMs < b.meanMs) b = m;
    }
    return b;
}

std::string readFile(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (chdir(MARLOVEK_SOURCE_DIR) != 0) {
        std::perror("bench_frames: cannot enter the source folder");
        return 2;
    }
#ifdef MARLOVEK_BENCH_FONTS
    plat::text::useFontFolders({MARLOVEK_BENCH_FONTS}, "");  // WebAssembly: the page's face
#endif
    std::printf("pixel loops: %s\n", plat::gfx::rows::implementation());
    if (argc > 2 && std::string(argv[2]) == "busiest") {
        const Result r = best(Run{"110 tap space\n", 1000, 420, 300, 420, kObjectCount}, reps);
        std::printf("busiest frame: %.4f ms\n", r.meanMs);
        return 0;
    }
    const std::string randomGame = readFile("tests/golden/random.script");
    if (argc > 2 && std::string(argv[2]) == "typical") {
        wallClock = true;
        const Result r = best(Run{randomGame, 20261212, 2400, 300, 2400}, reps);
        std::printf(
            "typical play frame (random game, 300-2399), wall clock, best of %d runs: "
            "mean %.4f ms, median %.4f ms\n",
            reps, r.meanMs, r.medianMs);
        return 0;
    }
    std::printf("processor time per frame in ms, best of %d runs (mean, median, max)\n", reps);
    const auto row = [](const char* name, const Result& r) {
        std::printf("  %-44s %8.4f %8.4f %8.4f   (%.0f entries in use)\n", name, r.meanMs,
                    r.medianMs, r.maxMs, r.meanInUse);
    };

    // The long random game: its title, then play from frame 300 on.
    Run title{randomGame, 20261212, 100, 1, 100};
    row("title frame (frames 1-99 of the random game)", best(title, reps));
    Run play{randomGame, 20261212, 2400, 300, 2400};
    const Result windowed = best(play, reps);
    row("typical play frame (random game, 300-2399)", windowed);
    // The same game in full screen from its first frame (the display mode does not change
    // what the game does, so the frames match).
    Run full{"0 tap f1\n" + randomGame, 20261212, 2400, 300, 2400};
    const Result fullscreen = best(full, reps);
    row("  the same frames in full screen (R5G6B5)", fullscreen);
    std::printf("  full screen / window: %.2f\n", fullscreen.meanMs / windowed.meanMs);

    Run busiest{"110 tap space\n", 1000, 420, 300, 420, kObjectCount};
    row("busiest frame (all 1024 entries in use)", best(busiest, reps));

    std::printf("cost against the entries in use (play, table topped up every frame)\n");
    for (int count : {1, 16, 64, 128, 256, 512, 768, 1024}) {
        Run r{"110 tap space\n", 1000, 420, 300, 420, count};
        char name[64];
        std::snprintf(name, sizeof name, "%4d entries", count);
        row(name, best(r, reps));
    }

    // The replay tool's own speed on typical play: whole runs, start-up and shutdown included.
    double bestFps = 0;
    for (int i = 0; i < reps; ++i) {
        replay::Options options;
        options.frames = 2400;
        options.timeGiven = true;
        options.time = 20261212;
        std::string error;
        replay::parseScript(randomGame, options.script, error);
        const double start = cpuNow();
        replay::run(options);
        bestFps = std::max(bestFps, 2400 / (cpuNow() - start));
    }
    std::printf(
        "replay: %.0f frames per second of processor time (2400 frames of the random "
        "game, start-up and shutdown included)\n",
        bestFps);
    return 0;
}
