// The collapsing floor slab in small levels run in the headless world.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tamsket/kinds/floor.h"
#include "tamsket/kinds/machines.h"
#include "tests/test_machines_world.h"

using namespace machine_tests;

namespace {

// machines_floor.level: the player standing on an armed slab (id 2) at (400, 300), an ordinary slab
// far below.
constexpr int kArmed = 2;

std::shared_ptr<Tfloor1> Slab(int id = kArmed) { return Get<Tfloor1>(id); }

// How many of the 31 shards the collapse about to happen makes with the smallest scale (0.1): they
// are removed in their first update. The numbers are drawn per shard: scale, y, spin, sign.
int SmallestShardsAfterSeed(std::uint32_t seed) {
    plat::SeedRnd(seed);
    int n = 0;
    for (int i = 0; i <= 30; i++) {
        n += plat::Rand(1, 10) == 1;
        plat::Rand(1, 50);
        plat::Rand(1, 4);
        plat::Rand(1, 2);
    }
    plat::SeedRnd(seed);
    return n;
}

}  // namespace

TEST(Floor, CollapsesUnderWhatComesToRestOnItAndLetsItFall) {
    for (const std::string mover : {"player", "pushbox", "cheese"}) {
        // Resting on the slab's top (475): half the summed heights above its centre (cheese 35, box 46).
        const int restY = mover == "player" ? 455 : mover == "cheese" ? 458 : 452;
        std::string script = "f = put(\"floor1\", 400, 500)\nset(f, 5)\n";
        script += mover == "player" ? "p = put(\"player\", 400, 455)\n"
                                    : "p = put(\"player\", 5000, 5000)\nb = put(\"" + mover + "\", 400, " +
                                          std::to_string(restY) + ")\n";
        testing_support::NewGameScript(script);
        if (!sounds) sounds = std::make_shared<Tsounds>();
        plat::ResetAudio();
        Tmodel& m = mover == "player" ? static_cast<Tmodel&>(*game->player) : *game->get(3);
        game->player->state = mover == "player" ? 1 : 7;
        auto slab = Get<Tfloor1>(1);
        const int smallest = SmallestShardsAfterSeed(5);
        Frames(1);
        EXPECT_EQ(slab->destroyed, 1) << mover;
        EXPECT_GT(m.y, restY) << mover << " falls through in the frame of the collapse";
        if (mover == "player") {
            EXPECT_EQ(game->player->supported, 0);
            EXPECT_EQ(slab->shards.Count(), static_cast<std::size_t>(31 - smallest));  // the slab updated after
        } else {
            EXPECT_EQ(slab->shards.Count(), 31u) << mover;  // the box came after the slab's update
        }
        EXPECT_EQ(slab->particles.Count(), 21u) << mover;
        EXPECT_TRUE(Hears({Scollapse})) << mover;
        Frames(20);
        EXPECT_TRUE(Hears({})) << mover << ": it collapses once";
        EXPECT_GT(m.y, 520.0f) << mover;
    }
}

TEST(Floor, PiecesFallAtMost16AFrameStraightDownAndAreGoneAfterAbout91Frames) {
    Level("machines_floor.level");
    auto slab = Slab();
    Frames(1);
    ASSERT_EQ(slab->destroyed, 1);
    std::map<const Tparticle*, float> column;
    for (const auto& s : slab->shards) column[s.get()] = s->x;
    int fastest = 0;
    for (int f = 2; f <= 95; f++) {
        Frames(1);
        for (const auto& s : slab->shards) {
            ASSERT_LE(s->n, 16) << "frame " << f;
            ASSERT_EQ(s->x, column[s.get()]) << "frame " << f;
            fastest = std::max(fastest, s->n);
        }
        if (f == 85) EXPECT_FALSE(slab->particles.IsEmpty());
    }
    EXPECT_EQ(fastest, 16);
    EXPECT_TRUE(slab->shards.IsEmpty());
    EXPECT_TRUE(slab->particles.IsEmpty());
    EXPECT_TRUE(game->Contains(slab.get()));
    // Nothing left to draw: the view is the same without it.
    const auto with = Shot(200, 220, 400, 160);
    game->Remove(slab);
    EXPECT_EQ(Shot(200, 220, 400, 160), with);
}

TEST(Floor, TheCollapseDrawsItsNumbersInOrder) {
    Level("machines_floor.level");
    auto slab = Slab();
    plat::SeedRnd(9);
    const int sc = plat::Rand(1, 10), sy = plat::Rand(1, 50), spin = plat::Rand(1, 4), sign = plat::Rand(1, 2);
    for (int i = 1; i < 31; i++)
        for (int k = 0; k < 4; k++) plat::Rand(1, 2);
    const int dsc = plat::Rand(1, 3), dy = plat::Rand(1, 50), c = plat::Rand(60, 100);
    plat::SeedRnd(9);
    EXPECT_EQ(slab->supports(*game->player), 0);
    EXPECT_EQ(plat::RandDraws(), static_cast<std::uint64_t>(31 * 4 + 21 * 3));
    ASSERT_EQ(slab->shards.Count(), 31u);
    ASSERT_EQ(slab->particles.Count(), 21u);
    auto s = slab->shards.First();
    EXPECT_EQ(s->sc, static_cast<float>(sc / 10.0));
    EXPECT_EQ(s->x, 260.0f);
    EXPECT_EQ(s->y, 300.0f + sy);
    EXPECT_EQ(s->sp, sign == 2 ? -spin : spin);
    EXPECT_EQ(slab->shards.Last()->x, 560.0f);
    auto d = slab->particles.First();
    EXPECT_EQ(d->sc, static_cast<float>(dsc));
    EXPECT_EQ(d->x, 250.0f);
    EXPECT_EQ(d->y, 300.0f + dy);
    EXPECT_EQ(d->r, c + 20);
    EXPECT_EQ(d->g, c);
    EXPECT_EQ(d->b, c - 20);
    EXPECT_EQ(slab->particles.Last()->x, 550.0f);
}

TEST(Floor, HoldsAndStopsByGeometryAloneUnlessArmed) {
    Level("machines_floor.level");
    auto slab = Slab();
    Tplayer& p = *game->player;
    auto gear = std::make_shared<TgearS>();  // not solid
    gear->x = 400;
    gear->y = 300 - 30;
    p.x = 240;  // beside the slab, within its height
    p.y = 300;
    for (int s : {0, 5}) {
        slab->state = s;
        EXPECT_EQ(slab->blocks(p, 0), s == 5 ? 0 : 1) << s;
    }
    slab->state = 0;
    EXPECT_EQ(slab->supports(*gear), 1) << "held though not solid";
    slab->solid = 0;
    EXPECT_EQ(slab->supports(*gear), 1) << "its own flag is not asked either";
    EXPECT_EQ(slab->blocks(p, 0), 1);
    slab->solid = 1;
    EXPECT_EQ(slab->destroyed, 0);
}

TEST(Floor, ACollapsedSlabGivenAnotherStateHoldsAgainAndNeverCollapsesTwice) {
    Level("machines_floor.level");
    auto slab = Slab();
    Tplayer& p = *game->player;
    const auto intact = Shot(200, 220, 400, 160);
    Frames(10);
    ASSERT_EQ(slab->destroyed, 1);
    ASSERT_TRUE(Hears({Scollapse}));
    const std::size_t shards = slab->shards.Count(), dust = slab->particles.Count();
    ASSERT_GT(shards, 0u);
    const float y0 = slab->shards.First()->y;

    slab->state = 0;
    EXPECT_EQ(Shot(200, 220, 400, 160), intact);  // its picture again, not the pieces
    p.x = 400;
    p.y = 255;
    p.gforce = 0;
    Frames(5);
    EXPECT_EQ(p.supported, 1);
    EXPECT_EQ(p.y, 255.0f);
    EXPECT_EQ(slab->shards.Count(), shards);  // the pieces stand still
    EXPECT_EQ(slab->particles.Count(), dust);
    EXPECT_EQ(slab->shards.First()->y, y0);

    slab->state = 5;
    EXPECT_EQ(slab->supports(p), 0);
    EXPECT_EQ(slab->shards.Count(), shards);
    EXPECT_TRUE(Hears({}));
    Frames(1);
    EXPECT_NE(slab->shards.First()->y, y0);  // and move on once it is 5 again
}

// A slab at (400, 300), 300 x 50, asked about a player-sized model (24 x 40) at the edges of its
// reach: the blocking test takes the box widened by 4 on each side, exclusive, and lets through a
// centre less than a pixel from the lower edge (325); holding asks for the centre at or above the
// top (275) and within half the summed heights (45) and widths (162). Intact it holds and stops by
// geometry alone; armed or broken it does neither, and once given another state again it does.
TEST(Floor, HoldsAndStopsToTheEdgePixelOnlyWhileNotArmedOrBroken) {
    struct Case {
        float x, y;
        bool blocks, holds;
    };
    const Case cases[] = {
        {230.5f, 300, true, false}, {230, 300, false, false},                              // left of the widened box
        {569.5f, 300, true, false}, {570, 300, false, false},                              // right
        {400, 271.5f, true, true},  {400, 271, false, true},                               // above the top, still held
        {400, 328.5f, true, false}, {400, 329, false, false},                              // below the bottom
        {400, 324, true, false},    {400, 324.5f, false, false}, {400, 326, true, false},  // the bottom edge
        {238, 275, true, true},     {237.5f, 275, true, false},                            // the side reach of holding
        {400, 255, false, true},    {400, 254.5f, false, false},  // held from 45 above its centre
        {400, 275.5f, true, false},                               // just below the top: stopped, not held
    };
    Level("machines_floor.level");
    auto slab = Slab();
    Tplayer& p = *game->player;
    auto ask = [&](const char* what, bool intact) {
        for (const Case& c : cases) {
            p.x = c.x;
            p.y = c.y;
            EXPECT_EQ(slab->blocks(p, 0), intact && c.blocks) << what << " at " << c.x << ", " << c.y;
            EXPECT_EQ(slab->supports(p), intact && c.holds) << what << " at " << c.x << ", " << c.y;
        }
    };
    slab->state = 0;
    ask("intact", true);
    slab->state = 5;
    ask("armed", false);  // the first place that would hold breaks it
    ASSERT_EQ(slab->destroyed, 1);
    ask("broken", false);
    slab->state = 0;
    ask("broken, then given 0", true);
    EXPECT_EQ(slab->shards.Count(), 31u) << "it broke once";
}
