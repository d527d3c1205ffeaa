// tamsket-reach: plays a route through a level and, at each checkpoint, proves that every place
// the mouse may reach from where he stands has a way back to it, played in the game's own core.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell.h"
#include "tamsket/game.h"
#include "tools/level/reach/envelope.h"
#include "tools/level/reach/places.h"
#include "tools/level/reach/play.h"
#include "tools/level/reach/pool.h"
#include "tools/level/reach/search.h"
#include "tools/sim/input_script.h"
#include "tools/sim/map.h"

namespace {

const char kUsage[] =
    "usage: tamsket-reach [LEVEL] --route FILE [--ways DIR] [--checkpoint F[:NAME]]... [--jobs N] [--verbose]\n"
    "  checkpoints also come from route lines \"# @checkpoint F NAME\"\n";

// The world is checked after exactly this many frames have been played, so frame 0 means before
// the first one. The name is what the `at` list of a written way is matched against.
struct Checkpoint {
    int frame = 0;
    std::string name;
};

// `args` is handed to shell::StartUp and holds at most the level. `checkpoints` collects those of
// the command line first, then those marked in the route. `jobs` stays 0 until main picks a
// number, which works because --jobs refuses 0.
struct Options {
    std::vector<std::string> args;
    std::string route, ways;
    std::vector<Checkpoint> checkpoints;
    int jobs = 0;
    bool verbose = false;
};

// Returns 2, so that callers can write `return Usage(...)` and a bad call differs from the 1 of a
// failed run.
int Usage(const std::string& msg) {
    std::fprintf(stderr, "tamsket-reach: %s\n%s", msg.c_str(), kUsage);
    return 2;
}

// The second read must fail: it skips blanks and finds any character left over. So "12" and "12 "
// pass, while "12x", "-3", an empty string and a number too large for an int do not. `v` may be
// overwritten even when the result is false.
bool Number(const std::string& s, int& v) {
    std::istringstream in(s);
    char tail;
    return (in >> v) && !(in >> tail) && v >= 0;
}

// Splits at the first colon, so a name may hold further colons. Without one, find gives npos,
// substr takes the whole string, and the name is the number written anew: "007" becomes frame 7
// named "7". "120:door" is frame 120 named "door"; "120:" is refused for its empty name.
bool ParseCheckpoint(const std::string& s, Checkpoint& c) {
    const auto colon = s.find(':');
    if (!Number(s.substr(0, colon), c.frame)) return false;
    c.name = colon == std::string::npos ? std::to_string(c.frame) : s.substr(colon + 1);
    return !c.name.empty();
}

// Returns "" when parsed, else what is wrong.
std::string ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` on to the option's value, so the loop does not read that value again as an
        // argument of its own.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--route") {
            if (!value(o.route)) return "--route takes a file";
        } else if (a == "--ways") {
            if (!value(o.ways)) return "--ways takes a folder";
        } else if (a == "--checkpoint") {
            Checkpoint c;
            if (!value(v) || !ParseCheckpoint(v, c)) return "--checkpoint takes F or F:NAME";
            o.checkpoints.push_back(c);
        } else if (a == "--jobs") {
            if (!value(v) || !Number(v, o.jobs) || o.jobs < 1) return "--jobs takes a whole number from 1";
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a.rfind("--", 0) == 0) {
            return "unknown option " + a;
        } else if (a.find(".level") != std::string::npos && o.args.empty()) {
            o.args.push_back(a);
        } else {
            return "unexpected argument " + a;
        }
    }
    if (o.route.empty()) return "--route is needed";
    return "";
}

// The "# @checkpoint F NAME" lines of a route.
bool RouteCheckpoints(const std::string& text, std::vector<Checkpoint>& out, std::string& error) {
    // A marker needs "#" and "@checkpoint" as separate words; other lines are passed over, since
    // they belong to the input script or are plain comments. Once a line is a marker, a missing or
    // bad frame or name is an error rather than a skip, so a mistyped checkpoint cannot go
    // unchecked unnoticed. The name is one word, and what follows it is ignored.
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        std::istringstream words(line);
        std::string hash, tag;
        if (!(words >> hash >> tag) || hash != "#" || tag != "@checkpoint") continue;
        Checkpoint c;
        std::string frame;
        if (!(words >> frame >> c.name) || !Number(frame, c.frame)) {
            error = "route line " + std::to_string(n) + ": a checkpoint reads \"# @checkpoint F NAME\"";
            return false;
        }
        out.push_back(c);
    }
    return true;
}

bool Serves(const reach::WrittenWay& w, const std::string& checkpoint) {
    for (const std::string& a : w.at)
        if (a == "all" || a == checkpoint) return true;
    return false;
}

// Checks the world as the route leaves it now; prints the checkpoint's lines. Returns whether
// every reached place has a way back.
bool Check(const Checkpoint& c, const Options& o) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::printf("checkpoint %s frame %d: ", c.name.c_str(), c.frame);
    std::vector<bool> ok;
    // Finding the places asks the models questions that can change the world (an armed floor adds
    // its shards), so it runs in a forked copy and the list comes back as text. The world here
    // stays as the route left it, for the searches below and for the frames still to play.
    const std::vector<std::string> found =
        reach::RunForked(1, 1, [](std::size_t) { return reach::EncodePlaces(reach::FindPlaces()); }, &ok);
    std::vector<reach::Segment> places;
    if (!ok[0] || !reach::DecodePlaces(found[0], places)) {
        std::printf("the standing places could not be found\n");
        return false;
    }
    reach::PlaceIndex index(places);
    const Tplayer& p = *game->player;
    const int goal = index.find(p.x, p.y);
    // He must be at rest for the check to have a goal: in the air no place matches his height, and
    // a spring or a running fan would throw him off again.
    if (goal < 0 || places[goal].launcher) {
        std::printf("the player does not stand on a place (x %g y %g)\n", p.x, p.y);
        return false;
    }
    const auto forwardStart = Clock::now();
    const reach::Reach reach = reach::ForwardReach(places, goal);
    const double forwardSecs = std::chrono::duration<double>(Clock::now() - forwardStart).count();
    reach::SearchInput in;
    in.places = &places;
    in.reach = &reach;
    in.goal = goal;
    in.jobs = o.jobs;
    for (std::size_t w = 0; w < reach::gWays.size(); ++w)
        if (Serves(reach::gWays[w], c.name)) {
            const int from = index.find(reach::gWays[w].x, reach::gWays[w].y);
            // A written way whose start matches no place is only warned about; it still goes to
            // the search with the others.
            if (from < 0)
                std::fprintf(stderr, "tamsket-reach: way %s: (%g, %g) is no standing place at checkpoint %s\n",
                             reach::gWays[w].name.c_str(), reach::gWays[w].x, reach::gWays[w].y, c.name.c_str());
            in.written.push_back(static_cast<int>(w));
        }
    const reach::SearchResult r = reach::FindWaysBack(in);
    std::vector<int> lost;
    int reached = 0, back = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Regions of `reach` share their index with `places` for as long as the places last, so
        // this loop leaves out the moving models that follow them. Launchers are left out too,
        // since he cannot stay on one. The goal itself is counted, as the reach marks its start as
        // reached.
        if (places[i].launcher || !reach.reached[i]) continue;
        ++reached;
        if (r.back[i])
            ++back;
        else
            lost.push_back(static_cast<int>(i));
    }
    std::printf("%d places reached, %d with a way back\n", reached, back);
    // Highest first, since y grows downwards, then from left to right.
    std::sort(lost.begin(), lost.end(), [&](int a, int b) {
        return std::make_pair(places[a].top, places[a].x0) < std::make_pair(places[b].top, places[b].x0);
    });
    for (int i : lost) {
        std::printf("  no way back from %s\n", reach::Describe(places[i]).c_str());
        if (!o.verbose) continue;
        // How the generous reach came there, back to where he stands.
        for (int v = reach.via[i]; v >= 0 && v != goal; v = reach.via[v]) {
            // An index past the places is a moving model's travel, which has no segment to
            // describe, so its model id is printed.
            if (static_cast<std::size_t>(v) < places.size())
                std::printf("    reached from %s\n", reach::Describe(places[v]).c_str());
            else
                std::printf("    reached from the travel of model %d\n", reach.regions[v].model);
        }
    }
    if (o.verbose) {
        std::printf("  stands on %s\n", reach::Describe(places[goal]).c_str());
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (!r.back[i] || static_cast<int>(i) == goal) continue;
            std::printf("  way back from %s:", reach::Describe(places[i]).c_str());
            const reach::WayBack& w = r.ways[i];
            // steps[k] and through[k] go together: the move, then the place printed after its
            // arrow.
            for (std::size_t k = 0; k < w.steps.size(); ++k)
                std::printf("%s at x %g %s -> %s", k ? ";" : "", w.steps[k].x, w.steps[k].macro.text().c_str(),
                            reach::Describe(places[w.through[k]]).c_str());
            std::printf("\n");
        }
        const double secs = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("  %zu places in the world, reach counted in %.1f s, %ld moves and %ld replays played, %.1f s in all\n",
                    places.size(), forwardSecs, r.trials, r.replays, secs);
    }
    // Shows each checkpoint's result as soon as it is known, even when the output goes to a pipe
    // or a file.
    std::fflush(stdout);
    return lost.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string e = ParseArgs(argc, argv, o); !e.empty()) return Usage(e);
    // sysconf gives -1 when it cannot tell, which the clamp turns into 1 job; 16 processors give
    // 8. A number given with --jobs is not capped.
    if (o.jobs == 0) o.jobs = static_cast<int>(std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, 8L));

    std::vector<std::uint8_t> bytes;
    if (!plat::LoadBytes(o.route, bytes)) return Usage("cannot read the route " + o.route);
    const std::string route(bytes.begin(), bytes.end());
    std::vector<sim::InputEvent> events;
    std::string error;
    if (!sim::ParseInputScript(route, events, error) || !RouteCheckpoints(route, o.checkpoints, error))
        return Usage(error);
    if (o.checkpoints.empty()) return Usage("no checkpoint: give --checkpoint or mark the route");
    // The game only plays forwards, so checkpoints must come in frame order. The stable sort keeps
    // equal frames in the order given, and no frame is played between them.
    std::stable_sort(o.checkpoints.begin(), o.checkpoints.end(),
                     [](const Checkpoint& a, const Checkpoint& b) { return a.frame < b.frame; });
    if (!o.ways.empty() && !reach::LoadWays(o.ways, reach::gWays, error)) return Usage(error);

    // The route plays as tamsket-sim --play plays it.
    plat::SetBackend(plat::Backend::Headless);
    plat::SetDrivenTime(12 * 3600);
    try {
        shell::StartUp(o.args);
    } catch (const plat::GraphicsError& e) {
        std::fprintf(stderr, "tamsket-reach: %s\n", e.what());
        return 1;
    }
    sim::Unpause();
    sim::InputPlayer input(std::move(events));
    bool all = true;
    int frame = 0;
    for (const Checkpoint& c : o.checkpoints) {
        // The input of a frame is applied before that frame is played, hence the + 1. `frame`
        // counts the frames completed, so on leaving the loop normally the world is as it stands
        // after c.frame of them.
        while (frame < c.frame) {
            input.apply(frame + 1);
            if (!shell::Frame()) break;
            ++frame;
        }
        if (frame < c.frame) {
            std::printf("checkpoint %s frame %d: the game ended at frame %d\n", c.name.c_str(), c.frame, frame);
            all = false;
            continue;
        }
        // Each move is played in a copy of this process made by fork(), which copies the calling
        // thread alone: the game must run on one.
        if (!reach::SingleThreaded()) {
            std::fprintf(stderr, "tamsket-reach: the game runs more than one thread; cannot copy its world\n");
            return 1;
        }
        // Check stands first so that && cannot skip it: after one failure the remaining
        // checkpoints are still checked and printed.
        all = Check(c, o) && all;
    }
    return all ? 0 : 1;
}
