/*
 * Finds where the player can stand by trying a probe player at every whole x over the top of each
 * model and asking the models' own support and blocking tests. Spots that hold him still are
 * sorted by height and by whether they throw him off, then joined into segments of neighbouring x.
 * The segments can be written as text and read back, which lets a forked process do the search and
 * hand over the result. An index then matches a position in the game to its segment.
 */
#include "tools/level/reach/places.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "tamsket/game.h"
#include "tamsket/kinds/fan.h"
#include "tamsket/kinds/switches.h"

namespace reach {

namespace {

// A coarse grid of the world: each cell lists, in world order, the models whose box, widened by
// what the support and blocking tests reach, touches it.
class Grid {
public:
    static constexpr int kCell = 64;
    // Models are added in index order, so each cell's list is in world order too, which the
    // snapping in FindPlaces depends on.
    explicit Grid(const std::vector<Tmodel*>& models) {
        for (int i = 0; i < static_cast<int>(models.size()); ++i) {
            const Tmodel& m = *models[i];
            // The player is 24 x 40 and the tests widen by 4 more.
            const double x0 = m.x - m.w / 2 - 32, x1 = m.x + m.w / 2 + 32;
            const double y0 = m.y - m.h / 2 - 48, y1 = m.y + m.h / 2 + 32;
            // A value that is not finite cannot be turned into a cell number, so such a model is
            // listed nowhere.
            if (!(std::isfinite(x0) && std::isfinite(y0))) continue;
            for (long cx = cell(x0); cx <= cell(x1); ++cx)
                for (long cy = cell(y0); cy <= cell(y1); ++cy) cells_[key(cx, cy)].push_back(i);
        }
    }
    const std::vector<int>& at(double x, double y) const {
        static const std::vector<int> none;
        auto f = cells_.find(key(cell(x), cell(y)));
        return f == cells_.end() ? none : f->second;
    }

private:
    // floor rather than a plain cast, which would put -63..63 all into cell 0; here -1 falls into
    // cell -1.
    static long cell(double v) { return static_cast<long>(std::floor(v / kCell)); }
    static long key(long cx, long cy) { return cx * 1000003L + cy; }
    std::unordered_map<long, std::vector<int>> cells_;
};

// What throws the player off instead of holding him.
bool Launches(Tmodel& m) {
    if (As<Tspring>(&m)) return true;
    // A fan counts only while it runs; a stopped one holds him like a floor.
    if (auto* fan = As<Tturbine>(&m)) return fan->state == 1;
    return false;
}

// The player's centre when he stands on `m`: a model at y 100, 20 high, under a player 40 high
// gives 100 - 30 = 70. It is rounded to float because the player's y is one, so heights can be
// compared exactly.
double SnapY(const Tmodel& m, const Tmodel& player) {
    return static_cast<float>(static_cast<double>(m.y) - (m.h + player.h) / 2);
}

struct Spot {
    int x;
    int order;  // the model that holds him there
};

}  // namespace

std::vector<Segment> FindPlaces() {
    // Listed before the first test, so models that a test adds to the world are not visited and
    // cannot disturb the loop over it.
    std::vector<Tmodel*> models;
    std::vector<TmodelPtr> keep;  // an armed floor adds its shards to the world when asked
    for (const TmodelPtr& m : *game) {
        models.push_back(m.get());
        keep.push_back(m);
    }
    Grid grid(models);
    Tplayer probe;
    probe.state = 1;
    // Spots by (height, thrown off): one player y for every model top.
    std::map<std::pair<int, bool>, std::vector<Spot>> spots;
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        Tmodel& m = *models[i];
        const double ys = SnapY(m, probe);
        if (!std::isfinite(ys) || std::fabs(ys) > 1e6 || std::fabs(m.x) > 1e6) continue;
        // Half of both widths, with 1 px more on each side in the loop: a model 40 wide at x 100
        // and a player 24 wide give 32, so x runs from 67 to 133. supports() decides which of
        // these hold him.
        const int reachX = (m.w + probe.w) / 2;
        for (int x = static_cast<int>(std::floor(m.x)) - reachX - 1; x <= static_cast<int>(std::ceil(m.x)) + reachX + 1; ++x) {
            probe.x = static_cast<float>(x);
            probe.y = static_cast<float>(ys);
            if (!m.supports(probe)) continue;
            // The frame loop snaps him onto every model that holds him, in world order; he stands
            // here only if that leaves him where he is.
            const std::vector<int>& near = grid.at(x, ys);
            bool thrown = false;
            // Each snap moves the probe before the next model is asked, as in the game, so the
            // order matters. If another model lifts him from 70 to 64, the spot is dropped here
            // and may be kept when that model's own turn comes.
            for (int j : near) {
                Tmodel& n = *models[j];
                if (n.supports(probe)) {
                    thrown = thrown || Launches(n);
                    probe.y = static_cast<float>(SnapY(n, probe));
                }
            }
            if (probe.y != static_cast<float>(ys)) continue;
            bool blocked = false;
            for (int j : near)
                if (models[j]->blocks(probe, 0)) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            spots[{static_cast<int>(std::lround(ys)), thrown}].push_back({x, i});
        }
    }
    std::vector<Segment> out;
    // The map runs from the highest row down, and at one height the places that hold him come
    // before those that throw him off; PlaceIndex::find relies on this to prefer the former.
    for (auto& [key, list] : spots) {
        std::sort(list.begin(), list.end(), [](const Spot& a, const Spot& b) { return a.x < b.x; });
        std::size_t i = 0;
        while (i < list.size()) {
            std::size_t j = i;
            std::map<int, int> count;  // model order -> spots
            int last = list[i].x;
            // The same x can occur twice where two models hold him at one height, so a run goes on
            // while x grows by 0 or 1: 10, 11, 11, 12, 15 gives 10..12 and 15..15.
            while (j < list.size() && list[j].x <= last + 1) {
                last = list[j].x;
                ++count[list[j].order];
                ++j;
            }
            // The run is named after the model with the most spots in it; on a tie the earlier in
            // world order stays, as the comparison is strict.
            int best = count.begin()->first;
            for (auto [order, n] : count)
                if (n > count[best]) best = order;
            const Tmodel& m = *models[best];
            Segment s;
            s.x0 = list[i].x;
            s.x1 = last;
            s.y = key.first;
            s.top = static_cast<int>(std::lround(m.y - m.h / 2));
            // Never empty, because DecodePlaces reads the kind as a word and would otherwise take
            // the next line's first number for it.
            s.kind = m.class_.empty() ? "?" : m.class_;
            s.supporter = m.id;
            s.launcher = key.second;
            out.push_back(s);
            i = j;
        }
    }
    return out;
}

std::string EncodePlaces(const std::vector<Segment>& segs) {
    std::ostringstream o;
    for (const Segment& s : segs)
        o << s.x0 << ' ' << s.x1 << ' ' << s.y << ' ' << s.top << ' ' << s.supporter << ' ' << (s.launcher ? 1 : 0) << ' '
          << s.kind << '\n';
    return o.str();
}

bool DecodePlaces(const std::string& text, std::vector<Segment>& out) {
    std::istringstream in(text);
    Segment s;
    int launcher = 0;
    // Must read the fields in the order EncodePlaces writes them.
    while (in >> s.x0 >> s.x1 >> s.y >> s.top >> s.supporter >> launcher >> s.kind) {
        s.launcher = launcher != 0;
        out.push_back(s);
    }
    // The loop ends on a failed read: at the end of the text that is success, but a word where a
    // number belongs stops it earlier and gives false, with the segments before it already in
    // `out`. Empty text is a valid empty list.
    return in.eof();
}

PlaceIndex::PlaceIndex(const std::vector<Segment>& s) : segs_(s) {
    for (int i = 0; i < static_cast<int>(s.size()); ++i) byY_[s[i].y].push_back(i);
}

int PlaceIndex::find(double x, double y) const {
    auto f = byY_.find(static_cast<int>(std::lround(y)));
    if (f == byY_.end() || std::fabs(y - f->first) > 0.5) return -1;
    // Segments hold whole x only, so 1 px is allowed at each end: 10..12 accepts 9 to 13. Where
    // two segments match, the first in list order wins.
    for (int i : f->second)
        if (x >= segs_[i].x0 - 1 && x <= segs_[i].x1 + 1) return i;
    return -1;
}

std::string Describe(const Segment& s) {
    return "x " + std::to_string(s.x0) + ".." + std::to_string(s.x1) + " top " + std::to_string(s.top) + " (" + s.kind + " " +
           std::to_string(s.supporter) + ")";
}

}  // namespace reach
