/*
 * Checks the maths helpers against known values: trigonometry in degrees to within 1e-12, and
 * random integers by drawing many and collecting the distinct results. The random tests share one
 * generator state, so each reseeds it before drawing and does not depend on test order.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/maths.h"

using namespace plat;

TEST(Trig, SinCosAtQuarterTurns) {
    struct {
        double deg, sin, cos;
    } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}};
    for (auto c : cases) {
        EXPECT_NEAR(Sin(c.deg), c.sin, 1e-12) << c.deg;
        EXPECT_NEAR(Cos(c.deg), c.cos, 1e-12) << c.deg;
    }
}

TEST(Trig, ATanInEveryQuadrant) {
    EXPECT_NEAR(ATan(1), 45, 1e-12);
    EXPECT_NEAR(ATan(-1), -45, 1e-12);
    EXPECT_NEAR(ATan(0), 0, 1e-12);
    // y comes first, as in the call: y 1, x -1 is 135 degrees, and the negative x axis gives 180,
    // not -180.
    struct {
        double y, x, deg;
    } cases[] = {{1, 1, 45}, {1, -1, 135}, {-1, -1, -135}, {-1, 1, -45}, {0, -1, 180}, {1, 0, 90}};
    for (auto c : cases) EXPECT_NEAR(ATan2(c.y, c.x), c.deg, 1e-12) << c.y << "," << c.x;
    // Sqr is the square root, not the square.
    EXPECT_DOUBLE_EQ(Sqr(2.25), 1.5);
}

TEST(Rand, WithinBoundsInEitherOrderAndEveryValueReached) {
    SeedRnd(kRandStartSeed);
    for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 6}, {6, 1}, {-3, 3}, {1, 0}, {0, 1}, {5, 5}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = Rand(a, b);
            ASSERT_GE(r, std::min(a, b));
            ASSERT_LE(r, std::max(a, b));
            seen.insert(r);
        }
        // Both ends are included: -3..3 must yield 6 + 1 = 7 distinct values.
        EXPECT_EQ(static_cast<int>(seen.size()), std::abs(a - b) + 1) << a << ".." << b;
    }
    std::set<int> wide;
    for (int i = 0; i < 20000; ++i) wide.insert(Rand(1500, 1));
    EXPECT_EQ(wide.size(), 1500u);
    EXPECT_EQ(Rand(1), 1) << "Rand(n) is Rand(1, n)";
}

TEST(Rand, SameSequenceFromTheStartStateAndDrawsCounted) {
    SeedRnd(kRandStartSeed);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Rand(0, 1000000));
    // Holds after earlier draws only if seeding also resets the count.
    EXPECT_EQ(RandDraws(), 100u);
    SeedRnd(kRandStartSeed);
    std::vector<int> second;
    for (int i = 0; i < 100; ++i) second.push_back(Rand(0, 1000000));
    EXPECT_EQ(first, second);
    // Equality alone would pass for a constant generator; a few repeats are allowed.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 90u);
}
