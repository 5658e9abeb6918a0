/*
 * Emulates a small desktop windowing layer over the host. Fixed tables hold up to four registered
 * classes and four windows, and a 256-message ring carries posted messages to a loop of
 * peekMessage and dispatchMessage. Host events become messages only when peekMessage gathers them,
 * and they are addressed to the most recently created window. Activation is tracked once for all
 * windows in the shared State, so repeated reports of the same state queue nothing. createWindow
 * needs a registered class and a host window. resetWindowing clears everything, after which every
 * earlier handle is dead.
 */
#include "platform/window.h"

#include <cstring>

#include "platform/call_log.h"
#include "platform/cp932.h"
#include "platform/host.h"

namespace plat {

struct Window {
    bool inUse = false;
    // A closed window stays inUse with destroyed set, so its slot is not handed out again until
    // resetWindowing.
    bool destroyed = false;
    WindowProc procedure = nullptr;
    uint32_t style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int clientWidth = 0, clientHeight = 0;
};

namespace {

constexpr int kMaxClasses = 4;
constexpr int kMaxWindows = 4;
constexpr int kQueueCapacity = 256;
constexpr size_t kNameCapacity = 64;
// The longest nap of an inactive message loop between two looks at the host.
constexpr int kInactiveWaitMs = 100;

struct ClassEntry {
    bool inUse = false;
    char name[kNameCapacity] = {};
    WindowClass info;
};

struct State {
    ClassEntry classes[kMaxClasses];
    Window windows[kMaxWindows];
    // The queue is a fixed ring: nothing is allocated while messages flow.
    Message queue[kQueueCapacity];
    int head = 0;
    int count = 0;
    bool quitPosted = false;
    int quitCode = 0;
    bool activeReported = false;  // the activation last delivered to the windows
    uint64_t deactivations = 0;
    int cursorCount = 0;
    // Host events are addressed to this window, the one created last.
    WindowHandle lastWindow = nullptr;
    char caption[kNameCapacity] = {};  // the last window's caption (Shift-JIS)
};
CommandHandler commandHandler = nullptr;
State state;

WindowHandle liveWindow(WindowHandle window) {
    if (!window) return nullptr;
    // Handles are checked by address against the table, so a null, foreign or destroyed handle
    // gives null, and callers then ignore it.
    for (Window& w : state.windows)
        if (&w == window && w.inUse && !w.destroyed) return window;
    return nullptr;
}

void enqueue(const Message& message) {
    if (state.count == kQueueCapacity) return;  // a full queue drops, as a busy system would
    state.queue[(state.head + state.count) % kQueueCapacity] = message;
    ++state.count;
}

// Delivers an activation change to every live window through the queue.
void reportActivation(bool active) {
    if (state.activeReported == active) return;
    state.activeReported = active;
    // Only real changes to inactive are counted, because a repeated report returned above.
    if (!active) ++state.deactivations;
    for (Window& w : state.windows)
        if (w.inUse && !w.destroyed) enqueue({&w, msg::ActivateApp, active ? 1u : 0u, 0});
}

// Turns what the host reports into queued messages.
void gatherHostEvents() {
    host().pumpEvents();
    HostEvent event;
    while (host().pollEvent(event)) {
        switch (event.type) {
            case HostEvent::Type::Activate:
                reportActivation(true);
                break;
            case HostEvent::Type::Deactivate:
                reportActivation(false);
                break;
            case HostEvent::Type::CloseRequest:
                // Events arriving after the last window was closed are dropped.
                if (state.lastWindow && liveWindow(state.lastWindow))
                    enqueue({state.lastWindow, msg::Close, 0, 0});
                break;
            case HostEvent::Type::KeyDown:
                if (state.lastWindow && liveWindow(state.lastWindow))
                    enqueue({state.lastWindow, msg::KeyDown, event.virtualKey, 0});
                break;
            case HostEvent::Type::ToggleFullscreen:
                if (state.lastWindow && liveWindow(state.lastWindow))
                    enqueue({state.lastWindow, msg::SysCommand, command::ToggleFullscreen, 0});
                break;
        }
    }
}

void hostGeometry(const Window& w) {
    WindowGeometry g;
    g.x = w.x;
    g.y = w.y;
    g.width = w.width;
    g.height = w.height;
    g.clientWidth = w.clientWidth;
    g.clientHeight = w.clientHeight;
    host().setWindowGeometry(g);
}

// An overlapped (non-popup) window always has a border and a caption.
uint32_t effectiveStyle(uint32_t windowStyle) {
    return (windowStyle & style::Popup) ? windowStyle : (windowStyle | style::Caption);
}

}  // namespace

bool registerClass(const WindowClass& windowClass) {
    noteCall("registerClass");
    // The name must be non-empty and shorter than 64 bytes, leaving room for its NUL in the entry.
    if (!windowClass.className || !*windowClass.className) return false;
    if (std::strlen(windowClass.className) >= kNameCapacity) return false;
    for (const ClassEntry& c : state.classes)
        if (c.inUse && std::strcmp(c.name, windowClass.className) == 0) return false;
    for (ClassEntry& c : state.classes) {
        if (c.inUse) continue;
        c.inUse = true;
        std::strcpy(c.name, windowClass.className);
        c.info = windowClass;
        // className is pointed at the entry's copy, so the caller's string need not outlive the
        // call.
        c.info.className = c.name;
        return true;
    }
    // All four class slots are taken.
    return false;
}

WindowHandle createWindow(const char* className, const char* caption, uint32_t windowStyle, int x,
                          int y, int width, int height) {
    noteCall("createWindow");
    const ClassEntry* cls = nullptr;
    for (const ClassEntry& c : state.classes)
        if (c.inUse && className && std::strcmp(c.name, className) == 0) cls = &c;
    if (!cls) return nullptr;
    Window* window = nullptr;
    for (Window& w : state.windows)
        if (!w.inUse) {
            window = &w;
            break;
        }
    if (!window) return nullptr;

    char utf8[256];
    cp932ToUtf8(caption ? caption : "", utf8, sizeof utf8);
    // If the host cannot open its window, creation fails and the slot stays free.
    if (!host().openWindow(utf8)) return nullptr;

    *window = Window{};
    window->inUse = true;
    window->procedure = cls->info.procedure;
    window->style = windowStyle;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    Rect frame{0, 0, 0, 0};
    adjustWindowRect(frame, windowStyle);
    // For a style with a border and a caption, this gives width minus 2*kFrameBorder and height
    // minus 2*kFrameBorder and kCaptionHeight, because adjustWindowRect grew the empty rect by the
    // frame.
    window->clientWidth = width - (frame.right - frame.left);
    window->clientHeight = height - (frame.bottom - frame.top);
    state.lastWindow = window;
    // The caption is kept, up to 63 bytes, for message boxes that have none of their own.
    std::strncpy(state.caption, caption ? caption : "", kNameCapacity - 1);
    state.caption[kNameCapacity - 1] = '\0';
    hostGeometry(*window);

    // Create reaches the procedure before any activation, so the window is set up by the time it
    // hears it is active.
    sendMessage(window, msg::Create, 0, 0);
    if (windowStyle & style::Visible) {
        host().showWindow();
        // A visible window on an already active host is told at once and synchronously. Setting
        // activeReported keeps reportActivation from queueing a second ActivateApp.
        if (host().isActive() && !state.activeReported) {
            state.activeReported = true;
            sendMessage(window, msg::ActivateApp, 1, 0);
        }
    }
    return window;
}

void showWindow(WindowHandle window) {
    noteCall("showWindow");
    Window* w = liveWindow(window);
    if (!w) return;
    w->style |= style::Visible;
    host().showWindow();
    if (host().isActive() && !state.activeReported) {
        state.activeReported = true;
        sendMessage(w, msg::ActivateApp, 1, 0);
    }
}

void updateWindow(WindowHandle window) {
    noteCall("updateWindow");
    (void)window;  // the picture is repainted by the next presentation
}

bool setWindowPos(WindowHandle window, int x, int y, int width, int height) {
    noteCall("setWindowPos");
    Window* w = liveWindow(window);
    if (!w) return false;
    Rect frame{0, 0, 0, 0};
    adjustWindowRect(frame, w->style);
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    w->clientWidth = width - (frame.right - frame.left);
    w->clientHeight = height - (frame.bottom - frame.top);
    // Clamped to 0 when the frame is larger than the window.
    if (w->clientWidth < 0) w->clientWidth = 0;
    if (w->clientHeight < 0) w->clientHeight = 0;
    // Moving a window also marks it visible and shows it.
    w->style |= style::Visible;
    hostGeometry(*w);
    host().showWindow();
    return true;
}

Rect desktopRect() {
    int width = 0, height = 0;
    host().desktopSize(width, height);
    return Rect{0, 0, width, height};
}

void adjustWindowRect(Rect& rect, uint32_t windowStyle) {
    windowStyle = effectiveStyle(windowStyle);
    // Without a border or dialog frame the rect stays unchanged. Overlapped styles always gain a
    // caption in effectiveStyle, so they always get a frame.
    if (!(windowStyle & (style::Border | style::DlgFrame))) return;
    rect.left -= kFrameBorder;
    rect.right += kFrameBorder;
    rect.bottom += kFrameBorder;
    rect.top -= kFrameBorder;
    // The caption height counts only when every Caption bit is set, because the test compares the
    // whole mask.
    if ((windowStyle & style::Caption) == style::Caption) rect.top -= kCaptionHeight;
}

bool peekMessage(Message& out) {
    gatherHostEvents();
    // When nothing is queued, no quit is pending and the application is inactive, the call sleeps
    // up to 100 ms once and then looks again.
    if (state.count == 0 && !state.quitPosted && !state.activeReported) {
        // Inactive with nothing to do: nap until the host has news instead of spinning. The
        // loop still takes one message per turn and runs no frame; it only turns more slowly.
        host().waitForEvents(kInactiveWaitMs);
        gatherHostEvents();
    }
    // Held by the player: the same naps, until a message comes or the hold ends, so that the
    // loop finds no empty queue to run a frame in.
    while (state.count == 0 && !state.quitPosted && state.activeReported && host().framesHeld()) {
        host().waitForEvents(kInactiveWaitMs);
        gatherHostEvents();
    }
    // Queued messages come before the quit, so a Quit posted while others wait is delivered after
    // them.
    if (state.count > 0) {
        out = state.queue[state.head];
        state.head = (state.head + 1) % kQueueCapacity;
        --state.count;
        return true;
    }
    if (state.quitPosted) {
        // The quit is reported once; posting again re-arms it.
        state.quitPosted = false;
        out = Message{nullptr, msg::Quit, static_cast<uintptr_t>(state.quitCode), 0};
        return true;
    }
    // False is the empty queue in which the game loop runs a frame.
    return false;
}

void translateMessage(const Message& message) {
    (void)message;  // no character messages: the game reads only key-down messages
}

intptr_t dispatchMessage(const Message& message) {
    Window* w = liveWindow(message.window);
    // A message for a dead window, or for one without a procedure, is dropped and yields 0.
    if (!w || !w->procedure) return 0;
    return w->procedure(w, message.message, message.wParam, message.lParam);
}

intptr_t defWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)wParam;
    (void)lParam;
    Window* w = liveWindow(window);
    if (!w) return 0;
    if (message == msg::Close) {
        // Closing destroys the window; its procedure hears of it before it is gone.
        sendMessage(w, msg::Destroy, 0, 0);
        // The window is marked destroyed only after Destroy has been delivered, because
        // sendMessage refuses a destroyed window.
        w->destroyed = true;
    }
    // The command in wParam, such as command::ToggleFullscreen from a pad, goes to the handler;
    // without a handler it is ignored.
    if (message == msg::SysCommand && commandHandler) commandHandler(w, wParam);
    return 0;
}

void setCommandHandler(CommandHandler handler) {
    commandHandler = handler;
}

void postQuitMessage(int exitCode) {
    // This only sets a flag, so a second call before the quit is delivered replaces the exit code.
    state.quitPosted = true;
    state.quitCode = exitCode;
}

void postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Posted messages enter the ring without a check of their target; a dead window is dropped
    // only at dispatch.
    enqueue({window, message, wParam, lParam});
}

intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* w = liveWindow(window);
    if (!w || !w->procedure) return 0;
    // Synchronous: the procedure runs before sendMessage returns, bypassing the queue.
    return w->procedure(w, message, wParam, lParam);
}

void messageBox(const char* text, const char* caption) {
    noteCall("messageBox");
    char textUtf8[1024];
    char captionUtf8[256];
    cp932ToUtf8(text, textUtf8, sizeof textUtf8);
    // A box without a caption of its own says whose it is: the window's caption, or a name.
    const char* shown = caption && *caption ? caption : state.caption[0] ? state.caption : nullptr;
    if (shown) {
        cp932ToUtf8(shown, captionUtf8, sizeof captionUtf8);
    } else {
        std::strcpy(captionUtf8, "Marlovek");
    }
    host().messageBox(textUtf8, captionUtf8);
}

int showCursor(bool show) {
    noteCall(show ? "showCursor(1)" : "showCursor(0)");
    // The cursor shows while the count is 0 or more. For example, from 0 one hide gives -1
    // (hidden), and one show brings it back to 0 (shown).
    state.cursorCount += show ? 1 : -1;
    host().showCursor(state.cursorCount >= 0);
    return state.cursorCount;
}

bool applicationActive() {
    // This is the activation last delivered, not the host's current state, which may be newer and
    // not yet reported.
    return state.activeReported;
}

uint64_t deactivationCount() {
    return state.deactivations;
}

void resetWindowing() {
    // Clears classes, windows, queue, quit, activation and cursor count.
    state = State{};
    commandHandler = nullptr;
}

}  // namespace plat
