#include "tamsket/world_index.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSlack = 12.0;  // room to move before a model is filed again
constexpr double kMinCell = 128.0;
constexpr int kMaxCellsPerAxis = 1024;
constexpr int kWideCells = 64;  // a region over more cells than this goes to the wide list

// Whole numbers no larger (down) or no smaller (up) than the value, held to the int range: both
// sides of a comparison are rounded the same way, so the rounding never rules a meeting out.
// (Truncation and a step, not std::floor: that is a library call on the machine's baseline.)
int down(double v) {
    if (!(v > INT_MIN)) return INT_MIN;
    if (v >= INT_MAX) return INT_MAX;
    const int i = static_cast<int>(v);
    return v < i ? i - 1 : i;
}
int up(double v) {
    if (v >= INT_MAX) return INT_MAX;
    if (!(v > INT_MIN)) return INT_MIN;
    const int i = static_cast<int>(v);
    return v > i ? i + 1 : i;
}

}  // namespace

bool WorldIndex::Box::finite() const {
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

void WorldIndex::Hot::remember() {
    x = std::bit_cast<std::uint32_t>(m->x), y = std::bit_cast<std::uint32_t>(m->y);
    w = m->w, h = m->h;
}

bool WorldIndex::mayRevolve(const Tmodel& m) {
    for (const auto& l : m.listeners)
        if (l->reaction == R_REVOLVE || l->reaction == R_REVOLVECC) return true;
    return false;
}

WorldIndex::Box WorldIndex::reachOf(const Hot& s) {
    const Tmodel& m = *s.m;
    const double hw = std::fabs(static_cast<double>(m.w)) / 2, hh = std::fabs(static_cast<double>(m.h)) / 2;
    double x0 = m.x, y0 = m.y, x1 = m.x, y1 = m.y;
    if (s.revolves) {
        x0 = std::min(x0, static_cast<double>(m.ox)), x1 = std::max(x1, static_cast<double>(m.ox));
        y0 = std::min(y0, static_cast<double>(m.oy)), y1 = std::max(y1, static_cast<double>(m.oy));
    }
    return {x0 - hw, y0 - hh, x1 + hw, y1 + hh};
}

bool WorldIndex::withinReach(const Tmodel& a, const Tmodel& b) {
    const double rx = (std::fabs(static_cast<double>(a.w)) + std::fabs(static_cast<double>(b.w))) / 2 + kReach;
    const double ry = (std::fabs(static_cast<double>(a.h)) + std::fabs(static_cast<double>(b.h))) / 2 + kReach;
    return std::fabs(static_cast<double>(a.x) - b.x) <= rx && std::fabs(static_cast<double>(a.y) - b.y) <= ry;
}

int WorldIndex::cellX(double x) const { return std::clamp(down((x - originX_) / cell_), 0, cols_ - 1); }

int WorldIndex::cellY(double y) const { return std::clamp(down((y - originY_) / cell_), 0, rows_ - 1); }

int WorldIndex::add(Tmodel* m, std::int64_t order, Apart kind) {
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(hot_.size());
        hot_.emplace_back();
        items_.emplace_back();
        seen_.push_back(0);
    }
    hot_[slot] = Hot{};
    hot_[slot].m = m;
    hot_[slot].kind = static_cast<signed char>(kind);
    hot_[slot].revolves = mayRevolve(*m);
    items_[slot] = Item{};
    items_[slot].order = order;
    if (kind != kOther) {
        Ordered& list = apart_[kind];
        auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](std::int64_t o, const auto& e) { return o < e.first; });
        list.insert(at, {order, m});
    }
    ++live_;
    // Filed in the grid as it is (before the first there is none: the wide list holds it); the
    // next refreshAll (at the end of a load, or in the next frame) makes a grid of the world's
    // size when it has grown past this one.
    file(slot);
    return slot;
}

Tmodel* WorldIndex::nextApart(Apart kind, std::int64_t& after) const {
    const Ordered& list = apart_[kind];
    auto at = std::upper_bound(list.begin(), list.end(), after, [](std::int64_t o, const auto& e) { return o < e.first; });
    while (at != list.end() && !at->second) ++at;
    if (at == list.end()) return nullptr;
    after = at->first;
    return at->second;
}

void WorldIndex::remove(int slot) {
    unfile(slot);
    if (const int kind = hot_[slot].kind; kind != kOther) {
        // Marked, and dropped with the others later: removing many of a kind costs each the same.
        Ordered& list = apart_[kind];
        const std::int64_t order = items_[slot].order;
        auto at = std::lower_bound(list.begin(), list.end(), order, [](const auto& e, std::int64_t o) { return e.first < o; });
        if (at != list.end() && at->first == order) at->second = nullptr;
        if (++apartGone_[kind] * 2 > list.size()) {
            std::erase_if(list, [](const auto& e) { return e.second == nullptr; });
            apartGone_[kind] = 0;
        }
    }
    hot_[slot].m = nullptr;
    free_.push_back(slot);
    --live_;
}

void WorldIndex::clear() {
    hot_.clear();
    items_.clear();
    free_.clear();
    for (Ordered& list : apart_) list.clear();
    for (std::size_t& gone : apartGone_) gone = 0;
    seen_.clear();
    cells_.clear();
    wide_.clear();
    live_ = cols_ = rows_ = refiled_ = builtFor_ = 0;
}

void WorldIndex::place(int slot) {
    Hot& s = hot_[slot];
    Item& it = items_[slot];
    s.remember();
    const Box r = reachOf(s);
    it.region = {r.x0 - kSlack, r.y0 - kSlack, r.x1 + kSlack, r.y1 + kSlack};
    const Box& g = it.region;
    if (!g.finite() || cols_ == 0) {
        it.wide = true;
    } else {
        it.cx0 = cellX(g.x0), it.cx1 = cellX(g.x1), it.cy0 = cellY(g.y0), it.cy1 = cellY(g.y1);
        it.wide = (it.cx1 - it.cx0 + 1) * (it.cy1 - it.cy0 + 1) > kWideCells;
    }
}

void WorldIndex::enter(int slot) {
    const Item& it = items_[slot];
    if (it.wide) {
        wide_.push_back(slot);
        return;
    }
    const Box& g = it.region;
    const Entry e{down(g.x0), down(g.y0), up(g.x1), up(g.y1), slot};
    for (int cy = it.cy0; cy <= it.cy1; ++cy)
        for (int cx = it.cx0; cx <= it.cx1; ++cx) cells_[static_cast<std::size_t>(cy) * cols_ + cx].push_back(e);
}

void WorldIndex::file(int slot) {
    place(slot);
    enter(slot);
}

void WorldIndex::unfile(int slot) {
    Item& it = items_[slot];
    auto drop = [slot](auto& v, auto same) {
        auto p = std::find_if(v.begin(), v.end(), same);
        if (p == v.end()) return;
        *p = v.back();
        v.pop_back();
    };
    if (it.wide) {
        drop(wide_, [slot](int s) { return s == slot; });
    } else {
        for (int cy = it.cy0; cy <= it.cy1; ++cy)
            for (int cx = it.cx0; cx <= it.cx1; ++cx)
                drop(cells_[static_cast<std::size_t>(cy) * cols_ + cx],
                     [slot](const Entry& e) { return e.slot == slot; });
    }
    it.wide = false;
    it.cx1 = it.cx0 - 1;
}

void WorldIndex::refile(int slot) {
    Hot& s = hot_[slot];
    s.remember();
    // Still inside its region (never so for a region or box that is not finite): it stays filed.
    if (items_[slot].region.contains(reachOf(s))) return;
    unfile(slot);
    file(slot);
    ++refiled_;
}

void WorldIndex::refreshAll() {
    const int n = static_cast<int>(hot_.size());
    // A hook added or dropped anywhere may make a model one that revolves, or not any more.
    if (plat::TList<Tlistener>::Edits() != hookEdits_) {
        hookEdits_ = plat::TList<Tlistener>::Edits();
        for (int s = 0; s < n; ++s) {
            Hot& h = hot_[s];
            if (!h.m || h.revolves == mayRevolve(*h.m)) continue;
            h.revolves = !h.revolves;
            unfile(s);
            file(s);
        }
    }
    // A world that has moved on or grown or shrunk since the grid was made gets a grid of its own.
    if (refiled_ > live_ + 64 || std::abs(live_ - builtFor_) > builtFor_ / 8 + 64) return rebuild();
    for (int s = 0; s < n; ++s) {
        prefetchAhead(s);
        if (hot_[s].m && !hot_[s].unchanged()) refile(s);
    }
}

void WorldIndex::rebuild() {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const Hot& s : hot_) {
        if (!s.m) continue;
        const Box r = reachOf(s);
        if (!r.finite()) continue;
        if (!any) x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1, any = true;
        x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
    }
    const double w = x1 - x0 + 2 * kSlack, h = y1 - y0 + 2 * kSlack;
    cell_ = std::max({kMinCell, w / kMaxCellsPerAxis, h / kMaxCellsPerAxis});
    originX_ = x0 - kSlack;
    originY_ = y0 - kSlack;
    cols_ = std::max(1, static_cast<int>(std::ceil(w / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(h / cell_)));
    cells_.assign(static_cast<std::size_t>(cols_) * rows_, {});
    wide_.clear();
    // Each cell is made as large as it will be first, so that filing a whole world allocates once
    // per cell.
    const int n = static_cast<int>(hot_.size());
    std::vector<int> count(cells_.size(), 0);
    for (int s = 0; s < n; ++s) {
        if (!hot_[s].m) continue;
        place(s);
        const Item& it = items_[s];
        if (it.wide) continue;
        for (int cy = it.cy0; cy <= it.cy1; ++cy)
            for (int cx = it.cx0; cx <= it.cx1; ++cx) ++count[static_cast<std::size_t>(cy) * cols_ + cx];
    }
    for (std::size_t c = 0; c < cells_.size(); ++c) cells_[c].reserve(count[c]);
    for (int s = 0; s < n; ++s)
        if (hot_[s].m) enter(s);
    refiled_ = 0;
    builtFor_ = live_;
}

void WorldIndex::near(const Tmodel& around, std::vector<Tmodel*>& out) {
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    sorting_.clear();
    const double hw = std::fabs(static_cast<double>(around.w)) / 2 + kReach;
    const double hh = std::fabs(static_cast<double>(around.h)) / 2 + kReach;
    const Box q{around.x - hw, around.y - hh, around.x + hw, around.y + hh};
    auto take = [this](int s) {
        if (seen_[s] == stamp_) return;
        seen_[s] = stamp_;
        sorting_.emplace_back(items_[s].order, hot_[s].m);
    };
    if (!q.finite()) {
        // Nothing can be ruled out for a model that is nowhere.
        for (int s = 0; s < static_cast<int>(hot_.size()); ++s)
            if (hot_[s].m) take(s);
    } else if (cols_ > 0) {
        const int cx0 = cellX(q.x0), cx1 = cellX(q.x1), cy0 = cellY(q.y0), cy1 = cellY(q.y1);
        const int qx0 = up(q.x0), qy0 = up(q.y0), qx1 = down(q.x1), qy1 = down(q.y1);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                for (const Entry& e : cells_[static_cast<std::size_t>(cy) * cols_ + cx])
                    if (e.x0 <= qx1 && qx0 <= e.x1 && e.y0 <= qy1 && qy0 <= e.y1) take(e.slot);
    }
    for (int s : wide_) take(s);  // regions too wide or not finite: always asked
    std::sort(sorting_.begin(), sorting_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (const auto& e : sorting_) out.push_back(e.second);
}
