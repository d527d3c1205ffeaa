// The box and the solid flag of every kind a level can put, against the game's own figures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tamsket/game.h"
#include "tamsket/kinds/player.h"
#include "tests/kind_boxes.h"
#include "tests/support_world.h"

using namespace testing_support;

TEST(KindBoxes, EveryKindIsMadeWithItsBoxAndSolidity) {
    std::set<std::string> kinds;
    for (const KindBox& b : kKindBoxes) {
        SCOPED_TRACE(b.kind);
        kinds.insert(b.kind);
        NewGameScript(PutLine(b.kind, 400, 300));
        EXPECT_EQ(game->output->Count(), 0u) << "the kind table knows it";
        // The player is kept apart from the world list.
        Tmodel* m = std::string(b.kind) == "player" ? game->player.get() : game->First().get();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->w, b.w);
        EXPECT_EQ(m->h, b.h);
        EXPECT_EQ(m->solid, b.solid);
    }
    EXPECT_EQ(kinds.size(), 69u) << "one row for each kind";
}
