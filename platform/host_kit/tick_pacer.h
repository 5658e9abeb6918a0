#pragma once
// The game's 60 Hz retrace from a display's own refreshes, at whatever rate the display runs
// (60, 75, 120, 144 Hz): told the time of each refresh, it says which of them is the game's next
// tick. Ticks keep an ideal rhythm of 60 a second, each due a sixtieth of a second after the one
// before, and a refresh counts for a tick due less than a fifth of a tick later, so a 60 Hz
// display ticks on every refresh despite jitter, a 120 Hz one on every second and a 144 Hz one
// on every second or third. A refresh long after the tick was due (the page was hidden, the
// machine was slow) ticks at once and starts a new rhythm: there is never more than one tick a
// refresh, and no burst to catch up. No host library here; the web host feeds it
// requestAnimationFrame's times.

namespace plat {

class TickPacer {
  public:
    static constexpr double kTickMs = 1000.0 / 60.0;
    static constexpr double kEarlyMs = kTickMs / 5;  // a refresh this early still ticks
    static constexpr double kLateMs = 2 * kTickMs;   // later than this starts a new rhythm

    // A refresh at `ms` (a clock in milliseconds): true when it is the game's next tick.
    bool refresh(double ms);
    // Forgets the rhythm: the next refresh ticks.
    void reset() { started_ = false; }

  private:
    bool started_ = false;
    double next_ = 0;  // when the next tick is due
};

}  // namespace plat
