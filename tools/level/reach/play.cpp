/*
 * Turns moves into timed key events, plays them on the player of this process's world and reports
 * where he comes to rest. A step first puts him at a point, or walks him there from his last rest,
 * then feeds the events frame by frame and lets him settle without input. The steps of a chain
 * share the live game state, so a later one depends on those before it. Written moves take their
 * events from a global list, which must be filled before they are expanded. Rests are turned into
 * text so that a child process can hand them to its parent.
 */
#include "tools/level/reach/play.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <tuple>

#include "platform/input.h"
#include "platform/platform.h"
#include "shell.h"
#include "tamsket/game.h"

namespace reach {

std::vector<WrittenWay> gWays;

namespace {

constexpr int kArrow[] = {plat::KEY_LEFT, 0, plat::KEY_RIGHT};
// The table is indexed by dir + 1, so dir must be -1, 0 or 1; 0 gives key code 0 for no arrow.
int Arrow(int dir) { return kArrow[dir + 1]; }

sim::InputEvent Ev(sim::InputEvent::Kind kind, int frame, int key) {
    sim::InputEvent e{};
    e.kind = kind;
    e.frame = frame;
    e.key = key;
    return e;
}

void ReleaseKeys() {
    for (int k : {plat::KEY_LEFT, plat::KEY_RIGHT, plat::KEY_SPACE}) plat::InjectKey(k, false);
}

// The longest a fall from the top of any world to its floor takes, with time to spare.
constexpr int kSettleFrames = 450;

// Runs frames without input until he stands still on support (two frames without a move).
bool Settle(Tplayer& p) {
    // An arrow left down by the move before would go on steering him.
    ReleaseKeys();
    int still = 0;
    float px = p.x, py = p.y;
    for (int i = 0; i < kSettleFrames; ++i) {
        if (!shell::Frame()) return false;
        // A change of position or a loss of support starts the count again from 0.
        still = (p.supported && p.x == px && p.y == py) ? still + 1 : 0;
        if (still >= 2) return true;
        px = p.x;
        py = p.y;
        if (std::fabs(p.y) > 1e5) return false;  // fell out of the world
    }
    return false;
}

// Walks him along what he stands on until his x is within reach of x.
bool Approach(Tplayer& p, double x) {
    constexpr double kNear = 2.5;  // half a walking step
    int stuck = 0;
    for (int i = 0; i < 2000 && std::fabs(p.x - x) > kNear; ++i) {
        const int dir = p.x < x ? 1 : -1;
        // He may have passed x and turned round, so the other arrow is let go before this one goes
        // down.
        plat::InjectKey(Arrow(-dir), false);
        plat::InjectKey(Arrow(dir), true);
        const float before = p.x;
        if (!shell::Frame()) return false;
        if (!p.supported) return false;
        stuck = p.x == before ? stuck + 1 : 0;
        // Three frames in a row without a change of x mean that something blocks him.
        if (stuck > 2) return false;
    }
    // The distance is tested before he settles; Settle also lets go of the arrow.
    return std::fabs(p.x - x) <= kNear && Settle(p);
}

}  // namespace

std::vector<sim::InputEvent> Macro::events() const {
    using E = sim::InputEvent;
    std::vector<E> e;
    switch (kind) {
    case Wait: break;
    case Hold:
        e.push_back(Ev(E::Down, 1, Arrow(dir)));
        // With n = 4 the arrow goes down in frame 1 and up in frame 5, so it is held for frames 1
        // to 4.
        e.push_back(Ev(E::Up, 1 + n, Arrow(dir)));
        break;
    case Jump:
        e.push_back(Ev(E::Press, 1, plat::KEY_SPACE));
        if (dir) {
            // With k = 6 and n = 8 the arrow goes down in frame 7 and up in frame 15.
            e.push_back(Ev(E::Down, 1 + k, Arrow(dir)));
            e.push_back(Ev(E::Up, 1 + k + n, Arrow(dir)));
        }
        break;
    case RunJump:
        e.push_back(Ev(E::Down, 1, Arrow(dir)));
        e.push_back(Ev(E::Press, 1, plat::KEY_SPACE));
        e.push_back(Ev(E::Up, 1 + n, Arrow(dir)));
        break;
    case Written:
        // An index outside the list gives no events, and text() shows such a way as "?".
        if (way >= 0 && way < static_cast<int>(gWays.size())) e = gWays[way].events;
        break;
    }
    return e;
}

std::string Macro::text() const {
    const char* side = dir < 0 ? "left" : "right";
    std::ostringstream o;
    switch (kind) {
    case Wait: o << "wait " << n; break;
    case Hold: o << "walk " << side << " " << n; break;
    case Jump:
        if (dir)
            o << "jump, " << side << " after " << k << " for " << n;
        else
            o << "jump up";
        break;
    case RunJump: o << "running jump " << side << " for " << n; break;
    case Written: o << "way " << (way >= 0 && way < static_cast<int>(gWays.size()) ? gWays[way].name : "?"); break;
    }
    return o.str();
}

bool Macro::operator<(const Macro& o) const {
    // The search keys the moves it has tried by this order, so a field left out here would make
    // different moves count as one.
    return std::tie(kind, dir, k, n, way) < std::tie(o.kind, o.dir, o.k, o.n, o.way);
}

bool LoadWays(const std::string& dir, std::vector<WrittenWay>& out, std::string& error) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
        error = "cannot read the ways folder " + dir;
        return false;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) names.push_back(n);
    }
    closedir(d);
    // readdir gives no fixed order; sorting keeps a way's index, which Macro::way holds, the same
    // from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::vector<std::uint8_t> bytes;
        const std::string path = dir + "/" + n;
        if (!plat::LoadBytes(path, bytes)) {
            error = "cannot read " + path;
            return false;
        }
        const std::string text(bytes.begin(), bytes.end());
        WrittenWay w;
        w.name = n.substr(0, n.size() - 4);
        bool from = false;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string hash, word;
            // The "#" must be a word of its own, so "#from" is passed over just like the script
            // lines.
            if (!(words >> hash) || hash != "#" || !(words >> word)) continue;
            if (word == "from") {
                // Stays false unless both numbers can be read, and the file is then refused below.
                from = static_cast<bool>(words >> w.x >> w.y);
            } else if (word == "at") {
                // The words are joined before the split at commas: "a, b" gives a and b, but "a b"
                // gives ab.
                std::string list;
                while (words >> word) list += word;
                std::istringstream names(list);
                while (std::getline(names, word, ','))
                    if (!word.empty()) w.at.push_back(word);
            }
        }
        if (!from || w.at.empty()) {
            error = path + ": needs the header lines \"# from X Y\" and \"# at NAME[,NAME...]\"";
            return false;
        }
        std::string why;
        if (!sim::ParseInputScript(text, w.events, why)) {
            error = path + ": " + why;
            return false;
        }
        // Ways are appended one by one, so those read before a bad file remain in out when this
        // returns false.
        out.push_back(std::move(w));
    }
    return true;
}

Rest PlayStep(const Step& s, bool first) {
    Tplayer& p = *game->player;
    Rest r;
    if (first) {
        ReleaseKeys();
        p.x = static_cast<float>(s.x);
        p.y = static_cast<float>(s.y);
        // Speed and support left from whatever he did before must not carry over into the first
        // move.
        p.gforce = 0.0f;
        p.a = 0;
        p.supported = 0;
        if (s.upjump >= 0) p.upjump = s.upjump;
    } else if (!Approach(p, s.x)) {
        // He did not get there, so the macro is not played and ok is still false.
        return r;
    }
    const std::vector<sim::InputEvent> events = s.macro.events();
    int last = s.macro.kind == Macro::Wait ? s.macro.n : 0;
    // Runs one frame past the last event: a Hold of 4 ends with an Up in frame 5, so 6 frames are
    // played. A Wait has no events and lasts n frames.
    for (const auto& e : events) last = std::max(last, e.frame + 1);
    sim::InputPlayer input(events);
    bool alive = true;
    for (int f = 1; f <= last && alive; ++f) {
        // Events go in before the frame they are numbered for, so those of frame 1 act on the
        // first frame.
        input.apply(f);
        alive = shell::Frame();
    }
    r.ok = alive && Settle(p);
    r.x = p.x;
    r.y = p.y;
    return r;
}

std::vector<Rest> PlaySteps(const std::vector<Step>& steps) {
    std::vector<Rest> out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out.push_back(PlayStep(steps[i], i == 0));
        // A failed rest stays as the last entry, so the result can be shorter than steps.
        if (!out.back().ok) break;
    }
    return out;
}

std::string EncodeRests(const std::vector<Rest>& rests) {
    std::ostringstream o;
    // Nine significant digits bring a float back exactly.
    o.precision(9);
    for (const Rest& r : rests) o << (r.ok ? 1 : 0) << ' ' << r.x << ' ' << r.y << '\n';
    return o.str();
}

std::vector<Rest> DecodeRests(const std::string& s) {
    std::vector<Rest> out;
    std::istringstream in(s);
    int ok;
    Rest r;
    // Stops at the first line that does not parse; the empty text of a failed job gives no rests.
    while (in >> ok >> r.x >> r.y) {
        r.ok = ok != 0;
        out.push_back(r);
    }
    return out;
}

}  // namespace reach
