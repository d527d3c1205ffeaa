#pragma once
// Moves of the mouse played in the game's own core, and where he comes to rest after them.
#include <string>
#include <vector>

#include "tools/sim/input_script.h"

namespace reach {

// One move from where he stands, as input. Frames count from 1, the first frame of the move.
struct Macro {
    enum Kind { Wait, Hold, Jump, RunJump, Written } kind = Wait;
    int dir = 0;  // -1 left, 1 right, 0 no arrow
    int k = 0;    // Jump: the arrow goes down in frame 1 + k (k >= 1: a running jump otherwise)
    int n = 0;    // frames the arrow is held, or (Wait) frames of standing still
    int way = -1;  // Written: index into the written ways

    // Whether where it ends depends on how he came: after a standing jump he drifts at his
    // walking speed off a ledge, else at his speed in the air. A jump sets that itself.
    bool dependsOnLastJump() const { return kind == Wait || kind == Hold || kind == Written; }

    std::vector<sim::InputEvent> events() const;
    std::string text() const;
    bool operator<(const Macro& o) const;
};

// A written way back: an input script played from a standing place.
struct WrittenWay {
    std::string name;      // its file name
    double x = 0, y = 0;   // where he is put standing (his centre, as --dump gives it)
    std::vector<std::string> at;  // checkpoints it serves; "all" serves every one
    std::vector<sim::InputEvent> events;
};
// The written ways in force; set before any job runs, read in the children.
extern std::vector<WrittenWay> gWays;

// Reads the ways in DIR (every *.txt); false with `error` on a bad file.
bool LoadWays(const std::string& dir, std::vector<WrittenWay>& out, std::string& error);

// A step of a chain: the first one puts him standing at (x, y); the later ones walk him along
// the place he rests on until his x is within a few pixels of x. Then the macro.
struct Step {
    double x = 0, y = 0;
    Macro macro;
    int upjump = -1;  // first step only: his upjump as he is put there (0 or 1), -1 as it is
};

struct Rest {
    bool ok = false;  // he came to rest, supported and still
    float x = 0, y = 0;
};

// Plays one step in this process's world (run it in a child): the first puts him standing at
// the step's point, a later one walks him there.
Rest PlayStep(const Step& step, bool first);

// Plays the steps in this process's world (run it in a child) and returns where he rested after
// each one; it stops at the first step after which he did not come to rest.
std::vector<Rest> PlaySteps(const std::vector<Step>& steps);

std::string EncodeRests(const std::vector<Rest>& r);
std::vector<Rest> DecodeRests(const std::string& s);

}  // namespace reach
