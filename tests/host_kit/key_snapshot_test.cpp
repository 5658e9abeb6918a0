// The snapshot built from key events: every tap shows as a press, held keys stay down, sources
// share keys, and losing the focus lets everything go.
#include "platform/host_kit/key_snapshot.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

constexpr uint8_t kKey = 0x39;
constexpr uint32_t kPad = 1u << 1;

// A script of steps on one key: 'd'/'u' the keyboard presses/releases it, 'D'/'U' a pad does,
// 'f' the focus is lost, 's' a snapshot is taken. The result is one letter per snapshot:
// '#' the key reads down, '.' it reads up.
std::string run(const std::string& steps) {
    KeySnapshot keys;
    std::string shown;
    uint8_t state[256];
    for (char step : steps) {
        switch (step) {
            case 'd':
                keys.press(kKey, KeySnapshot::kKeyboard);
                break;
            case 'u':
                keys.release(kKey, KeySnapshot::kKeyboard);
                break;
            case 'D':
                keys.press(kKey, kPad);
                break;
            case 'U':
                keys.release(kKey, kPad);
                break;
            case 'x':
                keys.releaseSources(kPad);
                break;
            case 'f':
                keys.releaseAll();
                break;
            case 's':
                keys.take(state);
                shown += state[kKey] == 0x80 ? '#' : '.';
                for (int i = 0; i < 256; ++i)
                    if (i != kKey) {
                        EXPECT_EQ(state[i], 0) << "key " << i << " after " << steps;
                    }
                break;
            default:
                ADD_FAILURE() << "bad step " << step;
        }
    }
    return shown;
}

struct Case {
    const char* what;
    const char* steps;
    const char* shown;
};

const Case kCases[] = {
    {"a tap between two snapshots reads down once", "sdus s", ".#."},
    {"a held key reads down until released", "sd s s u s", ".##."},
    {"two taps between snapshots read as two presses", "dudu s s s s", "#.#."},
    {"a release and press again while shown down reads up once", "d s u d s s s", "#.##"},
    {"auto-repeat is no new press", "d d d s u s", "#."},
    {"queued taps are capped", "dudududududu s s s s s s s s s s", "#.#.#.#..."},
    {"losing the focus lets the key go and forgets queued taps", "d s f s dudu f s", "#.."},
    {"a key held by the keyboard and a pad is up only when both let go", "dD s u s U s", "##."},
    {"a tap on a key a pad holds is no new press", "D s du s U s", "##."},
    {"a pad unplugged lets its keys go", "D s x s", "#."},
    {"a pad press before the keyboard releases is one press", "d s D u s U s", "##."},
};

TEST(KeySnapshot, EventsBecomeSnapshots) {
    for (const Case& c : kCases) {
        std::string steps;
        for (const char* p = c.steps; *p; ++p)
            if (*p != ' ') steps += *p;
        EXPECT_EQ(run(steps), c.shown) << c.what;
    }
}

TEST(KeySnapshot, KeysAreIndependent) {
    KeySnapshot keys;
    uint8_t state[256];
    keys.press(0x2C, KeySnapshot::kKeyboard);
    keys.release(0x2C, KeySnapshot::kKeyboard);
    keys.press(0xC8, KeySnapshot::kKeyboard);
    keys.take(state);
    EXPECT_EQ(state[0x2C], 0x80);
    EXPECT_EQ(state[0xC8], 0x80);
    keys.take(state);
    EXPECT_EQ(state[0x2C], 0);
    EXPECT_EQ(state[0xC8], 0x80);
}

}  // namespace
}  // namespace plat
