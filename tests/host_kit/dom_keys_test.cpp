// A browser's keys: the game's keys by position (`code`), the window's by meaning (`key`), and
// the browser kept from scrolling or opening help on the game's keys only.
#include "platform/host_kit/dom_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace plat {
namespace {

TEST(DomKeys, GameKeysGoByPosition) {
    struct Case {
        const char* code;
        uint8_t scan;
    };
    const Case cases[] = {
        {"ArrowUp", scan::Up},
        {"ArrowDown", scan::Down},
        {"ArrowLeft", scan::Left},
        {"ArrowRight", scan::Right},
        {"Enter", scan::Return},
        {"KeyZ", scan::Z},
        {"KeyX", scan::X},
        {"KeyC", scan::C},
        {"KeyV", scan::V},
        {"Space", scan::Space},
        {"Escape", scan::Escape},
        {"F1", scan::F1},
        {"F2", scan::F2},
        {"NumpadEnter", 0x9C},
        {"KeyY", 0},
        {"Numpad8", 0},
        {"", 0},
        {"arrowup", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(domCodeScan(c.code), c.scan) << (c.code ? c.code : "null");
}

TEST(DomKeys, WindowKeysGoByMeaning) {
    struct Case {
        const char* key;
        uint8_t virtualKey;
    };
    const Case cases[] = {
        {"Escape", vk::Escape},
        {"Esc", vk::Escape},
        {"F1", vk::F1},
        {"F2", vk::F2},
        {"z", 'Z'},
        {"Q", 'Q'},
        {"F3", 0},
        {"ArrowUp", 0},
        {" ", 0},
        {"é", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(domKeyVirtualKey(c.key), c.virtualKey) << (c.key ? c.key : "null");
}

TEST(DomKeys, TheBrowserKeepsItsOwnKeys) {
    EXPECT_TRUE(domKeyIsTheGames("ArrowDown", "ArrowDown"));  // no scrolling
    EXPECT_TRUE(domKeyIsTheGames("Space", " "));
    EXPECT_TRUE(domKeyIsTheGames("F1", "F1"));  // no help page
    EXPECT_TRUE(domKeyIsTheGames("Digit1", "F2"));
    EXPECT_FALSE(domKeyIsTheGames("Escape", "Escape"));  // leaves full screen as usual
    EXPECT_FALSE(domKeyIsTheGames("F5", "F5"));
    EXPECT_FALSE(domKeyIsTheGames("KeyR", "r"));
    EXPECT_FALSE(domKeyIsTheGames("F11", "F11"));
}

}  // namespace
}  // namespace plat
