// The cost of the game's own maths (platform/maths) against the C library's, in typical play:
// the long random game's play frames (300-2399). The game's calls are caught at link time
// (--wrap, bench/CMakeLists.txt) and either passed on or answered by the C library (sin, cos,
// sinf, cosf, atan2 and pow(x, 0.5), what the game called before), so one program measures
//   - the maths alone: every call of those frames, recorded once, replayed through each;
//   - whole frames: processor time per frame with each, the runs interleaved.
// Not a test: it prints figures. Usage: bench_maths [repetitions]

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/maths/maths.h"
#include "tools/replay/replay.h"

namespace {

enum class Call { SinCosDouble, SinCosFloat, Atan2, PowHalf };
struct Recorded {
    Call call;
    double a, b;
};

bool useLibrary = false;  // answer through the C library instead of platform/maths
bool recording = false;
std::vector<Recorded> recorded;

void note(Call call, double a, double b = 0) {
    if (recording) recorded.push_back({call, a, b});
}

}  // namespace

// The wrapped entry points (their mangled names) and the real ones behind them.
// The linker's --wrap gives these names; they cannot be chosen.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void __real__ZN4plat5maths6sinCosEdRdS1_(double, double&, double&);
void __real__ZN4plat5maths6sinCosEfRfS1_(float, float&, float&);
double __real__ZN4plat5maths5atan2Edd(double, double);
double __real__ZN4plat5maths7powHalfEd(double);

void __wrap__ZN4plat5maths6sinCosEdRdS1_(double x, double& s, double& c) {
    note(Call::SinCosDouble, x);
    if (useLibrary) {
        s = std::sin(x);
        c = std::cos(x);
    } else {
        __real__ZN4plat5maths6sinCosEdRdS1_(x, s, c);
    }
}
void __wrap__ZN4plat5maths6sinCosEfRfS1_(float x, float& s, float& c) {
    note(Call::SinCosFloat, x);
    if (useLibrary) {
        s = std::sin(x);
        c = std::cos(x);
    } else {
        __real__ZN4plat5maths6sinCosEfRfS1_(x, s, c);
    }
}
double __wrap__ZN4plat5maths5atan2Edd(double y, double x) {
    note(Call::Atan2, y, x);
    return useLibrary ? std::atan2(y, x) : __real__ZN4plat5maths5atan2Edd(y, x);
}
double __wrap__ZN4plat5maths7powHalfEd(double x) {
    note(Call::PowHalf, x);
    return useLibrary ? std::pow(x, 0.5) : __real__ZN4plat5maths7powHalfEd(x);
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

double cpuNow() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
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

constexpr uint64_t kFirst = 300, kEnd = 2400;

// Mean processor time of the play frames, in ms.
double playFrames(const std::string& script) {
    replay::Options options;
    options.frames = kEnd;
    options.timeGiven = true;
    options.time = 20261212;
    std::string error;
    if (!replay::parseScript(script, options.script, error)) {
        std::fprintf(stderr, "bench_maths: %s\n", error.c_str());
        std::exit(2);
    }
    double sum = 0, last = cpuNow();
    options.onFrame = [&](uint64_t frame, const std::vector<uint32_t>&) {
        const double now = cpuNow();
        if (frame >= kFirst) sum += now - last;
        recording = frame + 1 >= kFirst;
        last = cpuNow();
    };
    replay::run(options);
    recording = false;
    return sum * 1e3 / static_cast<double>(kEnd - kFirst);
}

// Every recorded call once, through the chosen implementation; the results are summed so
// that none can be left out.
double replayCalls(double& sink) {
    const double start = cpuNow();
    for (const Recorded& r : recorded) {
        switch (r.call) {
            case Call::SinCosDouble: {
                double s, c;
                plat::maths::sinCos(r.a, s, c);
                sink += s + c;
                break;
            }
            case Call::SinCosFloat: {
                float s, c;
                plat::maths::sinCos(static_cast<float>(r.a), s, c);
                sink += s + c;
                break;
            }
            case Call::Atan2:
                sink += plat::maths::atan2(r.a, r.b);
                break;
            case Call::PowHalf:
                sink += plat::maths::powHalf(r.a);
                break;
        }
    }
    return cpuNow() - start;
}

}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (chdir(MARLOVEK_SOURCE_DIR) != 0) {
        std::perror("bench_maths: cannot enter the source folder");
        return 2;
    }
    const std::string game = readFile("tests/golden/random.script");
    const double frames = static_cast<double>(kEnd - kFirst);

    // The calls of typical play, recorded once (the maths of either kind gives the same game).
    recorded.clear();
    playFrames(game);
    std::vector<Recorded> calls;
    calls.swap(recorded);
    long counts[4] = {};
    for (const Recorded& r : calls) ++counts[static_cast<int>(r.call)];
    std::printf(
        "maths calls per play frame (random game, frames %llu-%llu): %.2f sinCos(double), "
        "%.2f sinCos(float), %.2f atan2, %.2f powHalf\n",
        static_cast<unsigned long long>(kFirst), static_cast<unsigned long long>(kEnd - 1),
        counts[0] / frames, counts[1] / frames, counts[2] / frames, counts[3] / frames);

    // The maths alone: the recorded calls, each implementation in turn, best of many rounds.
    recorded.swap(calls);
    double sink = 0, ours = 1e30, library = 1e30;
    for (int i = 0; i < 200 * reps; ++i) {
        useLibrary = i % 2 != 0;
        const double t = replayCalls(sink);
        (useLibrary ? library : ours) = std::min(useLibrary ? library : ours, t);
    }
    useLibrary = false;
    recorded.clear();
    std::printf("the maths of one play frame: %.1f ns ours, %.1f ns the C library's: ratio %.3f\n",
                ours * 1e9 / frames, library * 1e9 / frames, ours / library);

    // Whole frames, interleaved, best of `reps` each.
    double oursFrame = 1e30, libraryFrame = 1e30;
    for (int i = 0; i < 2 * reps; ++i) {
        useLibrary = i % 2 != 0;
        const double ms = playFrames(game);
        (useLibrary ? libraryFrame : oursFrame) =
            std::min(useLibrary ? libraryFrame : oursFrame, ms);
    }
    useLibrary = false;
    std::printf("a play frame: %.4f ms with ours, %.4f ms with the C library's: ratio %.3f\n",
                oursFrame, libraryFrame, oursFrame / libraryFrame);
    return sink == 12345.678 ? 1 : 0;
}
