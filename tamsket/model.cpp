#include "tamsket/model.h"

#include <cmath>
#include <string>

#include "platform/platform.h"
#include "tamsket/game.h"

using namespace plat;

namespace {
// Screen position of a world coordinate.
double sx(double wx) { return wx - game->camera->x; }
double sy(double wy) { return wy - game->camera->y; }
}  // namespace

// ---- Tpoint ----

int Tpoint::ato(const Tpoint& p) {
    double ddx = static_cast<double>(p.x) - x;
    int dx = toInt(ddx);
    if (dx == 0) dx = 1;
    double angle = ATan((static_cast<double>(p.y) - y) / dx);
    // The side is judged on the unrounded difference while the division used dx: a point less than
    // a pixel to the left and far above gives about 180. Levels rely on the owl's headings as they are.
    if (ddx < 0) angle += 180;
    return static_cast<int>(angle + 90);
}

float Tpoint::dto(const Tpoint& p) {
    double dx = std::fabs(static_cast<double>(x) - p.x);
    double dy = std::fabs(static_cast<double>(y) - p.y);
    return static_cast<float>(Sqr(dx * dx + dy * dy));
}

int Tpoint::setXY(int nx, int ny) {
    x = static_cast<float>(nx);
    y = static_cast<float>(ny);
    return 0;
}

int Tpoint::draw() {
    Plot(x, y);
    return 0;
}

// ---- Tmodel ----

int Tmodel::setXY(int nx, int ny) {
    x = static_cast<float>(nx);
    y = static_cast<float>(ny);
    ox = toInt(x);
    oy = toInt(y);
    return 0;
}

int Tmodel::setImg(const TImage& image, int i) {
    img[i] = image;
    // The last call decides the box, whichever slot it filled.
    w = ImageWidth(image);
    h = ImageHeight(image);
    return 0;
}

Toffset Tmodel::boundedStep() const {
    // The clamps of move, in their order, on the stepped position as move stores it.
    auto axis = [](float from, double d, int lo, int hi) {
        float to = static_cast<float>(from + d);
        bool clamped = false;
        if (to < lo) to = static_cast<float>(lo), clamped = true;
        if (to > hi) to = static_cast<float>(hi), clamped = true;
        return clamped ? static_cast<double>(to) - from : d;
    };
    return {axis(x, speed * Sin(a), minX, maxX), axis(y, -speed * Cos(a), minY, maxY)};
}

void Tmodel::carry(Tmodel& rider, const Toffset& step) {
    rider.x = static_cast<float>(rider.x + step.dx);
    rider.y = static_cast<float>(rider.y + step.dy);
}

int Tmodel::move() {
    Tmodel& p = *game->player;
    // The carried player moves first, without a test of his own, by the step the model is about
    // to take: at a bound only as far as the model gets, so he stays on its top.
    if (supports(p)) carry(p, boundedStep());
    x = static_cast<float>(x + speed * Sin(a));
    y = static_cast<float>(y - speed * Cos(a));
    // Each bound is tested on the result of the ones before; every clamp reports itself, so one
    // step can call setState(0) twice.
    auto clamp = [this](float& v, bool crossed, int bound) {
        if (!crossed) return;
        v = static_cast<float>(bound);
        setState(0);
    };
    clamp(x, x < minX, minX);
    clamp(x, x > maxX, maxX);
    clamp(y, y < minY, minY);
    clamp(y, y > maxY, maxY);
    return 0;
}

int Tmodel::update() { return 0; }

int Tmodel::draw() {
    if (img[0]) {
        DrawImage(img[0], static_cast<float>(sx(x)), static_cast<float>(sy(y)), 0);
    } else {
        drawFrame();
        DrawText(std::to_string(id), static_cast<float>(sx(x)), static_cast<float>(sy(y)));
    }
    return 0;
}

int Tmodel::drawFrame() {
    double cx = sx(x), cy = sy(y);
    int hw = w / 2, hh = h / 2;
    auto line = [](double x1, double y1, double x2, double y2) {
        DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), true);
    };
    SetColor(0, 200, 0);
    line(cx - hw, cy - hh, cx + hw, cy - hh);
    line(cx + hw, cy - hh, cx + hw, cy + hh);
    line(cx + hw, cy + hh, cx - hw, cy + hh);
    line(cx - hw, cy + hh, cx - hw, cy - hh);
    SetColor(255, 255, 255);
    return 0;
}

int Tmodel::supports(Tmodel& m) {
    if (&m == this) return 0;
    if (m.solid == 0 || solid == 0) return 0;
    // The summed sizes are halved, not each size: w 5 and m.w 4 reach 4.
    if (std::fabs(static_cast<double>(x) - m.x) > (w + m.w) / 2) return 0;
    if (m.y > static_cast<double>(y) - h / 2) return 0;
    if (static_cast<double>(y) - m.y > (h + m.h) / 2) return 0;
    return 1;
}

int Tmodel::blocks(Tmodel& m, int n) {
    if (&m == this) return 0;
    if (solid == 0) return 0;  // the mover's own solid is not asked
    double top = static_cast<double>(y) - h / 2, bottom = static_cast<double>(y) + h / 2;
    if (!(top - 4 < m.y && m.y < bottom + 4)) return 0;
    // Only a centre less than a pixel from the lower edge escapes (callers pass n = 0).
    if (!(static_cast<int>(std::fabs(static_cast<double>(m.y) - y - h / 2)) > n)) return 0;
    if (!(static_cast<double>(m.x) - m.w / 2 - 4 < static_cast<double>(x) + w / 2 + 4 &&
          static_cast<double>(m.x) + m.w / 2 + 4 > static_cast<double>(x) - w / 2 - 4))
        return 0;
    return 1;
}

int Tmodel::setState(int s) {
    state = s;
    game->broadcast(id, s);
    return 0;
}

int Tmodel::listen(int sender, int st, int reaction, int data) {
    auto l = std::make_shared<Tlistener>();
    l->forsender = sender;
    l->forstate = st;
    l->reaction = reaction;
    l->data = data;
    listeners.AddLast(l);
    if (game) game->hookMade(*this, sender);
    return 0;
}

int Tmodel::react(Tlistener& l) {
    // setState comes first: reactions nested in its broadcast see the old heading and bounds.
    int d = l.data;
    switch (l.reaction) {
    case R_SETSTATE: setState(d); break;
    case R_ADDSTATE: setState(wrapAdd(state, d)); break;
    case R_SUBSTATE: setState(wrapSub(state, d)); break;
    case R_LOWER: setState(1); a = 180; maxY = d; break;
    case R_RAISE: setState(1); a = 0; minY = d; break;
    case R_LEFT: setState(1); a = 270; minX = d; break;
    case R_RIGHT: setState(1); a = 90; maxX = d; break;
    case R_REMOVE: game->Remove(this); break;
    case R_REVOLVE: setState(2); a = 90; turnspeed = d; x = static_cast<float>(ox); y = static_cast<float>(oy); break;
    case R_REVOLVECC: setState(3); a = 270; turnspeed = d; x = static_cast<float>(ox); y = static_cast<float>(oy); break;
    default: break;
    }
    return 0;
}
