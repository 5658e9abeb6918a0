/*
 * Implements the platform host for a browser page. Emscripten's HTML5 callbacks and the page
 * script's exported entry points all reach one WebHost through current(), which the constructor
 * sets and the destructor clears. Keyboard, on-screen buttons and gamepads feed a shared
 * KeySnapshot that readKeyboard reads. Key presses, activation changes and pad commands become
 * HostEvents in a fixed 64-entry ring that push fills and pollEvent drains. openWindow must
 * succeed first: until the page is ready most methods do nothing. Presenting converts each frame
 * to canvas bytes and suspends until the next tick, and sound is mixed when the page pulls it.
 */
#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/gfx/span_rows.h"
#include "platform/host_kit/dom_keys.h"
#include "platform/host_kit/picture_fit.h"
#include "platform/keyboard.h"

// The page's side (platform/web/web_host.js). The three marked "suspends" return only when what
// they wait for has happened, with the WebAssembly stack suspended meanwhile (Asyncify).
extern "C" {
int web_page_ready(const char* titleUtf8);
void web_page_close();
int web_page_visible();
int web_page_focused();
int web_page_fullscreen();
void web_request_fullscreen(int on);
void web_set_client_size(int width, int height);
void web_stage_pixels(int* width, int* height, double* pixelRatio);
void web_place_picture(double x, double y, double width, double height);
void web_draw(const uint8_t* rgba, int changed);  // unchanged: counted, not drawn
void web_set_cursor(int visible);
void web_screen_size(int* width, int* height);
void web_wait_tick();                                             // suspends until the next tick
void web_wait_events(int timeoutMs);                              // suspends until news or timeout
void web_message_box(const char* textUtf8, const char* caption);  // suspends until OK
void web_wake(int tickToo);
int web_audio_open(int sampleRate);
void web_audio_close();
void web_audio_activate(int gesture, int playing);
}

namespace plat {

namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
constexpr int kAudioMaxFrames = 16384;  // the largest pull Web Audio makes (its buffer is 2048)
// The page's on-screen buttons hold keys as a source of their own, beside the keyboard and pads.
constexpr uint32_t kTouchSource = KeySnapshot::kKeyboard << 30;

// The standard Gamepad API layout: buttons by index, as every browser maps a known pad.
constexpr PadButton kPadButtons[17] = {
    PadButton::South,  PadButton::East,     PadButton::West,     PadButton::North,
    PadButton::Other,  PadButton::Other,    PadButton::Other,    PadButton::Other,
    PadButton::Back,   PadButton::Start,    PadButton::Other,    PadButton::Other,
    PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight,
    PadButton::Other,
};

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    WebHost* host = WebHost::current();
    if (!host) return EM_FALSE;
    // Returning EM_TRUE makes Emscripten prevent the browser's default action, so only the keys
    // that keyEvent claims are held back from the page.
    return host->keyEvent(type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat, e->code, e->key) ? EM_TRUE
                                                                                        : EM_FALSE;
}

// Serves both focus and blur: pageChanged rereads the page's state rather than relying on which
// event arrived.
EM_BOOL onFocus(int, const EmscriptenFocusEvent*, void*) {
    if (WebHost* host = WebHost::current()) host->pageChanged();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
    if (WebHost* host = WebHost::current()) host->pageChanged();
    return EM_FALSE;
}

EM_BOOL onFullscreen(int, const EmscriptenFullscreenChangeEvent*, void*) {
    if (WebHost* host = WebHost::current()) host->pageChanged();
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (WebHost* host = WebHost::current()) host->pageChanged();
    return EM_FALSE;
}

}  // namespace

WebHost* WebHost::current_ = nullptr;

WebHost::WebHost() {
    // The most recently constructed host is the one every callback and entry point reaches.
    current_ = this;
}

WebHost::~WebHost() {
    // closeAudio clears the source first, so a late pull from the page gets null rather than a
    // freed buffer.
    closeAudio();
    emscripten_html5_remove_all_event_listeners();
    if (pageReady_) web_page_close();
    current_ = nullptr;
}

bool WebHost::openWindow(const char* captionUtf8) {
    pageReady_ = web_page_ready(captionUtf8) != 0;
    // A page that is not ready leaves pageReady_ false and registers no listeners.
    if (!pageReady_) return false;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, onKey);
    emscripten_set_keyup_callback(window, nullptr, true, onKey);
    emscripten_set_focus_callback(window, nullptr, true, onFocus);
    emscripten_set_blur_callback(window, nullptr, true, onFocus);
    emscripten_set_visibilitychange_callback(nullptr, true, onVisibility);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true,
                                             onFullscreen);
    emscripten_set_resize_callback(window, nullptr, true, onResize);
    // The window starts active only if the page is both visible and focused. No Activate event is
    // pushed for this first state.
    active_ = web_page_visible() && web_page_focused();
    return true;
}

void WebHost::setWindowGeometry(const WindowGeometry& g) {
    // A placement in full screen is the full-screen window's own; the windowed one is kept.
    if (fullscreen_) return;
    // The geometry is stored even before the page is ready, so leaving full screen later restores
    // this client size.
    geometry_ = g;
    if (pageReady_) {
        web_set_client_size(g.clientWidth, g.clientHeight);
        placePicture();
    }
}

void WebHost::showWindow() {
    if (pageReady_) placePicture();
}

void WebHost::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    if (!pageReady_) return;
    web_request_fullscreen(fullscreen ? 1 : 0);
    // Leaving full screen reapplies the stored windowed client size, which setWindowGeometry
    // leaves unchanged while in full screen.
    if (!fullscreen) web_set_client_size(geometry_.clientWidth, geometry_.clientHeight);
    placePicture();
}

void WebHost::desktopSize(int& width, int& height) {
    // 640 by 480 stands until a ready page reports the screen's size.
    width = 640;
    height = 480;
    if (pageReady_) web_screen_size(&width, &height);
}

// The largest whole factor of the picture that fits the stage (the window's client area, or the
// screen in full screen), in the display's own pixels, centred.
void WebHost::placePicture() {
    int width = 0, height = 0;
    double ratio = 1;
    web_stage_pixels(&width, &height, &ratio);
    const PictureRect r = fitPicture(width, height, kPictureWidth, kPictureHeight);
    // fitPicture works in device pixels while the page places in CSS pixels, hence the division by
    // the ratio. For example, a 1920x1080 stage at ratio 2 gets factor 4, so the picture is
    // 1280x960 at (320, 60) and is placed as 640x480 at (160, 30).
    web_place_picture(r.x / ratio, r.y / ratio, r.width / ratio, r.height / ratio);
}

void WebHost::push(const HostEvent& event) {
    // A full ring drops the new event and keeps the earlier ones.
    if (eventCount_ == kEventCapacity) return;
    events_[(eventHead_ + eventCount_) % kEventCapacity] = event;
    ++eventCount_;
    // Wakes a suspended waitForEvents without counting as a tick.
    web_wake(0);
}

void WebHost::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (!active) keys_.releaseAll();  // keys let go elsewhere are never heard here
    web_audio_activate(0, active ? 1 : 0);
    push({active ? HostEvent::Type::Activate : HostEvent::Type::Deactivate, 0});
    if (!active) web_wake(1);  // a frame waiting for the retrace hears of it at once
}

void WebHost::pageChanged() {
    if (!pageReady_) return;
    // Active means visible and focused. A resize alone changes neither, so setActive returns at
    // once and only the picture is placed again.
    setActive(web_page_visible() && web_page_focused());
    placePicture();
}

bool WebHost::keyEvent(bool down, bool repeat, const char* code, const char* key) {
    const bool theGames = domKeyIsTheGames(code, key);
    if (down) web_audio_activate(1, active_ ? 1 : 0);  // a key press may start the sound
    const uint8_t scan = domCodeScan(code);
    if (down) {
        // Auto-repeat does not press the key again in the snapshot, but it does push another
        // KeyDown below, so held keys repeat as messages.
        if (scan != 0 && !repeat) keys_.press(scan, KeySnapshot::kKeyboard);
        if (const uint8_t v = domKeyVirtualKey(key)) push({HostEvent::Type::KeyDown, v});
    } else if (scan != 0) {
        keys_.release(scan, KeySnapshot::kKeyboard);
    }
    return theGames;
}

void WebHost::touchButton(uint8_t scan, bool down) {
    if (down) {
        keys_.press(scan, kTouchSource);
    } else {
        keys_.release(scan, kTouchSource);
    }
}

void WebHost::pollPads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    // Every pad slot is visited, not just the first count, so a pad that has disappeared is
    // noticed and its held buttons are released.
    for (int i = 0; i < PadFeed::kMaxPads; ++i) {
        EmscriptenGamepadEvent pad{};
        const bool connected =
            i < count && emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
            pad.connected;
        if (!connected) {
            if (padConnected_[i]) {
                pads_.release(i, keys_);
                // Clearing the recorded buttons makes any button held on reconnection count as a
                // fresh press.
                std::memset(padButtons_[i], 0, sizeof padButtons_[i]);
                padConnected_[i] = false;
            }
            continue;
        }
        padConnected_[i] = true;
        // Buttons past index 16 have no entry in kPadButtons and are ignored.
        const int buttons = pad.numButtons < 17 ? pad.numButtons : 17;
        for (int b = 0; b < buttons; ++b) {
            const bool down = pad.digitalButton[b] != 0;
            // Only changes are passed on, so a button held across polls is pressed once.
            if (down == padButtons_[i][b]) continue;
            padButtons_[i][b] = down;
            if (const uint8_t v = pads_.button(i, kPadButtons[b], down, keys_)) {
                // A nonzero return is a command. The full-screen toggle becomes its own event, and
                // any other value becomes a key-down with that virtual key.
                if (v == PadFeed::kFullscreenToggle) {
                    push({HostEvent::Type::ToggleFullscreen, 0});
                } else {
                    push({HostEvent::Type::KeyDown, v});
                }
            }
        }
        // Only the first two axes, the left stick, are read. A pad reporting fewer axes gives no
        // stick input.
        if (pad.numAxes >= 2) {
            pads_.axis(i, PadAxis::LeftX, padAxisFromUnit(pad.axis[0]), keys_);
            pads_.axis(i, PadAxis::LeftY, padAxisFromUnit(pad.axis[1]), keys_);
        }
    }
}

void WebHost::pumpEvents() {
    // Pads are not read while the page is hidden or unfocused.
    if (pageReady_ && active_) pollPads();
}

bool WebHost::pollEvent(HostEvent& event) {
    if (eventCount_ == 0) return false;
    event = events_[eventHead_];
    eventHead_ = (eventHead_ + 1) % kEventCapacity;
    --eventCount_;
    return true;
}

void WebHost::waitForEvents(int timeoutMs) {
    // Returns at once if events are queued, the timeout is not positive or there is no page.
    // Otherwise the stack is suspended until push or the timeout wakes it.
    if (!pageReady_ || eventCount_ > 0 || timeoutMs <= 0) return;
    web_wait_events(timeoutMs);
}

void WebHost::showCursor(bool visible) {
    if (pageReady_) web_set_cursor(visible ? 1 : 0);
}

void WebHost::messageBox(const char* textUtf8, const char* captionUtf8) {
    // The text goes to stderr even without a page, so a message raised before the page is ready
    // still leaves a trace.
    std::fprintf(stderr, "marlovek: %s\n", textUtf8);
    if (!pageReady_) return;
    keys_.releaseAll();  // what is pressed in the dialog is the dialog's
    web_message_box(textUtf8, captionUtf8 ? captionUtf8 : "");
    keys_.releaseAll();
}

bool WebHost::readKeyboard(uint8_t state[256]) {
    if (!pageReady_) return false;
    keys_.take(state);
    return true;
}

bool WebHost::openPresenter(bool /*accelerated*/) {
    // The canvas draws the same way whatever the device asked for.
    presenterOpen_ = pageReady_;
    // The canvas may not hold shown_ yet, so the first present after opening converts and draws
    // every row. Resetting the pacer restarts tick timing.
    canvasStale_ = true;
    pacer_.reset();
    return presenterOpen_;
}

void WebHost::closePresenter() {
    presenterOpen_ = false;
}

bool WebHost::present(const FrameView& frame) {
    if (!presenterOpen_ || !frame.pixels || frame.width != kPictureWidth ||
        frame.height != kPictureHeight)
        return false;
    // To the canvas's bytes (red, green, blue, opaque), row by row, only where the picture
    // changed since the last present; an unchanged frame is not drawn at all (the canvas keeps
    // it), which spares the browser the upload and the compositing of a still picture.
    const auto* base = static_cast<const uint8_t*>(frame.pixels);
    // changed starts true while the canvas is stale, so even a frame identical to shown_ is drawn
    // then.
    bool changed = canvasStale_;
    uint32_t row[kPictureWidth];
    for (int y = 0; y < kPictureHeight; ++y) {
        const uint8_t* src = base + static_cast<size_t>(y) * frame.pitch;
        if (frame.format == PixelFormat::R5G6B5) {
            gfx::rows::widenR5G6B5(reinterpret_cast<const uint16_t*>(src), row, kPictureWidth);
        } else {
            std::memcpy(row, src, sizeof row);
            for (uint32_t& p : row) p &= 0x00FFFFFFu;  // the unused byte is not the picture
        }
        uint32_t* shown = shown_ + static_cast<size_t>(y) * kPictureWidth;
        // An unchanged row skips both the copy and the conversion, because rgba_ still holds its
        // bytes from before.
        if (!canvasStale_ && std::memcmp(shown, row, sizeof row) == 0) continue;
        changed = true;
        std::memcpy(shown, row, sizeof row);
        uint8_t* out = rgba_ + static_cast<size_t>(y) * kPictureWidth * 4;
        for (int x = 0; x < kPictureWidth; ++x) {
            const uint32_t p = row[x];
            // In 0x00RRGGBB, bits 16 to 23 are red, 8 to 15 green and 0 to 7 blue. The canvas
            // wants red, green, blue and alpha in that byte order.
            out[4 * x + 0] = static_cast<uint8_t>(p >> 16);
            out[4 * x + 1] = static_cast<uint8_t>(p >> 8);
            out[4 * x + 2] = static_cast<uint8_t>(p);
            out[4 * x + 3] = 0xFF;
        }
    }
    canvasStale_ = false;
    web_draw(rgba_, changed ? 1 : 0);
    // Suspends until the next tick, so each present paces the game to the retrace.
    web_wait_tick();
    return true;
}

bool WebHost::openAudio(int sampleRate, AudioSource* source) {
    // Only one source may be open; a second openAudio fails until closeAudio.
    if (!source || !pageReady_ || audioSource_) return false;
    if (!web_audio_open(sampleRate)) return false;
    // Two int16 samples per frame, sized for the largest pull so that pullAudio never allocates.
    audioBuffer_ = new int16_t[kAudioMaxFrames * 2];
    audioSource_ = source;
    return true;
}

void WebHost::closeAudio() {
    // Does nothing without an open source, so the destructor may always call it.
    if (!audioSource_) return;
    web_audio_close();
    audioSource_ = nullptr;
    delete[] audioBuffer_;
    audioBuffer_ = nullptr;
}

void WebHost::gesture() {
    web_audio_activate(1, active_ ? 1 : 0);
}

const int16_t* WebHost::pullAudio(int frames) {
    // An empty pull, or one larger than the buffer, yields null rather than a partial mix.
    if (!audioSource_ || frames <= 0 || frames > kAudioMaxFrames) return nullptr;
    audioSource_->mix(audioBuffer_, frames);
    return audioBuffer_;
}

int64_t WebHost::calendarTime() {
    return static_cast<int64_t>(std::time(nullptr));
}

void WebHost::sleepMs(int milliseconds) {
    // emscripten_sleep yields to the browser with the stack suspended; zero or a negative duration
    // returns at once.
    if (milliseconds > 0) emscripten_sleep(static_cast<unsigned>(milliseconds));
}

}  // namespace plat

// Entry points for the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE int marlovek_web_refresh(double ms) {
    plat::WebHost* host = plat::WebHost::current();
    // 1 only when a host exists and this refresh is the next tick.
    return host && host->refresh(ms) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void marlovek_web_touch(int scan, int down) {
    if (plat::WebHost* host = plat::WebHost::current())
        if (scan > 0 && scan < 256) host->touchButton(static_cast<uint8_t>(scan), down != 0);
}

EMSCRIPTEN_KEEPALIVE void marlovek_web_gesture() {
    if (plat::WebHost* host = plat::WebHost::current()) host->gesture();
}

EMSCRIPTEN_KEEPALIVE const int16_t* marlovek_web_audio(int frames) {
    plat::WebHost* host = plat::WebHost::current();
    // Null when there is no host, no audio is open or the frame count is out of range.
    return host ? host->pullAudio(frames) : nullptr;
}

}  // extern "C"
