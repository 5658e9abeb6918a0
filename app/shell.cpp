/*
 * Starts the game window, runs the message loop and shuts the program down. winMain registers the
 * class, creates and places the window, then starts graphics, input, sound and fonts in that
 * order; a failure in graphics or input ends it with kStartFailedExitCode. The loop runs a frame
 * only when no message is waiting and appActive is set. Shutdown releases sound, input and
 * graphics, the reverse of their start.
 */
#include "app/shell.h"

#include "game/scene.h"
#include "input/input.h"
#include "render/draw.h"
#include "render/graphics.h"
#include "sound/sound.h"

plat::WindowHandle mainWindow = nullptr;
bool appActive = false;
int32_t displayMode = 2;

namespace {

// Called after each frame; setFrameObserver sets it and resetShellState clears it.
FrameObserver frameObserver = nullptr;

// The outer size of a window whose client area is 320 x 240.
void startupWindowSize(int& width, int& height) {
    plat::Rect rect{0, 0, 320, 240};
    // The 320 x 240 client rectangle is grown by the frame of this style, giving the outer size to
    // ask createWindow for.
    plat::adjustWindowRect(rect, plat::style::PopupWindow | plat::style::DlgFrame);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

void runFrame() {
    pollInput();
    clearFrame();
    // The scene is ticked and the frame ended only when beginFrame succeeds; the clear, the
    // presentation and the observer call happen on every frame.
    if (beginFrame()) {
        sceneTick();
        endFrame();
    }
    presentFrame();
    if (frameObserver) frameObserver();
}

}  // namespace

int winMain() {
    plat::WindowClass windowClass;
    windowClass.style = plat::classStyle::HRedraw | plat::classStyle::VRedraw;
    windowClass.procedure = windowProc;
    windowClass.iconResource = kIconResource;
    windowClass.arrowCursor = true;
    windowClass.blackBackground = true;
    windowClass.className = kWindowTitle;
    plat::registerClass(windowClass);

    const plat::Rect desktop = plat::desktopRect();
    int width = 0, height = 0;
    startupWindowSize(width, height);
    mainWindow =
        plat::createWindow(kWindowTitle, kWindowTitle,
                           plat::style::Visible | plat::style::SysMenu | plat::style::MinimizeBox,
                           desktop.right / 2 - 160, desktop.bottom / 2 - 120, width, height);
    plat::showWindow(mainWindow);
    plat::updateWindow(mainWindow);
    // Moves and sizes the window for the display mode in force at start-up.
    placeWindow(displayMode);

    // A start that fails says so in its exit code (the original reported success here).
    if (!createGraphics()) return kStartFailedExitCode;
    loadSpriteSheet();
    if (!initInput()) return kStartFailedExitCode;
    initSound();
    loadSoundSlot("res/piko.wav", 0);
    loadSoundSlot("res/ban.wav", 1);
    loadSoundSlot("res/syu.wav", 2);
    loadSoundSlot("res/gogo.wav", 3);
    loadSoundSlot("res/ga.wav", 4);
    createFonts();
    plat::showCursor(false);

    plat::Message message{};  // zero-filled: the first loop test does not see a quit
    // A waiting message is handled before any frame runs; while the program is inactive the loop
    // only handles messages.
    while (message.message != plat::msg::Quit) {
        if (plat::peekMessage(message)) {
            plat::translateMessage(message);
            plat::dispatchMessage(message);
        } else if (appActive) {
            runFrame();
        }
    }

    plat::showCursor(true);
    releaseSound();
    releaseInput();
    releaseGraphics();
    // The exit code is the quit message's wParam.
    return static_cast<int>(message.wParam);
}

void setFrameObserver(FrameObserver observer) {
    frameObserver = observer;
}

// The same values as the definitions above, so each run in one process starts as a fresh process
// would.
void resetShellState() {
    mainWindow = nullptr;
    appActive = false;
    displayMode = 2;
    frameObserver = nullptr;
}
