#include "platform/sdl/display_guard.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {
namespace {

volatile sig_atomic_t probeChild = 0;  // the probing child while it runs, else 0

// SIGTERM or SIGINT while the display is being opened: stop the probe and end the process with
// the signal's default action, so that whoever sent it sees the process die of it.
void endNow(int sig) {
    const pid_t child = probeChild;
    if (child > 0) kill(child, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Puts `endNow` in place of the SIGTERM and SIGINT handlers for its lifetime (a signal the
// process was told to ignore stays ignored), then restores the ones that were there.
class EndOnSignal {
  public:
    EndOnSignal() {
        struct sigaction act {};
        act.sa_handler = endNow;
        sigemptyset(&act.sa_mask);
        for (int i = 0; i < kCount; ++i) {
            sigaction(kSignals[i], nullptr, &saved_[i]);
            if (saved_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &act, nullptr);
        }
    }
    ~EndOnSignal() {
        for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
    }
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

  private:
    static constexpr int kCount = 2;
    static constexpr int kSignals[kCount] = {SIGTERM, SIGINT};
    struct sigaction saved_[kCount] {};
};

int64_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

enum class Probe { Finished, TimedOut, NotRun };

void endProbe();

// Runs SDL's video start-up in a child process and waits for it at most `timeLimitMs`. The child
// only reports that the start-up returned; whether it succeeded the caller learns from its own.
// A child that answered keeps its connection open until `endProbe`: an X server whose last
// client leaves resets itself, and a game connecting during that reset would find no display.
Probe probeDisplay(int timeLimitMs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return Probe::NotRun;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return Probe::NotRun;
    }
    if (pid == 0) {
        // The child never outlives the game, and leaves without running any exit code.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        close(fds[0]);
        // Whatever SDL has to say about the display, the game itself says it afterwards.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        const char done = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : 0;
        ssize_t ignored = write(fds[1], &done, 1);
        (void)ignored;
        if (done) {
            for (;;) pause();  // holds the connection until the game has its own
        }
        _exit(0);
    }
    probeChild = pid;
    close(fds[1]);
    const int64_t deadline = nowMs() + timeLimitMs;
    bool finished = false;
    for (;;) {
        const int64_t left = deadline - nowMs();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        finished = r > 0;  // the report, or the child gone (end of file)
        break;
    }
    close(fds[0]);
    if (finished) return Probe::Finished;  // the child lives on until endProbe
    endProbe();
    return Probe::TimedOut;
}

// Ends the probing child, if there is one, and reaps it.
void endProbe() {
    const pid_t pid = probeChild;
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    probeChild = 0;
}

}  // namespace

std::string displayTried() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::string out;
    if (driver && *driver)
        out = "the video driver \"" + std::string(driver) + "\" (SDL_VIDEODRIVER)";
    if (x11 && *x11) {
        if (!out.empty()) out += ", ";
        out += "the X display \"" + std::string(x11) + "\" (DISPLAY)";
    }
    if (wayland && *wayland) {
        if (!out.empty()) out += ", ";
        out += "the Wayland display \"" + std::string(wayland) + "\" (WAYLAND_DISPLAY)";
    }
    if (out.empty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "cannot open " + out;
}

bool startVideoWithTimeLimit(int timeLimitMs) {
    // Events first: this is where SDL installs its SIGTERM and SIGINT handlers, which turn a
    // signal during play into a quit event. They are set aside while the video starts.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "marlovek: no display: %s: %s\n", displayTried().c_str(),
                     SDL_GetError());
        return false;
    }
    EndOnSignal endOnSignal;
    if (probeDisplay(timeLimitMs) == Probe::TimedOut) {
        std::fprintf(stderr,
                     "marlovek: no display: %s: the display server did not answer within %d ms\n",
                     displayTried().c_str(), timeLimitMs);
        SDL_Quit();
        return false;
    }
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    endProbe();  // the game's own connection is open (or will not be): the probe may go
    if (!up) {
        std::fprintf(stderr, "marlovek: no display: %s: %s\n", displayTried().c_str(),
                     SDL_GetError());
        SDL_Quit();
        return false;
    }
    return true;
}

}  // namespace plat
