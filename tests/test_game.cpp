// The game controller: ids and the player, broadcasts (and a runaway cycle of hooks), the frame
// while paused or complete, and the background grid.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_game_world.h"
#include "tamsket/img.h"
#include "tests/support.h"

namespace {

class Game : public WorldTest {
protected:
    // A prop running right at 1 px per frame, and the player under control away from it.
    std::shared_ptr<Tmobile> runningProp(float px, float py) {
        auto prop = place<Tmobile>(300, 300);
        prop->state = 1;
        prop->a = 90;
        auto& p = *game->player;
        p.state = 1;
        p.x = px;
        p.y = py;
        return prop;
    }
};

TEST_F(Game, StartUpNamesTheReactionsAndMakesTheChannelsOnce) {
    ASSERT_EQ(REACTIONS.size(), 16u);
    EXPECT_EQ(REACTIONS[R_REMOVE], "REMOVE");
    EXPECT_EQ(REACTIONS[R_REVOLVECC], "REVOLVECC");
    for (int i = 10; i < 16; ++i) EXPECT_EQ(REACTIONS[i], "");
    ASSERT_NE(Tturbine_tch, nullptr);
    ASSERT_NE(Tsinker_sinch, nullptr);
    EXPECT_NE(Tturbine_tch, Tsinker_sinch);
    auto fan = Tturbine_tch;
    auto font = verdana;
    game_startup();  // a second call does nothing
    EXPECT_EQ(Tturbine_tch, fan);
    EXPECT_EQ(verdana, font);
    EXPECT_FALSE(plat::FontEmpty(verdana));
    EXPECT_FALSE(plat::FontEmpty(gameFont));
}

TEST_F(Game, IdsCountEveryPutThePlayersIncluded) {
    auto first = std::make_shared<Tplayer>();
    EXPECT_EQ(game->put(first, 40, 50), 1);
    EXPECT_EQ(game->player, first);
    auto m = place(0, 0);
    EXPECT_EQ(m->id, 2);
    game->polledInput = 0;
    auto second = std::make_shared<Tplayer>();
    EXPECT_EQ(game->put(second, 70, 80), 3);
    EXPECT_EQ(game->player, second);  // the first is simply dropped
    EXPECT_EQ(second->polledInput, 0);
    EXPECT_FLOAT_EQ(second->x, 70);
    EXPECT_EQ(game->Count(), 1u);  // players never enter the list
    EXPECT_EQ(game->get(1), nullptr);
    EXPECT_EQ(game->get(3), nullptr);
    EXPECT_EQ(game->get(2), m);
    EXPECT_EQ(game->get(99), nullptr);
    EXPECT_EQ(game->_uid, 3);
}

TEST_F(Game, ACycleOfHooksIsCutWithOneErrorLine) {
    auto a = place(0, 0);
    auto b = place(0, 0);
    a->class_ = "plate";
    a->listen(b->id, 1, R_SETSTATE, 1);
    b->listen(a->id, 1, R_SETSTATE, 1);
    auto c = place(0, 0);  // an innocent bystander further down the list
    c->listen(a->id, 1, R_SETSTATE, 5);
    a->setState(1);
    auto lines = messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ERROR - ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("sender"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("state 1"), std::string::npos) << lines[0];
    EXPECT_EQ(a->state, 1);
    EXPECT_EQ(b->state, 1);
    EXPECT_EQ(c->state, 5);  // the trigger's own later listeners are still served
    // The game goes on: frames run and later, harmless broadcasts are delivered as usual.
    auto d = place(0, 0);
    d->listen(c->id, 9, R_SETSTATE, 2);
    for (int i = 0; i < 3; ++i) game->run();
    c->setState(9);
    EXPECT_EQ(d->state, 2);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(Game, ABranchingCycleIsCutPromptly) {
    // Each model reacts twice to the other: without the cut every level would double the work.
    auto a = place(0, 0);
    auto b = place(0, 0);
    for (int i = 0; i < 2; ++i) {
        a->listen(b->id, 1, R_SETSTATE, 1);
        b->listen(a->id, 1, R_SETSTATE, 1);
    }
    a->setState(1);
    auto lines = messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ERROR - ", 0), 0u);
    // A new cascade later is judged afresh: it is cut again, with a line of its own.
    b->setState(1);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(Game, ALongLegitimateChainRunsDepthFirst) {
    // 500 models, each switching on when the one before it does: 500 nested broadcasts.
    std::vector<TmodelPtr> chain;
    for (int i = 0; i < 500; ++i) {
        chain.push_back(place(0, 0));
        if (i) chain[i]->listen(chain[i - 1]->id, 1, R_SETSTATE, 1);
    }
    // The last one, on arrival, turns the first one back to 3 inside the same cascade.
    chain[0]->listen(chain.back()->id, 1, R_SETSTATE, 3);
    chain[0]->setState(1);
    for (int i = 1; i < 500; ++i) EXPECT_EQ(chain[i]->state, 1) << i;
    EXPECT_EQ(chain[0]->state, 3);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Game, PausedTheWorldStandsButLinesStillFade) {
    auto prop = runningProp(1000, 100);
    auto& p = *game->player;
    game->echo("hello");
    game->paused = 1;
    float cy = game->camera->y = 5;
    for (int i = 0; i < 10; ++i) game->run();
    EXPECT_FLOAT_EQ(prop->x, 300);
    EXPECT_FLOAT_EQ(p.y, 100);
    EXPECT_FLOAT_EQ(game->camera->y, cy);
    EXPECT_EQ(game->output->First()->time, 990);
    for (int i = 0; i < 991; ++i) game->run();
    EXPECT_EQ(game->output->Count(), 1u);  // drawn for the 1001st time at time 0
    game->run();
    EXPECT_EQ(game->output->Count(), 0u);
    game->pause();
    EXPECT_EQ(game->paused, 0);
    game->run();
    EXPECT_FLOAT_EQ(prop->x, 301);
}

TEST_F(Game, CompleteTheWorldMovesButPlayerAndCameraStand) {
    auto prop = runningProp(2000, 100);
    auto& p = *game->player;
    game->complete = 1;
    game->camera->x = 11;
    game->camera->y = 12;
    for (int i = 0; i < 5; ++i) game->run();
    EXPECT_FLOAT_EQ(prop->x, 305);
    EXPECT_FLOAT_EQ(p.x, 2000);
    EXPECT_FLOAT_EQ(p.y, 100);  // no gravity either
    EXPECT_FLOAT_EQ(game->camera->x, 11);
    EXPECT_FLOAT_EQ(game->camera->y, 12);
    game->kill();
    EXPECT_EQ(game->over, 1);
}

TEST_F(Game, TheFrameSnapsThePlayerOntoHisSupporterAndAimsTheView) {
    auto floor = place(500, 1000);
    floor->w = 400;
    floor->h = 31;
    auto& p = *game->player;
    p.state = 1;
    p.x = 500;
    game->camera->y = 700;
    p.y = 970;  // between the top edge (985) and half the summed heights (35) above the centre
    game->run();
    EXPECT_EQ(p.supported, 1);
    EXPECT_FLOAT_EQ(p.y, 1000 - (31 + 40) / 2);  // snapped: feet on the top
    EXPECT_EQ(game->camera->_y, static_cast<int>(1000.0 - 300 - 31 / 2));
    EXPECT_FLOAT_EQ(game->camera->y, 965 - 250);  // then locked onto him, 15 from the centring view
    EXPECT_FLOAT_EQ(game->camera->x, p.x - 400);
}

TEST_F(Game, APlayerAtTheEdgeOfTheIntRangeIsStillFollowedAndDrawn) {
    // A level may put him anywhere an int reaches; the view's and the background's positions
    // then lie past that range and must not overflow.
    const int corners[] = {INT_MAX, INT_MIN};
    for (int c : corners) {
        game = std::make_shared<Tgame>();
        auto& p = *game->player;
        game->put(game->player, c, c);
        // Floats are 128 to 256 apart out here: a floor this tall can still hold him.
        auto floor = place(c, c, 400, 1024);
        p.y = static_cast<float>(static_cast<double>(floor->y) - 512);
        p.state = 1;
        for (int i = 0; i < 3; ++i) game->run();
        EXPECT_EQ(p.supported, 1) << c;
        const double onScreen = static_cast<double>(p.x) - game->camera->x;
        EXPECT_GE(onScreen, 0) << c;
        EXPECT_LE(onScreen, game->camera->w) << c;
    }
}

TEST_F(Game, BackgroundTilesOnlyRightOf900AndBelow0) {
    auto tile = std::make_shared<plat::Image>();
    tile->width = tile->height = 200;
    tile->frames = 1;
    tile->handleX = tile->handleY = 100;
    tile->pixels.assign(1, std::vector<std::uint8_t>(200 * 200 * 4, 255));
    auto savedBg = Img_background, savedStars = Img_stars;
    Img_background = tile;
    Img_stars = nullptr;
    game->player->x = 1000;
    game->player->y = 0;
    game->camera->x = 700;  // world x 900 at screen x 200
    game->camera->y = -200;  // tiles on world y 200 land at screen y 300 (100 higher than the grid)
    plat::CaptureNextFrame();
    plat::Cls();
    game->drawBg();
    int w = 0, h = 0;
    auto px = plat::ReadPixels(w, h);
    plat::Flip(0);
    Img_background = savedBg;
    Img_stars = savedStars;
    ASSERT_EQ(w, 800);
    auto lit = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4] > 128; };
    EXPECT_TRUE(lit(210, 210));  // the tile at grid (1000, 200)
    EXPECT_TRUE(lit(790, 490));
    EXPECT_FALSE(lit(190, 300)) << "no tile at x <= 900";
    EXPECT_FALSE(lit(300, 190)) << "no tile at y <= 0";
}

}  // namespace

// ---- the same edge cases written as levels ----

namespace levels {

using testing_support::Source;

class Levels : public Game {
protected:
    void load(const std::string& name) { game->Load(Source("tests/levels/" + name)); }
};

TEST_F(Levels, AnIdForEveryPutThePlayersFirst) {
    load("world_ids.level");
    EXPECT_EQ(game->player->id, 1);
    EXPECT_EQ(game->Count(), 2u);
    EXPECT_EQ(game->get(1), nullptr);
    ASSERT_NE(game->get(2), nullptr);
    EXPECT_EQ(game->get(2)->class_, "ground");
    EXPECT_EQ(messages(), (std::vector<std::string>{"floor 2 box 3"}));
}

TEST_F(Levels, ACycleWiredByALevelIsCutAndTheLevelRunsOn) {
    load("world_cycle.level");
    auto lines = messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "built");  // the script went on after the cut cascade
    EXPECT_EQ(lines[1].rfind("ERROR - ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("state 1"), std::string::npos) << lines[1];
    ASSERT_NE(game->get(4), nullptr);
    EXPECT_EQ(game->get(4)->state, 4);  // hooked to the lever after the cycle: still reacts
    for (int i = 0; i < 5; ++i) game->run();
    EXPECT_EQ(game->Count(), 4u);
}

TEST_F(Levels, AModelThatRemovesItselfMidBroadcast) {
    load("world_remove.level");
    EXPECT_EQ(messages(), (std::vector<std::string>{"b 3", "a gone"}));
}

TEST_F(Levels, AMissingLevelFileLeavesAnEmptyWorld) {
    load("world_no_such_file.level");
    EXPECT_EQ(messages(), (std::vector<std::string>{"error 404"}));
    EXPECT_EQ(game->Count(), 0u);
    EXPECT_EQ(game->player->id, 0);
    EXPECT_FLOAT_EQ(game->player->x, 0);
}

}  // namespace levels
