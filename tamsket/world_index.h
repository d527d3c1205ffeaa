#pragma once
// WorldIndex: where the world's models are, so that the scans that look for what supports or
// blocks a model (the pushable boxes, the pressure plates, the player's step) ask only the models
// near it instead of the whole world.
//
// It answers with candidates, not with results: every model that could answer yes to
// `supports` or `blocks` between the two models, or do anything when asked, is among them, in
// world-list order, and the caller asks each the very same questions the full scan asks. A model
// left out would have answered no and done nothing, so the results are the full scan's.
//
// Why a model cannot escape it. A model's box is filed under a region that holds the box with a
// margin and, for a model hooked to revolve, also its box at its origin (ox, oy):
// - a model's x, y, w, h change only in its own update (which Tgame::run follows with refresh())
//   and in the REVOLVE reactions, which put it back on its origin, inside its region. Within its
//   own update a model may have left its region when it asks about itself; it is then not in its
//   own answer, which changes nothing, since no kind supports or blocks itself;
// - at the start of every frame refreshAll() re-files whatever was moved between frames (a tool
//   or a test writing fields directly), and looks again at which models may revolve when any
//   hook has been added or removed anywhere since;
// - models added and removed are filed and dropped as the world list links and unlinks them.
// Out of a frame nothing holds this, so the game asks the index only while a frame runs, and scans
// the whole list otherwise. Builds without NDEBUG check every answer against the whole list.
//
// The reach: `supports` and `blocks` of every kind answer no, without side effects, unless the two
// boxes (centre x, y, half sizes |w|/2 and |h|/2) come within kReach of each other on both axes:
// blocks widens each box by 4 on both sides (8 in all) and the height by 4, supports not at all,
// and halving the sizes as ints only ever shortens them. A kind that ever reaches further must
// widen kReach.
//
// What a scan costs. Each cell keeps what is filed in it in list order. A scan of cells that hold
// a few each (the usual one) gathers their candidates at its start and sorts them; a scan that
// meets a crowded cell takes the candidates one at a time instead, merging its cells as it goes,
// so that a scan that stops at its first answer (a box resting in a pile of a thousand stops at the
// box under it) stops there, whatever the crowd. A crowded cell is kept in blocks, each with the
// bounds of what it holds, so that filing or dropping a model in it costs about one block, and a
// scan passes by a block with nothing for it. A scan that only asks whether `around` supports a
// model says so (`above`): a model whose centre lies below around's top edge cannot rest on it,
// and the centre of a model cannot lie higher than its region's top plus half its height, so a
// pile of plates (each of which finds nothing resting on it) passes the blocks of the pile by.
// `around` itself is left out of its answer: no kind supports or blocks itself.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "tamsket/model.h"

class WorldIndex {
public:
    static constexpr double kReach = 12.0;
    static constexpr std::size_t kAhead = 8;

    // The kinds that the frame loop and the camera treat apart, and those that other kinds look
    // for in the whole world (the owl for cheeses, the shovel for carts, the clock for owls).
    enum Apart { kOther = -1, kBurrow, kOwl, kCheese, kCart, kApartKinds };
    using Ordered = std::vector<std::pair<std::int64_t, Tmodel*>>;  // a removed one is null until dropped

    // Files a model that has just joined the world at list place `order`; returns its slot.
    int add(Tmodel* m, std::int64_t order, Apart kind);
    void remove(int slot);
    void clear();
    // Re-files the model in `slot` when its box has left its region.
    void refresh(int slot) {
        if (!hot_[slot].unchanged()) refile(slot);
    }
    // refresh() for every model.
    void refreshAll();
    // A hint: the model a few slots on (in a world put in one go, a few places on in the list) is
    // wanted soon; in a world too large for the caches this keeps the pass from waiting on memory.
    void prefetchAhead(int slot) const {
        const std::size_t a = static_cast<std::size_t>(slot) + kAhead;
        if (slot >= 0 && a < hot_.size() && hot_[a].m) {
            __builtin_prefetch(&hot_[a].m->x);
            __builtin_prefetch(&hot_[a].m->w);
        }
    }
    bool burrow(int slot) const { return slot >= 0 && hot_[slot].kind == kBurrow; }
    // The listed model of one of those kinds that comes first in list order after place `after`,
    // or null; `after` becomes its place.
    Tmodel* nextApart(Apart kind, std::int64_t& after) const;

    class Near;
    // Starts `scan` on the models whose boxes may come within reach of `around`'s box, leaving out
    // also those whose centre lies surely lower than `above`; Near::next gives them in list order.
    // Nothing may be filed, dropped or re-filed while a scan runs. `around` must be somewhere
    // (finite); nothing can be ruled out for one that is not, which the caller handles.
    void near(const Tmodel& around, Near& scan, double above = kAnywhere) const;
    // All of near()'s answer into `out` (for one that is nowhere, every model).
    void near(const Tmodel& around, std::vector<Tmodel*>& out, double above = kAnywhere) const;
    static constexpr double kAnywhere = 1e300;

    // Whether two models' boxes come within kReach of each other: the test that near() answers.
    static bool withinReach(const Tmodel& a, const Tmodel& b);

private:
    // One filed region (outward to whole pixels) with its model's slot, and the lowest that
    // model's centre can be while it stays in the region (rounded down). Its list place is the
    // slot's (Item::order): kept small, since a scan reads every entry of its cells.
    struct Entry {
        int x0, y0, x1, y1;
        int cy;
        int slot;
    };
    struct Item;

    // What one cell holds, in list order: one vector while it is small, blocks once it is crowded.
    class Shelf {
    public:
        static constexpr std::size_t kCrowd = 512;  // more than this: kept in blocks
        static constexpr std::size_t kBlock = 256;  // a block grows to twice this before it is split
        struct Block {
            std::vector<Entry> e;
            Entry cover{};  // bounds of every entry the block has held since it was made (cy: the lowest)
            void widen(const Entry& x);
            void recover();
        };
        // In their list places, which `items` give by slot.
        void insert(const Entry& e, const std::vector<Item>& items);
        void erase(int slot, const std::vector<Item>& items);
        void reserve(std::size_t n) { flat_.reserve(n < kCrowd ? n : kCrowd); }
        bool empty() const { return flat_.empty() && (!blocks_ || blocks_->empty()); }
        const std::vector<Entry>& flat() const { return flat_; }
        const std::vector<Block>* blocks() const { return blocks_.get(); }

    private:
        std::vector<Entry> flat_;
        std::unique_ptr<std::vector<Block>> blocks_;
    };

    struct Box {
        double x0, y0, x1, y1;
        bool contains(const Box& o) const { return x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1; }
        bool finite() const;
    };
    // What every frame looks at, packed small: the model and what its region was worked out from
    // (x and y as bits). While these stay, so does the region. A model that may revolve is looked
    // at anew every time, its origin being part of its region too.
    struct Hot {
        Tmodel* m = nullptr;  // null: a free slot
        std::uint32_t x = 0, y = 0;
        int w = 0, h = 0;
        bool revolves = false;
        signed char kind = kOther;
        bool unchanged() const {
            return ((std::bit_cast<std::uint32_t>(m->x) ^ x) | (std::bit_cast<std::uint32_t>(m->y) ^ y) |
                    static_cast<std::uint32_t>((m->w ^ w) | (m->h ^ h))) == 0 &&
                   !revolves;
        }
        void remember();
    };
    struct Item {
        std::int64_t order = 0;
        Box region{};
        int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;  // the cells it is filed in (none: cx1 < cx0)
        bool wide = false;                         // filed in the wide list instead of cells
    };

    // The model's box, together with its box at the origin when a hook may put it back there.
    static Box reachOf(const Hot& h);
    static bool mayRevolve(const Tmodel& m);
    void file(int slot);
    void place(int slot);  // works out the region and the cells of the model in `slot`
    void enter(int slot);  // files it there
    void unfile(int slot);
    void refile(int slot);
    void rebuild();
    int cellX(double x) const;
    int cellY(double y) const;

    std::vector<Hot> hot_;
    std::vector<Item> items_;  // by slot, as hot_
    std::vector<int> free_;
    Ordered apart_[kApartKinds];
    std::size_t apartGone_[kApartKinds] = {};  // the removed ones in apart_, dropped once they are half
    int live_ = 0;
    // The grid: cols_ x rows_ cells of cell_ pixels from (originX_, originY_); what lies outside
    // is filed in the border cells. Made for the world's extent at the last rebuild.
    double cell_ = 128, originX_ = 0, originY_ = 0;
    int cols_ = 0, rows_ = 0;
    std::vector<Shelf> cells_;
    Shelf wide_;                   // regions that span too many cells, or are not finite
    int refiled_ = 0;              // re-filings since the last rebuild
    int builtFor_ = 0;             // live models at the last rebuild
    std::uint64_t hookEdits_ = 0;  // plat::TList<Tlistener>::Edits() when revolving was last looked at
    mutable int scans_ = 0;        // scans running (checked in builds without NDEBUG)
    // The gathered candidates of the scans running (one list for each, reused), and a stamp per
    // slot so that a model filed in several cells is gathered once.
    mutable std::vector<std::unique_ptr<std::vector<std::pair<std::int64_t, Tmodel*>>>> lists_;
    mutable int listsInUse_ = 0;
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t stamp_ = 0;
    // Gathers the candidates of those cells into a list for the scan; false (and nothing
    // gathered) when one of them is crowded.
    bool gather(Near& scan, int cx0, int cx1, int cy0, int cy1) const;
    void changing() const;         // the index is about to change: no scan may be running
};

// A scan running: the candidates of near(), one at a time, in list order.
class WorldIndex::Near {
public:
    Near() = default;
    Near(const Near&) = delete;
    Near& operator=(const Near&) = delete;
    ~Near() {
        if (listed_) --index_->listsInUse_;
#ifndef NDEBUG
        if (index_) --index_->scans_;
#endif
    }
    // The candidates gathered at the start (see listed_), or null: a scan merging as it goes.
    const std::pair<std::int64_t, Tmodel*>* listed(const std::pair<std::int64_t, Tmodel*>*& end) const {
        end = listedEnd_;
        return listed_ ? listedAt_ : nullptr;
    }
    // The next candidate, or null when there is none left.
    Tmodel* next() {
        if (listed_) return listedAt_ != listedEnd_ ? (listedAt_++)->second : nullptr;
        while (count_ > 0) {
            Stream& s = streams_[count_ > 1 ? lowest() : 0];
            const Entry& e = *s.at;
            ++s.at;
            if (!s.settle(filter_)) s = streams_[--count_];
            // A model filed in several cells comes once.
            if (const std::int64_t order = index_->items_[e.slot].order; order != last_) {
                last_ = order;
                // No kind supports or blocks itself: the model asking is left out.
                if (Tmodel* m = index_->hot_[e.slot].m; m != around_) return m;
            }
        }
        return nullptr;
    }

private:
    friend class WorldIndex;
    struct Filter {
        int x0, y0, x1, y1, cy;
        bool meets(const Entry& e) const { return e.x0 <= x1 && x0 <= e.x1 && e.y0 <= y1 && y0 <= e.y1; }
        bool passes(const Entry& e) const { return meets(e) && e.cy <= cy; }
    };
    // One shelf: the entry it stands on in its vector, and for a crowded shelf the block that is
    // and the blocks after it.
    struct Stream {
        const Entry* at;
        const Entry* end;
        const Shelf::Block* block;
        const Shelf::Block* blocksEnd;
        // On to a passing entry; false when there is none.
        bool settle(const Filter& f) {
            for (; at != end; ++at)
                if (f.passes(*at)) return true;
            return block && nextBlock(f);
        }
        bool nextBlock(const Filter& f);
    };
    void add(const Shelf& shelf);
    std::int64_t order(const Stream& s) const { return index_->items_[s.at->slot].order; }
    // The stream that stands on the first entry in list order.
    int lowest() const {
        int best = 0;
        for (int i = 1; i < count_; ++i)
            if (order(streams_[i]) < order(streams_[best])) best = i;
        return best;
    }
    // Where no cell is crowded (the usual scan) the candidates are gathered at the start instead,
    // into a list of the index's, and sorted: a few sorted at once cost less than merging them one
    // at a time.
    bool listed_ = false;
    const std::pair<std::int64_t, Tmodel*>* listedAt_ = nullptr;
    const std::pair<std::int64_t, Tmodel*>* listedEnd_ = nullptr;
    const WorldIndex* index_ = nullptr;
    const Tmodel* around_ = nullptr;
    Filter filter_{};
    static constexpr int kInline = 8;
    Stream inline_[kInline];
    std::vector<Stream> more_;
    Stream* streams_ = inline_;
    int count_ = 0;
    std::int64_t last_ = std::numeric_limits<std::int64_t>::min();  // the place of the candidate given last
};
