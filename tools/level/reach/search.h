#pragma once
// The strict ways back: moves played in the game's core from the places reached, chained until
// they end where he stood, and each chain replayed whole before it counts.
#include <string>
#include <vector>

#include "tools/level/reach/envelope.h"
#include "tools/level/reach/places.h"
#include "tools/level/reach/play.h"

namespace reach {

struct WayBack {
    std::vector<Step> steps;  // empty for the goal itself
    std::vector<int> through;  // the place each step ends on
};

struct SearchResult {
    std::vector<bool> back;          // per place: a replayed way back exists
    std::vector<WayBack> ways;       // per place with one
    long trials = 0, replays = 0;    // simulations run
};

struct SearchInput {
    const std::vector<Segment>* places;
    const Reach* reach;
    int goal = -1;
    std::vector<int> written;  // indices into gWays that serve this checkpoint
    int jobs = 1;
};

SearchResult FindWaysBack(const SearchInput& in);

}  // namespace reach
