// The motion and drawing bases: moving by state, animations counted in draws, gears, particles.
#include <gtest/gtest.h>

#include <vector>

#include "tests/test_game_world.h"

namespace {

plat::TImage strip(int frames) {
    auto img = std::make_shared<plat::Image>();
    img->width = 4;
    img->height = 4;
    img->frames = frames;
    img->pixels.assign(frames, std::vector<std::uint8_t>(4 * 4 * 4, 255));
    return img;
}

class Bases : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game->player->x = -10000;
    }
};

std::vector<int> drawn(Tanim& an, int draws) {
    std::vector<int> out;
    for (int i = 0; i < draws; ++i) {
        an.draw(0, 0);
        out.push_back(an.index);
    }
    return out;
}

TEST_F(Bases, AnimationStepsByDrawsAndRate) {
    struct Case {
        const char* what;
        int rate, once, reverse;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"rate 0: a new frame every draw, looping", 0, 0, 0, {1, 2, 3, 0, 1, 2, 3, 0}},
        {"rate 1: every second draw", 1, 0, 0, {0, 1, 1, 2, 2, 3, 3, 0}},
        {"once stops on the last frame", 0, 1, 0, {1, 2, 3, 3, 3, 3, 3, 3}},
        {"reverse loops downwards", 0, 0, 1, {2, 1, 0, 3, 2, 1, 0, 3}},
        {"reverse once stops on 0", 0, 1, 1, {2, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Tanim an;
        an.once = c.once;
        an.reverse = c.reverse;
        an.Load(strip(4), 4, c.rate);
        an.reset();
        EXPECT_EQ(drawn(an, 8), c.frames) << c.what;
    }
}

TEST_F(Bases, ResetGoesToTheFirstFrameOrTheLastWhenReversedAndKeepsTheCounter) {
    Tanim an;
    an.Load(strip(6), 6, 2);
    an.once = 1;
    drawn(an, 20);
    EXPECT_EQ(an.index, 5);
    an.ratei = 1;
    an.reset();
    EXPECT_EQ(an.index, 0);
    EXPECT_EQ(an.ratei, 1);
    // The counter stood at 1 of 2: frame 0 shows for one draw only, then frames last 3 draws.
    EXPECT_EQ(drawn(an, 5), (std::vector<int>{0, 1, 1, 1, 2}));
    an.reverse = 1;
    an.reset();
    EXPECT_EQ(an.index, 5);
    // An animation nobody draws does not advance.
    Tanim idle;
    idle.Load(strip(6), 6, 0);
    for (int i = 0; i < 10; ++i) game->run();
    EXPECT_EQ(idle.index, 0);
}

TEST_F(Bases, MobileRunsRightToItsBoundAndStops) {
    auto prop = std::make_shared<Tmobile>();
    auto sw = std::make_shared<Tmodel>();
    game->put(sw, 0, 0);
    game->put(prop, 300, 200);
    prop->listen(sw->id, 1, R_RIGHT, 500);
    struct Watch : Tmodel {
        int stops = 0;
        int react(Tlistener&) override { return ++stops, 0; }
    };
    auto watch = std::make_shared<Watch>();
    game->put(watch, 0, 0);
    watch->listen(prop->id, 0, R_SETSTATE, 0);
    sw->setState(1);
    for (int i = 0; i < 200; ++i) prop->update();
    EXPECT_FLOAT_EQ(prop->x, 500);
    EXPECT_EQ(prop->state, 1);
    EXPECT_EQ(watch->stops, 0);
    prop->update();
    EXPECT_FLOAT_EQ(prop->x, 500);
    EXPECT_FLOAT_EQ(prop->y, 200);
    EXPECT_EQ(prop->state, 0);
    EXPECT_EQ(watch->stops, 1);
    prop->update();
    EXPECT_EQ(watch->stops, 1);  // still: the arrival is reported once
}

TEST_F(Bases, RevolvingAndTurning) {
    // State 2 with turnspeed 0 runs straight along the heading REVOLVE gave it (90).
    auto m = std::make_shared<Tmobile>();
    game->put(m, 100, 100);
    Tlistener l;
    l.reaction = R_REVOLVE;
    l.data = 0;
    m->react(l);
    for (int i = 0; i < 10; ++i) m->update();
    EXPECT_FLOAT_EQ(m->x, 110);
    EXPECT_FLOAT_EQ(m->y, 100);

    // A full clockwise circle of 360 / 90 steps closes back on the origin, hanging below it.
    auto c = std::make_shared<Tmobile>();
    game->put(c, 1000, 1000);
    l.data = 90;
    c->speed = 10;
    c->react(l);
    c->update();
    EXPECT_NEAR(c->x, 1000, 1e-3);  // turned to 180 first: straight down
    EXPECT_NEAR(c->y, 1010, 1e-3);
    for (int i = 0; i < 3; ++i) c->update();
    EXPECT_NEAR(c->x, 1000, 1e-3);
    EXPECT_NEAR(c->y, 1000, 1e-3);
    EXPECT_EQ(c->a, 450);  // never wrapped

    // In state 3 a mobile revolves but a gear stands still; a gear in state 2 turns backwards.
    auto cc = std::make_shared<Tmobile>();
    game->put(cc, 500, 500);
    cc->state = 3;
    cc->a = 270;
    cc->update();
    EXPECT_EQ(cc->a, 268);
    EXPECT_NE(cc->x, 500);
    auto gear = std::make_shared<Trotater>();
    game->put(gear, 500, 500);
    gear->rspeed = 3;
    gear->state = 3;
    gear->update();
    EXPECT_EQ(gear->a, 0);
    gear->state = 1;
    gear->update();
    EXPECT_EQ(gear->a, 3);
    gear->state = 2;
    gear->update();
    gear->update();
    EXPECT_EQ(gear->a, -3);
    EXPECT_FLOAT_EQ(gear->x, 500);
}

TEST_F(Bases, DrawingLeavesTheStateWhite) {
    Tparticle p;
    p.r = 10, p.g = 20, p.b = 30, p.t = 0.5f, p.sc = 2.0f;
    plat::SetRotation(0);
    p.draw();
    int r, g, b;
    plat::GetColor(r, g, b);
    double sx, sy;
    plat::GetScale(sx, sy);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(plat::GetAlpha(), 1.0);
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, 1.0);

    auto gear = std::make_shared<Trotater>();
    game->put(gear, 100, 100);
    gear->setImg(strip(1), 0);
    gear->a = 33;
    gear->draw();
    EXPECT_EQ(plat::GetRotation(), 0.0);

    Tsprite s;  // no canim: draws nothing and does not fail
    s.draw();

    Tparticle q;
    q.a = 90;
    q.sp = 2.5f;
    q.move();
    q.move();
    EXPECT_FLOAT_EQ(q.x, 5);
    EXPECT_NEAR(q.y, 0, 1e-5);
}

}  // namespace
