/*
 * Holds models up like a floor until it is armed, then turns into falling debris. The trigger is a
 * query: supports, asked about a model resting on the slab in state 5, runs collapse, which fills
 * both particle lists and sets destroyed. From then on update moves and expires the pieces and
 * draw shows them in place of the slab, both only while the state stays 5.
 */
#include "tamsket/kinds/floor.h"

#include <cmath>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

Tfloor1::Tfloor1() {
    destroyed = 0;
    setImg(Img_floor1, 0);
}

// With y 100, h 50 and a model 40 high, m.y must lie from 55 to 75: its centre no lower than the
// slab's top edge, its feet between that edge and 20 px into the slab. Asking has a side effect in
// state 5, so call it only where a landing may count.
int Tfloor1::supports(Tmodel& m) {
    if (&m == this) return 0;
    // Tmodel's geometry without its solid test.
    if (std::fabs(static_cast<double>(x) - m.x) > (w + m.w) / 2) return 0;
    if (m.y > static_cast<double>(y) - h / 2) return 0;
    if (static_cast<double>(y) - m.y > (h + m.h) / 2) return 0;
    if (state != 5) return 1;
    if (destroyed == 0) collapse();
    return 0;
}

void Tfloor1::collapse() {
    sounds->play(Scollapse);
    for (int i = 0; i <= 30; i++) {
        auto p = std::make_shared<Tparticle>();
        // The starting scale is also the lifetime: update takes off 0.01 a frame and drops a shard
        // below 0.1, so one starting at 1.0 lasts about 90 frames.
        p->sc = static_cast<float>(Rand(1, 10) / 10.0);
        p->x = static_cast<float>(static_cast<double>(x) - 140 + 10 * i);
        p->y = static_cast<float>(static_cast<double>(y) + Rand(1, 50));
        p->sp = static_cast<float>(Rand(1, 4));
        if (Rand(1, 2) == 2) p->sp = -p->sp;
        shards.AddLast(p);
    }
    for (int i = 0; i <= 20; i++) {
        auto p = std::make_shared<Tparticle>();
        p->sc = static_cast<float>(Rand(1, 3));
        // 21 puffs 15 px apart run from 150 left of the centre to 150 right, the slab's full
        // width.
        p->x = static_cast<float>(static_cast<double>(x) - 150 + 15 * i);
        p->y = static_cast<float>(static_cast<double>(y) + Rand(1, 50));
        const int c = Rand(60, 100);
        p->r = c + 20;
        p->g = c;
        p->b = c - 20;
        p->t = 1.0f;
        particles.AddLast(p);
    }
    destroyed = 1;
}

int Tfloor1::blocks(Tmodel& m, int n) {
    if (&m == this) return 0;
    if (state == 5) return 0;  // armed or broken: stops nothing. Its solid flag is not asked.
    const double top = static_cast<double>(y) - h / 2, bottom = static_cast<double>(y) + h / 2;
    if (!(top - 4 < m.y && m.y < bottom + 4)) return 0;
    // Lets a model pass when its centre is within n of the bottom edge. With the bottom at 125 and
    // n 10, a centre at 120 is not stopped, one at 100 is.
    if (!(toInt(std::fabs(static_cast<double>(m.y) - bottom)) > n)) return 0;
    if (!(static_cast<double>(m.x) - m.w / 2 - 4 < static_cast<double>(x) + w / 2 + 4 &&
          static_cast<double>(m.x) + m.w / 2 + 4 > static_cast<double>(x) - w / 2 - 4))
        return 0;
    return 1;
}

int Tfloor1::update() {
    if (state != 5 || destroyed != 1) return 0;
    const double maxfall = static_cast<double>(game->player->maxgforce) + 1;
    // Taken by value: the copy keeps the shard alive through the rest of the body after Remove.
    for (TparticlePtr p : shards) {
        p->a = static_cast<int>(p->a + static_cast<double>(p->sp));
        // Fall speed grows in about half the frames, at random, so the shards drift apart in
        // height.
        if (Rand(1, 2) == 1) p->n += 1;
        // One pixel a frame faster than the player ever falls.
        if (p->n > maxfall) p->n = static_cast<int>(maxfall);
        p->y = static_cast<float>(static_cast<double>(p->y) + p->n);
        p->sc = static_cast<float>(static_cast<double>(p->sc) - 0.01);
        if (p->sc < 0.1) shards.Remove(p);
    }
    for (TparticlePtr p : particles) {
        p->y = static_cast<float>(static_cast<double>(p->y) + (Rand(1, 4) + 2));
        p->x = static_cast<float>(static_cast<double>(p->x) + (Rand(1, 4) - 2));
        p->t = static_cast<float>(static_cast<double>(p->t) - 0.01);
        if (p->t < 0.1) particles.Remove(p);
    }
    return 0;
}

int Tfloor1::draw() {
    const double cx = game->camera->x, cy = game->camera->y;
    if (state == 5 && destroyed == 1) {
        // Shards choose no colour or alpha: they take whatever is current (white, opaque).
        for (const TparticlePtr& p : shards) {
            SetRotation(p->a);
            SetScale(p->sc, p->sc);
            DrawImage(Img_floorShard, static_cast<float>(static_cast<double>(p->x) - cx),
                      static_cast<float>(static_cast<double>(p->y) - cy), 0);
        }
        SetScale(1, 1);
        SetRotation(0);
        for (const TparticlePtr& p : particles) p->draw();
    } else {
        DrawImage(img[0], static_cast<float>(static_cast<double>(x) - cx), static_cast<float>(static_cast<double>(y) - cy),
                  0);
    }
    return 0;
}
