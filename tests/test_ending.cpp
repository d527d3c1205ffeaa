// The ending: the clock's bells send the owl to the drop point while the player is held, a new
// cheese falls with the view on it, the player takes control again when it lands at the world's
// floor, and the game is complete once he has pushed it left of x 20.
// ending_drop.level: the player 1 on a floor (2 to 4, top at 4177), the clock 5, the owl 6
// vanished at its hiding point.
#include <cmath>

#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/clock.h"
#include "tamsket/kinds/owl.h"
#include "tests/test_switches_world.h"

namespace {
using namespace switch_tests;
using testing_support::Player;

bool CentredOn(const Tpoint& p) {
    return game->camera->x == static_cast<float>(p.x - 400.0) && game->camera->y == static_cast<float>(p.y - 250.0);
}

class Ending : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetDrivenTime(12 * 3600 + 0.5);
        Level("ending_drop.level");  // the player under control, as after the opening
        soundtrack = std::make_shared<TsoundTrack>();
        owl = Get<Towl>(6);
        ASSERT_TRUE(owl);
        owl->once = 1;  // it cried in the opening
    }
    void TearDown() override { soundtrack.reset(); }
    // Frames of state 3 until the drop; checks that the player is held (and told so) in every one
    // and that the drop comes in the first frame that starts within `speed` of the drop point.
    // Returns the new cheese.
    std::shared_ptr<Tcheese> FlyToTheDrop() {
        auto ear = Listen(Player().id);
        Tpoint drop;
        drop.setXY(500, -600);
        for (int n = 1; n < 2000 && owl->state == 3; ++n) {
            Tpoint was;
            was.x = owl->x;
            was.y = owl->y;
            Frames(1);
            // One -1 in every frame, and in the frame of the drop the -2 after it.
            EXPECT_EQ(ear->heard.size(), static_cast<size_t>(owl->state == 3 ? n : n + 1));
            EXPECT_EQ(ear->heard.back(), owl->state == 3 ? -1 : -2);
            EXPECT_EQ(was.dto(drop) < owl->speed, owl->state == 4) << "frame " << n;
            if (owl->state == 3) EXPECT_TRUE(CentredOn(*owl));
        }
        EXPECT_EQ(owl->state, 4);
        EXPECT_EQ(Player().state, -2);
        auto cheese = std::dynamic_pointer_cast<Tcheese>(game->Last());
        EXPECT_TRUE(cheese);
        if (!cheese) return cheese;
        // Dropped at the point and already falling in the same frame (the owl beside it may
        // have nudged it down 2 pixels more).
        EXPECT_EQ(cheese->x, 500.0f);
        EXPECT_EQ(cheese->gforce, 1.0f);
        EXPECT_GT(cheese->y, -600.0f);
        EXPECT_LE(cheese->y, -597.0f);
        return cheese;
    }
    std::shared_ptr<Towl> owl;
};

TEST_F(Ending, TheBellsBringTheCheeseBackAndPushingItHomeCompletesTheGame) {
    auto clock = Get<Tclock>(5);
    clock->setState(1);  // the last slot filled
    int frames = 0;
    while (owl->state != 3 && frames < 9 * 60) {
        Frames(1);
        ++frames;
        ASSERT_EQ(Player().state, owl->state == 3 ? -1 : 1);
    }
    ASSERT_EQ(owl->state, 3);
    auto cheese = FlyToTheDrop();
    ASSERT_TRUE(cheese);

    // The view follows the falling cheese until it reaches 4160, which hands control back.
    auto ear = Listen(Player().id);
    while (Player().state == -2 && frames < 3000) {
        Frames(1);
        ++frames;
        if (Player().state == -2) {
            EXPECT_LT(cheese->y, 4160.0f);
            EXPECT_TRUE(CentredOn(*cheese));
        }
    }
    EXPECT_EQ(cheese->y, 4160.0f);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    EXPECT_EQ(cheese->x, 500.0f);

    // Flying off at 288 degrees it meets x 0 first, and leaves the world there.
    EXPECT_EQ(game->get(6), nullptr);

    // Push it home: complete exactly when its centre is left of x 20, and never undone.
    Key(plat::KEY_LEFT, true);
    for (int n = 0; n < 3000 && !game->complete; ++n) {
        Frames(1);
        ASSERT_EQ(game->complete, cheese->x < 20.0f ? 1 : 0) << cheese->x;
        ASSERT_EQ(Player().state, 1);
    }
    ASSERT_EQ(game->complete, 1);
    EXPECT_EQ(game->get(cheese->id), cheese);
    const float cx = game->camera->x, cy = game->camera->y, px = Player().x;
    Frames(30);  // the world runs on; the player and the view stand still
    EXPECT_EQ(game->complete, 1);
    EXPECT_EQ(Player().x, px);
    EXPECT_EQ(game->camera->x, cx);
    EXPECT_EQ(game->camera->y, cy);
}

TEST_F(Ending, AfterTheDropTheOwlLeavesTheWorldAndNeverTakesTheCheeseAgain) {
    struct Case {
        int x, y;      // where the owl is called back from
        bool above;    // it leaves above -900; otherwise a bound stops it first and it leaves there
    };
    const Case cases[] = {{520, -300, true}, {950, -450, false}, {100, -700, false}};
    for (const Case& c : cases) {
        SetUp();
        owl->setXY(c.x, c.y);
        owl->setState(3);  // as the bells do
        ASSERT_TRUE(FlyToTheDrop());
        const int heading = owl->a;
        int n = 0;
        while (game->get(6) && n++ < 500) {
            EXPECT_EQ(owl->state, 4) << c.x;
            EXPECT_EQ(owl->a, heading);
            Frames(1);
        }
        EXPECT_EQ(game->get(6), nullptr) << c.x;
        if (c.above)
            EXPECT_LT(owl->y, -900.0f);
        else
            EXPECT_GE(owl->y, -900.0f);
        // Long after, the new cheese is still in the world and the player is not held again.
        Frames(2000);
        bool cheese = false;
        for (const auto& m : *game) cheese = cheese || dynamic_cast<Tcheese*>(m.get());
        EXPECT_TRUE(cheese) << c.x;
        EXPECT_NE(Player().state, -1) << c.x;
        TearDown();
    }
}

}  // namespace
