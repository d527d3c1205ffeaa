// The pause menu and the frame loop, driven headless through the pointer and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "menu.h"
#include "platform/platform.h"
#include "shell.h"
#include "tamsket/game.h"
#include "tamsket/sounds.h"
#include "tests/support.h"
#include "tests/test_switches_world.h"

using namespace plat;

namespace {

int g_fired = 0;
int countFiring() {
    ++g_fired;
    return 0;
}

// One start-up for the whole suite; each test begins from a fresh paused game in the window.
class Menu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shell::StartUp({testing_support::Source("tests/levels/menu_small.level")}); }
    void SetUp() override {
        ResetInput();
        GAMEWIDTH = 800;
        GAMEHEIGHT = 500;
        _newgame();
        game->paused = 1;
        frame();  // settle the pointer at (0, 0)
    }
    static bool frame() { return shell::Frame(); }
    static std::shared_ptr<UIbutton> button(const std::string& label) {
        for (const auto& b : menu->buttons)
            if (b->text == label) return b;
        return nullptr;
    }
    // Presses at (x0, y0), moves to (x1, y1) while held, releases there; one frame per step.
    static void click(int x0, int y0, int x1, int y1) {
        InjectMouseMove(x0, y0);
        InjectMouseButton(1, true);
        frame();
        InjectMouseMove(x1, y1);
        frame();
        InjectMouseButton(1, false);
        frame();
    }
};

TEST_F(Menu, LayoutInTheWindowAndAt1024) {
    EXPECT_EQ(menu->x, 305);
    EXPECT_EQ(menu->y, 120);
    const char* labels[] = {"Play Game", "New Game", "Toggle Music", "Full Screen", "Quit Game"};
    int k = 4;
    for (const char* l : labels) {
        auto b = button(l);
        ASSERT_TRUE(b) << l;
        EXPECT_EQ(b->x, 400);
        EXPECT_EQ(b->y, 120 + 25 * k++);
    }
    GAMEWIDTH = 1024;
    GAMEHEIGHT = 640;
    menu->show();
    EXPECT_EQ(menu->x, 417);
    EXPECT_EQ(button("Play Game")->x, 512);
    EXPECT_TRUE(button("Window")) << "the display switch reads Window in full screen";
    EXPECT_FALSE(button("Full Screen"));
    game->letterbox = 1;
    menu->show();
    EXPECT_EQ(menu->logo->y, 79);
    EXPECT_EQ(menu->logo->x, 1024 - 60);
    GAMEWIDTH = 800;
    GAMEHEIGHT = 500;
    game->letterbox = 0;
    menu->show();
    EXPECT_EQ(menu->logo->y, 15);
    EXPECT_TRUE(button("Full Screen"));
}

TEST_F(Menu, ButtonBoxIncludesItsEdges) {
    auto play = button("Play Game");  // 100 x 15 centred on (400, 220): x 350..450, y 213..227
    struct {
        int x, y, over;
    } cases[] = {{350, 213, 1}, {450, 227, 1}, {349, 220, 0}, {451, 220, 0}, {400, 212, 0}, {400, 228, 0}};
    for (auto c : cases) {
        game->mouse->x = static_cast<float>(c.x);
        game->mouse->y = static_cast<float>(c.y);
        EXPECT_EQ(play->mouseover(), c.over) << c.x << "," << c.y;
    }
}

TEST_F(Menu, ClickFiresOnReleaseOverTheSameButtonOnly) {
    click(400, 270, 400, 220);  // pressed on Toggle Music, dragged onto Play Game, released there
    EXPECT_EQ(game->paused, 0) << "a press dragged onto a button makes it go down and fire";
    game->paused = 1;
    // Pressed on Play Game, then moved and released over Quit Game within one frame: neither fires.
    InjectMouseMove(400, 220);
    InjectMouseButton(1, true);
    frame();
    InjectMouseMove(400, 320);
    InjectMouseButton(1, false);
    frame();
    EXPECT_EQ(game->paused, 1);
    EXPECT_EQ(game->over, 0);
    // Held down over Play Game: nothing yet; the release fires in that frame.
    InjectMouseMove(400, 220);
    InjectMouseButton(1, true);
    frame();
    EXPECT_EQ(button("Play Game")->down, 1);
    EXPECT_EQ(game->paused, 1);
    InjectMouseButton(1, false);
    frame();
    EXPECT_EQ(game->paused, 0);
}

TEST_F(Menu, AClickInsideOneFrameAndALongPressEachFireOnce) {
    auto play = button("Play Game");
    play->fun = countFiring;
    struct {
        int heldFrames;
        const char* what;
    } cases[] = {
        {0, "pressed and released between two frames"}, {1, "released in the next frame"}, {40, "held for 40 frames"}};
    for (const auto& c : cases) {
        g_fired = 0;
        InjectMouseMove(400, 220);
        InjectMouseButton(1, true);
        for (int i = 0; i < c.heldFrames; ++i) frame();
        InjectMouseButton(1, false);
        frame();
        // A tap is seen held in this frame and released in the next; a longer press fires now.
        EXPECT_EQ(g_fired, c.heldFrames == 0 ? 0 : 1) << c.what;
        EXPECT_EQ(play->down, c.heldFrames == 0 ? 1 : 0) << c.what;
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(g_fired, 1) << c.what << ": fires once";
        EXPECT_EQ(play->down, 0) << c.what;
    }
    play->fun = _play;
}

TEST_F(Menu, EscTogglesOncePerFrameHoweverOftenPressed) {
    InjectKey(KEY_ESCAPE, true);
    InjectKey(KEY_ESCAPE, false);
    InjectKey(KEY_ESCAPE, true);
    InjectKey(KEY_ESCAPE, false);
    frame();
    EXPECT_EQ(game->paused, 0);
    InjectKey(KEY_ESCAPE, true);
    frame();
    EXPECT_EQ(game->paused, 1);
    InjectKey(KEY_ESCAPE, false);
}

TEST_F(Menu, NewGameStartsAFreshRunAndHidesTheMenu) {
    soundtrack->ticker = 1;
    game->echo("old line");
    auto old = game;
    click(400, 245, 400, 245);
    EXPECT_NE(game, old);
    EXPECT_EQ(soundtrack->ticker, 0);
    EXPECT_EQ(game->paused, 0) << "the new game runs from the next frame";
    EXPECT_EQ(game->output->Count(), 0u);
    EXPECT_GT(game->Count(), 0u) << "the level was loaded again";
}

TEST_F(Menu, QuitEndsTheLoopBeforeAnotherFrame) {
    click(400, 320, 400, 320);
    EXPECT_EQ(game->over, 1);
    EXPECT_FALSE(frame());
}

// The logo's caption is written on the plaque's dark band: no pixel that the caption changes lies
// on a bright pixel of the picture (its brass frame, cog or title) or beside the picture. Its
// descenders may hang below the picture's lower edge, where the band ends.
TEST_F(Menu, LogoCaptionKeepsOffTheBrass) {
    Tlogo& logo = *menu->logo;
    logo.update();  // placed; the pointer at (0, 0) is not over it
    SetImageFont(verdana);
    auto withCaption = switch_tests::Painted([&] { logo.draw(); });
    auto pictureOnly = switch_tests::Painted([&] {
        SetColor(220, 220, 220);
        DrawImage(logo.img, static_cast<float>(logo.x), static_cast<float>(logo.y), 0);
        SetColor(255, 255, 255);
    });
    const Image& pic = *logo.img;
    int left = logo.x - static_cast<int>(pic.handleX), top = logo.y - static_cast<int>(pic.handleY);
    int ink = 0, astray = 0;
    std::string where;
    for (int y = 0; y < GAMEHEIGHT; ++y)
        for (int x = 0; x < GAMEWIDTH; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * GAMEWIDTH + x) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(withCaption[i + c]) - int(pictureOnly[i + c])));
            if (d <= 40) continue;
            ++ink;
            int px = x - left, py = y - top;
            bool clear = px >= 0 && px < pic.width && py >= 0;
            if (clear && py < pic.height) {
                const std::uint8_t* p = &pic.pixels[0][(static_cast<std::size_t>(py) * pic.width + px) * 4];
                clear = p[3] < 40 || std::max({p[0], p[1], p[2]}) <= 60;
            }
            if (!clear && astray++ < 8) where += " (" + std::to_string(px) + "," + std::to_string(py) + ")";
        }
    EXPECT_GT(ink, 40) << "the caption is drawn";
    EXPECT_EQ(astray, 0) << "caption pixels over the picture's brass or beside it, in the picture's coordinates:"
                         << where;
}

// A level that fails to load says so from the very first frame, before the menu has ever set a
// font: the frame differs from an empty level's exactly where the message line stands.
TEST(Shell, AFailedLevelShowsItsLineInFrameOne) {
    std::string dir = testing::TempDir();
    std::string broken = dir + "menu_broken.level";
    {
        std::FILE* f = std::fopen(broken.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs("put(\"floor1\", 100, 100)\nput(\n", f);
        std::fclose(f);
    }
    auto frameOne = [&](const std::string& level, const std::string& png) {
        auto r = testing_support::Run(testing_support::SimBinary(), {level, "--frames", "1", "--shot", "1:" + png});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return LoadImage(png, 0);
    };
    TImage empty = frameOne(testing_support::Source("tests/levels/script_empty.level"), dir + "menu_empty.png");
    ASSERT_FALSE(empty->empty());
    struct {
        std::string level, what;
    } cases[] = {{dir + "menu_missing.level", "error 404"}, {broken, "a script that does not compile"}};
    for (const auto& c : cases) {
        TImage shot = frameOne(c.level, dir + "menu_failed.png");
        ASSERT_FALSE(shot->empty()) << c.what;
        const auto &a = shot->pixels[0], &b = empty->pixels[0];
        int inLine = 0, elsewhere = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 800; ++x) {
                std::size_t i = (static_cast<std::size_t>(y) * 800 + x) * 4;
                int d = std::max({std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])});
                if (d <= 60) continue;
                // The newest line has its top-left at (12, 500 - 24).
                if (y >= 476 && y < 476 + 12 && x >= 12)
                    ++inLine;
                else
                    ++elsewhere;
            }
        EXPECT_GT(inLine, 30) << c.what << ": the message line is drawn in frame 1";
        EXPECT_EQ(elsewhere, 0) << c.what;
    }
}

TEST(Shell, LevelArgumentRule) {
    EXPECT_EQ(shell::ChooseLevel({}), "incbin::fun.level");
    EXPECT_EQ(shell::ChooseLevel({"notes.txt"}), "incbin::fun.level");
    EXPECT_EQ(shell::ChooseLevel({"my.LEVEL"}), "incbin::fun.level") << "the test is case-sensitive";
    EXPECT_EQ(shell::ChooseLevel({"/tmp/a.level"}), "/tmp/a.level");
    EXPECT_EQ(shell::ChooseLevel({"/tmp/x.level.bak"}), "/tmp/x.level.bak") << "\".level\" anywhere";
    EXPECT_EQ(shell::ChooseLevel({"notes.txt", "b.level"}), "incbin::fun.level") << "only the first argument counts";
}

}  // namespace
