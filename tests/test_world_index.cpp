// The world index answers the scans for supporters and blockers with candidates: every model that
// could answer yes, in list order. These tests hold it to that, against the plain walk of the list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/floor.h"
#include "tamsket/world_index.h"
#include "tests/support_world.h"

using testing_support::NewGame;
using testing_support::NewGameScript;

namespace {

std::mt19937& Rng() {
    static std::mt19937 rng(20240611);
    return rng;
}
int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng()); }
double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(Rng()); }

// A probe of random size (negative sizes too) placed around `m`, mostly near the edge of reach.
void PlaceNear(Tmodel& probe, const Tmodel& m) {
    probe.w = Between(-60, 120);
    probe.h = Between(-60, 120);
    probe.solid = Between(0, 3) > 0;
    const double rx = (std::fabs(double(m.w)) + std::fabs(double(probe.w))) / 2 + WorldIndex::kReach + 6;
    const double ry = (std::fabs(double(m.h)) + std::fabs(double(probe.h))) / 2 + WorldIndex::kReach + 6;
    probe.x = static_cast<float>(m.x + Real(-rx, rx));
    probe.y = static_cast<float>(m.y + Real(-ry, ry));
}

}  // namespace

// Every kind's supports and blocks answer no unless the two boxes come within reach, in every
// state its tests look at; the armed collapsing floor collapses only for what is within reach.
TEST(WorldIndex, NoKindReachesFurtherThanTheIndexLooks) {
    NewGame("script_kinds.level");
    ASSERT_GE(game->Count(), 60u);
    Tmodel probe;
    for (const TmodelPtr& m : *game) {
        for (int state : {0, 1, 2, 3, 5, -1}) {
            m->state = state;
            for (int i = 0; i < 3000; ++i) {
                PlaceNear(probe, *m);
                const bool near = WorldIndex::withinReach(*m, probe);
                // What a nearer probe set off is undone, so that only this one's effects show.
                if (auto* slab = dynamic_cast<Tfloor1*>(m.get())) slab->destroyed = 0;
                if (auto* box = dynamic_cast<Tpushbox*>(m.get())) box->pushed = 0;
                const int supports = m->supports(probe), blocks = m->blocks(probe, 0);
                if (near) continue;
                EXPECT_EQ(supports, 0) << m->class_ << " state " << state;
                EXPECT_EQ(blocks, 0) << m->class_ << " state " << state;
                if (auto* slab = dynamic_cast<Tfloor1*>(m.get())) EXPECT_EQ(slab->destroyed, 0) << "state " << state;
                if (auto* box = dynamic_cast<Tpushbox*>(m.get())) EXPECT_EQ(box->pushed, 0);
                // A plate or a box asks the other way round: is the probe resting on it?
                EXPECT_EQ(probe.supports(*m), 0) << m->class_;
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// The index itself, on a random world that moves, grows and shrinks: after each model's own
// move (refresh) and after moves made from outside (refreshAll), every model within reach of a
// query is in its answer, the answer is in list order, and removed models are gone from it.
TEST(WorldIndex, AnswersHoldEveryModelWithinReachInListOrder) {
    struct Listed {
        std::shared_ptr<Tmodel> m;
        std::int64_t order;
        int slot;
    };
    for (int world = 0; world < 6; ++world) {
        WorldIndex index;
        std::vector<Listed> listed;
        std::int64_t next = 0;
        auto put = [&](double x, double y) {
            auto m = std::make_shared<Tmodel>();
            m->setXY(static_cast<int>(x), static_cast<int>(y));
            m->w = Between(-20, 300);
            m->h = Between(-20, 300);
            // Some are hooked to revolve: a reaction may put them back on their origin at any time.
            if (Between(0, 9) == 0) m->listen(1, 1, Between(0, 1) ? R_REVOLVE : R_REVOLVECC, 2);
            const std::int64_t order = Between(0, 19) == 0 ? -(++next) : ++next;  // AddFirst now and then
            listed.push_back({m, order, index.add(m.get(), order, WorldIndex::kOther)});
        };
        const double spread = world % 2 ? 3000 : 60000;
        for (int i = 0; i < 400; ++i) put(Real(-spread, spread), Real(-spread, spread));
        index.refreshAll();
        for (int step = 0; step < 300; ++step) {
            // Moves by their own update, followed by refresh.
            for (int i = 0; i < 40; ++i) {
                Listed& l = listed[Between(0, static_cast<int>(listed.size()) - 1)];
                l.m->x = static_cast<float>(l.m->x + Real(-8, 8) * (Between(0, 20) == 0 ? 100 : 1));
                l.m->y = static_cast<float>(l.m->y + Real(-8, 8));
                if (Between(0, 30) == 0) l.m->h += Between(-10, 10);
                index.refresh(l.slot);
            }
            // A revolve reaction during another model's update: no refresh follows.
            Listed& r = listed[Between(0, static_cast<int>(listed.size()) - 1)];
            if (r.m->listeners.Count() > 0) r.m->x = static_cast<float>(r.m->ox), r.m->y = static_cast<float>(r.m->oy);
            // Between frames, anything may have been written; and the world grows and shrinks.
            if (step % 25 == 0) {
                for (int i = 0; i < 30; ++i) {
                    Tmodel& m = *listed[Between(0, static_cast<int>(listed.size()) - 1)].m;
                    m.x = static_cast<float>(Real(-spread, spread));
                    m.w = Between(0, 2000);
                }
                Tmodel& odd = *listed[Between(0, static_cast<int>(listed.size()) - 1)].m;
                odd.y = step % 50 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
                for (int i = 0; i < 60; ++i) {
                    const int k = Between(0, static_cast<int>(listed.size()) - 1);
                    index.remove(listed[k].slot);
                    listed.erase(listed.begin() + k);
                }
                for (int i = 0; i < 90; ++i) put(Real(-spread, spread), Real(-spread, spread));
                index.refreshAll();
            }
            Tmodel q;
            q.x = static_cast<float>(Real(-spread, spread));
            q.y = static_cast<float>(Real(-spread, spread));
            q.w = Between(-40, 200);
            q.h = Between(-40, 200);
            if (step % 3 == 0) {  // a query from a listed model's own place
                const Tmodel& at = *listed[Between(0, static_cast<int>(listed.size()) - 1)].m;
                q.x = at.x, q.y = at.y;
            }
            std::vector<Tmodel*> found;
            index.near(q, found);
            std::int64_t last = std::numeric_limits<std::int64_t>::min();
            for (Tmodel* f : found) {
                auto l = std::find_if(listed.begin(), listed.end(), [f](const Listed& e) { return e.m.get() == f; });
                ASSERT_NE(l, listed.end()) << "a removed model was answered";
                ASSERT_GT(l->order, last) << "out of list order";
                last = l->order;
            }
            for (const Listed& l : listed)
                if (WorldIndex::withinReach(*l.m, q))
                    ASSERT_NE(std::find(found.begin(), found.end(), l.m.get()), found.end())
                        << "world " << world << " step " << step << ": a model within reach was left out";
        }
    }
}

namespace {

// A random little world of floors, walls, boxes dropped from above, plates (some with lifts and
// revolving girders hooked to them) and springs, for comparing the game with and without the index.
std::string RandomLevel(int seed) {
    std::mt19937 rng(seed);
    auto r = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::ostringstream s;
    s << "player=put(\"player\"," << r(300, 900) << ",560)\n";
    for (int x = 0; x <= 1600; x += 400) s << "put(\"floor2\"," << x << ",600)\n";
    s << "put(\"wall1\",-60,560)\nput(\"wall1\",1660,560)\n";
    for (int i = 0; i < 12; ++i) s << "put(\"floor2\"," << r(0, 1600) << "," << r(150, 520) << ")\n";
    for (int i = 0; i < 10; ++i) {
        s << "p" << i << "=put(\"plate\"," << r(50, 1550) << "," << r(100, 560) << ")\n";
        s << "l" << i << "=put(\"lift\"," << r(0, 1600) << "," << r(200, 560) << ")\n";
        s << "hook(l" << i << ",p" << i << ",1," << (r(0, 1) ? R_RAISE : R_LOWER) << "," << r(100, 500) << ")\n";
        s << "g" << i << "=put(\"girder\"," << r(0, 1600) << "," << r(100, 500) << ")\n";
        s << "hook(g" << i << ",p" << i << ",0," << (r(0, 1) ? R_REVOLVE : R_REVOLVECC) << "," << r(1, 6) << ")\n";
    }
    for (int i = 0; i < 40; ++i) s << "put(\"pushbox\"," << r(0, 1600) << "," << r(-300, 550) << ")\n";
    for (int i = 0; i < 4; ++i) s << "put(\"spring\"," << r(0, 1600) << "," << r(300, 560) << ")\n";
    return s.str();
}

std::string Snapshot() {
    std::ostringstream s;
    s.precision(9);
    const Tplayer& p = *game->player;
    s << "player " << p.x << ' ' << p.y << ' ' << p.state << ' ' << p.gforce << '\n';
    for (const TmodelPtr& m : *game)
        s << m->id << ' ' << m->x << ' ' << m->y << ' ' << m->a << ' ' << m->state << ' ' << m->w << ' ' << m->h
          << '\n';
    return s.str();
}

std::vector<std::string> Play(const std::string& level, bool indexed) {
    plat::SeedRnd(plat::kRandStartSeed);
    NewGameScript(level);
    game->useIndex = indexed;
    game->player->state = 1;  // under the player's control from the first frame
    std::vector<std::string> frames;
    for (int f = 0; f < 400; ++f) {
        testing_support::Key(plat::KEY_RIGHT, (f / 90) % 2 == 0);
        testing_support::Key(plat::KEY_LEFT, (f / 90) % 2 == 1);
        if (f % 37 == 0) testing_support::Press(plat::KEY_SPACE);
        testing_support::Frames(1);
        frames.push_back(Snapshot());
    }
    testing_support::Key(plat::KEY_RIGHT, false);
    testing_support::Key(plat::KEY_LEFT, false);
    return frames;
}

}  // namespace

// The game with the index and the game walking the whole list for every scan run the same.
TEST(WorldIndex, RandomWorldsRunAsWithTheWholeListWalked) {
    // Builds that check the index's answers check all of them here.
    struct CheckAll {
        unsigned sampled = Tgame::checkEvery;
        CheckAll() { Tgame::checkEvery = 1; }
        ~CheckAll() { Tgame::checkEvery = sampled; }
    } checkAll;
    for (int seed = 1; seed <= 6; ++seed) {
        const std::string level = RandomLevel(seed);
        const auto indexed = Play(level, true), walked = Play(level, false);
        ASSERT_EQ(indexed.size(), walked.size());
        for (std::size_t f = 0; f < indexed.size(); ++f)
            ASSERT_EQ(indexed[f], walked[f]) << "seed " << seed << ", frame " << f + 1;
    }
}

// get finds a model by its id through the index, and agrees with the walk of the list when ids
// are removed, written over or given twice.
TEST(WorldIndex, GetAgreesWithTheWalkOfTheList) {
    NewGameScript(testing_support::PutLine("boxs", 10, 10) + testing_support::PutLine("boxs", 20, 10) +
                  testing_support::PutLine("boxs", 30, 10));
    auto walk = [](int id) -> TmodelPtr {
        for (const TmodelPtr& m : *game)
            if (m->id == id) return m;
        return nullptr;
    };
    const TmodelPtr first = game->get(1), second = game->get(2), third = game->get(3);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->x, 10.0f);
    EXPECT_EQ(game->get(0), nullptr);  // the player's id
    EXPECT_EQ(game->get(4), nullptr);

    game->Remove(second);
    EXPECT_EQ(game->get(2), nullptr);
    third->id = 7;  // written after put: found by its new id only
    EXPECT_EQ(game->get(7), third);
    EXPECT_EQ(game->get(3), nullptr);
    // An id given twice: the first in list order, then the other once the first has gone.
    game->_uid = 0;
    auto again = std::make_shared<Tmodel>();
    game->put(again, 40, 10);
    EXPECT_EQ(game->get(1), first);
    game->Remove(first);
    EXPECT_EQ(game->get(1), again);
    for (int id = 0; id <= 8; ++id) EXPECT_EQ(game->get(id), walk(id)) << id;
}
