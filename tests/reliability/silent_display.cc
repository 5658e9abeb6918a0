// A display server that never answers: it listens on 127.0.0.1 at the TCP port of X display
// number N (6000 + N), accepts every connection and keeps it open without sending a byte.
// It prints the display number it took (the first free one from 50) and a newline, and ends
// by itself after the number of seconds given as its argument (default 120).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int lifetime = argc > 1 ? std::atoi(argv[1]) : 120;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return 1;
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int display = -1;
    for (int n = 50; n < 100 && display < 0; ++n) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(6000 + n));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) display = n;
    }
    if (display < 0 || listen(listener, 16) != 0) {
        std::fprintf(stderr, "silent_display: no free display number\n");
        return 1;
    }
    std::printf("%d\n", display);
    std::fflush(stdout);
    alarm(static_cast<unsigned>(lifetime));
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        (void)connection;  // held open, never read from or written to
    }
}
