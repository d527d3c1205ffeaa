#include "tamsket/kinds/indicators.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

namespace {

double screenX(const Tpoint& p) { return static_cast<double>(p.x) - game->camera->x; }
double screenY(const Tpoint& p) { return static_cast<double>(p.y) - game->camera->y; }

void drawAtCentre(const Tmodel& m, const TImage& image) {
    DrawImage(image, static_cast<float>(screenX(m)), static_cast<float>(screenY(m)), 0);
}

// Written directly, without a broadcast: a hook listening for exactly 100 hears only a reaction
// that carried 100 itself.
void clampState(Tmodel& m) {
    if (m.state > 100) m.state = 100;
    if (m.state < 0) m.state = 0;
}

// A flame's (re)birth place and tint: up to 6 px left and 7 right of the centre, 8 to 22 below.
// The numbers are drawn y first, then x, then the green.
void placeFlame(const Tmodel& furnace, Tparticle& p) {
    const int dy = Rand(1, 15);
    const int dx = Rand(1, 14);
    // Saturating: a furnace put at the edge of the int range must not overflow the conversion.
    p.setXY(toInt(static_cast<double>(furnace.x) + (dx - 7)), toInt(static_cast<double>(furnace.y) + dy + 7));
    p.r = 220;
    p.g = Rand(70, 150);
    p.b = 0;
}

}  // namespace

// ---- meter ----

Tmeter::Tmeter() {
    setImg(Img_meter, 0);
    setImg(Img_meterhand, 1);
    w = ImageWidth(Img_meter);
    h = ImageHeight(Img_meter);
}

int Tmeter::update() {
    clampState(*this);
    a = state * 3 + 210;
    return 0;
}

int Tmeter::draw() {
    drawAtCentre(*this, img[0]);
    SetRotation(a);
    drawAtCentre(*this, img[1]);
    SetRotation(0);
    return 0;
}

// ---- glass pipes ----

TclearpipeH::TclearpipeH() {
    setImg(Img_clearpipeH, 0);
    setImg(Img_waterpipeH, 1);
    solid = 0;
}

int TclearpipeH::draw() {
    drawAtCentre(*this, img[state == 1 ? 1 : 0]);
    return 0;
}

TclearpipeV::TclearpipeV() {
    setImg(Img_clearpipeV, 0);
    setImg(Img_waterpipeV, 1);
    solid = 0;
}

int TclearpipeV::draw() {
    drawAtCentre(*this, img[state == 1 ? 1 : 0]);
    return 0;
}

// ---- tank ----

Ttank::Ttank() {
    setImg(Img_tank, 0);
    w = 60;
    h = ImageHeight(Img_tank) - 10;
}

// ---- boiler ----

Tboiler::Tboiler() { setImg(Img_boiler, 0); }

int Tboiler::update() {
    clampState(*this);
    return 0;
}

int Tboiler::draw() {
    const double fill = static_cast<double>(state) / 100 * 20;
    drawAtCentre(*this, img[0]);
    SetAlpha(0.5);
    // No colour is chosen: every drawing routine leaves it white.
    DrawRect(static_cast<float>(screenX(*this) - 10), static_cast<float>(screenY(*this) - 23), 4,
             static_cast<float>(20 - fill));
    SetAlpha(1.0);
    return 0;
}

// ---- furnace ----

Tfurnace::Tfurnace() { setImg(Img_furnace, 0); }

int Tfurnace::setState(int s) {
    if (s != 0) sounds->play(Sfurnace);
    state = s;
    game->broadcast(id, s);
    return 0;
}

int Tfurnace::makeFire() {
    auto p = std::make_shared<Tparticle>();
    placeFlame(*this, *p);
    p->t = static_cast<float>(Rand(1, 100) / 100.0);
    p->sc = 0.4f;
    p->sp = 0.4f;
    particles.AddLast(p);
    return 0;
}

int Tfurnace::update() {
    if (state == 1 && particles.Count() < 20) makeFire();
    for (const TparticlePtr& p : particles) {
        p->t = static_cast<float>(static_cast<double>(p->t) + (p->n != 0 ? -0.03 : 0.03));
        p->move();
        p->sc = static_cast<float>(static_cast<double>(p->sc) - 0.004);
        if (p->t <= 0) {
            // Reborn where a new flame would start; t and sp carry over, so it fades in again
            // from its small negative alpha.
            placeFlame(*this, *p);
            p->n = 0;
            p->sc = 0.4f;
        } else if (p->t >= 1.0) {
            p->n = 1;
        }
    }
    return 0;
}

int Tfurnace::draw() {
    drawAtCentre(*this, img[0]);
    if (state == 1) {
        SetColor(255, 80, 50);
        SetScale(2.0, 2.0);
        drawAtCentre(*this, Img_particle);
        SetColor(255, 255, 255);
        SetScale(1.0, 1.0);
        for (const TparticlePtr& p : particles) p->draw();
    }
    return 0;
}
