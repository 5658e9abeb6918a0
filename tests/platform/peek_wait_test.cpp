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
    }
    int waits = 0;
    int lastTimeout = 0;
    bool activateOnWait = false;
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
