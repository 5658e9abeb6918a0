/*
 * Answers questions about an SDL window's X display by asking SDL for the window's Xlib display
 * and window handle. When the window is not on X11, or the build has no Xlib, each function gives
 * a fixed answer: true, or no action for placement. The window-manager check follows the
 * _NET_SUPPORTING_WM_CHECK property from the root window to the window it names, then reads that
 * window's own property. During that second read, a temporary error handler counts X errors, so a
 * stale window id yields false.
 */
#include "platform/sdl/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <initializer_list>

#if MARLOVEK_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace plat {
namespace {

#if MARLOVEK_HAVE_X11
// Returns false for a null window, a non-X11 subsystem or a null display. SDL_VERSION must fill
// info.version before the query, because SDL checks it.
bool x11Info(SDL_Window* window, Display*& display, Window& xwindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

// Shared by countError and x11WindowManager, and meaningful only while countError is the installed
// handler. Returning 0 from the handler lets the program continue after the error.
int windowErrors = 0;
int countError(Display*, XErrorEvent*) {
    ++windowErrors;
    return 0;
}

// A property holding one window id.
bool windowProperty(Display* display, Window window, Atom property, Window& value) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // The read is accepted only when exactly one 32-bit XA_WINDOW item arrived. Xlib hands
    // format-32 data back as longs, hence the unsigned long read.
    const bool ok = status == Success && type == XA_WINDOW && format == 32 && count == 1 && data;
    if (ok) value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    // The returned buffer is freed whether or not it matched.
    if (data) XFree(data);
    return ok;
}
#endif

}  // namespace

bool x11DirectRendering(SDL_Window* window) {
#if MARLOVEK_HAVE_X11
    Display* display;
    Window xwindow;
    // Not on X: assume direct rendering, as the build without Xlib does.
    if (!x11Info(window, display, xwindow)) return true;
    int opcode, event, error;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(display, name, &opcode, &event, &error)) return true;
    return false;
#else
    (void)window;
    return true;
#endif
}

bool x11WindowManager(SDL_Window* window) {
#if MARLOVEK_HAVE_X11
    Display* display;
    Window xwindow;
    if (!x11Info(window, display, xwindow)) return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // With only_if_exists set, a missing atom means no client ever interned the name, so no
    // manager announced itself.
    if (check == None) return false;
    // The root names the manager's check window, which names itself; a manager that has gone
    // leaves the root's property behind, naming a window that no longer exists.
    Window child = 0;
    if (!windowProperty(display, DefaultRootWindow(display), check, child) || child == 0)
        return false;
    // Delivers errors from earlier requests to the old handler before the count starts; the XSync
    // after the read makes that read's errors arrive while countError is still installed.
    XSync(display, False);
    windowErrors = 0;
    XErrorHandler previous = XSetErrorHandler(countError);
    Window self = 0;
    const bool named = windowProperty(display, child, check, self);
    XSync(display, False);
    XSetErrorHandler(previous);
    // The manager counts as running only when the child names itself without any error.
    return named && windowErrors == 0 && self == child;
#else
    (void)window;
    return true;
#endif
}

void x11PlaceWindow(SDL_Window* window, int x, int y, int width, int height) {
#if MARLOVEK_HAVE_X11
    Display* display;
    Window xwindow;
    // Non-positive sizes are rejected before the unsigned casts.
    if (!x11Info(window, display, xwindow) || width <= 0 || height <= 0) return;
    XMoveResizeWindow(display, xwindow, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XRaiseWindow(display, xwindow);
    // Sends the requests without waiting for the server.
    XFlush(display);
#else
    (void)window;
    (void)x;
    (void)y;
    (void)width;
    (void)height;
#endif
}

}  // namespace plat
