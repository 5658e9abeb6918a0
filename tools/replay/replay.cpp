/*
 * Turns command-line arguments into Options and runs the game once in a headless host under a Run
 * driver. On each host turn the driver applies the script events whose frame has come. The game's
 * frame and sound observers reach the driver through the file-level current pointer, and
 * afterFrame writes that frame's trace line, hash line, picture and audio. run installs the host,
 * observers and translations before winMain and clears them afterwards, so the pointer only serves
 * one run at a time.
 */
#include "tools/replay/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

#include "app/english.h"
#include "app/program_state.h"
#include "app/shell.h"
#include "platform/headless/headless_host.h"
#include "platform/text/translation.h"
#include "sound/sound.h"
#include "tools/replay/frame_hash.h"
#include "tools/replay/png_writer.h"
#include "tools/replay/trace.h"
#include "tools/replay/wav_writer.h"

namespace replay {
namespace {

// The WAV rate used when the host has no audio source.
constexpr int kDefaultAudioRate = 44100;
// Each frame pulls rate / 60 sample frames: at 44100 that is 735.
constexpr int kRefreshRate = 60;

bool parseUnsigned(const std::string& s, uint64_t& out) {
    // At most 18 digits keeps the value below 10^18, so stoull cannot go out of range and
    // parseSigned's negation fits in int64_t.
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoull(s);
    return true;
}

bool parseSigned(const std::string& s, int64_t& out) {
    uint64_t magnitude = 0;
    // A leading minus is stripped before the digit check. "-" alone leaves an empty string and
    // fails, and "+5" fails because '+' is not a digit.
    const bool negative = !s.empty() && s[0] == '-';
    if (!parseUnsigned(negative ? s.substr(1) : s, magnitude)) return false;
    out = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// Feeds the script to the headless host turn by turn and collects what each frame produced.
class Run : public plat::HeadlessHost::Driver {
  public:
    // Holds references, so options and host must outlive the driver.
    Run(const Options& options, plat::HeadlessHost& host) : options_(options), host_(host) {}

    // Tries the trace, the picture folder, the hashes and the audio in that order, and stops at
    // the first file that cannot be opened, naming it in error.
    bool openOutputs(std::string& error) {
        if (!options_.tracePath.empty()) {
            trace_ = std::fopen(options_.tracePath.c_str(), "w");
            if (!trace_) {
                error = "cannot write trace '" + options_.tracePath + "'";
                return false;
            }
        }
        if (!options_.shotsDir.empty()) {
            // The folder for the pictures is made when missing, like `mkdir -p`.
            std::error_code ignored;
            // The error is ignored here; a folder that still cannot be used shows up later as a
            // failed picture.
            std::filesystem::create_directories(options_.shotsDir, ignored);
        }
        if (!options_.hashesPath.empty()) {
            hashes_ = std::fopen(options_.hashesPath.c_str(), "w");
            if (!hashes_) {
                error = "cannot write hashes '" + options_.hashesPath + "'";
                return false;
            }
        }
        if (!options_.audioPath.empty() && !wav_.open(options_.audioPath, audioRate())) {
            error = "cannot write audio '" + options_.audioPath + "'";
            return false;
        }
        return true;
    }

    // Each output is checked on its own, and a later failure overwrites an earlier message, so
    // with several failures the audio message is the one kept.
    void closeOutputs(std::string& error) {
        if (trace_ && std::fclose(trace_) != 0) error = "cannot finish the trace";
        trace_ = nullptr;
        // A failure recorded while writing hash lines is reported as well as a failure to close.
        if (hashes_ && (hashError_ || std::fclose(hashes_) != 0))
            error = "cannot finish the hashes";
        hashes_ = nullptr;
        if (!wav_.close()) error = "cannot finish the audio file";
    }

    // While paused, a turn only counts down. The turn that reaches zero reactivates the host and
    // applies nothing, so script events resume on the turn after.
    void onTurn(plat::HeadlessHost& host) override {
        if (pauseLeft_ > 0) {
            if (--pauseLeft_ == 0) host.setActive(true);
            return;
        }
        const auto& events = options_.script;
        // Applies, in script order, every event whose frame has come, including events whose frame
        // went by during a pause.
        while (next_ < events.size() && events[next_].frame <= frames_) {
            const ScriptEvent& e = events[next_++];
            apply(e);
            // A pause ends the batch, so later events of the same frame wait until the pause is
            // over.
            if (e.action == Action::Pause) return;
        }
        // The close is requested once, on the first turn after options.frames frames have run.
        // With --frames 400, frames 0 to 399 have run by then.
        if (frames_ >= options_.frames && !closeSent_) {
            host.requestClose();
            closeSent_ = true;
        }
    }

    // After each frame the loop ran, after its presentation.
    void afterFrame() {
        // Frames are numbered from 0; the number is taken before the count goes up.
        const uint64_t frame = frames_++;
        if (trace_ && options_.traceFrames.contains(frame)) writeTraceLine(trace_, frame, sounds_);
        if (hashes_) writeHashes(frame);
        // The sounds gathered since the previous frame are used by the trace and hash lines first,
        // then cleared.
        sounds_.count = 0;
        if (!options_.shotsDir.empty() && options_.shotFrames.contains(frame) &&
            !host_.lastFrame().empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06llu.png",
                          static_cast<unsigned long long>(frame));
            // The picture is written as 320 by 240 pixels from the host's last frame.
            if (!writePng(options_.shotsDir + name, host_.lastFrame().data(), 320, 240))
                shotError_ = true;
        }
        if (!options_.audioPath.empty()) pullAudio();
        // The callback sees the picture after this frame's outputs are written.
        if (options_.onFrame) options_.onFrame(frame, host_.lastFrame());
        // A tapped key is down for its own frame only, however many taps shared the frame.
        if (anyTap_) {
            // Releasing by scan code covers every tap of the frame, even a key tapped more than
            // once. Keys pressed with press stay down.
            for (int scan = 0; scan < 256; ++scan)
                if (tapped_[scan]) host_.setKey(static_cast<uint8_t>(scan), false);
            std::fill(std::begin(tapped_), std::end(tapped_), false);
            anyTap_ = false;
        }
    }

    void onSound(int slot) { sounds_.add(slot); }
    uint64_t frames() const { return frames_; }
    bool shotError() const { return shotError_; }

  private:
    // The frame's golden line: its trace line (as --trace writes it, without the line end) and
    // its presented picture, hashed.
    void writeHashes(uint64_t frame) {
        // The line goes through the same writeTraceLine into a memory stream, so the hashed bytes
        // match what --trace writes.
        char* text = nullptr;
        size_t size = 0;
        FILE* line = open_memstream(&text, &size);
        if (!line) {
            hashError_ = true;
            return;
        }
        writeTraceLine(line, frame, sounds_);
        std::fclose(line);
        FrameHash trace, picture;
        // Only a trailing line end is dropped before hashing.
        trace.addBytes(text, size > 0 && text[size - 1] == '\n' ? size - 1 : size);
        std::free(text);
        picture.addPixels(host_.lastFrame().data(), host_.lastFrame().size());
        const std::string out = frameHashLine(frame, trace.value(), picture.value()) + "\n";
        // A failed write is kept for closeOutputs to report.
        if (std::fputs(out.c_str(), hashes_) < 0) hashError_ = true;
    }

    // Follows the host's audio source when there is one, so the WAV's rate matches what is mixed.
    int audioRate() const { return host_.audioSource() ? host_.audioRate() : kDefaultAudioRate; }

    void pullAudio() {
        // The buffer holds two 16-bit values per sample frame and only grows.
        const int count = audioRate() / kRefreshRate;
        if (static_cast<int>(mix_.size()) < count * 2) mix_.resize(count * 2);
        if (host_.audioSource()) {
            host_.audioSource()->mix(mix_.data(), count);
        } else {
            // Without a source, silence is written, so the WAV still covers every frame.
            std::fill(mix_.begin(), mix_.end(), 0);
        }
        wav_.write(mix_.data(), count);
    }

    void apply(const ScriptEvent& e) {
        switch (e.action) {
            case Action::Press:
            case Action::Tap:
                host_.setKey(e.key.scanCode, true);
                // A key with a window key also reaches the window procedure on press. Release
                // sends no window key.
                if (e.key.virtualKey) host_.pressWindowKey(e.key.virtualKey);
                if (e.action == Action::Tap) {
                    // The scan code is released in afterFrame once the frame has run.
                    tapped_[e.key.scanCode] = true;
                    anyTap_ = true;
                }
                break;
            case Action::Release:
                host_.setKey(e.key.scanCode, false);
                break;
            case Action::Pause:
                host_.setActive(false);
                pauseLeft_ = e.turns;
                // A pause of zero turns reactivates the host at once.
                if (pauseLeft_ == 0) host_.setActive(true);
                break;
            case Action::Close:
                // This close does not set closeSent_, so the frame limit may also request a close
                // later.
                host_.requestClose();
                break;
        }
    }

    const Options& options_;
    plat::HeadlessHost& host_;
    size_t next_ = 0;
    uint64_t frames_ = 0;
    uint64_t pauseLeft_ = 0;
    bool closeSent_ = false;
    bool tapped_[256] = {};  // by scan code: keys to release after the frame
    bool anyTap_ = false;
    FrameSounds sounds_;
    FILE* trace_ = nullptr;
    FILE* hashes_ = nullptr;
    bool hashError_ = false;
    WavWriter wav_;
    std::vector<int16_t> mix_;
    bool shotError_ = false;
};

// The observers are plain functions, so they reach the active driver through this pointer, which
// run sets only while the game runs.
Run* current = nullptr;
void frameDone() {
    current->afterFrame();
}
void soundPlayed(int slot) {
    current->onSound(slot);
}

}  // namespace

bool parseArguments(int argc, char** argv, Options& options, std::string& error) {
    // Checked after the loop, because --shots may come after --shot-frames.
    bool shotFramesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argv entry as the option's value and moves i past it, so the loop does
        // not read it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--frames") {
            if (!value(v)) return false;
            if (!parseUnsigned(v, options.frames)) {
                error = "--frames needs a whole number, not '" + v + "'";
                return false;
            }
        } else if (arg == "--time") {
            if (!value(v)) return false;
            if (!parseSigned(v, options.time)) {
                error = "--time needs whole seconds, not '" + v + "'";
                return false;
            }
            options.timeGiven = true;
        } else if (arg == "--script") {
            // The script is loaded here, so an unreadable or bad script fails the parse itself.
            if (!value(v) || !loadScript(v, options.script, error)) return false;
        } else if (arg == "--trace") {
            if (!value(options.tracePath)) return false;
        } else if (arg == "--trace-frames") {
            if (!value(v)) return false;
            if (!options.traceFrames.parse(v, error)) {
                error = "--trace-frames: " + error;
                return false;
            }
        } else if (arg == "--shots") {
            if (!value(options.shotsDir)) return false;
        } else if (arg == "--shot-frames") {
            if (!value(v)) return false;
            if (!options.shotFrames.parse(v, error)) {
                error = "--shot-frames: " + error;
                return false;
            }
            shotFramesGiven = true;
        } else if (arg == "--audio") {
            if (!value(options.audioPath)) return false;
        } else if (arg == "--language") {
            if (!value(v)) return false;
            if (v != "ja" && v != "en") {
                error = "--language is ja or en, not '" + v + "'";
                return false;
            }
            // If --language is given more than once, the last one wins.
            options.english = v == "en";
        } else if (arg == "--frame-hashes") {
            if (!value(options.hashesPath)) return false;
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    if (shotFramesGiven && options.shotsDir.empty()) {
        error = "--shot-frames needs --shots DIR";
        return false;
    }
    return true;
}

Outcome run(const Options& options) {
    Outcome outcome;
    plat::HeadlessConfig config;
    // Without --time, the game sees the real clock, so its runs are not reproducible.
    config.time = options.timeGiven ? options.time : static_cast<int64_t>(std::time(nullptr));
    plat::HeadlessHost host(config);
    // Resets program state, so a second run in the same process starts like the first.
    resetProgramState();
    plat::setHost(&host);

    Run driver(options, host);
    // The outputs open before any game code runs, so an unwritable path costs no game time.
    if (!driver.openOutputs(outcome.error)) {
        outcome.exitCode = 2;
        return outcome;
    }
    host.setDriver(&driver);
    current = &driver;
    setFrameObserver(frameDone);
    setSoundObserver(soundPlayed);

    size_t textCount = 0;
    const plat::text::Translation* texts = englishTexts(textCount);
    // A null table keeps the game's own Japanese texts.
    plat::text::setTranslations(options.english ? texts : nullptr, textCount);
    outcome.exitCode = winMain();
    // Translations are cleared straight after winMain, so a later run starts in Japanese.
    plat::text::setTranslations(nullptr, 0);

    setFrameObserver(nullptr);
    setSoundObserver(nullptr);
    host.setDriver(nullptr);
    current = nullptr;
    // The outputs close only after the observers are detached, so no frame can write to a closed
    // file.
    driver.closeOutputs(outcome.error);
    // A failed picture is reported only when no other error was recorded.
    if (driver.shotError() && outcome.error.empty())
        outcome.error = "cannot write a picture into '" + options.shotsDir + "'";
    outcome.frames = driver.frames();
    plat::setHost(nullptr);
    return outcome;
}

}  // namespace replay
