#include "tamsket/kinds/owl.h"

#include <memory>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/player.h"
#include "tamsket/sounds.h"

using namespace plat;

namespace {
// Opening and ending fly in wing-beat bursts: 3, 2, 1, 22, 21, ... 1, 22, ...
void beat(Towl& owl) {
    owl.speed -= 1;
    if (owl.speed == 0) owl.speed = 22;
}
}  // namespace

Towl::Towl() {
    setImg(Img_owl0, 0);
    setImg(Img_owl1, 1);
    anim[0] = std::make_shared<Tanim>();
    anim[0]->Load(Img_owl2, 8, 2);
    canim = anim[0];
    wait = 90;
    speed = 4;
    a = 180;
    minY = -1000;
    target.setXY(950, -450);
}

int Towl::update() {
    Tplayer& p = *game->player;
    switch (state) {
        case 0:
            if (once == 0) {
                sounds->play(Sowl);
                once = 1;
            }
            game->each(WorldIndex::kCheese, [&](Tmodel& cheese) {
                // Follows every cheese sideways in turn, so with several it ends at the last one's x.
                x = cheese.x;
                if (cheese.blocks(*this, 0)) {
                    setState(1);
                    a = 0;
                    p.setState(-1);
                    p.a = 0;  // he stops walking
                    game->Remove(&cheese);
                }
            });
            move();  // already upwards in the frame it took the cheese
            break;
        case 1:
            beat(*this);
            move();
            if (y < -730.0) {
                speed = 4;
                setState(2);
            }
            break;
        case 2: {
            a = ato(target);
            const float d = dto(target);
            if (d <= speed) {
                if (wait == 0) {
                    p.setState(1);
                    game->camera->y = p.y;  // the view's top jumps to his height
                    setState(-1);
                    sounds->play(Sowl);
                } else {
                    wait -= 1;
                }
            } else {
                move();
            }
            break;
        }
        case 3: {
            beat(*this);
            p.setState(-1);  // again in every frame until the drop
            target.setXY(500, -600);
            a = ato(target);
            const float d = dto(target);
            if (d < speed) {
                setState(4);
                p.setState(-2);
                game->put(std::make_shared<Tcheese>(), 500, -600);
            }
            move();
            break;
        }
        case 4:
            beat(*this);
            move();  // along the heading it had at the drop
            // Having brought the cheese back, the owl only leaves. Stopped at the world's edge it
            // would fall back into state 0 and come down to take the new cheese again, and a
            // player who took his time could never finish: it leaves the world there as well.
            if (y < -900.0 || state != 4) game->Remove(this);
            break;
        default:
            break;
    }
    return 0;
}

int Towl::draw() {
    const double sx = static_cast<double>(x) - game->camera->x;
    const double sy = static_cast<double>(y) - game->camera->y;
    if (state != 0 && state < 4) DrawImage(Img_cheese, static_cast<float>(sx), static_cast<float>(sy + 20.0), 0);
    // Hovering begins at a distance equal to speed, but the perched picture only below it.
    if (state == 2 && dto(target) < speed) {
        DrawImage(img[1], static_cast<float>(sx), static_cast<float>(sy), 0);
    } else if (state == -1) {
        // vanished: only the cheese it carried stays
    } else if (state == 0 || state == 2) {
        DrawImage(img[0], static_cast<float>(sx), static_cast<float>(sy), 0);
    } else {
        Tsprite::draw();
        // One wing beat per cycle: on the last draw of the first frame, every 24 draws.
        if (canim->index == 0 && canim->ratei == 2) sounds->play(Sflap);
    }
    return 0;
}
