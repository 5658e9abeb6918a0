/*
 * Turns the window's ToggleFullscreen command into the single F1 or F2 key press the window
 * procedure already handles, remembering in lastWindowedMode which window to come back to. It also
 * picks a start mode that fits the usable screen area. installFullscreenToggle must run before the
 * first command so that the remembered window matches the starting one.
 */
#include "app/comfort.h"

#include "app/shell.h"
#include "platform/window.h"

namespace comfort {
namespace {

int32_t lastWindowedMode = 2;

void toggleFullscreen(plat::WindowHandle window, uintptr_t command) {
    if (command != plat::command::ToggleFullscreen) return;
    uint8_t key;
    if (displayMode != 0) {
        lastWindowedMode = displayMode;
        key = displayMode == 2 ? plat::vk::F1 : plat::vk::F2;  // 2 -> 0, 1 -> 0
    } else {
        key = lastWindowedMode == 1 ? plat::vk::F1 : plat::vk::F2;  // 0 -> 1, 0 -> 2
    }
    // The window procedure's own key: the same mode change, device reset and placement.
    plat::sendMessage(window, plat::msg::KeyDown, key, 0);
}

}  // namespace

void installFullscreenToggle(int32_t windowedMode) {
    // Any value but 1, full screen's 0 included, counts as the 640 x 480 window, so leaving full
    // screen always lands on mode 1 or 2.
    lastWindowedMode = windowedMode == 1 ? 1 : 2;
    plat::setCommandHandler(toggleFullscreen);
}

int32_t fittingStartMode(int32_t mode, int usableWidth, int usableHeight, bool askedByName) {
    if (mode != 2 || askedByName) return mode;
    plat::Rect rect{0, 0, 640, 480};
    plat::adjustWindowRect(rect, plat::style::PopupWindow | plat::style::DlgFrame);
    // The frame-adjusted rectangle is the whole outer window, so the frame's borders count against
    // the usable area too.
    const bool fits =
        rect.right - rect.left <= usableWidth && rect.bottom - rect.top <= usableHeight;
    return fits ? 2 : 1;
}

}  // namespace comfort
