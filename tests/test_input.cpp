// Polled input as the headless back end feeds it.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/input.h"

using namespace plat;

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        SetBackend(Backend::Headless);
        ResetInput();
    }
};

TEST_F(Input, KeyHitCountsPressesSinceTheLastCall) {
    for (int key : {KEY_ESCAPE, KEY_SPACE, KEY_LEFT, KEY_RIGHT}) {
        SCOPED_TRACE(key);
        InjectKey(key, true);
        InjectKey(key, false);
        InjectKey(key, true);
        InjectKey(key, false);
        EXPECT_EQ(KeyHit(key), 2);
        EXPECT_EQ(KeyHit(key), 0);  // reading cleared it
        Flip(1);
        EXPECT_FALSE(KeyDown(key));
    }
}

// What the game reads of a key and of the mouse button, frame by frame. In the scripts 'd' is a
// press, 'u' a release, and '.' a frame: the game reads whether it is held, then the frame is
// flipped.
TEST_F(Input, ATapBetweenTwoFramesIsSeenHeldForOneFrame) {
    struct Device {
        const char* name;
        void (*set)(bool);
        bool (*held)();
    } devices[] = {{"key", [](bool d) { InjectKey(KEY_LEFT, d); }, [] { return KeyDown(KEY_LEFT); }},
                   {"mouse button", [](bool d) { InjectMouseButton(1, d); }, [] { return MouseDown(1); }}};
    struct {
        const char* events;
        const char* seen;
        const char* what;
    } cases[] = {
        {"du..", "10", "a tap between two frames: held in the next, released in the one after"},
        {"dudu..", "10", "two taps between two frames: still one frame"},
        {"d.u..", "100", "a press the game saw, released before the next frame: no frame more"},
        {"d...u..", "11100", "a long press"},
        {"dud..u.", "110", "tapped and pressed again: held on"},
        {".du.d.u.", "0110", "a tap, then a press in the next frame"},
    };
    for (const Device& dev : devices)
        for (const auto& c : cases) {
            ResetInput();
            std::string seen;
            for (const char* e = c.events; *e; ++e) {
                if (*e == '.') {
                    seen += dev.held() ? '1' : '0';
                    Flip(1);
                } else {
                    dev.set(*e == 'd');
                }
            }
            EXPECT_EQ(seen, c.seen) << dev.name << ", " << c.events << ": " << c.what;
        }
}

TEST_F(Input, HeldKeysAreDownAndCountOnce) {
    InjectKey(KEY_RIGHT, true);
    InjectKey(KEY_RIGHT, true);  // still held: not a new press
    EXPECT_TRUE(KeyDown(KEY_RIGHT));
    EXPECT_FALSE(KeyDown(KEY_LEFT));
    EXPECT_EQ(KeyHit(KEY_RIGHT), 1);
    EXPECT_TRUE(KeyDown(KEY_RIGHT));  // KeyHit leaves the held state alone
    // A frame flipped in between changes nothing of it.
    Graphics(64, 64, 0, 60, 0);
    Flip(1);
    EXPECT_TRUE(KeyDown(KEY_RIGHT));
    EXPECT_EQ(KeyHit(KEY_RIGHT), 0);
    InjectKey(KEY_RIGHT, false);
    EXPECT_FALSE(KeyDown(KEY_RIGHT));
}

TEST_F(Input, MouseButtonAndPosition) {
    InjectMouseMove(120, 45);
    InjectMouseButton(1, true);
    EXPECT_EQ(MouseX(), 120);
    EXPECT_EQ(MouseY(), 45);
    EXPECT_TRUE(MouseDown(1));
    EXPECT_FALSE(MouseDown(2));
    InjectMouseButton(1, false);
    InjectMouseButton(1, true);
    EXPECT_EQ(MouseHit(2), 0);
    EXPECT_EQ(MouseHit(1), 2);
    EXPECT_EQ(MouseHit(1), 0);
}

TEST_F(Input, TerminateAndReset) {
    EXPECT_FALSE(AppTerminate());
    InjectTerminate();
    EXPECT_TRUE(AppTerminate());
    InjectKey(KEY_SPACE, true);
    InjectMouseMove(3, 4);
    ResetInput();
    EXPECT_FALSE(AppTerminate());
    EXPECT_FALSE(KeyDown(KEY_SPACE));
    EXPECT_EQ(KeyHit(KEY_SPACE), 0);
    EXPECT_EQ(MouseX(), 0);
}

TEST_F(Input, HeadlessOpenURLOnlyNotesTheAddress) {
    OpenURL("https://example.org/a b;$(touch /tmp/x)");
    EXPECT_EQ(LastOpenedURL(), "https://example.org/a b;$(touch /tmp/x)");
}

}  // namespace
