#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

#include "platform/keyboard.h"
#include "platform/sdl/display_guard.h"
#include "platform/sdl/key_events.h"
#include "platform/sdl/quiet_libraries.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/x11_display.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
// While pads are connected SDL must poll them, so an inactive wait naps this long instead of
// blocking in SDL (which would poll every millisecond).
constexpr int kPadPollMs = 10;

// What the audio device pulls: the game's mix at the player's loudness.
struct AudioFeed {
    AudioSource* source;
    const std::atomic<int>* gain;
};
AudioFeed audioFeed{nullptr, nullptr};

void audioCallback(void* user, Uint8* stream, int bytes) {
    const auto* feed = static_cast<const AudioFeed*>(user);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int count = bytes / 2;
    // Muted, the mix still runs, so that sounds go on in silence and end where they would.
    feed->source->mix(samples, count / 2);
    const int gain = feed->gain->load(std::memory_order_relaxed);
    if (gain == 256) return;
    for (int i = 0; i < count; ++i) samples[i] = static_cast<int16_t>((samples[i] * gain) >> 8);
}

// Moves the placed outer rectangle (x, y, w, h) inside the usable area; one larger than the
// area keeps its top-left corner in it, so the title bar stays within reach.
void clampInto(const SDL_Rect& area, int& x, int& y, int w, int h) {
    if (x + w > area.x + area.w) x = area.x + area.w - w;
    if (y + h > area.y + area.h) y = area.y + area.h - h;
    if (x < area.x) x = area.x;
    if (y < area.y) y = area.y;
}

}  // namespace

SdlHost::SdlHost() {
    quietLibraryNoise();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // crisp pixels when scaled
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    videoReady_ = startVideoWithTimeLimit();  // says why on standard error when it fails
    if (!videoReady_) return;
    // Without a display SDL falls back to drivers that show nothing; a game nobody can see is
    // no game, so those count as no display unless they were asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        std::fprintf(stderr,
                     "marlovek: no display: %s; only SDL's invisible '%s' driver is there\n",
                     displayTried().c_str(), driver);
        SDL_Quit();
        videoReady_ = false;
        return;
    }
    pads_.start();  // no pad support is no reason not to play
    const char* log = SDL_getenv("MARLOVEK_KEY_LOG");
    logKeys_ = log && *log && SDL_strcmp(log, "0") != 0;
}

SdlHost::~SdlHost() {
    closeAudio();
    closePresenter();
    pads_.stop();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlHost::openWindow(const char* captionUtf8) {
    if (!videoReady_) return false;
    window_ =
        SDL_CreateWindow(captionUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth,
                         kPictureHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        windowError_ = SDL_GetError();  // said in one line once the start has failed
        return false;
    }
    if (SDL_Surface* icon = SDL_LoadBMP("res/icon.bmp")) {
        SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    active_ = true;  // a new window comes up in front
    return true;
}

// Our geometry is an outer rectangle with a frame of our own making; the real frame is the
// window manager's (or none at all). SDL places the client area, so place it where the real
// frame around it has the same centre as the asked-for rectangle.
void SdlHost::applyGeometry() {
    const WindowGeometry& g = windowed_;
    int width = g.clientWidth, height = g.clientHeight;
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(window_, width, height);
    } else {
        SDL_GetWindowSize(window_, &width, &height);
    }
    // SDL knows the frame only some time after the window manager drew it (none at all just
    // after leaving full screen); until then it moves the frame's corner where it is told, so
    // the frame last seen is allowed for here.
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool known = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                       (top | left | bottom | right) != 0;
    if (known) {
        frame_[0] = top, frame_[1] = left, frame_[2] = bottom, frame_[3] = right;
    } else {
        top = frame_[0], left = frame_[1], bottom = frame_[2], right = frame_[3];
    }
    const int outerWidth = left + width + right;
    const int outerHeight = top + height + bottom;
    int outerX = g.x + (g.width - outerWidth) / 2;
    int outerY = g.y + (g.height - outerHeight) / 2;
    // On a screen too small for it the window would start off its edges: keep it in the part
    // of the display that panels and docks leave free.
    SDL_Rect area;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) == 0 && area.w > 0 &&
        area.h > 0)
        clampInto(area, outerX, outerY, outerWidth, outerHeight);
    const int x = outerX + left;
    const int y = outerY + top;
    if (known) {
        SDL_SetWindowPosition(window_, x, y);
    } else {
        SDL_SetWindowPosition(window_, x - left, y - top);
    }
}

void SdlHost::setWindowGeometry(const WindowGeometry& g) {
    // A placement in full screen is the full-screen window's own; the display shows it whole
    // anyway. The windowed placement is kept for when the window shows or leaves full screen.
    if (fullscreen_) return;
    windowed_ = g;
    placed_ = true;
    if (window_) applyGeometry();
}

void SdlHost::showWindow() {
    if (!window_) return;
    const bool first = !shown_;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
    SDL_PumpEvents();  // learns the window manager's frame, which placements allow for
    // A placement made while the window was hidden does not survive its mapping everywhere
    // (the window manager places a new window by its first size): apply it again.
    if (first && placed_ && !fullscreen_) applyGeometry();
}

void SdlHost::setFullscreen(bool fullscreen) {
    if (!window_) {
        fullscreen_ = fullscreen;
        return;
    }
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    lastValid_ = false;  // the device's picture is made anew in the other format
    redrawPending_ = paused_;
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (x11WindowManager(window_)) {
        if (!fullscreen && placed_) applyGeometry();
        return;
    }
    // Without a window manager nobody answers the request for full screen: cover the display
    // ourselves, and on the way back take the window's own place again.
    if (fullscreen) {
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0)
            x11PlaceWindow(window_, bounds.x, bounds.y, bounds.w, bounds.h);
    } else if (placed_) {
        applyGeometry();
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        x11PlaceWindow(window_, x, y, windowed_.clientWidth, windowed_.clientHeight);
    }
}

void SdlHost::desktopSize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (videoReady_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = 640;
        height = 480;
    }
}

void SdlHost::usableArea(int& width, int& height) {
    SDL_Rect area;
    if (videoReady_ && SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0) {
        width = area.w;
        height = area.h;
        return;
    }
    desktopSize(width, height);
}

void SdlHost::push(const HostEvent& event) {
    if (eventCount_ == kEventCapacity) return;
    events_[(eventHead_ + eventCount_) % kEventCapacity] = event;
    ++eventCount_;
}

void SdlHost::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active) {
        pads_.resync(keys_);
    } else {
        keys_.releaseAll();  // keys let go elsewhere are never heard here
    }
    push({active ? HostEvent::Type::Activate : HostEvent::Type::Deactivate, 0});
}

void SdlHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            push({HostEvent::Type::CloseRequest, 0});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    presenter_.invalidate();
                    redrawPending_ = paused_;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    push({HostEvent::Type::CloseRequest, 0});
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setActive(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setActive(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.type == SDL_KEYDOWN && comfortKey(e.key)) break;
            // While paused the game keys are let go and stay up; a release still counts.
            if (!paused_ || e.type == SDL_KEYUP) applyKeyEvent(e.key, keys_, bindings_);
            if (e.type == SDL_KEYDOWN)
                if (const uint8_t key = windowVirtualKey(e.key.keysym.sym))
                    push({HostEvent::Type::KeyDown, key});
            break;
        default:
            if (const uint8_t key = pads_.handle(e, keys_)) {
                if (key == Gamepads::kFullscreenToggle) {
                    push({HostEvent::Type::ToggleFullscreen, 0});
                } else {
                    push({HostEvent::Type::KeyDown, key});
                }
            }
            if (paused_) keys_.releaseAll();
            break;
    }
}

void SdlHost::pumpEvents() {
    if (!videoReady_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    redrawIfPaused();
}

// The comfort keys, heard before the game's: F11 and Alt+Enter (full screen), P and Pause
// (pause), M (mute), F12 (a picture). A key that the settings give to a game key is the game's.
// True when the key was one of them (it then goes no further).
bool SdlHost::comfortKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (alt && enter) {
        if (!key.repeat) push({HostEvent::Type::ToggleFullscreen, 0});
        return true;
    }
    if (bindings_.binds(static_cast<uint16_t>(code))) return false;
    if (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    if (code == SDL_SCANCODE_F11) {
        if (!key.repeat) push({HostEvent::Type::ToggleFullscreen, 0});
        return true;
    }
    if (key.keysym.sym == SDLK_p || code == SDL_SCANCODE_PAUSE) {
        if (!key.repeat) setPaused(!paused_);
        return true;
    }
    if (key.keysym.sym == SDLK_m) {
        if (!key.repeat) setVolume(volume_, !muted_);
        return true;
    }
    if (code == SDL_SCANCODE_F12) {
        if (!key.repeat) saveScreenshot();
        return true;
    }
    return false;
}

void SdlHost::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Keys held when the game stops are let go, so none is still down when it goes on.
    keys_.releaseAll();
    if (!paused) pads_.resync(keys_);
    pacer_.reset();
    redrawPending_ = true;
}

void SdlHost::redrawIfPaused() {
    if (!redrawPending_) return;
    redrawPending_ = false;
    presenter_.redraw(lastValid_ ? &last_ : nullptr, paused_);
}

void SdlHost::saveScreenshot() {
    std::string error;
    const std::string path =
        lastValid_ ? savePicture(last_, picturesFolder(), std::time(nullptr), error) : "";
    if (!lastValid_) error = "no picture to save yet";
    if (path.empty()) {
        std::fprintf(stderr, "marlovek: picture not saved: %s\n", error.c_str());
    } else {
        std::fprintf(stderr, "marlovek: picture saved as %s\n", path.c_str());
    }
}

void SdlHost::setVolume(int percent, bool muted) {
    volume_ = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    muted_ = muted;
    gain_.store(muted_ ? 0 : volume_ * 256 / 100, std::memory_order_relaxed);
}

void SdlHost::waitForEvents(int timeoutMs) {
    redrawIfPaused();
    if (!videoReady_ || eventCount_ > 0 || timeoutMs <= 0) return;
    if (pads_.count() > 0) {
        SDL_Delay(static_cast<Uint32>(timeoutMs < kPadPollMs ? timeoutMs : kPadPollMs));
        return;
    }
    SDL_WaitEventTimeout(nullptr, timeoutMs);  // leaves the event queued for pumpEvents
}

bool SdlHost::pollEvent(HostEvent& event) {
    if (eventCount_ == 0) return false;
    event = events_[eventHead_];
    eventHead_ = (eventHead_ + 1) % kEventCapacity;
    --eventCount_;
    return true;
}

void SdlHost::showCursor(bool visible) {
    if (videoReady_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::messageBox(const char* textUtf8, const char* captionUtf8) {
    // Over the game's window, so that no window manager puts it behind or elsewhere.
    SDL_Window* owner = window_ && shown_ ? window_ : nullptr;
    if (videoReady_ &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8, textUtf8, owner) == 0)
        return;
    // Nobody can see a box: say it where someone may read it, on one line.
    std::string line = textUtf8 ? textUtf8 : "";
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "marlovek: %s\n", line.c_str());
}

bool SdlHost::readKeyboard(uint8_t state[256]) {
    if (!videoReady_) return false;
    keys_.take(state);
    ++keyReads_;
    if (logKeys_) logKeys(state);
    return true;
}

// One line per snapshot that differs from the one before: the read's number and the scan codes
// that read down. For tests that count presses from outside; the game sees nothing of it.
void SdlHost::logKeys(const uint8_t state[256]) {
    bool changed = false;
    for (int i = 0; i < 256; ++i) changed |= (state[i] != loggedKeys_[i]);
    if (!changed) return;
    char line[512];
    int n =
        std::snprintf(line, sizeof line, "keys %llu:", static_cast<unsigned long long>(keyReads_));
    for (int i = 0; i < 256 && n < static_cast<int>(sizeof line) - 4; ++i) {
        loggedKeys_[i] = state[i];
        if (state[i])
            n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %02x", i);
    }
    std::fprintf(stderr, "%s\n", line);
}

bool SdlHost::openPresenter(bool accelerated) {
    pacer_.reset();
    lastValid_ = false;
    const bool opened = presenter_.open(window_, accelerated);
    startError_ = opened     ? std::string()
                  : !window_ ? "no window: " + windowError_
                             : std::string("no graphics device: ") + SDL_GetError();
    return opened;
}

void SdlHost::closePresenter() {
    lastValid_ = false;
    presenter_.close();
}

bool SdlHost::present(const FrameView& frame) {
    if (!presenter_.present(frame)) return false;
    last_ = frame;
    lastValid_ = true;
    pacer_.wait(presenter_.vsync());
    return true;
}

bool SdlHost::openAudio(int sampleRate, AudioSource* source) {
    if (!source || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    audioFeed = AudioFeed{source, &gain_};
    want.userdata = &audioFeed;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audioDevice_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioSource_ = source;
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void SdlHost::closeAudio() {
    if (audioDevice_ == 0) return;
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    audioSource_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int64_t SdlHost::calendarTime() {
    return static_cast<int64_t>(std::time(nullptr));
}

void SdlHost::sleepMs(int milliseconds) {
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

}  // namespace plat
