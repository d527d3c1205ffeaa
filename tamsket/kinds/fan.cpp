#include "tamsket/kinds/fan.h"

#include "platform/platform.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

Tturbine::Tturbine() {
    setImg(Img_turbine, 0);
    gPush = -48;
}

int Tturbine::setState(int s) {
    if (!ChannelPlaying(tch)) PlaySound(Sfan, tch);
    state = s;
    game->broadcast(id, s);
    return 0;
}

int Tturbine::update() {
    if (state != 1) return 0;
    Tplayer& p = *game->player;
    if (supports(p)) {
        // The 2-pixel lift puts him out of reach of every later support test of this frame, so
        // two fans side by side launch him once.
        p.gforce = static_cast<float>(gPush);
        p.supported = 0;
        p.y = static_cast<float>(static_cast<double>(p.y) - 2);
        sounds->play(Sturbo);
    }
    auto puff = std::make_shared<Tparticle>();
    puff->a = Rand(1, 360);  // drawn but never used: puffs rise straight and unrotated
    puff->x = x;
    puff->y = y;
    puff->r = Rand(100, 225);
    puff->g = 160;
    puff->b = 225;
    puff->sp = static_cast<float>(Rand(3, 6));
    puff->sc = 1.0f;
    puff->n = 60;
    puff->t = 0.4f;
    particles.AddLast(puff);
    for (TparticlePtr q : particles) {
        q->y = static_cast<float>(static_cast<double>(q->y) - q->sp);
        q->t = static_cast<float>(static_cast<double>(q->t) - 0.01);
        q->sc = static_cast<float>(static_cast<double>(q->sc) + 0.01);
        q->n -= 1;
        if (q->n == 0) particles.Remove(q);
    }
    return 0;
}

int Tturbine::draw() {
    if (state == 1) {
        SetScale(1, 1);
        for (const TparticlePtr& q : particles) q->draw();
    }
    DrawImage(img[0], static_cast<float>(static_cast<double>(x) - game->camera->x),
              static_cast<float>(static_cast<double>(y) - game->camera->y), 0);
    return 0;
}
