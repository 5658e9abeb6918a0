// The message loop of an inactive application waits for the host instead of spinning, and only
// then: an active application, a queued message or a posted quit never waits.
#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/window.h"

namespace {

class WaitCountingHost : public plat::HeadlessHost {
  public:
    void waitForEvents(int timeoutMs) override {
        ++waits;
        lastTimeout = timeoutMs;
        if (activateOnWait) setActive(true);  // the user comes back during the wait
        if (waits == keyAtWait) pressWindowKey(plat::vk::Escape);
        if (waits == resumeAtWait) holdFrames(false);
    }
    int waits = 0;
    int lastTimeout = 0;
    bool activateOnWait = false;
    int keyAtWait = -1;     // a key-down arrives during this wait
    int resumeAtWait = -1;  // the player ends the pause during this wait
};

class PeekWaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::setHost(&host);
        plat::resetWindowing();
        plat::WindowClass c;
        c.procedure = plat::defWindowProc;
        c.className = "test";
        plat::registerClass(c);
        window = plat::createWindow("test", "test", plat::style::Visible, 0, 0, 320, 240);
        ASSERT_TRUE(plat::applicationActive());
        drain();
    }
    void TearDown() override {
        plat::resetWindowing();
        plat::setHost(nullptr);
    }
    void drain() {
        plat::Message m;
        while (plat::peekMessage(m)) plat::dispatchMessage(m);
    }

    WaitCountingHost host;
    plat::WindowHandle window = nullptr;
};

TEST_F(PeekWaitTest, ActiveLoopNeverWaits) {
    host.waits = 0;
    plat::Message m;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(plat::peekMessage(m));
    EXPECT_EQ(host.waits, 0);
}

TEST_F(PeekWaitTest, InactiveLoopWaitsOncePerEmptyTurn) {
    host.setActive(false);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m));  // the deactivation itself: no wait, it was queued
    EXPECT_EQ(m.message, plat::msg::ActivateApp);
    EXPECT_EQ(host.waits, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(plat::peekMessage(m));
    EXPECT_EQ(host.waits, 3);
    EXPECT_GT(host.lastTimeout, 0);
    EXPECT_LE(host.lastTimeout, 100);
}

TEST_F(PeekWaitTest, WhatArrivesDuringTheWaitIsTakenInTheSameTurn) {
    host.setActive(false);
    drain();
    host.activateOnWait = true;
    host.waits = 0;
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(host.waits, 1);
    EXPECT_EQ(m.message, plat::msg::ActivateApp);
    EXPECT_EQ(m.wParam, 1u);
}

TEST_F(PeekWaitTest, QueuedMessagesAndQuitAreTakenWithoutWaiting) {
    host.setActive(false);
    drain();
    host.waits = 0;
    plat::postMessage(window, plat::msg::KeyDown, plat::vk::F1, 0);
    plat::postQuitMessage(0);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(m.message, plat::msg::KeyDown);
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(m.message, plat::msg::Quit);
    EXPECT_EQ(host.waits, 0);
}

}  // namespace

// The player's pause: the loop never finds an empty queue (so no frame can run) and naps as an
// inactive one does, yet every message still comes through, one per call, and the game is not
// told anything.
TEST_F(PeekWaitTest, HeldFramesWaitUntilAMessageOrTheEndOfTheHold) {
    host.holdFrames(true);
    host.keyAtWait = 3;
    host.resumeAtWait = 5;
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m));  // blocks through three naps, then the key comes
    EXPECT_EQ(m.message, plat::msg::KeyDown);
    EXPECT_EQ(m.wParam, plat::vk::Escape);
    EXPECT_EQ(host.waits, 3);
    EXPECT_EQ(host.lastTimeout, 100);
    EXPECT_FALSE(plat::peekMessage(m));  // naps on until the hold ends: then a frame may run
    EXPECT_EQ(host.waits, 5);
    EXPECT_TRUE(plat::applicationActive());
    EXPECT_FALSE(plat::peekMessage(m));  // no hold: no nap
    EXPECT_EQ(host.waits, 5);
}
