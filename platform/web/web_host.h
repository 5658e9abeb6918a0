#pragma once
// The browser host: the game in a page, over Emscripten's HTML5 interfaces and Web Audio. The
// picture goes to a canvas, scaled by whole factors; keys come by position (KeyboardEvent.code)
// into the same snapshot as natively, pads through the Gamepad API by the shared mapping, and
// the page's on-screen buttons for touch screens feed it too; a hidden page or one without the
// focus is the inactive window; the 60 Hz retrace is paced from requestAnimationFrame; sound is
// the game's own mixer pulled by Web Audio; message boxes are a dialog in the page.
//
// The message loop keeps its shape: where it would block (waiting for the retrace, for events
// while inactive, for a message box's OK), the host suspends the WebAssembly stack and lets the
// browser run until the awaited thing happens (Asyncify), then the loop goes on where it was.

#include <cstdint>

#include "platform/host.h"
#include "platform/host_kit/key_snapshot.h"
#include "platform/host_kit/pad_feed.h"
#include "platform/host_kit/tick_pacer.h"

namespace plat {

class WebHost : public Host {
  public:
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    bool openWindow(const char* captionUtf8) override;
    void setWindowGeometry(const WindowGeometry& geometry) override;
    void showWindow() override;
    void setFullscreen(bool fullscreen) override;
    void desktopSize(int& width, int& height) override;
    bool isActive() override { return active_; }
    void pumpEvents() override;
    bool pollEvent(HostEvent& event) override;
    void waitForEvents(int timeoutMs) override;
    void showCursor(bool visible) override;
    void messageBox(const char* textUtf8, const char* captionUtf8) override;
    bool keyboardAvailable() override { return pageReady_; }
    bool readKeyboard(uint8_t state[256]) override;
    bool openPresenter(bool accelerated) override;
    void closePresenter() override;
    bool present(const FrameView& frame) override;
    bool openAudio(int sampleRate, AudioSource* source) override;
    void closeAudio() override;
    int64_t calendarTime() override;
    void sleepMs(int milliseconds) override;

    // --- From the page (through the exported entry points in web_host.cpp) ---
    // A key event; returns whether the browser's own action for it is kept from happening.
    bool keyEvent(bool down, bool repeat, const char* code, const char* key);
    // An on-screen button of the page went down or up.
    void touchButton(uint8_t scan, bool down);
    // The player clicked or touched the page (sound may start now).
    void gesture();
    // The page's visibility, its focus or its full-screen state changed, or its size.
    void pageChanged();
    // A display refresh at `ms` (requestAnimationFrame's time): whether it is the next tick.
    bool refresh(double ms) { return pacer_.refresh(ms); }
    // The Web Audio output wants `frames` frames; returns the mixed samples, or null.
    const int16_t* pullAudio(int frames);

    static WebHost* current() { return current_; }

  private:
    void push(const HostEvent& event);
    void setActive(bool active);
    void placePicture();
    void pollPads();

    static WebHost* current_;
    bool pageReady_ = false;
    bool active_ = false;
    bool fullscreen_ = false;  // asked for by the game
    bool presenterOpen_ = false;
    WindowGeometry geometry_;
    KeySnapshot keys_;
    PadFeed pads_;
    bool padButtons_[PadFeed::kMaxPads][17] = {};
    bool padConnected_[PadFeed::kMaxPads] = {};
    TickPacer pacer_;
    // The last picture presented (0x00RRGGBB) and the canvas's bytes made from it: a row that
    // did not change is not converted again, and a frame that did not change is not drawn.
    uint32_t shown_[320 * 240] = {};
    uint8_t rgba_[320 * 240 * 4] = {};
    bool canvasStale_ = true;  // the canvas does not hold shown_ yet
    AudioSource* audioSource_ = nullptr;
    int16_t* audioBuffer_ = nullptr;
    int audioFrames_ = 0;

    static constexpr int kEventCapacity = 64;
    HostEvent events_[kEventCapacity];
    int eventHead_ = 0;
    int eventCount_ = 0;
};

}  // namespace plat
