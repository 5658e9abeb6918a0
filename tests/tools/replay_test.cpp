// The replay tool: argument and script errors, frame lists, and that a run is a function of the
// calendar time and the script.

#include "tools/replay/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tools/replay/frame_list.h"
#include "tools/replay/script.h"

namespace {

std::string tempPath(const std::string& name) {
    return testing_support::testFile(name);
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool parse(std::vector<std::string> args, replay::Options& options, std::string& error) {
    args.insert(args.begin(), "marlovek-replay");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return replay::parseArguments(static_cast<int>(argv.size()), argv.data(), options, error);
}

}  // namespace

// Every case is parsed with a fresh list. Frames in `in` must be contained and frames in `out`
// must not. For "1000-40000/50" the step counts from the range start, so 1050 is in, 1001 is out,
// and 40050 lies past the end.
TEST(FrameList, ParsesFramesRangesAndSteps) {
    struct Case {
        const char* text;
        std::vector<uint64_t> in, out;
    };
    const Case cases[] = {
        {"all", {0, 1, 123456789}, {}},
        {"5", {5}, {4, 6}},
        {"0-99,500,1000-40000/50", {0, 99, 500, 1000, 1050, 40000}, {100, 499, 1001, 40050}},
        {"3-3", {3}, {2, 4}},
    };
    for (const Case& c : cases) {
        replay::FrameList list;
        std::string error;
        ASSERT_TRUE(list.parse(c.text, error)) << c.text << ": " << error;
        for (uint64_t f : c.in) EXPECT_TRUE(list.contains(f)) << c.text << " " << f;
        for (uint64_t f : c.out) EXPECT_FALSE(list.contains(f)) << c.text << " " << f;
    }
    // Each of these must be refused: empty text, a non-number, a reversed range, a range with a
    // missing end, an empty item, a zero step, a step on a single frame, and a step that is not a
    // number.
    for (const char* bad : {"", "x", "5-3", "1-", "-1", "1,,2", "1-9/0", "7/2", "1-9/x"}) {
        replay::FrameList list;
        std::string error;
        EXPECT_FALSE(list.parse(bad, error)) << bad;
        // A refusal must also explain itself, since parseArguments passes this text on after an
        // option prefix.
        EXPECT_FALSE(error.empty());
    }
}

TEST(Script, ParsesEventsInFrameOrder) {
    std::vector<replay::ScriptEvent> events;
    std::string error;
    // The text mixes a whole-line comment, a blank line and a trailing comment. The events come
    // back sorted by frame, and the two frame-10 lines keep their file order (press, then pause),
    // so the frame-20 tap ends up third.
    ASSERT_TRUE(
        replay::parseScript("# a comment\n\n20 tap space  # fire\n10 press f1\n"
                            "10 pause 30\n40 release up\n50 close\n",
                            events, error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 10u);
    EXPECT_EQ(events[0].action, replay::Action::Press);
    EXPECT_NE(events[0].key.virtualKey, 0);              // F1 also reaches the window procedure
    EXPECT_EQ(events[1].action, replay::Action::Pause);  // same frame: file order kept
    EXPECT_EQ(events[1].turns, 30u);
    EXPECT_EQ(events[2].action, replay::Action::Tap);
    // The test expects space to carry no window key, so a tap on it only changes the scan-code
    // state.
    EXPECT_EQ(events[2].key.virtualKey, 0);
    EXPECT_EQ(events[4].action, replay::Action::Close);
}

TEST(Script, RejectsBadLinesNamingTheLine) {
    const char* bad[] = {"10 press q\n",  "10 jump\n",      "x tap z\n",        "10 pause\n",
                         "10 pause -3\n", "10 close now\n", "10 tap z extra\n", "10\n"};
    for (const char* text : bad) {
        std::vector<replay::ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(replay::parseScript(std::string("1 tap z\n") + text, events, error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(Arguments, BadArgumentsAndUnreadableScriptsAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--time", "soon"},
        {"--bogus"},
        {"--script", "/nonexistent/script"},
        {"--script", ::testing::TempDir()},  // a folder
        {"--script", "/dev/null"},           // not a regular file
        {"--trace-frames", "9-1"},
        {"--shot-frames", "1"},  // no --shots
        {"--language", "fr"},
        {"--language"},
    };
    for (const auto& args : bad) {
        replay::Options options;
        std::string error;
        // args[0] names the failing case in the failure output.
        EXPECT_FALSE(parse(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty());
        // main prints this message after a prefix as a single line, so it must hold no line break.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    replay::Options options;
    std::string error;
    // A negative --time must be accepted; it sets both time and timeGiven.
    EXPECT_TRUE(parse({"--frames", "7", "--time", "-5", "--trace-frames", "0-3"}, options, error));
    EXPECT_EQ(options.frames, 7u);
    EXPECT_EQ(options.time, -5);
    EXPECT_FALSE(options.english);  // the game's own Japanese unless asked
    // The same options object is parsed again, so only english changes here.
    EXPECT_TRUE(parse({"--language", "en"}, options, error));
    EXPECT_TRUE(options.english);
}

// --language en changes the pictures of the texts only: the same game, the same trace.
TEST(Replay, EnglishChangesOnlyThePicturesOfTheTexts) {
    // Index 0 holds the Japanese run and index 1 the English run.
    std::vector<std::vector<uint32_t>> pictures[2];
    std::string traces[2];
    for (int english = 0; english < 2; ++english) {
        replay::Options options;
        options.frames = 160;
        options.timeGiven = true;
        options.time = 1;
        options.english = english == 1;
        // Each language writes its own trace file, so the two can be compared byte for byte.
        options.tracePath = tempPath(english ? "en.jsonl" : "ja.jsonl");
        // Only frame 150's picture is kept, so each run must record exactly one.
        options.onFrame = [&](uint64_t frame, const std::vector<uint32_t>& pixels) {
            if (frame == 150) pictures[english].push_back(pixels);  // the title prompt shows
        };
        const replay::Outcome outcome = replay::run(options);
        EXPECT_EQ(outcome.exitCode, 0);
        traces[english] = readFile(options.tracePath);
    }
    EXPECT_EQ(traces[0], traces[1]);
    ASSERT_EQ(pictures[0].size(), 1u);
    ASSERT_EQ(pictures[1].size(), 1u);
    // The prompt's rows (y 200 to 216) differ; the rows above it do not.
    int differentAbove = 0, differentPrompt = 0;
    // The picture is rows of 320 pixels, so i / 320 is the row. Any difference from row 200 down
    // counts toward the prompt.
    for (size_t i = 0; i < pictures[0][0].size(); ++i) {
        if (pictures[0][0][i] == pictures[1][0][i]) continue;
        (i / 320 < 200 ? differentAbove : differentPrompt)++;
    }
    EXPECT_EQ(differentAbove, 0);
    // More than 100 differing pixels shows that the English text was actually drawn, not just left
    // alone.
    EXPECT_GT(differentPrompt, 100);
}

// A game started at the title prompt, run twice with the same time, gives the same trace; another
// time places the piranhas elsewhere.
TEST(Replay, DeterministicForAGivenTime) {
    const std::string script = tempPath("start.script");
    {
        std::ofstream s(script);
        s << "102 tap space\n250 press right\n300 release right\n";
    }
    // runWith goes through parseArguments just as the command line would, so --time also sets
    // timeGiven.
    auto runWith = [&](int64_t time, const std::string& trace) {
        replay::Options options;
        std::string error;
        EXPECT_TRUE(parse({"--frames", "400", "--time", std::to_string(time), "--script", script,
                           "--trace", trace},
                          options, error))
            << error;
        const replay::Outcome outcome = replay::run(options);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.frames, 400u);
        EXPECT_TRUE(outcome.error.empty()) << outcome.error;
        return readFile(trace);
    };
    // Runs a and b share time 1 and must match exactly. Run c uses time 2 and must differ.
    const std::string a = runWith(1, tempPath("a.jsonl"));
    const std::string b = runWith(1, tempPath("b.jsonl"));
    const std::string c = runWith(2, tempPath("c.jsonl"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // 400 lines, the last for frame 399, with a piranha spawned by then.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 400);
    EXPECT_NE(a.find("{\"frame\":399,"), std::string::npos);
    EXPECT_NE(a.find("\"kind\":2"), std::string::npos);
    // Only the piranhas' places differ between the two times.
    const size_t firstDiff = std::mismatch(a.begin(), a.end(), c.begin()).first - a.begin();
    const size_t lineStart = a.rfind('\n', firstDiff) + 1;
    EXPECT_NE(a.substr(lineStart, firstDiff - lineStart).find("\"kind\":2"), std::string::npos);
}

TEST(Replay, TraceFramesAndPauseAndClose) {
    const std::string script = tempPath("pause.script");
    {
        std::ofstream s(script);
        // The game freezes at frame 5 for 40 turns, and the script closes it at frame 12.
        s << "5 pause 40\n12 close\n";
    }
    replay::Options options;
    std::string error;
    const std::string trace = tempPath("pause.jsonl");
    ASSERT_TRUE(parse({"--frames", "100", "--time", "3", "--script", script, "--trace", trace,
                       "--trace-frames", "4-6,11"},
                      options, error))
        << error;
    const replay::Outcome outcome = replay::run(options);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.frames, 12u);  // closed before frame 12
    const std::string t = readFile(trace);
    // Trace frames 4, 5, 6 and 11 give four lines.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 4);
    // The pause froze the game: frame 5 carries on exactly one fade step after frame 4.
    EXPECT_NE(t.find("{\"frame\":4,\"scene\":0,\"titlePhase\":0,\"titleCounter\":0,\"playPhase\":0,"
                     "\"playFrames\":0,\"fadeCounter\":25,"),
              std::string::npos);
    // fadeCounter goes from 25 to 30, a single step, even though 40 paused turns passed in
    // between.
    EXPECT_NE(t.find("{\"frame\":5,\"scene\":0,\"titlePhase\":0,\"titleCounter\":0,\"playPhase\":0,"
                     "\"playFrames\":0,\"fadeCounter\":30,"),
              std::string::npos);
}

TEST(Replay, UnwritableOutputsAreReported) {
    replay::Options options;
    std::string error;
    // The trace's folder does not exist, so openOutputs fails before the game starts, and run
    // gives exit code 2 with a message.
    ASSERT_TRUE(parse({"--frames", "2", "--time", "1", "--trace", "/nonexistent/dir/t.jsonl"},
                      options, error));
    const replay::Outcome outcome = replay::run(options);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_FALSE(outcome.error.empty());
}

// A tap is down for its own frame only, however many taps share that frame: seventeen taps on
// frame 10, the last of them on `right`, leave nothing held on frame 11.
TEST(Replay, ManyTapsOnOneFrameAreAllReleased) {
    const std::string script = tempPath("taps.script");
    {
        std::ofstream s(script);
        // Sixteen taps alternate between x and z, and the tap on right makes seventeen, all on
        // frame 10.
        for (int i = 0; i < 16; ++i) s << "10 tap " << (i % 2 ? "z" : "x") << "\n";
        s << "10 tap right\n";
    }
    replay::Options options;
    std::string error;
    const std::string trace = tempPath("taps.jsonl");
    ASSERT_TRUE(parse({"--frames", "13", "--time", "1", "--script", script, "--trace", trace,
                       "--trace-frames", "10-12"},
                      options, error))
        << error;
    const replay::Outcome outcome = replay::run(options);
    EXPECT_EQ(outcome.exitCode, 0);
    std::istringstream lines(readFile(trace));
    std::string line;
    std::vector<std::string> held;
    // From each line, the "held" object is cut out up to its first closing brace.
    while (std::getline(lines, line)) {
        const size_t at = line.find("\"held\":");
        ASSERT_NE(at, std::string::npos) << line;
        held.push_back(line.substr(at, line.find('}', at) - at));
    }
    ASSERT_EQ(held.size(), 3u);
    // The test expects direction 6 on frame 10 while right is down, then 5 with a and b at 0 on
    // frames 11 and 12.
    EXPECT_NE(held[0].find("\"direction\":6"), std::string::npos) << held[0];
    for (int i = 1; i < 3; ++i) {
        EXPECT_NE(held[i].find("\"direction\":5"), std::string::npos)
            << "frame " << 10 + i << ": " << held[i];
        EXPECT_NE(held[i].find("\"a\":0"), std::string::npos) << held[i];
        EXPECT_NE(held[i].find("\"b\":0"), std::string::npos) << held[i];
    }
    // The file names are fixed, so both files are removed afterwards.
    std::remove(script.c_str());
    std::remove(trace.c_str());
}
