#include "tools/level/reach/envelope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "tamsket/game.h"
#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/fan.h"
#include "tamsket/kinds/switches.h"
#include "tamsket/kinds/weights.h"

namespace reach {

namespace {

constexpr int kSnap = 20;        // a supporter catches his centre up to this far below its standing height
constexpr double kDrift = 8.0;   // the fastest he moves sideways in the air, px per frame
constexpr int kFall = 15;        // the fastest he falls, px per frame
constexpr int kHighest = 2000;   // above any throw
constexpr int kDeepest = 20000;  // below any world

// For each height to gain (negative: to lose), the last frame of a throw in which his centre is
// still within the snap band of a place at that height, or -1 when the throw never gets there.
// A throw starts `lift` px up at `speed` px per frame upwards, one less every frame, and counts
// each speed in full from the first frame: a frame more than the game gives, never less.
class Airtime {
public:
    Airtime(int lift, int speed) : last_(kHighest + kDeepest + 1, -1) {
        double h = lift;
        int v = speed;
        for (int t = 0; h > -kDeepest - kSnap; ++t) {
            const int reachable = std::min(kHighest, static_cast<int>(std::floor(h)) + kSnap);
            if (reachable >= -kDeepest) last_[reachable + kDeepest] = std::max(last_[reachable + kDeepest], t);
            h += v;
            v = std::max(v - 1, -kFall);
        }
        for (int i = static_cast<int>(last_.size()) - 2; i >= 0; --i) last_[i] = std::max(last_[i], last_[i + 1]);
    }
    int frames(double rise) const {
        const int r = static_cast<int>(std::ceil(rise));
        if (r > kHighest) return -1;
        if (r < -kDeepest) return last_.front();
        return last_[r + kDeepest];
    }

private:
    std::vector<int> last_;
};

const Airtime& AirtimeOf(Launch l) {
    // A standing jump (18 px per frame up), a spring (24, from 10 px up), a fan (48, from 2 px up).
    static const Airtime jump(0, 18), spring(10, 24), fan(2, 48);
    switch (l) {
    case Launch::Spring: return spring;
    case Launch::Fan: return fan;
    default: return jump;
    }
}

// Whether a fan may be running when he comes: it runs now, or a hook may start it.
bool MayRun(Tturbine& f) { return f.state == 1 || !f.listeners.IsEmpty(); }

}  // namespace

bool MayReach(const Region& from, const Region& to) {
    const double gap = std::max({0.0, to.x0 - from.x1, from.x0 - to.x1});
    const double rise = from.y0 - to.y1;  // the least height to gain
    const int t = AirtimeOf(from.launch).frames(rise);
    return t >= 0 && gap <= kDrift * t;
}

Region RegionOf(const Segment& s, Launch launch) { return {double(s.x0), double(s.x1), double(s.y), double(s.y), launch}; }

Reach ForwardReach(const std::vector<Segment>& places, int start) {
    Reach r;
    for (const Segment& s : places) {
        Launch launch = Launch::Jump;
        if (TmodelPtr m = game->get(s.supporter)) {
            if (As<Tspring>(m.get())) launch = Launch::Spring;
            if (auto* fan = As<Tturbine>(m.get()); fan && MayRun(*fan)) launch = Launch::Fan;
        }
        r.regions.push_back(RegionOf(s, launch));
    }
    // Every model that hooks may move counts anywhere along its travel: the bounds that its hooks
    // give it, where it is now, and for a weight its own span. A box goes where it can be pushed:
    // along what it rests on.
    for (const TmodelPtr& mp : *game) {
        Tmodel& m = *mp;
        if (!m.solid) continue;
        double x0 = m.x, x1 = m.x, y0 = m.y, y1 = m.y;
        for (const auto& l : m.listeners) {
            switch (l->reaction) {
            case R_LOWER: y1 = std::max<double>(y1, l->data); break;
            case R_RAISE: y0 = std::min<double>(y0, l->data); break;
            case R_LEFT: x0 = std::min<double>(x0, l->data); break;
            case R_RIGHT: x1 = std::max<double>(x1, l->data); break;
            default: break;
            }
        }
        if (auto* w = As<Tsinker>(&m)) {
            y0 = std::min<double>(y0, w->oy + 10);
            y1 = std::max<double>(y1, w->maxY);
        }
        if (As<Tpushbox>(&m)) {
            const double bottom = m.y + m.h / 2;
            for (const Segment& s : places)
                if (std::fabs(s.top - bottom) <= 1 && m.x >= s.x0 && m.x <= s.x1) {
                    x0 = std::min<double>(x0, s.x0);
                    x1 = std::max<double>(x1, s.x1);
                }
        }
        if (x1 - x0 < 1 && y1 - y0 < 1) continue;
        Region g;
        g.x0 = x0 - (m.w + 24) / 2;
        g.x1 = x1 + (m.w + 24) / 2;
        g.y0 = y0 - (m.h + 40) / 2;
        g.y1 = y1 - (m.h + 40) / 2;
        r.regions.push_back(g);
    }
    r.reached.assign(r.regions.size(), false);
    if (start < 0 || start >= static_cast<int>(r.regions.size())) return r;
    std::deque<int> todo{start};
    r.reached[start] = true;
    while (!todo.empty()) {
        const int a = todo.front();
        todo.pop_front();
        for (int b = 0; b < static_cast<int>(r.regions.size()); ++b)
            if (!r.reached[b] && MayReach(r.regions[a], r.regions[b])) {
                r.reached[b] = true;
                todo.push_back(b);
            }
    }
    return r;
}

}  // namespace reach
