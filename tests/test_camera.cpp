// The view's vertical follow (lock, drift, margins), the opening's hold, visibility and the pointer.
#include <gtest/gtest.h>

#include "tests/test_game_world.h"
#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/owl.h"

namespace {

class Camera : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        cam = game->camera.get();
        cam->w = 800;
        cam->h = 500;
        game->player->state = 1;
    }
    Tcamera* cam = nullptr;
};

TEST_F(Camera, DriftRestsWithinItsSpeedOfTheTarget) {
    auto& p = *game->player;
    p.supported = 0;
    p.y = 1250;  // mid-view, away from the margins
    struct Case {
        float y;
        int target;
        float after;
    };
    const Case cases[] = {
        {1000, 1007, 1000},  // 7 below the target: stays, no snap
        {1000, 993, 1000},   // 7 above
        {1000, 1010, 1000},  // exactly speed away: still rests
        {1000, 1011, 1010},  // one more: a step of 10
        {1000, 970, 990},
    };
    for (const auto& c : cases) {
        cam->y = c.y;
        cam->toy(c.target);
        cam->update();
        EXPECT_FLOAT_EQ(cam->y, c.after) << c.y << " -> " << c.target;
        EXPECT_EQ(cam->_y, c.target);
    }
}

TEST_F(Camera, LockCentresOnTheStandingPlayer) {
    auto& p = *game->player;
    p.supported = 1;
    p.y = 1275;   // the centring view is at 1025
    cam->y = 1000;  // 25 from it, drifting to a target beyond it
    cam->toy(1100);
    cam->update();
    EXPECT_FLOAT_EQ(cam->y, 1010);  // 25 >= lockrange: a drift step
    cam->update();
    EXPECT_FLOAT_EQ(cam->y, 1025);  // 15: locks onto the exact centre
    EXPECT_EQ(cam->_y, 1100);       // the lock leaves the target alone
    cam->update();
    EXPECT_FLOAT_EQ(cam->y, 1025);
    p.supported = 0;  // in the air the drift toward the target resumes
    cam->update();
    EXPECT_FLOAT_EQ(cam->y, 1035);
}

TEST_F(Camera, MarginsKeepThePlayerOnScreenAndMoveTheTarget) {
    auto& p = *game->player;
    p.supported = 0;
    struct Case {
        int letterbox;
        float py;
        float expect;
    };
    const Case cases[] = {
        {0, 1010, 990},       // 10 below the top: pulled to 20
        {0, 1470, 1010},      // 470 down a 500 view: pulled to 460
        {0, 1020, 1000},      // exactly 20: no pull
        {0, 1460, 1000},      // exactly 460: no pull
        {1, 1050, 966},       // letterboxed: 84 below the top
        {1, 1420, 1024},      // letterboxed: 104 above the bottom
    };
    for (const auto& c : cases) {
        game->letterbox = c.letterbox;
        cam->y = 1000;
        cam->toy(1000);
        p.y = c.py;
        cam->update();
        EXPECT_FLOAT_EQ(cam->y, c.expect) << c.py;
        EXPECT_EQ(cam->_y, static_cast<int>(c.expect)) << c.py;
        cam->update();  // the target moved with the view: no drift back
        EXPECT_FLOAT_EQ(cam->y, c.expect) << c.py;
    }
    game->letterbox = 0;
    float x = cam->x = 123;
    p.y = 99999;
    cam->update();
    EXPECT_FLOAT_EQ(cam->x, x);  // the follow never moves the view sideways
}

TEST_F(Camera, BeforeControlWithoutAnOwlTheViewStays) {
    for (int s : {0, -1, -2}) {
        game->player->state = s;
        game->player->y = 5000;
        cam->x = 7;
        cam->y = 8;
        cam->update();
        EXPECT_FLOAT_EQ(cam->x, 7);
        EXPECT_FLOAT_EQ(cam->y, 8);
    }
}

TEST_F(Camera, WhileTheNewCheeseFallsTheLastCheeseIsCentred) {
    auto c1 = std::make_shared<Tcheese>();
    auto c2 = std::make_shared<Tcheese>();
    game->put(c1, 1000, 1000);
    game->put(c2, 3000, 2000);
    game->player->state = -2;
    cam->update();
    EXPECT_FLOAT_EQ(cam->x, 3000 - 400);
    EXPECT_FLOAT_EQ(cam->y, 2000 - 250);
    game->player->state = -1;  // only in state -2
    cam->x = cam->y = 0;
    cam->update();
    EXPECT_FLOAT_EQ(cam->x, 0);
}

TEST_F(Camera, BeforeControlTheLastOwlDecides) {
    auto flying = std::make_shared<Towl>();
    auto idle = std::make_shared<Towl>();
    game->put(flying, 2000, 300);
    game->put(idle, 4000, 900);
    flying->state = 1;
    idle->state = 0;
    auto& p = *game->player;
    p.state = 0;
    p.x = 1000;
    p.y = 700;
    cam->update();  // the idle owl comes last: the view is centred on the player
    EXPECT_FLOAT_EQ(cam->x, 1000 - 400);
    EXPECT_FLOAT_EQ(cam->y, 700 - 250);
    idle->state = 2;
    cam->update();
    EXPECT_FLOAT_EQ(cam->x, 4000 - 400);
    EXPECT_FLOAT_EQ(cam->y, 900 - 250);
    // State -2: the cheese is centred even while an owl flies.
    auto cheese = std::make_shared<Tcheese>();
    game->put(cheese, 3000, 100);
    p.state = -2;
    cam->update();
    EXPECT_FLOAT_EQ(cam->x, 3000 - 400);
    EXPECT_FLOAT_EQ(cam->y, 100 - 250);
}

TEST_F(Camera, SeesTheCentreWithinFourHundredPixels) {
    cam->x = 1000;
    cam->y = 2000;
    struct Case {
        float x, y;
        int expect;
    };
    const Case cases[] = {
        {600, 2200, 1},  {599, 2200, 0},  {2200, 2200, 1}, {2201, 2200, 0},
        {1500, 1600, 1}, {1500, 1599, 0}, {1500, 2900, 1}, {1500, 2901, 0},
    };
    for (const auto& c : cases) {
        Tpoint p;
        p.x = c.x;
        p.y = c.y;
        EXPECT_EQ(cam->sees(p), c.expect) << c.x << "," << c.y;
    }
    cam->tox(-5);
    EXPECT_FLOAT_EQ(cam->x, -5);
}

TEST_F(Camera, PointerCountsClicksBetweenFrames) {
    plat::ResetInput();
    plat::InjectMouseMove(30, 40);
    plat::InjectMouseButton(1, true);
    plat::InjectMouseButton(1, false);
    plat::InjectMouseButton(1, true);
    plat::InjectMouseButton(1, false);
    game->mouse->update();
    EXPECT_FLOAT_EQ(game->mouse->x, 30);
    EXPECT_FLOAT_EQ(game->mouse->y, 40);
    EXPECT_EQ(game->mouse->hit, 2);
    plat::InjectMouseButton(1, true);
    game->mouse->update();
    game->mouse->update();
    EXPECT_EQ(game->mouse->hit, 0);
    EXPECT_NE(game->mouse->down, 0);
    plat::ResetInput();
}

}  // namespace
