#pragma once
// Standing places: where the mouse can stand still in the world as it is, merged into segments
// (runs of whole-pixel x positions at one height on which he stands without being stopped).
#include <map>
#include <string>
#include <vector>

namespace reach {

struct Segment {
    int x0 = 0, x1 = 0;  // the player's centre x, inclusive
    int y = 0;           // the player's centre y while he stands there
    int top = 0;         // the surface top under his feet
    std::string kind;    // the kind of model that holds him (the most common one along it)
    int supporter = 0;   // id of that model
    bool launcher = false;  // a spring or running fan: he is thrown off it, he never stands there
};

// Finds the standing places of the current world with a probe player and the game's own support
// and blocking tests. The tests of some kinds have side effects (a pushed box, an armed floor that
// breaks), so run this in a process of its own, never in the world that is kept.
std::vector<Segment> FindPlaces();

std::string EncodePlaces(const std::vector<Segment>& s);
bool DecodePlaces(const std::string& text, std::vector<Segment>& out);

// Which segment a resting player stands on.
class PlaceIndex {
public:
    explicit PlaceIndex(const std::vector<Segment>& s);
    // The segment under a player at (x, y), or -1.
    int find(double x, double y) const;

private:
    std::map<int, std::vector<int>> byY_;
    const std::vector<Segment>& segs_;
};

// "x 2440..5730 top 5308 (floor2)"
std::string Describe(const Segment& s);

}  // namespace reach
