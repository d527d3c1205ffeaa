#pragma once
// The generous forward reach: from where the mouse stands, every place that a jump, a fall, a
// spring or a fan might bring him to, with ceilings and walls ignored and every machine that hooks
// can move counted anywhere along its travel. Counting too much only asks for more ways back.
#include <vector>

#include "tools/level/reach/places.h"

namespace reach {

// What throws him when he leaves a place.
enum class Launch { Jump, Spring, Fan };

// A region he may stand in: a range of his centre's x and, for a moving model, of his centre's y.
struct Region {
    double x0 = 0, x1 = 0;
    double y0 = 0, y1 = 0;  // y0 <= y1 (y grows downwards)
    Launch launch = Launch::Jump;
    int model = 0;          // for a moving model's travel: its id
};

// Whether, leaving `from`, he may land anywhere in `to`.
bool MayReach(const Region& from, const Region& to);

// The region of a standing place, thrown off by what holds it.
Region RegionOf(const Segment& s, Launch launch);

struct Reach {
    std::vector<Region> regions;   // the places first (same order as the segments), then the movers
    std::vector<bool> reached;     // per region
    std::vector<int> via;          // per region: the region it was first reached from, or -1
};

// The places and the travel of the moving models in the current world (read only: nothing in it
// is changed), and which of them are reached from place `start`.
Reach ForwardReach(const std::vector<Segment>& places, int start);

}  // namespace reach
