/*
 * Stands in for a window, presenter, keyboard and audio device without real output, answering each
 * request from HeadlessConfig and recording what was asked so that tests can inspect it. Events
 * queue in events_ until pollEvent drains them, and pumpEvents lets an attached driver act once
 * per turn. present converts each frame to 0x00RRGGBB pixels kept in lastFrame_. recordCalls hooks
 * the call log into calls_ until it is turned off, which the destructor does.
 */
#include "platform/headless/headless_host.h"

#include <cstdio>
#include <cstring>

#include "platform/call_log.h"
#include "platform/gfx/span_rows.h"

namespace plat {

HeadlessHost::HeadlessHost(const HeadlessConfig& config) : config_(config) {
    // Reserves room up front so that early events and a 320x240 frame do not grow the buffers.
    events_.reserve(64);
    lastFrame_.reserve(320 * 240);
}

bool HeadlessHost::openWindow(const char* captionUtf8) {
    noteCall("openWindow");
    // Fails when the config has no display; the caption and active state are set only on success.
    if (!config_.display) return false;
    caption_ = captionUtf8 ? captionUtf8 : "";
    active_ = config_.activeAtStart;
    return true;
}

void HeadlessHost::desktopSize(int& width, int& height) {
    width = config_.desktopWidth;
    height = config_.desktopHeight;
}

void HeadlessHost::pushEvent(const HostEvent& event) {
    events_.push_back(event);
}

void HeadlessHost::setActive(bool active) {
    active_ = active;
    // A change of activity is also queued as an event for pollEvent.
    pushEvent({active ? HostEvent::Type::Activate : HostEvent::Type::Deactivate, 0});
}

void HeadlessHost::pumpEvents() {
    ++turns_;
    // The driver, when one is attached, runs once per pump and can push events before the caller
    // polls.
    if (driver_) driver_->onTurn(*this);
}

bool HeadlessHost::pollEvent(HostEvent& event) {
    // Once every queued event has been returned, the queue is emptied and the read index reset, so
    // later events start from the front.
    if (nextEvent_ >= events_.size()) {
        events_.clear();
        nextEvent_ = 0;
        return false;
    }
    event = events_[nextEvent_++];
    return true;
}

void HeadlessHost::messageBox(const char* textUtf8, const char* captionUtf8) {
    messageBoxes_.emplace_back(textUtf8 ? textUtf8 : "");
    messageBoxCaptions_.emplace_back(captionUtf8 ? captionUtf8 : "");
    if (config_.printMessageBoxes)
        std::fprintf(stderr, "marlovek: [%s] %s\n", captionUtf8 ? captionUtf8 : "",
                     textUtf8 ? textUtf8 : "");
}

bool HeadlessHost::readKeyboard(uint8_t state[256]) {
    ++keyboardReads_;
    // Every read is counted, even when the config has no keyboard and the read fails.
    if (!config_.keyboard) return false;
    for (int i = 0; i < 256; ++i) state[i] = keys_[i];
    return true;
}

bool HeadlessHost::openPresenter(bool accelerated) {
    noteCall(accelerated ? "openPresenter(accelerated)" : "openPresenter(software)");
    // The config decides whether each kind opens; a failed open leaves the previous presenter
    // state as it was.
    const bool ok = accelerated ? config_.acceleratedPresenter : config_.softwarePresenter;
    if (ok) {
        presenterOpen_ = true;
        presenterAccelerated_ = accelerated;
    }
    return ok;
}

void HeadlessHost::closePresenter() {
    noteCall("closePresenter");
    presenterOpen_ = false;
}

namespace {

// A row of X8R8G8B8 pixels as 0x00RRGGBB. Eight pixels at a time go through a small block
// copied in and out whole, which the compiler turns into a few vector instructions (the row
// and the output are separate memory, but the compiler cannot know it and would otherwise go
// one pixel at a time).
void clearUnusedBytes(const uint8_t* row, uint32_t* out, int width) {
    constexpr int kBlock = 8;
    int x = 0;
    for (; x + kBlock <= width; x += kBlock) {
        uint32_t block[kBlock];
        std::memcpy(block, row + static_cast<size_t>(x) * 4, sizeof block);
        // Drops the unused top byte so that each pixel reads as 0x00RRGGBB.
        for (uint32_t& p : block) p &= 0x00FFFFFFu;
        std::memcpy(out + x, block, sizeof block);
    }
    // The last width % 8 pixels go one at a time: width 20 gives two blocks, then 4 single pixels.
    for (; x < width; ++x) {
        uint32_t p;
        std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
        out[x] = p & 0x00FFFFFFu;
    }
}

}  // namespace

bool HeadlessHost::present(const FrameView& frame) {
    // Nothing is stored or counted without an open presenter and pixel data.
    if (!presenterOpen_ || !frame.pixels) return false;
    ++presents_;
    const int width = frame.width, height = frame.height;
    // lastFrame_ is packed at width pixels per row, while source rows are pitch bytes apart.
    lastFrame_.resize(static_cast<size_t>(width) * height);
    const auto* base = static_cast<const uint8_t*>(frame.pixels);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = base + static_cast<size_t>(y) * frame.pitch;
        uint32_t* out = lastFrame_.data() + static_cast<size_t>(y) * width;
        // Any format other than X8R8G8B8 is read as 16-bit R5G6B5.
        if (frame.format == PixelFormat::X8R8G8B8)
            clearUnusedBytes(row, out, width);
        else
            plat::gfx::rows::widenR5G6B5(reinterpret_cast<const uint16_t*>(row), out, width);
    }
    return true;
}

bool HeadlessHost::openAudio(int sampleRate, AudioSource* source) {
    noteCall("openAudio");
    if (!config_.audio) return false;
    audioSource_ = source;
    audioRate_ = sampleRate;
    return true;
}

void HeadlessHost::closeAudio() {
    noteCall("closeAudio");
    audioSource_ = nullptr;
    audioRate_ = 0;
}

void HeadlessHost::sleepMs(int milliseconds) {
    // No real waiting; the time asked for is counted so tests can see it.
    if (milliseconds > 0) sleptMs_ += static_cast<uint64_t>(milliseconds);
}

void HeadlessHost::recordCalls(bool on) {
    // Asking for the current state again does nothing, so the listener is installed only once.
    if (on == recording_) return;
    recording_ = on;
    if (on) {
        // The listener receives this host back as self and appends each call name to calls_.
        listenToCalls(
            [](void* self, const char* call) {
                static_cast<HeadlessHost*>(self)->calls_.emplace_back(call);
            },
            this);
    } else {
        listenToCalls(nullptr, nullptr);
    }
}

HeadlessHost::~HeadlessHost() {
    // Removes the listener so that the call log no longer refers to a destroyed host.
    recordCalls(false);
}

}  // namespace plat
