#include "tools/level/reach/envelope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Where his centre may be in flight. Walls and ceilings that can never move stop him in the game
// (a blocked step is taken back, a blocked rise too), so no flight passes through them: a room
// closed on every side by them is never entered, and a fall ends on the floor under it. Everything
// that hooks or its own update may move, and everything that never blocks (supports, steps, lifts,
// carts, valves, cranks, springs) or only sometimes (boxes, weights, a floor that breaks), counts
// as air: that can only widen the reach.
class Air {
public:
    static constexpr int kCell = 8;

    Air() {
        std::vector<Tmodel*> walls;
        x0_ = y0_ = 1e9;
        double x1 = -1e9, y1 = -1e9;
        for (const TmodelPtr& mp : *game) {
            Tmodel& m = *mp;
            x0_ = std::min<double>(x0_, m.x - m.w);
            y0_ = std::min<double>(y0_, m.y - m.h - 2 * kHighest);
            x1 = std::max<double>(x1, m.x + m.w);
            y1 = std::max<double>(y1, m.y + m.h);
            if (Stays(m)) walls.push_back(&m);
        }
        x0_ = std::floor(x0_ / kCell) * kCell - 64;
        y0_ = std::floor(y0_ / kCell) * kCell - 64;
        w_ = static_cast<int>((x1 - x0_) / kCell) + 32;
        h_ = static_cast<int>((y1 - y0_) / kCell) + 32;
        free_.assign(static_cast<std::size_t>(w_) * h_, 1);
        Tplayer probe;
        for (Tmodel* m : walls) {
            // The cells whose centre the model's own test stops: within its height widened by 4
            // and its width widened by 4 + the player's half width + 4.
            const int cx0 = cellX(m->x - m->w / 2 - 20) - 1, cx1 = cellX(m->x + m->w / 2 + 20) + 1;
            const int cy0 = cellY(m->y - m->h / 2 - 4) - 1, cy1 = cellY(m->y + m->h / 2 + 4) + 1;
            for (int cy = std::max(cy0, 0); cy <= std::min(cy1, h_ - 1); ++cy)
                for (int cx = std::max(cx0, 0); cx <= std::min(cx1, w_ - 1); ++cx) {
                    probe.x = static_cast<float>(x0_ + cx * kCell);
                    probe.y = static_cast<float>(y0_ + cy * kCell);
                    if (m->blocks(probe, 0)) free_[index(cx, cy)] = 0;
                }
        }
    }

    // The cells he may start a flight from in region `r`: a place's row; on a moving model, the
    // free cells of its travel that join the cells where he boarded it (`boarded`), so that a
    // floor it rises through keeps him on the side he came from.
    std::vector<int> starts(const Region& r, const std::vector<int>& boarded) const {
        std::vector<int> out;
        if (r.y1 - r.y0 < 1) {
            const int cy = cellY(r.y0);
            for (int cx = cellX(r.x0); cx <= cellX(r.x1); ++cx)
                if (inside(cx, cy) && free_[index(cx, cy)]) out.push_back(index(cx, cy));
            return out;
        }
        std::vector<char> seen(free_.size(), 0);
        std::deque<int> todo;
        for (int i : boarded)
            if (!seen[i]) seen[i] = 1, todo.push_back(i);
        const int cx0 = cellX(r.x0), cx1 = cellX(r.x1), cy0 = cellY(r.y0) - 1, cy1 = cellY(r.y1) + 1;
        while (!todo.empty()) {
            const int i = todo.front();
            todo.pop_front();
            out.push_back(i);
            const int x = i % w_, y = i / w_;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < cx0 || n[0] > cx1 || n[1] < cy0 || n[1] > cy1 || !inside(n[0], n[1])) continue;
                const int j = index(n[0], n[1]);
                if (!seen[j] && free_[j]) seen[j] = 1, todo.push_back(j);
            }
        }
        return out;
    }

    // Marks the cells that a flight from region `from`, started at `cells`, may pass through, within
    // its envelope: free cells joined to a start by free cells, at heights the throw reaches
    // (counted from the top of the region) and no further sideways than it drifts by then. A
    // flight rises, then falls: it may go up or sideways until it turns, then only down or
    // sideways, so it never comes up again from under a wall it went round.
    // `flown` reads the marks until the next flight: they are stamps, reused from flight to flight.
    void flight(const Region& from, const std::vector<int>& cells) const {
        const int n = static_cast<int>(free_.size());
        if (rising_.empty()) rising_.assign(n, 0), falling_.assign(n, 0);
        const unsigned mark = ++stamp_;
        std::vector<int>& todo = queue_;  // cells, plus n for the falling half
        todo.clear();
        for (int i : cells)
            if (rising_[i] != mark) rising_[i] = mark, todo.push_back(i);
        const Airtime& air = AirtimeOf(from.launch);
        auto allowed = [&](int cx, int cy) {
            if (!inside(cx, cy) || !free_[index(cx, cy)]) return false;
            const double px = x0_ + cx * kCell, py = y0_ + cy * kCell;
            const int t = air.frames(from.y0 - py);
            const double off = std::max({0.0, from.x0 - px, px - from.x1});
            return t >= 0 && off <= kDrift * t + 2 * kCell;
        };
        for (std::size_t head = 0; head < todo.size(); ++head) {
            const int k = todo[head];
            const bool down = k >= n;
            const int i = down ? k - n : k;
            const int x = i % w_, y = i / w_;
            if (!down && falling_[i] != mark) falling_[i] = mark, todo.push_back(i + n);  // it turns here
            const int next[3][2] = {{x + 1, y}, {x - 1, y}, {x, down ? y + 1 : y - 1}};
            for (const auto& c : next) {
                if (!allowed(c[0], c[1])) continue;
                const int j = index(c[0], c[1]);
                std::vector<unsigned>& seen = down ? falling_ : rising_;
                if (seen[j] == mark) continue;
                seen[j] = mark;
                todo.push_back(down ? j + n : j);
            }
        }
    }
    bool flown(int cell) const { return rising_[cell] == stamp_ || falling_[cell] == stamp_; }

    // The cells of region `to` that a flight meets: a place's row (give or take a cell), or any
    // cell of a moving model's travel.
    std::vector<int> meets(const Region& to) const {
        std::vector<int> out;
        const bool row = to.y1 - to.y0 < 1;
        const int cy0 = cellY(to.y0) - 1, cy1 = row ? cellY(to.y0) + 1 : cellY(to.y1) + 1;
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cellX(to.x0); cx <= cellX(to.x1); ++cx)
                if (inside(cx, cy) && flown(index(cx, cy))) out.push_back(index(cx, cy));
        return out;
    }

    std::size_t size() const { return free_.size(); }

    // A picture of the air (white), the walls (black) and the cells some flight passed (grey), for
    // looking into what the reach counts: written when TAMSKET_REACH_AIR names a .pgm file.
    void picture(const std::vector<char>& flown) const {
        const char* path = std::getenv("TAMSKET_REACH_AIR");
        if (!path) return;
        std::FILE* f = std::fopen(path, "wb");
        if (!f) return;
        std::fprintf(f, "P5\n%d %d\n255\n", w_, h_);
        for (std::size_t i = 0; i < free_.size(); ++i) std::fputc(!free_[i] ? 0 : flown[i] ? 160 : 255, f);
        std::fclose(f);
        std::fprintf(stderr, "air: %d x %d cells of %d px from (%g, %g)\n", w_, h_, kCell, x0_, y0_);
    }

private:
    static bool Stays(Tmodel& m) {
        static const char* const kAir[] = {"support", "step",  "lift",    "cart",    "valve",   "crank",  "spring",
                                           "pushbox", "cheese", "weightl", "weightm", "weights", "owl",
                                           "piston",  "shovel",  "player"};
        if (!m.solid || !m.listeners.IsEmpty() || m.class_.empty()) return false;
        if (m.class_ == "floor1") return m.state != 5;  // only an armed slab breaks
        for (const char* k : kAir)
            if (m.class_ == k) return false;
        return true;
    }
    int cellX(double x) const { return static_cast<int>(std::lround((x - x0_) / kCell)); }
    int cellY(double y) const { return static_cast<int>(std::lround((y - y0_) / kCell)); }
    bool inside(int cx, int cy) const { return cx >= 0 && cy >= 0 && cx < w_ && cy < h_; }
    int index(int cx, int cy) const { return cy * w_ + cx; }

    double x0_, y0_;
    int w_ = 0, h_ = 0;
    std::vector<char> free_;
    mutable std::vector<unsigned> rising_, falling_;  // stamps of the flight's two halves
    mutable unsigned stamp_ = 0;
    mutable std::vector<int> queue_;
};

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
        g.model = m.id;
        r.regions.push_back(g);
    }
    r.reached.assign(r.regions.size(), false);
    r.via.assign(r.regions.size(), -1);
    if (start < 0 || start >= static_cast<int>(r.regions.size())) return r;
    const Air air;
    const std::size_t standing = places.size();  // the regions after these are moving models'
    std::vector<std::vector<int>> boarded(r.regions.size());
    std::vector<char> flown(std::getenv("TAMSKET_REACH_AIR") ? air.size() : 0, 0);
    std::deque<int> todo{start};
    r.reached[start] = true;
    while (!todo.empty()) {
        const int a = todo.front();
        todo.pop_front();
        // Only regions a flight from here might still add are worth a flight.
        std::vector<int> targets;
        for (int b = 0; b < static_cast<int>(r.regions.size()); ++b)
            if (b != a && (static_cast<std::size_t>(b) >= standing || !r.reached[b]) &&
                MayReach(r.regions[a], r.regions[b]))
                targets.push_back(b);
        if (targets.empty()) continue;
        air.flight(r.regions[a], air.starts(r.regions[a], boarded[a]));
        for (std::size_t i = 0; i < flown.size(); ++i) flown[i] |= air.flown(static_cast<int>(i));
        for (int b : targets) {
            const std::vector<int> met = air.meets(r.regions[b]);
            if (met.empty()) continue;
            if (static_cast<std::size_t>(b) < standing) {
                if (!r.reached[b]) r.reached[b] = true, r.via[b] = a, todo.push_back(b);
                continue;
            }
            // A moving model: fly again from it whenever he may board it somewhere new.
            std::vector<int>& on = boarded[b];
            const std::size_t before = on.size();
            for (int c : met)
                if (std::find(on.begin(), on.end(), c) == on.end()) on.push_back(c);
            if (on.size() != before) {
                if (!r.reached[b]) r.via[b] = a;
                r.reached[b] = true;
                todo.push_back(b);
            }
        }
    }
    if (!flown.empty()) air.picture(flown);
    return r;
}

}  // namespace reach
