#pragma once
// The fixture of the world's suites: the game unit started once, the headless display open, and a
// fresh current game for every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tamsket/game.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_startup();
        if (!plat::GraphicsOpen()) plat::Graphics(800, 500, 0, 60, 0);
        game = std::make_shared<Tgame>();
    }
    void TearDown() override { game.reset(); }

    // A model of kind T put into the world at (x, y), with the box w x h.
    template <class T = Tmodel>
    std::shared_ptr<T> place(int x, int y, int w = 0, int h = 0) {
        auto m = std::make_shared<T>();
        game->put(m, x, y);
        m->w = w;
        m->h = h;
        return m;
    }
    // The live message lines, newest first.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : *game->output) out.push_back(m->text);
        return out;
    }
};
