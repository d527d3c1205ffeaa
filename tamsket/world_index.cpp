#include "tamsket/world_index.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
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

void WorldIndex::changing() const {
#ifndef NDEBUG
    if (scans_ != 0) {
        std::fprintf(stderr, "tamsket: the world index changed while a scan ran\n");
        std::abort();
    }
#endif
}

int WorldIndex::add(Tmodel* m, std::int64_t order, Apart kind) {
    changing();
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
    changing();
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
    changing();
    cells_.clear();
    wide_ = Shelf();
    seen_.clear();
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
        // Always a candidate: nothing is known of where it is.
        wide_.insert({INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, slot}, items_);
        return;
    }
    const Box& g = it.region;
    const Entry e{down(g.x0), down(g.y0), up(g.x1), up(g.y1),
                  down(g.y0 + std::fabs(static_cast<double>(hot_[slot].h)) / 2), slot};
    for (int cy = it.cy0; cy <= it.cy1; ++cy)
        for (int cx = it.cx0; cx <= it.cx1; ++cx) cells_[static_cast<std::size_t>(cy) * cols_ + cx].insert(e, items_);
}

void WorldIndex::file(int slot) {
    place(slot);
    enter(slot);
}

void WorldIndex::unfile(int slot) {
    Item& it = items_[slot];
    if (it.wide) {
        wide_.erase(slot, items_);
    } else {
        for (int cy = it.cy0; cy <= it.cy1; ++cy)
            for (int cx = it.cx0; cx <= it.cx1; ++cx) cells_[static_cast<std::size_t>(cy) * cols_ + cx].erase(slot, items_);
    }
    it.wide = false;
    it.cx1 = it.cx0 - 1;
}

void WorldIndex::refile(int slot) {
    changing();
    Hot& s = hot_[slot];
    // A new height moves the lowest its centre can be: filed anew.
    const bool resized = s.m->w != s.w || s.m->h != s.h;
    s.remember();
    // Still inside its region (never so for a region or box that is not finite): it stays filed.
    if (!resized && items_[slot].region.contains(reachOf(s))) return;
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
    changing();
    cells_.clear();
    cells_.resize(static_cast<std::size_t>(cols_) * rows_);
    wide_ = Shelf();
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
    // In list order, so that every cell is filled from its end.
    std::vector<int> byOrder;
    byOrder.reserve(static_cast<std::size_t>(live_));
    for (int s = 0; s < n; ++s)
        if (hot_[s].m) byOrder.push_back(s);
    std::sort(byOrder.begin(), byOrder.end(), [this](int a, int b) { return items_[a].order < items_[b].order; });
    for (int s : byOrder) enter(s);
    refiled_ = 0;
    builtFor_ = live_;
}

void WorldIndex::near(const Tmodel& around, Near& scan, double above) const {
    const double hw = std::fabs(static_cast<double>(around.w)) / 2 + kReach;
    const double hh = std::fabs(static_cast<double>(around.h)) / 2 + kReach;
    const Box q{around.x - hw, around.y - hh, around.x + hw, around.y + hh};
    scan.index_ = this;
    scan.around_ = &around;
#ifndef NDEBUG
    ++scans_;
#endif
    scan.filter_ = {up(q.x0), up(q.y0), down(q.x1), down(q.y1), down(above)};
    int cx0 = 0, cx1 = -1, cy0 = 0, cy1 = -1;
    if (cols_ > 0) cx0 = cellX(q.x0), cx1 = cellX(q.x1), cy0 = cellY(q.y0), cy1 = cellY(q.y1);
    if (gather(scan, cx0, cx1, cy0, cy1)) return;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) scan.add(cells_[static_cast<std::size_t>(cy) * cols_ + cx]);
    scan.add(wide_);  // regions too wide or not finite: always asked
}

bool WorldIndex::gather(Near& scan, int cx0, int cx1, int cy0, int cy1) const {
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    if (static_cast<std::size_t>(listsInUse_) == lists_.size())
        lists_.push_back(std::make_unique<std::vector<std::pair<std::int64_t, Tmodel*>>>());
    std::vector<std::pair<std::int64_t, Tmodel*>>& list = *lists_[listsInUse_];
    list.clear();
    // Copies: the list's growing cannot change them.
    const Near::Filter f = scan.filter_;
    const Tmodel* const self = scan.around_;
    auto gathered = [&](auto passes) {
        auto take = [&](const Shelf& shelf) {
            if (shelf.blocks()) return false;  // a crowd: merged as the scan goes instead
            for (const Entry& e : shelf.flat())
                if (passes(e) && seen_[e.slot] != stamp_) {
                    seen_[e.slot] = stamp_;
                    if (Tmodel* m = hot_[e.slot].m; m != self) list.emplace_back(items_[e.slot].order, m);
                }
            return true;
        };
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                if (!take(cells_[static_cast<std::size_t>(cy) * cols_ + cx])) return false;
        return take(wide_);  // regions too wide or not finite: always asked
    };
    // Most scans ask about models at any height.
    const bool all = f.cy == INT_MAX ? gathered([&f](const Entry& e) { return f.meets(e); })
                                     : gathered([&f](const Entry& e) { return f.passes(e); });
    if (!all) return false;
    // A few, each cell's already in order: sorted by insertion.
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = i; j > 0 && list[j].first < list[j - 1].first; --j) std::swap(list[j], list[j - 1]);
    ++listsInUse_;
    scan.listed_ = true;
    scan.listedAt_ = list.data();
    scan.listedEnd_ = list.data() + list.size();
    return true;
}

void WorldIndex::near(const Tmodel& around, std::vector<Tmodel*>& out, double above) const {
    out.clear();
    const double hw = std::fabs(static_cast<double>(around.w)) / 2, hh = std::fabs(static_cast<double>(around.h)) / 2;
    if (!Box{around.x - hw, around.y - hh, around.x + hw, around.y + hh}.finite()) {
        // Nothing can be ruled out for a model that is nowhere.
        std::vector<int> all;
        for (int s = 0; s < static_cast<int>(hot_.size()); ++s)
            if (hot_[s].m) all.push_back(s);
        std::sort(all.begin(), all.end(), [this](int a, int b) { return items_[a].order < items_[b].order; });
        for (int s : all) out.push_back(hot_[s].m);
        return;
    }
    Near scan;
    near(around, scan, above);
    while (Tmodel* m = scan.next()) out.push_back(m);
}

// ---- Shelf ----

void WorldIndex::Shelf::Block::widen(const Entry& x) {
    cover.x0 = std::min(cover.x0, x.x0), cover.y0 = std::min(cover.y0, x.y0);
    cover.x1 = std::max(cover.x1, x.x1), cover.y1 = std::max(cover.y1, x.y1);
    cover.cy = std::min(cover.cy, x.cy);
}

void WorldIndex::Shelf::Block::recover() {
    cover = {INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, -1};
    for (const Entry& x : e) widen(x);
}

void WorldIndex::Shelf::insert(const Entry& e, const std::vector<Item>& items) {
    const std::int64_t order = items[e.slot].order;
    auto before = [&items](const Entry& x, std::int64_t o) { return items[x.slot].order < o; };
    auto last = [&items](const std::vector<Entry>& v) { return items[v.back().slot].order; };
    if (!blocks_) {
        // Models join at the end of the list, and a whole world is filed in list order.
        if (flat_.empty() || last(flat_) < order)
            flat_.push_back(e);
        else
            flat_.insert(std::lower_bound(flat_.begin(), flat_.end(), order, before), e);
        if (flat_.size() <= kCrowd) return;
        // Crowded: into blocks, and from now on a change costs about a block.
        blocks_ = std::make_unique<std::vector<Block>>();
        for (std::size_t i = 0; i < flat_.size(); i += kBlock) {
            Block b;
            b.e.assign(flat_.begin() + static_cast<std::ptrdiff_t>(i),
                       flat_.begin() + static_cast<std::ptrdiff_t>(std::min(i + kBlock, flat_.size())));
            b.recover();
            blocks_->push_back(std::move(b));
        }
        flat_ = std::vector<Entry>();
        return;
    }
    std::vector<Block>& blocks = *blocks_;
    if (blocks.empty() || last(blocks.back().e) < order) {
        if (blocks.empty() || blocks.back().e.size() >= kBlock) {
            blocks.emplace_back();
            blocks.back().recover();
        }
        blocks.back().e.push_back(e);
        blocks.back().widen(e);
        return;
    }
    // The first block that ends at or after it in list order.
    auto b = std::lower_bound(blocks.begin(), blocks.end(), order,
                              [&last](const Block& x, std::int64_t o) { return last(x.e) < o; });
    b->e.insert(std::lower_bound(b->e.begin(), b->e.end(), order, before), e);
    b->widen(e);
    if (b->e.size() <= 2 * kBlock) return;
    Block half;
    half.e.assign(b->e.begin() + static_cast<std::ptrdiff_t>(kBlock), b->e.end());
    b->e.resize(kBlock);
    b->recover();
    half.recover();
    blocks.insert(b + 1, std::move(half));
}

void WorldIndex::Shelf::erase(int slot, const std::vector<Item>& items) {
    const std::int64_t order = items[slot].order;
    auto before = [&items](const Entry& x, std::int64_t o) { return items[x.slot].order < o; };
    if (!blocks_) {
        auto at = std::lower_bound(flat_.begin(), flat_.end(), order, before);
        if (at != flat_.end() && at->slot == slot) flat_.erase(at);
        return;
    }
    std::vector<Block>& blocks = *blocks_;
    auto b = std::lower_bound(blocks.begin(), blocks.end(), order,
                              [&items](const Block& x, std::int64_t o) { return items[x.e.back().slot].order < o; });
    if (b == blocks.end()) return;
    auto at = std::lower_bound(b->e.begin(), b->e.end(), order, before);
    if (at == b->e.end() || at->slot != slot) return;
    b->e.erase(at);  // the cover stays as wide: a bound, not an exact one
    if (b->e.empty()) blocks.erase(b);
}

// ---- Near ----

bool WorldIndex::Near::Stream::nextBlock(const Filter& f) {
    for (;;) {
        // The next block that may hold a candidate.
        while (++block != blocksEnd && !f.passes(block->cover)) {
        }
        if (block == blocksEnd) return false;
        for (at = block->e.data(), end = at + block->e.size(); at != end; ++at)
            if (f.passes(*at)) return true;
    }
}

void WorldIndex::Near::add(const Shelf& shelf) {
    Stream s{};
    if (const std::vector<Shelf::Block>* blocks = shelf.blocks()) {
        if (blocks->empty()) return;
        // Standing on an empty first block, settle moves on to the first that may hold one.
        s.block = blocks->data();
        s.blocksEnd = blocks->data() + blocks->size();
        if (filter_.passes(s.block->cover)) {
            s.at = s.block->e.data();
            s.end = s.at + s.block->e.size();
        } else {
            s.at = s.end = nullptr;
        }
    } else {
        if (shelf.flat().empty()) return;
        s.at = shelf.flat().data();
        s.end = s.at + shelf.flat().size();
        s.block = nullptr;
    }
    if (!s.settle(filter_)) return;
    if (count_ == kInline) {
        more_.assign(inline_, inline_ + kInline);
        streams_ = more_.data();
    }
    if (count_ >= kInline) {
        more_.push_back(s);
        streams_ = more_.data();
    } else {
        inline_[count_] = s;
    }
    ++count_;
}
