// The world object model: motion with bounds, support and blocking, headings, images, reactions.
#include <gtest/gtest.h>

#include <vector>

#include "tests/test_game_world.h"

namespace {

class World : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game->player->x = -10000;  // out of everyone's way unless a test places him
    }
};

// Counts the state changes a model is asked for (they still store and broadcast).
struct Counting : Tmodel {
    std::vector<int> states;
    int setState(int s) override {
        states.push_back(s);
        return Tmodel::setState(s);
    }
};

// Records, when (sender, state) reaches it, what the watched model looked like at that moment.
struct Probe : Tmodel {
    Tmodel* watched = nullptr;
    int seenA = -1, seenMaxY = -1;
    float seenX = 0;
    int react(Tlistener&) override {
        seenA = watched->a;
        seenMaxY = watched->maxY;
        seenX = watched->x;
        return 0;
    }
};

TEST_F(World, MoveClampsEachCrossedBoundAndReportsEachClamp) {
    struct Case {
        int x, y, a, speed;
        float ex, ey;
        size_t clamps;
    };
    const Case cases[] = {
        {5995, 5995, 135, 10, 6000, 6000, 2},  // across x and y bounds: setState(0) twice
        {5, 5, 315, 10, 0, 0, 2},               // across minX and minY
        {6000, 300, 0, 5, 6000, 295, 0},         // resting on a bound, stepping along it: nothing
        {-516, 300, 0, 1, 0, 299, 1},            // placed outside: the first move puts it on the bound
        {300, 6715, 90, 1, 301, 6000, 1},
    };
    for (const auto& c : cases) {
        auto m = place<Counting>(c.x, c.y);
        m->a = c.a;
        m->speed = c.speed;
        m->state = 1;
        m->move();
        EXPECT_FLOAT_EQ(m->x, c.ex) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(m->y, c.ey) << c.x << "," << c.y;
        EXPECT_EQ(m->states.size(), c.clamps) << c.x << "," << c.y;
        for (int s : m->states) EXPECT_EQ(s, 0);
    }
}

TEST_F(World, TheCarriedPlayerMovesAsFarAsTheModelDoes) {
    // A carrier 100 wide and 20 high at (100, 110) with the player on its top; he must end where
    // the carrier's step (clamped or not) puts its top, so the next frame's snap still finds him.
    struct Case {
        const char* what;
        int a, speed, minX, maxX, minY, maxY;
        float ex, ey;  // where the model ends
    };
    const Case cases[] = {
        {"free step up", 0, 10, 0, 6000, 0, 6000, 100, 100},
        {"held at its upper bound after half the step", 0, 10, 0, 6000, 105, 6000, 100, 105},
        {"already on its upper bound", 0, 10, 0, 6000, 110, 6000, 100, 110},
        {"held at its right bound", 90, 10, 0, 104, 0, 6000, 104, 110},
        {"a bound behind it: it jumps onto it, and so does he", 270, 2, 150, 6000, 0, 6000, 150, 110},
        {"diagonal, held on one axis only", 45, 10, 0, 6000, 108, 6000, 107.0710678f, 108},
    };
    for (const Case& c : cases) {
        auto lift = place(100, 110, 100, 20);
        lift->a = c.a;
        lift->speed = c.speed;
        lift->minX = c.minX;
        lift->maxX = c.maxX;
        lift->minY = c.minY;
        lift->maxY = c.maxY;
        auto& p = *game->player;
        p.x = 100;
        p.y = 110 - (20 + p.h) / 2;  // standing on the lift's top
        lift->move();
        EXPECT_FLOAT_EQ(lift->x, c.ex) << c.what;
        EXPECT_FLOAT_EQ(lift->y, c.ey) << c.what;
        EXPECT_FLOAT_EQ(p.x, lift->x) << c.what;
        EXPECT_FLOAT_EQ(p.y, lift->y - (20 + p.h) / 2) << c.what;
        EXPECT_EQ(lift->supports(p), 1) << c.what;
        game->Remove(lift.get());
    }
}

TEST_F(World, SupportsAtItsLimits) {
    // The supporter is at (100, 100); m is a second model placed relative to it.
    struct Case {
        const char* what;
        int w, h, mw, mh;
        float mx, my;
        int solid, msolid;
        int expect;
    };
    const Case cases[] = {
        {"centre exactly on the top edge", 40, 20, 10, 10, 100, 90, 1, 1, 1},
        {"centre half a pixel below the top edge", 40, 20, 10, 10, 100, 90.5f, 1, 1, 0},
        {"exactly half the summed heights above", 40, 20, 10, 40, 100, 70, 1, 1, 1},
        {"a pixel farther above", 40, 20, 10, 40, 100, 69, 1, 1, 0},
        {"odd widths 5 and 4 reach 4", 5, 20, 4, 10, 104, 90, 1, 1, 1},
        {"odd widths do not reach 4.5", 5, 20, 4, 10, 104.5f, 90, 1, 1, 0},
        {"the sum is halved, not each width: 5 and 5 reach 5", 5, 20, 5, 10, 95, 90, 1, 1, 1},
        {"odd heights: top edge of h 5 is y - 2", 40, 5, 10, 11, 100, 98, 1, 1, 1},
        {"odd heights: summed half is (5 + 10) / 2 = 7", 40, 5, 10, 10, 100, 92.5f, 1, 1, 0},
        {"non-solid supporter", 40, 20, 10, 10, 100, 90, 0, 1, 0},
        {"non-solid rider", 40, 20, 10, 10, 100, 90, 1, 0, 0},
    };
    for (const auto& c : cases) {
        auto s = place(100, 100, c.w, c.h);
        auto m = place(0, 0, c.mw, c.mh);
        m->x = c.mx;
        m->y = c.my;
        s->solid = c.solid;
        m->solid = c.msolid;
        EXPECT_EQ(s->supports(*m), c.expect) << c.what;
    }
    auto s = place(100, 100, 40, 20);
    EXPECT_EQ(s->supports(*s), 0) << "a model never supports itself";
}

TEST_F(World, BlocksAtItsLimitsAndOnlyTheBlockersSolidCounts) {
    // The blocker is at (100, 100), 20 x 40: rows 80..120, columns 90..110.
    struct Case {
        const char* what;
        float mx, my;
        int mw;
        int solid, msolid;
        int expect;
    };
    const Case cases[] = {
        {"beside, mid-height", 80, 100, 10, 1, 1, 1},
        {"non-solid mover is still blocked", 80, 100, 10, 1, 0, 1},
        {"non-solid blocker never blocks", 80, 100, 10, 0, 1, 0},
        {"exactly 4 above the top edge: strict", 80, 76, 10, 1, 1, 0},
        {"just inside the widened top", 80, 76.5f, 10, 1, 1, 1},
        {"exactly 4 below the lower edge: strict", 80, 124, 10, 1, 1, 0},
        {"under a pixel from the lower edge escapes", 80, 120.5f, 10, 1, 1, 0},
        {"a pixel below the lower edge is blocked", 80, 121, 10, 1, 1, 1},
        {"widened boxes just touch: strict", 77, 100, 10, 1, 1, 0},
        {"widened boxes overlap by half a pixel", 77.5f, 100, 10, 1, 1, 1},
        {"odd width 5: half is 2, not 2.5", 79.75f, 100, 5, 1, 1, 0},
        {"right side, touching", 123, 100, 10, 1, 1, 0},
    };
    for (const auto& c : cases) {
        auto b = place(100, 100, 20, 40);
        auto m = place(0, 0, c.mw, 10);
        m->x = c.mx;
        m->y = c.my;
        b->solid = c.solid;
        m->solid = c.msolid;
        EXPECT_EQ(b->blocks(*m, 0), c.expect) << c.what;
    }
    auto b = place(100, 100, 20, 40);
    EXPECT_EQ(b->blocks(*b, 0), 0);
}

TEST(Point, HeadingToOtherPoints) {
    struct Case {
        float dx, dy;
        int expect;
    };
    const Case cases[] = {
        {100, 0, 90},   {-100, 0, 270}, {0, -58, 0},  {0, 58, 179},   {0, -500, 0},
        {0, 500, 179},  {0, -57, 1},    {0, 57, 178}, {0, -1, 45},    {0, 1, 135},
        {-0.5f, -1000, 180},  // left of centre by less than a pixel, far above: about 180
        {100, -100, 45},      {-100, 100, 225},
        {4e9f, 0, 90},  {-4e9f, 0, 270},  // farther apart than an int reaches
    };
    for (const auto& c : cases) {
        Tpoint from, to;
        from.x = 1000;
        from.y = 1000;
        to.x = from.x + c.dx;
        to.y = from.y + c.dy;
        EXPECT_EQ(from.ato(to), c.expect) << c.dx << "," << c.dy;
    }
    Tpoint p, q;
    q.x = 3;
    q.y = -4;
    EXPECT_FLOAT_EQ(p.dto(q), 5);
}

plat::TImage solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto img = std::make_shared<plat::Image>();
    img->width = w, img->height = h, img->frames = 1;
    img->handleX = w / 2.0f, img->handleY = h / 2.0f;
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    img->pixels.push_back(px);
    return img;
}

TEST_F(World, DrawShowsSlotZeroWithTheBoxOfTheLastImageOrAnOutline) {
    auto red = solidImage(10, 12, 255, 0, 0), blue = solidImage(30, 20, 0, 0, 255);
    auto pictured = place(100, 100);
    pictured->setImg(red, 0);
    pictured->setImg(blue, 1);
    EXPECT_EQ(pictured->w, 30);
    EXPECT_EQ(pictured->h, 20);
    auto bare = place(300, 200, 40, 20);
    game->camera->x = 50;
    game->camera->y = 20;
    plat::CaptureNextFrame();
    plat::Cls();
    pictured->draw();
    bare->draw();
    int w = 0, h = 0;
    auto px = plat::ReadPixels(w, h);
    plat::Flip(0);
    auto at = [&](int x, int y) {
        const auto* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(50, 80), (std::vector<int>{255, 0, 0}));  // slot 0, centred, camera subtracted
    EXPECT_EQ(at(58, 80), (std::vector<int>{0, 0, 0}));    // only 10 wide: not the blue box
    EXPECT_EQ(at(230, 175), (std::vector<int>{0, 200, 0}));  // the outline's left edge (300 - 20 - 50)
    EXPECT_EQ(at(270, 190), (std::vector<int>{0, 200, 0}));  // its lower edge (200 + 10 - 20)
    int r, g, b;
    plat::GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
}

TEST_F(World, ReactionsRunInsideSetStateSeeTheOldHeadingAndBounds) {
    auto switchm = place(0, 0);
    auto mover = place(300, 300);
    auto probe = place<Probe>(0, 0);
    probe->watched = mover.get();
    mover->a = 45;
    mover->listen(switchm->id, 1, R_LOWER, 900);
    mover->listen(switchm->id, 2, R_REVOLVE, 5);
    probe->listen(mover->id, 1, R_SETSTATE, 0);
    probe->listen(mover->id, 2, R_SETSTATE, 0);

    switchm->setState(1);
    EXPECT_EQ(probe->seenA, 45);
    EXPECT_EQ(probe->seenMaxY, 6000);
    EXPECT_EQ(mover->a, 180);
    EXPECT_EQ(mover->maxY, 900);
    EXPECT_EQ(mover->state, 1);

    // REVOLVE: the nested reaction still sees the model where it was; then it jumps to its origin.
    mover->x = 350;
    mover->y = 420;
    switchm->setState(2);
    EXPECT_FLOAT_EQ(probe->seenX, 350);
    EXPECT_FLOAT_EQ(mover->x, 300);
    EXPECT_FLOAT_EQ(mover->y, 300);
    EXPECT_EQ(mover->a, 90);
    EXPECT_EQ(mover->turnspeed, 5);
    EXPECT_EQ(mover->state, 2);
}

TEST_F(World, EachReactionCode) {
    struct Case {
        int reaction, data;
        int state, a, minX, maxX, minY, maxY, turnspeed;
    };
    // Every model starts in state 5, heading 45, default bounds and turnspeed.
    const Case cases[] = {
        {R_SETSTATE, 7, 7, 45, 0, 6000, 0, 6000, 2},   {R_ADDSTATE, 3, 8, 45, 0, 6000, 0, 6000, 2},
        {R_SUBSTATE, 3, 2, 45, 0, 6000, 0, 6000, 2},   {R_LOWER, 700, 1, 180, 0, 6000, 0, 700, 2},
        {R_RAISE, 70, 1, 0, 0, 6000, 70, 6000, 2},     {R_LEFT, 50, 1, 270, 50, 6000, 0, 6000, 2},
        {R_RIGHT, 500, 1, 90, 0, 500, 0, 6000, 2},     {R_REVOLVE, 4, 2, 90, 0, 6000, 0, 6000, 4},
        {R_REVOLVECC, 4, 3, 270, 0, 6000, 0, 6000, 4}, {10, 4, 5, 45, 0, 6000, 0, 6000, 2},
        {-1, 4, 5, 45, 0, 6000, 0, 6000, 2},
    };
    for (const auto& c : cases) {
        auto m = place(300, 300);
        m->state = 5;
        m->a = 45;
        Tlistener l;
        l.reaction = c.reaction;
        l.data = c.data;
        m->react(l);
        EXPECT_EQ(m->state, c.state) << c.reaction;
        EXPECT_EQ(m->a, c.a) << c.reaction;
        EXPECT_EQ(m->minX, c.minX) << c.reaction;
        EXPECT_EQ(m->maxX, c.maxX) << c.reaction;
        EXPECT_EQ(m->minY, c.minY) << c.reaction;
        EXPECT_EQ(m->maxY, c.maxY) << c.reaction;
        EXPECT_EQ(m->turnspeed, c.turnspeed) << c.reaction;
    }
    auto gone = place(0, 0);
    gone->state = 4;
    Tlistener rm;
    rm.reaction = R_REMOVE;
    gone->react(rm);
    EXPECT_EQ(game->get(gone->id), nullptr);
    EXPECT_EQ(gone->state, 4);
    gone->react(rm);  // no longer in the world: nothing happens
}

TEST_F(World, HugeHookDataWrapsRoundLikeTheGamesInts) {
    // A level may hook any int as data; sums past the int range wrap round, they do not overflow.
    auto m = place<Tmobile>(300, 300);
    Tlistener l;
    l.reaction = R_ADDSTATE;
    l.data = 1;
    m->state = INT_MAX;
    m->react(l);
    EXPECT_EQ(m->state, INT_MIN);
    l.reaction = R_SUBSTATE;
    m->react(l);
    EXPECT_EQ(m->state, INT_MAX);

    l.reaction = R_REVOLVE;
    l.data = INT_MAX;
    m->react(l);
    m->update();  // heading 90 + INT_MAX
    EXPECT_EQ(m->a, INT_MIN + 89);
    l.reaction = R_REVOLVECC;
    m->react(l);
    m->update();
    EXPECT_EQ(m->a, 270 - INT_MAX);
    m->update();  // 270 - 2 * INT_MAX, round once more
    EXPECT_EQ(m->a, 272);
}

TEST_F(World, AListenerThatRemovesItsOwnModelMidBroadcast) {
    auto sender = place(0, 0);
    auto a = place(0, 0);
    auto b = place(0, 0);
    a->listen(sender->id, 1, R_REMOVE, 0);
    a->listen(sender->id, 1, R_SETSTATE, 7);  // a's later listener is still served
    b->listen(sender->id, 1, R_SETSTATE, 3);  // and so is the model after a
    b->listen(sender->id, 1, R_ADDSTATE, 1);  // duplicates and order: 3, then 3 + 1
    sender->setState(1);
    EXPECT_EQ(game->get(a->id), nullptr);
    EXPECT_EQ(a->state, 7);
    EXPECT_EQ(b->state, 4);
    EXPECT_EQ(game->Count(), 2u);
}

}  // namespace
