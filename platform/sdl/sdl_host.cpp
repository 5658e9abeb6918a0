#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

#include "platform/keyboard.h"
#include "platform/sdl/display_guard.h"
#include "platform/sdl/key_events.h"
#include "platform/sdl/quiet_libraries.h"
#include "platform/sdl/x11_display.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
// While pads are connected SDL must poll them, so an inactive wait naps this long instead of
// blocking in SDL (which would poll every millisecond).
constexpr int kPadPollMs = 10;

void audioCallback(void* user, Uint8* stream, int bytes) {
    auto* source = static_cast<AudioSource*>(user);
    source->mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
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
        std::fprintf(stderr, "marlovek: no display (only SDL's invisible '%s' driver is there)\n",
                     driver);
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
        std::fprintf(stderr, "marlovek: cannot open a window: %s\n", SDL_GetError());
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
    const int x = g.x + (g.width - outerWidth) / 2 + left;
    const int y = g.y + (g.height - outerHeight) / 2 + top;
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
            applyKeyEvent(e.key, keys_);
            if (e.type == SDL_KEYDOWN)
                if (const uint8_t key = windowVirtualKey(e.key.keysym.sym))
                    push({HostEvent::Type::KeyDown, key});
            break;
        default:
            if (const uint8_t key = pads_.handle(e, keys_)) push({HostEvent::Type::KeyDown, key});
            break;
    }
}

void SdlHost::pumpEvents() {
    if (!videoReady_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void SdlHost::waitForEvents(int timeoutMs) {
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
    std::fprintf(stderr, "marlovek: %s\n", textUtf8);
    if (videoReady_) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8, textUtf8, nullptr);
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
    return presenter_.open(window_, accelerated);
}

void SdlHost::closePresenter() {
    presenter_.close();
}

bool SdlHost::present(const FrameView& frame) {
    if (!presenter_.present(frame)) return false;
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
    want.userdata = source;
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
