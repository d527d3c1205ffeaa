#include "tools/level/reach/search.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tamsket/game.h"
#include "tools/level/reach/pool.h"

namespace reach {

namespace {

// One simulated move: from place `from`, standing at x, the macro; `to` is the place he rested on.
struct Trial {
    int from = -1;
    double x = 0, y = 0;
    Macro macro;
    int to = -2;       // -2 not played yet, -1 he came to rest nowhere that counts
    bool bad = false;  // a chain through it did not replay
};

// The moves worth trying from S towards T, cheapest first, in tiers.
constexpr int kTiers = 3;
constexpr double kInset = 3;
constexpr double kGrid = 6;
// The most moves tried from one place: enough for every kind of move towards many targets.
constexpr int kMovesPerPlace = 300;
// The most moves a replayed way back may take.
constexpr int kMaxSteps = 200;
// New moves tried from one place in one round.
constexpr int kMovesPerRound = 12;

struct Candidate {
    double x;
    Macro m;
};

// Holds come in a ladder of lengths, so that moves aimed at neighbouring targets are the same
// moves and are played once.
int Ladder(int n) {
    static const int steps[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 160};
    for (int s : steps)
        if (n <= s) return s;
    return steps[std::size(steps) - 1];
}

Macro Mk(Macro::Kind kind, int dir, int k, int n) {
    Macro m;
    m.kind = kind;
    m.dir = dir;
    m.k = k;
    m.n = Ladder(n);
    return m;
}

void Moves(const Segment& S, const Segment& T, bool launcher, int tier, std::vector<Candidate>& out) {
    // A few pixels in from the ends: walking there, he stops within half a step of the point and
    // must not step off.
    // Points lie on a grid along S for the same reason.
    auto on = [&](double x) {
        const double lo = S.x0 + kInset, hi = S.x1 - kInset;
        if (lo > hi) return (S.x0 + S.x1) / 2.0;
        return std::clamp(lo + kGrid * std::round((x - lo) / kGrid), lo, hi);
    };
    auto add = [&](double x, Macro m) { out.push_back({on(x), m}); };
    const double lo = std::max(S.x0, T.x0), hi = std::min(S.x1, T.x1);
    const double rise = S.y - T.y;  // > 0: T is higher
    // Over a launcher he keeps steering while it throws him: some moves hold the arrow long.
    const std::vector<int> holds = launcher ? std::vector<int>{4, 8, 16, 32, 64, 120} : std::vector<int>{4, 8, 16, 32, 64};
    if (lo <= hi) {
        const double mid = (lo + hi) / 2;
        if (rise > 0 || launcher) {
            if (tier == 0) {
                add(mid, Mk(Macro::Jump, 0, 0, 1));
                add(lo + 2, Mk(Macro::Jump, 0, 0, 1));
                add(hi - 2, Mk(Macro::Jump, 0, 0, 1));
            } else if (tier == 1) {
                for (double x : {lo, mid, hi})
                    for (int dir : {-1, 1})
                        for (int k : {1, 6, 12})
                            for (int n : {4, 8, 16}) add(x, Mk(Macro::Jump, dir, k, n));
                // Up onto a spring or fan, steering out of its throw.
                if (launcher)
                    for (int dir : {-1, 1})
                        for (int k : {1, 10, 20})
                            for (int n : {32, 64, 128}) add(mid, Mk(Macro::Jump, dir, k, n));
            } else {
                // Round the edge of what stands over him.
                for (int d : {15, 40, 80})
                    for (int side : {-1, 1}) {
                        const double x = side < 0 ? T.x0 - d : T.x1 + d;
                        if (x < S.x0 || x > S.x1) continue;
                        const int dir = -side;
                        for (int k : {1, 8, 14})
                            for (int n : {8, 16, 30}) add(x, Mk(Macro::Jump, dir, k, n));
                        for (int n : {6, 12, 20}) add(x, Mk(Macro::RunJump, dir, 0, n));
                    }
            }
        }
        if (rise <= 0 || launcher) {
            // Down off either end of S.
            for (int dir : {-1, 1}) {
                const double end = dir < 0 ? S.x0 : S.x1;
                if (tier == 0) {
                    add(end, Mk(Macro::Hold, dir, 0, 2));
                    add(end, Mk(Macro::Hold, dir, 0, 6));
                } else if (tier == 1) {
                    for (int n : {1, 3, 10, 20, 40}) add(end, Mk(Macro::Hold, dir, 0, n));
                    for (int n : {2, 6, 12, 24}) add(end, Mk(Macro::RunJump, dir, 0, n));
                }
            }
        }
        return;
    }
    const int dir = T.x0 > S.x1 ? 1 : -1;
    const double end = dir > 0 ? S.x1 : S.x0;
    const int gap = static_cast<int>(dir > 0 ? T.x0 - S.x1 : S.x0 - T.x1);
    if (tier == 0) {
        if (rise <= 0) {
            add(end, Mk(Macro::Hold, dir, 0, 2 + gap / 8));
            add(end, Mk(Macro::Hold, dir, 0, 4 + gap / 5));
            add(end, Mk(Macro::RunJump, dir, 0, 4 + gap / 8));
        } else {
            add(end, Mk(Macro::RunJump, dir, 0, 6 + gap / 8));
            add(end, Mk(Macro::Jump, dir, 1, 12 + gap / 5));
        }
        if (launcher) add(end, Mk(Macro::Hold, dir, 0, 2 + gap / 5));
    } else if (tier == 1) {
        for (int back : {0, 10, 25, 50, 100}) {
            const double x = end - dir * back;
            for (int n : holds) add(x, Mk(Macro::RunJump, dir, 0, n));
            for (int k : {1, 6, 12})
                for (int n : holds) add(x, Mk(Macro::Jump, dir, k, n));
        }
        for (int n : {1, 3, 6, 12, 24, 48}) add(end, Mk(Macro::Hold, dir, 0, n + gap / 5));
        if (launcher)
            for (int n : {60, 100, 160}) add(end, Mk(Macro::Hold, dir, 0, n + gap / 5));
    } else {
        // Jumps that start late or turn back: over a lip, or under a ledge and out.
        for (int back : {0, 20, 60}) {
            const double x = end - dir * back;
            add(x, Mk(Macro::Jump, 0, 0, 1));
            for (int k : {16, 20})
                for (int n : {8, 16, 32}) add(x, Mk(Macro::Jump, dir, k, n));
            for (int n : {4, 8, 16}) add(x, Mk(Macro::Jump, -dir, 1, n));
        }
    }
}

class Search {
public:
    explicit Search(const SearchInput& in)
        : P_(*in.places), R_(*in.reach), index_(P_), goal_(in.goal), jobs_(in.jobs), into_(P_.size()),
          good_(P_.size(), false), next_(P_.size(), -1), confirmed_(P_.size(), false), ways_(P_.size()),
          waited_(P_.size(), false) {
        confirmed_[goal_] = true;
        first_.assign(P_.size(), -1);
        // Standing still changes nothing but on a machine: a lift, a lever, a weight.
        machine_.assign(P_.size(), false);
        for (std::size_t i = 0; i < P_.size(); ++i)
            if (TmodelPtr m = game->get(P_[i].supporter)) machine_[i] = m->state != 0 || !m->listeners.IsEmpty();
        std::vector<int> pending;
        for (int w : in.written) {
            const int from = index_.find(gWays[w].x, gWays[w].y);
            if (from < 0 || !R_.reached[from]) continue;
            Macro m;
            m.kind = Macro::Written;
            m.way = w;
            add(from, gWays[w].x, gWays[w].y, m, pending);
        }
        run(pending);
    }

    SearchResult solve() {
        for (;;) {
            for (;;) {
                computeGood();
                std::vector<int> pending = propose();
                if (pending.empty()) break;
                run(pending);
            }
            computeGood();
            if (!confirm()) break;
        }
        SearchResult r;
        r.back = confirmed_;
        r.ways = ways_;
        r.trials = trialsRun_;
        r.replays = replays_;
        return r;
    }

private:
    bool place(int i) const { return !P_[i].launcher; }

    int add(int from, double x, double y, const Macro& m, std::vector<int>& pending) {
        auto key = std::make_tuple(from, std::lround(x * 2), m);
        auto [it, fresh] = known_.try_emplace(key, static_cast<int>(trials_.size()));
        if (!fresh) return it->second;
        Trial t;
        t.from = from;
        t.x = x;
        t.y = y;
        t.macro = m;
        trials_.push_back(t);
        pending.push_back(it->second);
        return it->second;
    }

    // Plays the trials. One whose end may depend on how he came is played both ways and
    // counts only where both agree.
    void run(const std::vector<int>& pending) {
        if (pending.empty()) return;
        std::vector<Step> jobs;
        std::vector<std::pair<int, int>> of;  // per trial: its jobs
        for (int ti : pending) {
            const Trial& t = trials_[ti];
            const int first = static_cast<int>(jobs.size());
            if (t.macro.dependsOnLastJump()) {
                jobs.push_back(Step{t.x, t.y, t.macro, 0});
                jobs.push_back(Step{t.x, t.y, t.macro, 1});
            } else {
                jobs.push_back(Step{t.x, t.y, t.macro});
            }
            of.emplace_back(first, static_cast<int>(jobs.size()));
        }
        std::vector<std::string> out =
            RunForked(jobs.size(), jobs_, [&](std::size_t i) { return EncodeRests(PlaySteps({jobs[i]})); });
        trialsRun_ += static_cast<long>(jobs.size());
        for (std::size_t i = 0; i < pending.size(); ++i) {
            Trial& t = trials_[pending[i]];
            int to = -2;
            for (int j = of[i].first; j < of[i].second; ++j) {
                const std::vector<Rest> r = DecodeRests(out[j]);
                int here = -1;
                if (!r.empty() && r.back().ok) here = index_.find(r.back().x, r.back().y);
                if (here < 0 || !place(here) || here == t.from || (to != -2 && to != here)) here = -1;
                to = (to == -2 || to == here) ? here : -1;
            }
            t.to = to;
            if (t.to >= 0) into_[t.to].push_back(pending[i]);
        }
    }

    // Good: a way back is known, through recorded moves or a chain already replayed.
    void computeGood() {
        good_ = confirmed_;
        std::fill(next_.begin(), next_.end(), -1);
        std::deque<int> todo;
        for (std::size_t i = 0; i < P_.size(); ++i)
            if (confirmed_[i]) todo.push_back(static_cast<int>(i));
        while (!todo.empty()) {
            const int t = todo.front();
            todo.pop_front();
            for (int ti : into_[t]) {
                const Trial& tr = trials_[ti];
                if (tr.bad || good_[tr.from] || !R_.reached[tr.from]) continue;
                good_[tr.from] = true;
                next_[tr.from] = ti;
                todo.push_back(tr.from);
            }
        }
    }

    // New moves for every reached place without a way back, towards the places that have one
    // (or a spring or fan that may throw him to one).
    std::vector<int> propose() {
        std::vector<int> goodList, launchers;
        for (std::size_t i = 0; i < P_.size(); ++i) {
            if (good_[i]) goodList.push_back(static_cast<int>(i));
            if (P_[i].launcher && R_.reached[i]) launchers.push_back(static_cast<int>(i));
        }
        std::vector<int> usefulLaunchers;
        for (int l : launchers)
            for (int g : goodList)
                if (MayReach(R_.regions[l], R_.regions[g])) {
                    usefulLaunchers.push_back(l);
                    break;
                }
        std::vector<int> pending;
        std::vector<Candidate> moves;
        for (std::size_t si = 0; si < P_.size(); ++si) {
            const int s = static_cast<int>(si);
            if (good_[s] || !R_.reached[s] || !place(s)) continue;
            const Segment& S = P_[s];
            if (!waited_[s] && machine_[s]) {
                waited_[s] = true;
                add(s, (S.x0 + S.x1) / 2.0, S.y, Mk(Macro::Wait, 0, 0, 240), pending);
            }
            // The nearest targets first, and at each the cheapest moves; a few moves a round, so
            // that a place whose way back leads through places found later waits for them.
            struct Aim {
                int tier;
                double score;
                int t;
                bool launcher;
                bool operator<(const Aim& o) const { return std::tie(tier, score, t) < std::tie(o.tier, o.score, o.t); }
            };
            std::vector<Aim> aims;
            auto aim = [&](int t, bool launcher) {
                if (t == s || !MayReach(R_.regions[s], R_.regions[t])) return;
                const Aiming& a = aiming_[{s, t}];
                if (a.tier >= kTiers) return;
                const Segment& T = P_[t];
                const double gap = std::max({0.0, double(T.x0 - S.x1), double(S.x0 - T.x1)});
                const double rise = S.y - T.y;
                aims.push_back({a.tier, gap + (rise > 0 ? rise : -0.2 * rise), t, launcher});
            };
            for (int t : goodList) aim(t, false);
            for (int l : usefulLaunchers) aim(l, true);
            std::sort(aims.begin(), aims.end());
            int& spent = spent_[s];
            int budget = std::min(kMovesPerRound, kMovesPerPlace - spent);
            for (const Aim& a : aims) {
                if (budget <= 0) break;
                Aiming& at = aiming_[{s, a.t}];
                moves.clear();
                Moves(S, P_[a.t], a.launcher, at.tier, moves);
                for (; at.next < moves.size() && budget > 0; ++at.next) {
                    const std::size_t before = pending.size();
                    add(s, moves[at.next].x, S.y, moves[at.next].m, pending);
                    if (pending.size() > before) --budget, ++spent;
                }
                if (at.next >= moves.size()) {
                    ++at.tier;
                    at.next = 0;
                }
            }
        }
        return pending;
    }

    // The move to make from a place on the way back: the first of its replayed way, or the one
    // the search found.
    int policy(int s) const { return confirmed_[s] ? first_[s] : next_[s]; }

    // In a copy of the world: from place s, makes the policy's move, looks where he rests and
    // goes on from there, until he is back where he stood, or rests where no way back is known
    // (or was there before). Closed-loop: each move starts from where the last one truly ended.
    // Returns one line per move: the trial and the place it ended on.
    std::string replay(int s) const {
        std::ostringstream out;
        std::vector<bool> seen(P_.size(), false);
        for (int k = 0; s != goal_ && k < kMaxSteps; ++k) {
            seen[s] = true;
            const int ti = policy(s);
            if (ti < 0) break;
            const Trial& t = trials_[ti];
            const Rest r = PlayStep(Step{t.x, t.y, t.macro}, k == 0);
            const int at = r.ok ? index_.find(r.x, r.y) : -1;
            out << ti << ' ' << at << '\n';
            if (at < 0 || !good_[at] || seen[at]) break;
            s = at;
        }
        return out.str();
    }

    // Replays the way back of every place that has one not yet replayed. Where a replay goes
    // astray, the move that took it there no longer counts. Returns whether any failed.
    bool confirm() {
        std::vector<int> who;
        for (std::size_t si = 0; si < P_.size(); ++si)
            if (good_[si] && !confirmed_[si]) who.push_back(static_cast<int>(si));
        if (who.empty()) return false;
        std::vector<std::string> out = RunForked(who.size(), jobs_, [&](std::size_t i) { return replay(who[i]); });
        replays_ += static_cast<long>(who.size());
        bool failed = false;
        for (std::size_t i = 0; i < who.size(); ++i) {
            std::istringstream in(out[i]);
            std::vector<int> moves, ends;
            int ti, at;
            while (in >> ti >> at) {
                moves.push_back(ti);
                ends.push_back(at);
            }
            if (!moves.empty() && ends.back() == goal_) {
                WayBack w;
                for (std::size_t k = 0; k < moves.size(); ++k) {
                    const Trial& t = trials_[moves[k]];
                    w.steps.push_back(Step{t.x, t.y, t.macro});
                    w.through.push_back(ends[k]);
                }
                // It replayed, and so did its every part from the places it passed.
                for (std::size_t k = 0; k < moves.size(); ++k) {
                    const int from = k == 0 ? who[i] : ends[k - 1];
                    if (confirmed_[from]) continue;
                    confirmed_[from] = true;
                    first_[from] = moves[k];
                    ways_[from].steps.assign(w.steps.begin() + static_cast<long>(k), w.steps.end());
                    ways_[from].through.assign(w.through.begin() + static_cast<long>(k), w.through.end());
                }
                continue;
            }
            // The last move made from a place not yet replayed loses: a replayed place's way
            // worked from where he came to it then, and the search must find another.
            int lose = policy(who[i]);
            for (std::size_t k = 0; k < moves.size(); ++k)
                if (!confirmed_[k == 0 ? who[i] : ends[k - 1]]) lose = moves[k];
            if (lose >= 0 && !trials_[lose].bad) {
                trials_[lose].bad = true;
                failed = true;
            }
        }
        return failed;
    }

    const std::vector<Segment>& P_;
    const Reach& R_;
    PlaceIndex index_;
    int goal_;
    int jobs_;
    std::vector<Trial> trials_;
    std::map<std::tuple<int, long, Macro>, int> known_;
    std::vector<std::vector<int>> into_;
    // How far the moves from one place towards another have got: tier, and the next move in it.
    struct Aiming {
        int tier = 0;
        std::size_t next = 0;
    };
    std::map<std::pair<int, int>, Aiming> aiming_;
    std::vector<bool> good_;
    std::vector<int> next_;
    std::vector<bool> confirmed_;
    std::vector<WayBack> ways_;
    std::vector<bool> waited_;
    std::vector<bool> machine_;
    std::map<int, int> spent_;  // moves tried per place
    std::vector<int> first_;  // per replayed place: the first move of its way back
    long trialsRun_ = 0, replays_ = 0;
};

}  // namespace

SearchResult FindWaysBack(const SearchInput& in) {
    Search s(in);
    return s.solve();
}

}  // namespace reach
