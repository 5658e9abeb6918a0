/*
 * Decides, per display refresh, whether the game ticks, by tracking when the next tick is due.
 */
#include "platform/host_kit/tick_pacer.h"

namespace plat {

bool TickPacer::refresh(double ms) {
    if (!started_ || ms - next_ > kLateMs) {
        started_ = true;
        next_ = ms + kTickMs;
        return true;
    }
    if (ms < next_ - kEarlyMs) return false;
    next_ += kTickMs;
    return true;
}

}  // namespace plat
