#pragma once
// The real host: one SDL2 window, its events, the keyboard snapshot built from key and pad
// events, presentation of the 320 x 240 picture (presenter), 60 Hz pacing (frame_pacer), an
// audio device pulling from the mixer, message boxes, the clock. It translates; the platform
// services decide.

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/host.h"
#include "platform/host_kit/key_snapshot.h"
#include "platform/key_bindings.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/presenter.h"

struct SDL_Window;

namespace plat {

class SdlHost : public Host {
  public:
    SdlHost();
    ~SdlHost() override;

    bool openWindow(const char* captionUtf8) override;
    void setWindowGeometry(const WindowGeometry& geometry) override;
    void showWindow() override;
    void setFullscreen(bool fullscreen) override;
    void desktopSize(int& width, int& height) override;
    void usableArea(int& width, int& height) override;
    bool isActive() override { return active_; }
    bool framesHeld() override { return paused_; }
    void pumpEvents() override;
    bool pollEvent(HostEvent& event) override;
    void waitForEvents(int timeoutMs) override;
    void showCursor(bool visible) override;
    void messageBox(const char* textUtf8, const char* captionUtf8) override;
    bool keyboardAvailable() override { return videoReady_; }
    bool readKeyboard(uint8_t state[256]) override;
    bool openPresenter(bool accelerated) override;
    void closePresenter() override;
    bool present(const FrameView& frame) override;
    bool openAudio(int sampleRate, AudioSource* source) override;
    void closeAudio() override;
    int64_t calendarTime() override;
    void sleepMs(int milliseconds) override;

    // --- Around the game: set by the entry point from the settings and options ---
    // Whether the display could be opened (the constructor said why on standard error if not).
    bool displayReady() const { return videoReady_; }
    void setKeyBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    // Loudness of the output in percent (0..100), and mute; M toggles mute.
    void setVolume(int percent, bool muted);
    bool muted() const { return muted_; }
    bool paused() const { return paused_; }
    // What kept the game from drawing: "no window: ..." or "no graphics device: ..." (empty
    // when the last presenter could be made).
    const std::string& startError() const { return startError_; }

  private:
    void push(const HostEvent& event);
    bool comfortKey(const struct SDL_KeyboardEvent& key);
    void setPaused(bool paused);
    void redrawIfPaused();
    void saveScreenshot();
    void applyGain();
    void handle(const union SDL_Event& event);
    void setActive(bool active);
    void applyGeometry();
    void logKeys(const uint8_t state[256]);

    bool videoReady_ = false;
    SDL_Window* window_ = nullptr;
    bool shown_ = false;
    bool fullscreen_ = false;
    bool active_ = false;
    WindowGeometry windowed_;  // the last windowed placement (kept while hidden or full screen)
    bool placed_ = false;
    int frame_[4] = {};  // the window manager's frame last seen: top, left, bottom, right
    Presenter presenter_;
    FramePacer pacer_;
    KeySnapshot keys_;
    Gamepads pads_;
    bool logKeys_ = false;  // MARLOVEK_KEY_LOG: every change of the snapshot on standard error
    uint64_t keyReads_ = 0;
    uint8_t loggedKeys_[256] = {};
    uint32_t audioDevice_ = 0;
    AudioSource* audioSource_ = nullptr;
    KeyBindings bindings_ = KeyBindings::defaults();
    int volume_ = 100;
    bool muted_ = false;
    std::atomic<int> gain_{256};  // read by the audio thread: 256 is the game's own loudness
    std::string startError_;
    std::string windowError_;
    bool paused_ = false;
    bool redrawPending_ = false;
    // The last picture presented, while it is still the device's (a reset may free or clear it).
    FrameView last_;
    bool lastValid_ = false;

    static constexpr int kEventCapacity = 64;
    HostEvent events_[kEventCapacity];
    int eventHead_ = 0;
    int eventCount_ = 0;
};

}  // namespace plat
