/*
 * Emulates a keyboard input device whose steps can be made to fail on demand. createInputSystem
 * makes the system, which creates a keyboard only when the host reports one. The device needs its
 * data format set before acquire succeeds, and getState reads only while acquired. Every method
 * consults the shared keyboardFaults flags first, so a set flag forces that step's failure.
 */
#include "platform/keyboard.h"

#include <cstring>
#include <new>

#include "platform/call_log.h"
#include "platform/host.h"

namespace plat {

KeyboardFaults& keyboardFaults() {
    // A function-local static: one instance shared by every caller, built on first use.
    static KeyboardFaults faults;
    return faults;
}

Result createInputSystem(InputSystem** out) {
    noteCall("createInputSystem");
    if (!out) return kInvalidArg;
    *out = nullptr;
    if (keyboardFaults().createSystem) return kFail;
    *out = new (std::nothrow) InputSystem();
    return *out ? kOk : kOutOfMemory;
}

Result InputSystem::createKeyboard(KeyboardDevice** out) {
    noteCall("createKeyboard");
    if (!out) return kInvalidArg;
    *out = nullptr;
    if (keyboardFaults().createDevice || !host().keyboardAvailable()) return kFail;
    *out = new (std::nothrow) KeyboardDevice();
    return *out ? kOk : kOutOfMemory;
}

Result KeyboardDevice::setDataFormat(KeyboardFormat format) {
    if (keyboardFaults().dataFormat || format != KeyboardFormat::Bytes256) return kInvalidArg;
    if (acquired_) return kFail;  // the format is fixed while acquired
    format_ = format;
    return kOk;
}

Result KeyboardDevice::setCooperativeLevel(WindowHandle window, uint32_t flags) {
    if (keyboardFaults().cooperativeLevel || !window) return kInvalidArg;
    // Each pair needs exactly one flag: Exclusive|Foreground passes, while Exclusive|NonExclusive
    // or no sharing flag at all fails.
    const bool oneSharing = ((flags & coop::Exclusive) != 0) != ((flags & coop::NonExclusive) != 0);
    const bool oneScope = ((flags & coop::Foreground) != 0) != ((flags & coop::Background) != 0);
    return (oneSharing && oneScope) ? kOk : kInvalidArg;
}

Result KeyboardDevice::acquire() {
    // A failed acquire also drops an earlier acquisition.
    if (keyboardFaults().acquire || format_ == KeyboardFormat::None) {
        acquired_ = false;
        return kNotAcquired;
    }
    // A repeated acquire is not an error; it reports kFalse.
    if (acquired_) return kFalse;
    acquired_ = true;
    return kOk;
}

Result KeyboardDevice::unacquire() {
    noteCall("unacquireKeyboard");
    if (!acquired_) return kFalse;
    acquired_ = false;
    return kOk;
}

Result KeyboardDevice::getState(uint32_t size, uint8_t* state) {
    if (!state || size != kKeyboardStateSize) return kInvalidArg;
    if (!acquired_) return kNotAcquired;
    // On a failed read the buffer is zeroed, so no key reads as held.
    if (keyboardFaults().read || !host().readKeyboard(state)) {
        std::memset(state, 0, size);
        return kFail;
    }
    return kOk;
}

}  // namespace plat
