#pragma once
// The owl that frames the game. At the start it swoops onto the cheese and carries it off while
// the player is held, climbs in wing-beat bursts, hovers at a hiding point high above the world and
// then hands control to the player and vanishes. At the end the clock sends it (state 3) to a drop
// point where it lets a new cheese fall and flies off.
//
// States: 0 descending onto the cheese (also what move gives it at a bound), 1 climbing with the
// cheese, 2 flying to the hiding point and hovering, -1 vanished, 3 flying to the drop point,
// 4 flying off after the drop. While the player's state is below 1 the camera centres on an owl
// whose state is above 0 (the last owl in the world list decides).
#include "tamsket/bases.h"
#include "tamsket/model.h"

class Towl : public Tsprite {
public:
    Tpoint target;  // the hiding point (950, -450) at first, the drop point (500, -600) from state 3 on
    int wait = 90;  // frames still to hover at the hiding point before the player is released
    int once = 0;   // 1 once the opening cry has sounded; it is not repeated on a later state 0

    Towl();

    int update() override;
    // The carried cheese below the owl (states 1, 2, 3 and every negative one), then the owl:
    // perched while hovering, gliding in 0 and 2, otherwise flapping with a wing beat per cycle.
    int draw() override;
};
