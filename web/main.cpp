// marlovek in a page: the game on the browser host. When a game ends (Escape) the page says so
// and offers another, which starts from the program's start values, as a new run would.

#include <emscripten.h>

#include "app/program_state.h"
#include "app/shell.h"
#include "game/objects.h"
#include "game/scene.h"
#include "platform/web/web_host.h"

extern "C" void web_game_ended(int code);  // suspends until the player asks for another game

// For the page's tests (tests/web): a few of the game's values, read only.
extern "C" EMSCRIPTEN_KEEPALIVE int marlovek_web_probe(int what) {
    switch (what) {
        case 0:
            return scene;
        case 1:
            return static_cast<int>(objects[0].x);  // the submarine, in play
        case 2: {
            int torpedoes = 0;
            for (const ObjectRecord& o : objects) torpedoes += o.inUse && o.kind == kindTorpedo;
            return torpedoes;
        }
        case 3:
            return displayMode;
        case 4:
            return appActive ? 1 : 0;
        default:
            return -1;
    }
}

int main() {
    for (;;) {
        int code = 0;
        {
            plat::WebHost host;
            plat::setHost(&host);
            code = winMain();
            plat::setHost(nullptr);
        }
        web_game_ended(code);
        resetProgramState();
    }
}
