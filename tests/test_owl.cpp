// The owl: the opening (cry, descent onto the cheese, climb in bursts, flight to the hiding point,
// hovering and the release), the camera on the flying owl, an owl with nothing to take, and what
// the owl draws in each state.
#include <cmath>
#include <functional>

#include "tamsket/img.h"
#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/owl.h"
#include "tests/test_switches_world.h"

namespace {
using namespace switch_tests;
using testing_support::NewGame;
using testing_support::Player;

// Records where the view's top was when its sender broadcast.
struct ViewAt : Tmodel {
    float camY = 0.0f;
    int react(Tlistener&) override {
        camY = game->camera->y;
        return 0;
    }
    int draw() override { return 0; }
};

Tgame& Open(const char* level) {
    Tgame& g = NewGame(level);
    if (!sounds) sounds = std::make_shared<Tsounds>();
    plat::ResetAudio();
    return g;
}

bool CentredOn(const Tpoint& p) {
    return game->camera->x == static_cast<float>(p.x - 400.0) && game->camera->y == static_cast<float>(p.y - 250.0);
}

TEST(Owl, OpeningTakesTheCheeseHidesAndReleasesThePlayer) {
    Open("owl_opening.level");
    auto cheese = Get<Tcheese>(5);
    auto owl = Get<Towl>(6);
    ASSERT_TRUE(cheese && owl);
    EXPECT_EQ(owl->w, 22);
    EXPECT_EQ(owl->h, 46);
    auto playerEar = Listen(Player().id);
    auto owlEar = Listen(owl->id);
    auto view = std::make_shared<ViewAt>();
    view->solid = 0;
    game->put(view, -20000, -20000);
    view->listen(owl->id, -1, R_SETSTATE, 0);

    // Whatever the owl does, the view follows it while it flies and the player while it does not.
    // (The view is placed before the player's own step of the frame: on where he was.)
    auto frame = [&] {
        Tpoint was;
        was.x = Player().x;
        was.y = Player().y;
        Frames(1);
        if (Player().state < 1) {
            if (owl->state > 0)
                EXPECT_TRUE(CentredOn(*owl)) << owl->state;
            else
                EXPECT_TRUE(CentredOn(was));
        }
    };

    // Descent: one cry, then 4 pixels a frame straight down along the cheese's x.
    float y0 = owl->y;
    frame();
    EXPECT_TRUE(Hears({Sowl}));
    EXPECT_EQ(owl->x, 300.0f);
    EXPECT_EQ(owl->y, y0 + 4);
    int n = 1;
    while (owl->state == 0 && n < 200) {
        y0 = owl->y;
        frame();
        ++n;
        if (owl->state == 0) {
            ASSERT_EQ(owl->y, y0 + 4) << "frame " << n;
            ASSERT_EQ(owl->x, cheese->x);
        }
    }
    ASSERT_EQ(owl->state, 1);
    EXPECT_TRUE(Hears({}));  // no second cry
    // The frame it takes the cheese it is already going up, and the player is held.
    EXPECT_EQ(owl->y, y0 - 4);
    EXPECT_EQ(owl->a, 0);
    EXPECT_EQ(Player().state, -1);
    EXPECT_EQ(Player().a, 0);
    EXPECT_EQ(playerEar->heard, (std::vector<int>{-1}));
    EXPECT_EQ(game->get(5), nullptr);
    const float heldX = Player().x;

    // Climb in bursts 3, 2, 1, 22, 21, ... until above -730.
    const int burst[] = {3, 2, 1, 22, 21, 20};
    for (int want : burst) {
        y0 = owl->y;
        frame();
        EXPECT_EQ(owl->speed, want);
        EXPECT_EQ(owl->y, y0 - want);
    }
    int expectSpeed = 20;
    while (owl->state == 1 && n < 2000) {
        y0 = owl->y;
        frame();
        ++n;
        expectSpeed = expectSpeed == 1 ? 22 : expectSpeed - 1;
        if (owl->state == 1) ASSERT_EQ(owl->y, y0 - expectSpeed);
    }
    ASSERT_EQ(owl->state, 2);
    EXPECT_LT(owl->y, -730.0f);
    EXPECT_GE(y0, -730.0f);
    EXPECT_EQ(owl->speed, 4);
    plat::ResetAudio();  // the wing beats of the climb

    // Flight to (950, -450) at 4 pixels a frame, then 90 frames of hovering; the 91st releases.
    int hover = 0;
    while (owl->state == 2 && n < 4000) {
        const float x0 = owl->x;
        y0 = owl->y;
        frame();
        ++n;
        if (owl->x == x0 && owl->y == y0) {
            ++hover;
            EXPECT_LE(owl->dto(owl->target), 4.0f);
            if (owl->state == 2) EXPECT_EQ(owl->wait, 90 - hover);
        } else {
            ASSERT_EQ(hover, 0) << "moved again after it began to hover";
            EXPECT_NEAR(std::hypot(owl->x - x0, owl->y - y0), 4.0, 1e-3);
        }
        if (owl->state == 2) EXPECT_TRUE(Hears({}));  // the flight is silent: it glides
    }
    EXPECT_EQ(hover, 91);
    EXPECT_EQ(owl->state, -1);
    EXPECT_EQ(Player().state, 1);
    EXPECT_EQ(playerEar->heard, (std::vector<int>{-1, 1}));
    EXPECT_EQ(view->camY, Player().y);  // the view's top was at his height when the owl vanished
    EXPECT_TRUE(Hears({Sowl}));
    EXPECT_EQ(Player().x, heldX);
    EXPECT_NEAR(owl->x, 950.0f, 4.0f);
    EXPECT_NEAR(owl->y, -450.0f, 4.0f);

    // Vanished: it stays put in the world and never acts again.
    const float hx = owl->x, hy = owl->y;
    Frames(120);
    EXPECT_EQ(owl->state, -1);
    EXPECT_EQ(owl->x, hx);
    EXPECT_EQ(owl->y, hy);
    EXPECT_EQ(game->get(6), owl);
    EXPECT_EQ(owlEar->heard, (std::vector<int>{1, 2, -1}));
    EXPECT_TRUE(Hears({}));
}

TEST(Owl, WithNoCheeseItDescendsToItsLowerBoundAndStaysThere) {
    Open("owl_alone.level");
    auto owl = Get<Towl>(3);
    ASSERT_TRUE(owl);
    auto ear = Listen(owl->id);
    Frames(1);
    EXPECT_TRUE(Hears({Sowl}));
    EXPECT_EQ(owl->y, 5984.0f);
    Frames(4);
    EXPECT_EQ(owl->y, 6000.0f);
    EXPECT_TRUE(ear->heard.empty());
    Frames(10);  // every step past the bound is clamped, with state 0 broadcast each time
    EXPECT_EQ(owl->y, 6000.0f);
    EXPECT_EQ(owl->x, 300.0f);
    EXPECT_EQ(owl->state, 0);
    EXPECT_EQ(ear->heard, std::vector<int>(10, 0));
    EXPECT_TRUE(Hears({}));  // the cry is not repeated on coming back to state 0
}

TEST(Owl, WhileThePlayerIsHeldTheLaterOwlDecidesWhereTheViewIs) {
    struct Case {
        int first, second;  // owl states
        int centre;         // 0 the player, 1 the first owl, 2 the second
    };
    const Case cases[] = {{2, -1, 0}, {-1, 2, 2}, {1, 3, 2}, {-1, -1, 0}};
    for (const Case& c : cases) {
        Open("owl_two.level");
        auto a = Get<Towl>(3), b = Get<Towl>(4);
        Player().state = -1;
        a->state = c.first;
        b->state = c.second;
        a->once = b->once = 1;
        Frames(1);
        const Tpoint& want = c.centre == 0 ? static_cast<const Tpoint&>(Player()) : c.centre == 1 ? *a : *b;
        EXPECT_TRUE(CentredOn(want)) << c.first << " " << c.second;
    }
    // Under control, the owls are not consulted.
    Open("owl_two.level");
    Player().state = 1;
    Get<Towl>(4)->state = 2;
    Frames(1);
    EXPECT_FALSE(CentredOn(*Get<Towl>(4)));
}

TEST(Owl, DrawsTheCarriedCheeseBelowItAndThePictureOfItsState) {
    Open("owl_two.level");
    auto owl = Get<Towl>(3);
    game->camera->x = 600;
    game->camera->y = 1800;
    const float sx = 400, sy = 200;  // the owl's place on screen
    struct Case {
        int state;
        float fromTarget;  // distance to the target
        bool cheese;
        const plat::TImage* owlPicture;  // null: none
    };
    const Case cases[] = {
        {0, 100, false, &Img_owl0}, {2, 100, true, &Img_owl0}, {2, 4, true, &Img_owl0},
        {2, 3.5f, true, &Img_owl1}, {2, 0, true, &Img_owl1},   {-1, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        owl->state = c.state;
        owl->target.x = static_cast<float>(owl->x + c.fromTarget);
        owl->target.y = owl->y;
        auto got = Painted([&] { owl->draw(); });
        auto want = Painted([&] {
            if (c.cheese) plat::DrawImage(Img_cheese, sx, sy + 20, 0);
            if (c.owlPicture) plat::DrawImage(*c.owlPicture, sx, sy, 0);
        });
        EXPECT_TRUE(got == want) << "state " << c.state << " at " << c.fromTarget;
    }
    EXPECT_TRUE(Hears({}));
}

TEST(Owl, FlapsOnceInEachCycleOfItsWings) {
    Open("owl_two.level");
    auto owl = Get<Towl>(3);
    game->camera->x = 600;
    game->camera->y = 1800;
    for (int state : {1, 3, 4, -2}) {
        owl->state = state;
        owl->canim->reset();
        owl->canim->ratei = 0;
        for (int draw = 1; draw <= 50; ++draw) {
            Painted([&] { owl->draw(); });
            const bool beat = draw == 2 || draw == 26 || draw == 50;
            if (beat)
                EXPECT_TRUE(Hears({Sflap})) << "draw " << draw;
            else
                EXPECT_TRUE(Hears({})) << "draw " << draw;
        }
        // Flapping shows the animation, below it the carried cheese in every state but 4. Each frame
        // lasts 3 draws: the 51st draw since the reset shows frame 51 / 3 = 17, that is 1 of 8.
        auto got = Painted([&] { owl->draw(); });
        auto want = Painted([&] {
            if (state < 4) plat::DrawImage(Img_cheese, 400, 220, 0);
            plat::DrawImage(Img_owl2, 400, 200, 1);
        });
        EXPECT_TRUE(got == want) << state;
        plat::ResetAudio();
    }
}

}  // namespace
