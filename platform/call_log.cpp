/*
 * Keeps at most one listener with its context and hands it each noted call name, if one is
 * installed.
 */
#include "platform/call_log.h"

namespace plat {
namespace {
CallListener listener = nullptr;
void* listenerContext = nullptr;
}  // namespace

void listenToCalls(CallListener l, void* context) {
    listener = l;
    listenerContext = l ? context : nullptr;
}

void noteCall(const char* call) {
    if (listener) listener(listenerContext, call);
}

}  // namespace plat
