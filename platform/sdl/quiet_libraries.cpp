#include "platform/sdl/quiet_libraries.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdlib>

namespace plat {
namespace {

// The libraries' own handler types (alsa/error.h, wayland-util.h), declared here so that no
// development headers are needed: the libraries are reached only if SDL already loaded them.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
using WaylandLogHandler = void (*)(const char* fmt, va_list args);
using WaylandSetLogHandler = void (*)(WaylandLogHandler);

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
void ignoreWayland(const char*, va_list) {}

// A function of a library that is already in the process, or null. RTLD_NOLOAD: never loads a
// library that SDL did not bring in. The handle is kept, so the library stays as long as SDL's.
void* loadedSymbol(const char* library, const char* symbol) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return handle ? dlsym(handle, symbol) : nullptr;
}

// Wayland is reachable only through a socket named by WAYLAND_DISPLAY (absolute) or found in
// XDG_RUNTIME_DIR; without either the client library can only complain.
bool waylandUnreachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && display[0] == '/') return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return !runtime || runtime[0] == '\0';
}

}  // namespace

void quietLibraryNoise() {
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(
            loadedSymbol("libasound.so.2", "snd_lib_error_set_handler")))
        set(ignoreAlsa);
    if (waylandUnreachable()) {
        if (auto set = reinterpret_cast<WaylandSetLogHandler>(
                loadedSymbol("libwayland-client.so.0", "wl_log_set_handler_client")))
            set(ignoreWayland);
    }
}

}  // namespace plat
