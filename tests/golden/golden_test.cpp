// Golden replays: whole scripted games run through the replay tool, with a hash of every
// frame's trace line and of every frame's presented picture compared with the hashes committed
// beside this file; and a hash of the pixels of each of the rasteriser's random
// rectangle-road cases. Any change of a pixel or of the game's state shows as the first
// differing frame (or case).
//
// The committed hashes change only with a deliberate change of behaviour, never with a change
// made for speed. scripts/goldens.sh rewrites them (it runs this test with
// MARLOVEK_WRITE_GOLDENS=1); see docs/GRAPHICS.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "gfx/random_rectangles.h"
#include "support/temp_folder.h"
#include "tools/replay/frame_hash.h"
#include "tools/replay/replay.h"

namespace {

const std::string kSource = MARLOVEK_SOURCE_DIR;
const std::string kGoldenDir = kSource + "/tests/golden/";

bool writing() {
    const char* v = std::getenv("MARLOVEK_WRITE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

using Hash = replay::FrameHash;

std::string hex(uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The golden file's entries: "KEY HASH..." lines, '#' comments skipped.
std::vector<std::string> readEntries(const std::string& path) {
    std::vector<std::string> out;
    for (const std::string& line : readLines(path))
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

// Compares computed entries with the golden file (or writes it), naming the first difference.
void compareOrWrite(const std::string& name, const std::string& header,
                    const std::vector<std::string>& got, const std::string& what,
                    const std::string& columns, const std::string& hint) {
    const std::string path = kGoldenDir + name + ".hashes";
    if (writing()) {
        std::ofstream out(path);
        out << header;
        for (const std::string& line : got) out << line << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << path;
        std::printf("wrote %s (%zu entries)\n", path.c_str(), got.size());
        return;
    }
    const std::vector<std::string> expected = readEntries(path);
    ASSERT_FALSE(expected.empty()) << path << " is missing or empty; scripts/goldens.sh makes it";
    size_t differing = 0, first = got.size();
    for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        if (got[i] != expected[i]) {
            if (first == got.size()) first = i;
            ++differing;
        }
    if (first == got.size() && got.size() == expected.size()) return;
    if (first == got.size()) {
        FAIL() << name << ": " << got.size() << " " << what << "s ran, " << expected.size()
               << " are pinned";
    }
    FAIL() << name << ": first differing " << what << " is " << first << " (" << differing << " of "
           << got.size() << " differ)\n  pinned: " << expected[first]
           << "\n  now:    " << got[first] << "\n(columns: " << columns << ")\n"
           << hint;
}

struct Game {
    const char* name;
    const char* script;  // relative to the source folder
    int64_t time;
    uint64_t frames;
};

// Runs a game and hashes each frame's trace line and presented picture.
void checkGame(const Game& game) {
    testing_support::TempFolder dir(std::string("golden-") + game.name);
    replay::Options options;
    options.frames = game.frames;
    options.timeGiven = true;
    options.time = game.time;
    options.tracePath = dir.file("trace.jsonl");
    std::string error;
    ASSERT_TRUE(replay::loadScript(kSource + "/" + game.script, options.script, error)) << error;
    std::vector<uint64_t> pictures;
    pictures.reserve(game.frames);
    options.onFrame = [&](uint64_t, const std::vector<uint32_t>& pixels) {
        Hash h;
        h.addPixels(pixels.data(), pixels.size());
        pictures.push_back(h.value());
    };
    const replay::Outcome outcome = replay::run(options);
    ASSERT_EQ(outcome.error, "");
    ASSERT_EQ(outcome.frames, game.frames);

    const std::vector<std::string> trace = readLines(options.tracePath);
    ASSERT_EQ(trace.size(), pictures.size());
    std::vector<std::string> got;
    got.reserve(trace.size());
    for (size_t i = 0; i < trace.size(); ++i) {
        Hash h;
        h.addBytes(trace[i].data(), trace[i].size());
        got.push_back(replay::frameHashLine(i, h.value(), pictures[i]));
    }
    std::ostringstream header;
    header << "# marlovek-replay --time " << game.time << " --frames " << game.frames
           << " --script " << game.script << "\n# frame, hash of its trace line, hash of its "
           << "presented picture (0x00RRGGBB pixels)\n";
    std::ostringstream hint;
    hint << "To see it: marlovek-replay --time " << game.time << " --script " << game.script
         << " --frames N --shots DIR --shot-frames N (N: the frame), in the source folder";
    compareOrWrite(game.name, header.str(), got, "frame", "frame, trace-line hash, picture hash",
                   hint.str());
}

TEST(Golden, ReadmeGame) {
    checkGame({"readme", "scripts/readme.script", 3, 2460});
}

TEST(Golden, LongRandomGame) {
    checkGame({"random", "tests/golden/random.script", 20261212, 2400});
}

TEST(Golden, FullScreenGame) {
    checkGame({"fullscreen", "tests/golden/fullscreen.script", 77, 1000});
}

TEST(Golden, SinkingGame) {
    checkGame({"sinking", "tests/golden/sinking.script", 1000, 1720});
}

// The replay tool's --frame-hashes writes the golden lines itself: the WebAssembly build's
// golden replays (tests/web) compare that output with the same files.
TEST(Golden, FrameHashesOptionWritesTheGoldenLines) {
    testing_support::TempFolder dir("golden-frame-hashes");
    replay::Options options;
    options.frames = 1000;
    options.timeGiven = true;
    options.time = 77;
    options.hashesPath = dir.file("hashes.txt");
    std::string error;
    ASSERT_TRUE(
        replay::loadScript(kSource + "/tests/golden/fullscreen.script", options.script, error))
        << error;
    const replay::Outcome outcome = replay::run(options);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(readLines(options.hashesPath), readEntries(kGoldenDir + "fullscreen.hashes"));
}

class GoldenRectangles : public GfxTest {};

// The rasteriser's random rectangles: the pixels of both roads, hashed per case.
TEST_F(GoldenRectangles, RandomRectangleCases) {
    createDevice();
    drawtest::RandomRectangles cases(device);
    std::vector<std::string> got;
    for (int n = 0; n < drawtest::RandomRectangles::kCases; ++n) {
        plat::gfx::Rasteriser fast, general;
        cases.next(fast, general);
        Hash hf, hg;
        for (int y = 0; y < drawtest::RandomRectangles::kHeight; ++y)
            for (int x = 0; x < drawtest::RandomRectangles::kWidth; ++x) {
                hf.add(fast.pixel(x, y));
                hg.add(general.pixel(x, y));
            }
        got.push_back(std::to_string(n) + " " + hex(hf.value()) + " " + hex(hg.value()));
    }
    compareOrWrite("rectangles",
                   "# the random rectangle cases: case, hash of the rectangle road's pixels, hash "
                   "of the general road's pixels\n",
                   got, "case", "case, rectangle road, general road",
                   "tests/gfx RasterTest.RectangleRoadMatchesTheTriangles draws the same cases");
}

}  // namespace
