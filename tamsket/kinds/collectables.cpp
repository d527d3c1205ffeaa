/*
 * Gives the player items to pick up and slots to spend them in. Both kinds test for his touch in
 * update and share only his collection count, which a token raises and a slot lowers. A collected
 * token stays in the world, inactive, while its burst plays, and textalpha decides when it is
 * removed. A slot reports through its state instead, and the hooks on that state may send it on to
 * turning.
 */
#include "tamsket/kinds/collectables.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

namespace {

void drawAtCentre(const Tmodel& m, const TImage& image) {
    DrawImage(image, static_cast<float>(static_cast<double>(m.x) - game->camera->x),
              static_cast<float>(static_cast<double>(m.y) - game->camera->y), 0);
}

}  // namespace

// ---- Tusable ----

int Tusable::touches(Tmodel& m) {
    // Vertically m counts as a point, horizontally as a box. With y 100 and h 40, m.y must lie
    // between 80 and 120, both excluded; with widths 40 and 30 the centres must be less than 35
    // apart.
    const double top = static_cast<double>(y) - h / 2, bottom = static_cast<double>(y) + h / 2;
    if (!(top < m.y && m.y < bottom)) return 0;
    if (!(static_cast<double>(m.x) - m.w / 2 < static_cast<double>(x) + w / 2 &&
          static_cast<double>(m.x) + m.w / 2 > static_cast<double>(x) - w / 2))
        return 0;
    return 1;
}

int Tusable::doefx(int px, int py) {
    texty = py;
    int angle = 0;
    for (int i = 0; i < 20; i++) {
        auto p = std::make_shared<Tparticle>();
        // Saturating, like every conversion of a position: the circle may reach past the int range.
        p->x = static_cast<float>(toInt(px + 40 * Sin(angle)));
        p->y = static_cast<float>(toInt(py - 40 * Cos(angle)));
        // A spark at angle 0 starts 40 px above the centre and heads 180, straight down.
        p->a = angle + 180;
        p->r = 255;
        p->g = Rand(150, 210);
        p->b = 40;
        p->sp = 8.0f;
        p->t = 0.5f;
        p->sc = 0.9f;
        pList.AddLast(p);
        // The gaps are random, so the nineteen between the sparks span 190 to 570 degrees: the
        // ring may stay open or overlap itself.
        angle += Rand(10, 30);
    }
    return 0;
}

int Tusable::updateefx() {
    if (active == 0) {
        texty = toInt(static_cast<double>(texty) - 2);  // at the top of the int range it stays there
        textalpha = static_cast<float>(static_cast<double>(textalpha) - 0.01);
    }
    for (const TparticlePtr& p : pList) {
        p->move();
        p->sc = static_cast<float>(static_cast<double>(p->sc) - 0.08);
        p->t = static_cast<float>(static_cast<double>(p->t) - 0.02);
        p->a += 8;
    }
    return 0;
}

int Tusable::drawefx() {
    SetAlpha(textalpha);
    SetColor(250, 180, 20);
    SetScale(0.6, 0.6);
    DrawText(text, static_cast<float>(static_cast<double>(x) - game->camera->x),
             static_cast<float>(static_cast<double>(texty) - game->camera->y));
    for (const TparticlePtr& p : pList) p->draw();
    // Scale, alpha and colour outlast this call, so they are put back for whatever is drawn next.
    SetScale(1, 1);
    SetAlpha(1);
    SetColor(255, 255, 255);
    return 0;
}

// ---- collectable ----

Tcollector::Tcollector() {
    setImg(Img_collector, 0);
    solid = 0;
    active = 1;
    textalpha = 1.5f;
}

int Tcollector::update() {
    updateefx();
    // At 0.05 a step the width takes about 18 updates between 1.0 and 0.1; the clamp at each end
    // also turns the direction.
    if (sizing == 1) {
        xscale = static_cast<float>(static_cast<double>(xscale) + 0.05);
        if (xscale > 1.0) {
            xscale = 1.0f;
            sizing = 0;
        }
    } else {
        xscale = static_cast<float>(static_cast<double>(xscale) - 0.05);
        if (xscale < 0.1) {
            xscale = 0.1f;
            sizing = 1;
        }
    }
    // Clearing active makes a token count once however long the player stays on it. updateefx has
    // already run in this update, so the fade starts with the next one.
    if (active == 1 && touches(*game->player)) {
        game->player->collection += 1;
        sounds->play(Scoins);
        doefx(toInt(x), toInt(y));
        active = 0;
    }
    if (textalpha < 0.01) {
        pList.Clear();
        game->Remove(this);
    }
    return 0;
}

int Tcollector::draw() {
    if (active == 1) {
        // The tint is drawn anew in every draw, so the glow flickers even while paused.
        SetColor(255, Rand(160, 210), 150);
        SetAlpha(0.6);
        drawAtCentre(*this, Img_particle);
        SetAlpha(1);
        SetColor(255, 255, 255);
        SetScale(xscale, 1);
        drawAtCentre(*this, img[0]);
        SetScale(1, 1);
    }
    drawefx();
    return 0;
}

// ---- slot ----

Tslot::Tslot() {
    setImg(Img_collector, 0);
    solid = 0;
}

int Tslot::update() {
    // The count must be above 0, so it cannot go negative here. The item is taken before setState,
    // so hooks running inside it already see the lower count.
    if (state == 0 && touches(*game->player) && game->player->collection > 0) {
        game->player->collection -= 1;
        setState(1);
        sounds->play(Stap);
        sounds->play(Smachine);
    }
    if (state == 2) a += rspeed;
    return 0;
}

int Tslot::draw() {
    if (state < 1) {
        SetAlpha(0.6);
        SetColor(100, 100, 100);
    } else if (state == 2) {
        SetRotation(a);
    }
    drawAtCentre(*this, img[0]);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetRotation(0);
    return 0;
}
