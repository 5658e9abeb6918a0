#pragma once
// The platform's record of its own calls: window creation and placement, the graphics device's
// creation, reset and texture upload, fonts, keyboard, sound and the host's presenter and audio
// output each name themselves as they happen. Tests of the start-up and shutdown order listen;
// the game and its hosts never do, and then noting a call is one test of a pointer.

namespace plat {

using CallListener = void (*)(void* context, const char* call);

// Installs the one listener (nullptr: none); the last one installed replaces the previous.
void listenToCalls(CallListener listener, void* context);
// Names a platform call to the listener, if there is one.
void noteCall(const char* call);

}  // namespace plat
