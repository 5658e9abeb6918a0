// The window's message queue: what goes in (posted messages, what the host reports, a quit) and
// the order, one message per call, in which the message loop takes it out.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/window.h"

namespace {

namespace msg = plat::msg;
namespace vk = plat::vk;

intptr_t quietProc(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

// One thing done before the loop looks at the queue.
struct Step {
    enum Kind { Post, Quit, HostKey, HostClose, HostDeactivate } kind;
    uint32_t value = 0;  // Post: the message (its wParam counts the posts); Quit: the exit code;
                         // HostKey: the virtual key
    int times = 1;
};

struct Taken {
    uint32_t message;
    uintptr_t wParam;
    friend bool operator==(const Taken&, const Taken&) = default;
};
void PrintTo(const Taken& t, std::ostream* os) {
    *os << "{0x" << std::hex << t.message << std::dec << ", " << t.wParam << "}";
}

std::vector<Taken> posts(uint32_t message, uintptr_t first, uintptr_t count) {
    std::vector<Taken> out;
    for (uintptr_t i = 0; i < count; ++i) out.push_back({message, first + i});
    return out;
}

std::vector<Taken> cat(std::initializer_list<std::vector<Taken>> parts) {
    std::vector<Taken> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Taken> expected;  // in the order the loop takes them, one per call
};

class WindowQueue : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    void TearDown() override {
        plat::resetWindowing();
        plat::setHost(nullptr);
    }

    // A fresh queue and one visible window of an active application.
    void start() {
        plat::resetWindowing();
        plat::setHost(&host);
        posted = 0;
        plat::WindowClass cls;
        cls.procedure = quietProc;
        cls.className = "queue";
        ASSERT_TRUE(plat::registerClass(cls));
        window = plat::createWindow("queue", "", plat::style::Visible, 0, 0, 100, 100);
        ASSERT_NE(window, nullptr);
    }

    void apply(const Step& s) {
        for (int i = 0; i < s.times; ++i) {
            switch (s.kind) {
                case Step::Post:
                    plat::postMessage(window, s.value, posted++, 0);
                    break;
                case Step::Quit:
                    plat::postQuitMessage(static_cast<int>(s.value));
                    break;
                case Step::HostKey:
                    host.pressWindowKey(static_cast<uint8_t>(s.value));
                    break;
                case Step::HostClose:
                    host.requestClose();
                    break;
                case Step::HostDeactivate:
                    host.setActive(false);
                    break;
            }
        }
    }

    // Takes messages until none is left (or far more than the queue can hold).
    std::vector<Taken> drain() {
        std::vector<Taken> out;
        plat::Message m;
        for (int i = 0; i < 1000 && plat::peekMessage(m); ++i) out.push_back({m.message, m.wParam});
        return out;
    }

    plat::HeadlessHost host;
    plat::WindowHandle window = nullptr;
    uintptr_t posted = 0;
};

constexpr uint32_t kUser = 0x0400;  // a message of the program's own

TEST_F(WindowQueue, TakesMessagesInOrderOnePerCallWithQuitLast) {
    const Case cases[] = {
        {"empty: nothing", {}, {}},
        {"posted messages come out in posting order", {{Step::Post, kUser, 3}}, posts(kUser, 0, 3)},
        {"what the host reports joins the queue when the loop next looks, after what was posted",
         {{Step::Post, kUser}, {Step::HostKey, vk::F1}, {Step::Post, kUser + 1}},
         {{kUser, 0}, {kUser + 1, 1}, {msg::KeyDown, vk::F1}}},
        {"host events keep their order: key, deactivation, close",
         {{Step::HostKey, vk::Escape}, {Step::HostDeactivate}, {Step::HostClose}},
         {{msg::KeyDown, vk::Escape}, {msg::ActivateApp, 0}, {msg::Close, 0}}},
        {"quit comes after every queued message, even those posted after it",
         {{Step::Post, kUser}, {Step::Quit, 7}, {Step::Post, kUser}, {Step::HostKey, vk::F2}},
         {{kUser, 0}, {kUser, 1}, {msg::KeyDown, vk::F2}, {msg::Quit, 7}}},
        {"quit is taken once; a second quit before it is taken keeps the last code",
         {{Step::Quit, 1}, {Step::Quit, 2}},
         {{msg::Quit, 2}}},
        {"the queue holds 256 messages; more are dropped, quit still arrives",
         {{Step::Post, kUser, 300}, {Step::Quit, 0}},
         cat({posts(kUser, 0, 256), {{msg::Quit, 0}}})},
        {"a full queue drops what the host reports too",
         {{Step::Post, kUser, 256}, {Step::HostKey, vk::Escape}},
         posts(kUser, 0, 256)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        for (const Step& s : c.steps) apply(s);
        EXPECT_EQ(drain(), c.expected);
        // Drained: the next look finds nothing.
        plat::Message m;
        EXPECT_FALSE(plat::peekMessage(m));
    }
}

// The loop takes one message per turn: a message that arrives while others wait is taken only
// after them, one call each.
TEST_F(WindowQueue, EachCallTakesExactlyOneMessage) {
    plat::postMessage(window, kUser, 0, 0);
    plat::postMessage(window, kUser, 1, 0);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(m.window, window);
    plat::postMessage(window, kUser, 2, 0);
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(plat::peekMessage(m));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_FALSE(plat::peekMessage(m));
}

}  // namespace
