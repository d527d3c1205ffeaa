// The coal line: a shovel lowered onto a cart exchanges the coal (or does not), stops one step
// short, rises only to its rest height and moves sideways only from there; a cart rolls to its
// bound carrying the player and recentring the view, and never blocks him.
#include "tests/test_switches_world.h"

#include <climits>

#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/coalline.h"

namespace {
using namespace switch_tests;

// switch_coal.level: a shovel resting at y 460 above a cart at y 500 (the cart's top is 473, so
// the shovel touches it at 470). Sender 99: 1 lowers the shovel (maxY 1000), 2 raises it (bound
// 0), 3 sends it right (700).
constexpr int kSender = 99;

class Coal : public ::testing::Test {
protected:
    void SetUp() override {
        Level("switch_coal.level");
        shovel = Get<Tshovel>(1);
        cart = Get<Tcart>(2);
        ASSERT_TRUE(shovel && cart);
        shovelEar = Listen(shovel->id);
        cartEar = Listen(cart->id);
    }
    std::shared_ptr<Tshovel> shovel;
    std::shared_ptr<Tcart> cart;
    std::shared_ptr<Ear> shovelEar, cartEar;
};

TEST_F(Coal, ALoweredShovelExchangesCoalOnlyWithACartAtRestThatFits) {
    struct Case {
        const char* what;
        int full, cartState;
        int fullAfter, cartAfter;
        std::vector<int> cartHeard;
        bool shovelSound;
    };
    const Case cases[] = {
        {"empty shovel takes the coal of a loaded cart", 0, 2, 1, 0, {0}, true},
        {"full shovel tips into an empty cart", 1, 0, 0, 2, {2}, true},
        {"empty onto empty", 0, 0, 0, 0, {}, false},
        {"full onto loaded", 1, 2, 1, 2, {}, false},
        {"empty onto a loaded cart that rolls", 0, 3, 0, 3, {}, false},
        {"full onto an empty cart that rolls", 1, 1, 1, 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        shovel->full = c.full;
        cart->state = c.cartState;
        cart->speed = 0;  // a rolling cart that stays under the shovel
        game->broadcast(kSender, 1);
        EXPECT_TRUE(Hears({Smachine}));
        Frames(9);  // 469: one pixel above the contact
        EXPECT_EQ(shovel->state, 1);
        EXPECT_TRUE(cartEar->heard.empty());
        plat::ResetAudio();
        Frames(1);  // the step to 470 touches the cart and is taken back
        EXPECT_FLOAT_EQ(shovel->y, 469);
        EXPECT_EQ(shovel->hoffset, 10);  // one step more than y - oy
        EXPECT_EQ(shovel->state, 0);
        EXPECT_EQ(shovelEar->heard, (std::vector<int>{1, 0}));
        EXPECT_EQ(shovel->full, c.fullAfter);
        EXPECT_EQ(cart->state, c.cartAfter);
        EXPECT_EQ(cartEar->heard, c.cartHeard);
        if (c.shovelSound) {
            EXPECT_TRUE(Hears({Sshovel}));
        } else if (c.cartState == 0 || c.cartState == 2) {
            EXPECT_TRUE(Hears({}));  // (a rolling cart keeps its own rolling sound)
        }
        Frames(3);
        EXPECT_FLOAT_EQ(shovel->y, 469);
    }
}

TEST_F(Coal, ARaiseEndsAtTheRestHeightWhateverItsBound) {
    for (int bound : {0, 463, 2000}) {
        SCOPED_TRACE(bound);
        SetUp();
        shovel->listeners.Clear();
        shovel->listen(kSender, 1, R_LOWER, 1000);
        shovel->listen(kSender, 2, R_RAISE, bound);
        game->broadcast(kSender, 1);
        Frames(5);
        ASSERT_FLOAT_EQ(shovel->y, 465);
        game->broadcast(kSender, 2);
        Frames(5);
        EXPECT_FLOAT_EQ(shovel->y, 460);
        EXPECT_EQ(shovel->state, 1);  // exactly at the rest height: not past it yet
        Frames(1);
        EXPECT_FLOAT_EQ(shovel->y, 460);
        EXPECT_EQ(shovel->state, 0);
        EXPECT_EQ(shovel->hoffset, -1);  // the clamp took one step off
        EXPECT_EQ(shovelEar->heard, (std::vector<int>{1, 1, 0}));
    }
}

TEST_F(Coal, ASidewaysOrderMovesOnlyAFullyRaisedShovel) {
    game->broadcast(kSender, 1);
    Frames(5);
    plat::ResetAudio();
    game->broadcast(kSender, 3);  // right, while 5 px below the rest height
    EXPECT_TRUE(Hears({Smachine}));
    Frames(1);
    EXPECT_FLOAT_EQ(shovel->x, 400);
    EXPECT_FLOAT_EQ(shovel->y, 465);
    EXPECT_EQ(shovel->state, 0);
    EXPECT_EQ(shovelEar->heard, (std::vector<int>{1, 1, 0}));  // the lowering never stopped
    EXPECT_TRUE(Hears({}));  // stopping is silent

    game->broadcast(kSender, 2);
    Frames(6);
    ASSERT_FLOAT_EQ(shovel->y, 460);
    game->broadcast(kSender, 3);
    Frames(4);
    EXPECT_FLOAT_EQ(shovel->x, 404);
    EXPECT_FLOAT_EQ(shovel->y, 460);
    EXPECT_EQ(shovel->state, 1);
}

TEST_F(Coal, LoweringAndRisingBackLeavesTheChainAsItWas) {
    game->broadcast(kSender, 1);
    Frames(10);  // stopped by the cart at 469
    game->broadcast(kSender, 2);
    Frames(10);  // 9 up to the rest height, the tenth clamped there
    EXPECT_FLOAT_EQ(shovel->y, 460);
    EXPECT_EQ(shovel->state, 0);
    EXPECT_EQ(shovel->hoffset, 0);
    EXPECT_EQ(shovel->full, 0);
}

TEST_F(Coal, CartReactions) {
    struct Case {
        int reaction, data;
        int state;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {R_SETSTATE, 5, 5, {5}},
        {R_ADDSTATE, 2, 2, {}},  // loaded without a word: a furnace hooked to 2 hears nothing
        {R_SUBSTATE, 1, -1, {}},
        {R_SUBSTATE, INT_MIN, INT_MIN, {}},  // wraps round like the game's 32-bit ints
        {R_REVOLVE, 4, 0, {}},
        {R_REVOLVECC, 4, 0, {}},
    };
    for (const auto& c : cases) {
        cart->state = 0;
        cartEar->heard.clear();
        React(*cart, c.reaction, c.data);
        EXPECT_EQ(cart->state, c.state) << c.reaction;
        EXPECT_EQ(cartEar->heard, c.heard) << c.reaction;
        EXPECT_FLOAT_EQ(cart->x, 400) << c.reaction;
        EXPECT_FLOAT_EQ(cart->y, 500) << c.reaction;
    }
    // Loaded that way, a lowered empty shovel still takes the coal.
    cart->state = 0;
    React(*cart, R_ADDSTATE, 2);
    game->broadcast(kSender, 1);
    Frames(10);
    EXPECT_EQ(shovel->full, 1);
    EXPECT_EQ(cart->state, 0);
    EXPECT_EQ(cartEar->heard, (std::vector<int>{0}));
}

TEST(Cart, RollsToItsBoundCarryingThePlayerAndCentringTheView) {
    Level("switch_cart.level");
    auto cart = Get<Tcart>(2);
    ASSERT_TRUE(cart);
    auto ear = Listen(cart->id);
    Tplayer& p = *game->player;
    Frames(1);
    ASSERT_FLOAT_EQ(p.y, 453);  // 500 - (54 + 40) / 2
    game->broadcast(kSender, 1);
    EXPECT_EQ(cart->state, 1);
    EXPECT_TRUE(Hears({Sroll}, true));
    EXPECT_TRUE(plat::ChannelPlaying(cart->ch));
    game->camera->y = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(cart->x, 403);
    EXPECT_FLOAT_EQ(p.x, 403);
    EXPECT_FLOAT_EQ(game->camera->y, 453 - 250);  // centred vertically on him
    Frames(10);  // 9 more steps reach 430, the tenth passes it
    EXPECT_FLOAT_EQ(cart->x, 430);
    EXPECT_FLOAT_EQ(p.x, 430);  // he went only as far as the cart: still on it
    EXPECT_FLOAT_EQ(p.y, 453);
    EXPECT_EQ(cart->supports(p), 1);
    EXPECT_EQ(cart->state, 0);
    EXPECT_TRUE(ear->heard.empty());  // stopping is not broadcast
    EXPECT_TRUE(plat::ChannelPlaying(cart->ch));  // paused only from the next update
    Frames(1);
    EXPECT_FALSE(plat::ChannelPlaying(cart->ch));
}

TEST(Cart, NeverBlocksThePlayerButStopsABox) {
    Level("switch_cart.level");
    auto cart = Get<Tcart>(2);
    ASSERT_TRUE(cart);
    auto box = std::make_shared<Tpushbox>();
    Tplayer& p = *game->player;
    for (Tmodel* m : {static_cast<Tmodel*>(&p), static_cast<Tmodel*>(box.get())}) {
        m->x = 400 - 57 - m->w / 2;  // touching the cart's left side, at its height
        m->y = 500;
    }
    EXPECT_EQ(cart->blocks(p, 0), 0);
    EXPECT_EQ(cart->blocks(*box, 0), 1);
    EXPECT_EQ(cart->blocks(*cart, 0), 0);
    cart->solid = 0;
    EXPECT_EQ(cart->blocks(*box, 0), 0);
}

}  // namespace
