// tamsket-sim: the game without a window. Same start-up, frame loop and menu as the game; input
// from a script; frames saved as PNG on request; a report of the world on standard output.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell.h"
#include "tools/sim/input_script.h"
#include "tools/sim/map.h"
#include "tools/sim/report.h"

namespace {

const char kUsage[] =
    "usage: tamsket-sim [LEVEL] [--frames N] [--play] [--input FILE] [--time HH:MM:SS] [--dump]\n"
    "                   [--shot F:FILE.png]... [--map FILE.png]\n";

struct Options {
    std::vector<std::string> args;  // handed to the start-up as the command line
    // With 0 the loop in main does not run, and the report shows the world as start-up left it.
    int frames = 0;
    bool play = false;
    std::string input;
    // Seconds since midnight; 12 * 3600 is noon.
    double time = 12 * 3600;
    bool dump = false;
    // A multimap, so one frame can be saved to several files.
    std::multimap<int, std::string> shots;
    std::string map;
};

int fail(const std::string& msg) {
    std::fprintf(stderr, "tamsket-sim: %s\n%s", msg.c_str(), kUsage);
    return 2;
}

bool parseInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    // The whole string must be digits that strtol accepts. The upper bound keeps the cast to int
    // in range, and also rejects overflow, where strtol returns the largest long.
    if (*end || n < 0 || n > 100000000) return false;
    v = static_cast<int>(n);
    return true;
}

bool parseTime(const std::string& s, double& t) {
    int h, m, sec;
    char tail;
    // The trailing %c catches anything after the seconds: "12:30:00x" converts four items instead
    // of three and is refused. "01:02:03" gives 3600 + 120 + 3 = 3723.
    if (std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &tail) != 3) return false;
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
    t = h * 3600.0 + m * 60.0 + sec;
    return true;
}

// Returns 0 when parsed, else the exit code.
int parseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read it again as
        // an option. It does so even if that argument starts with "--".
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--frames") {
            // The comma expression stores the message first and then returns 2.
            if (!value(v) || !parseInt(v, o.frames)) return error = "--frames takes a whole number", 2;
        } else if (a == "--play") {
            o.play = true;
        } else if (a == "--input") {
            if (!value(o.input)) return error = "--input takes a file", 2;
        } else if (a == "--time") {
            if (!value(v) || !parseTime(v, o.time)) return error = "--time takes HH:MM:SS", 2;
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--shot") {
            // Split at the first colon, so "30:a:b.png" is frame 30 and file "a:b.png". A missing
            // value counts as a missing colon, and an empty file name is refused below.
            auto colon = value(v) ? v.find(':') : std::string::npos;
            int f;
            if (colon == std::string::npos || !parseInt(v.substr(0, colon), f) || colon + 1 == v.size())
                return error = "--shot takes F:FILE.png", 2;
            o.shots.emplace(f, v.substr(colon + 1));
        } else if (a == "--map") {
            if (!value(o.map)) return error = "--map takes a file", 2;
        } else if (a.rfind("--", 0) == 0) {
            // Tested before the level name, so "--x.level" is an unknown option. Only one level is
            // accepted; a second falls through to the last branch.
            return error = "unknown option " + a, 2;
        } else if (a.find(".level") != std::string::npos && o.args.empty()) {
            o.args.push_back(a);
        } else {
            return error = "unexpected argument " + a, 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (parseArgs(argc, argv, o, error)) return fail(error);

    std::vector<sim::InputEvent> events;
    if (!o.input.empty()) {
        std::vector<std::uint8_t> bytes;
        if (!plat::LoadBytes(o.input, bytes)) return fail("cannot read the input script " + o.input);
        if (!sim::ParseInputScript(std::string(bytes.begin(), bytes.end()), events, error)) return fail(error);
    }

    // Backend and clock are set before StartUp, so that start-up itself already runs headless and
    // at the requested time.
    plat::SetBackend(plat::Backend::Headless);
    plat::SetDrivenTime(o.time);
    try {
        shell::StartUp(o.args);
    } catch (const plat::GraphicsError& e) {
        std::fprintf(stderr, "tamsket-sim: %s\n", e.what());
        return 1;
    }
    if (o.play) sim::Unpause();

    sim::InputPlayer input(std::move(events));
    int frame = 0;
    while (frame < o.frames) {
        // Frames count from 1 for both script and shots. frame moves on only after shell::Frame
        // returns true, so the report gets the number of completed frames.
        int next = frame + 1;
        input.apply(next);
        auto shots = o.shots.equal_range(next);
        // The capture has to be requested before the frame is drawn; SaveFrame below then writes
        // it to each file listed for that frame.
        if (shots.first != shots.second) plat::CaptureNextFrame();
        // Ending here also skips the shots due in this frame.
        if (!shell::Frame()) break;
        frame = next;
        for (auto it = shots.first; it != shots.second; ++it)
            if (!plat::SaveFrame(it->second)) std::fprintf(stderr, "tamsket-sim: cannot save %s\n", it->second.c_str());
    }
    // A map or shot that cannot be saved is only reported on stderr; the run goes on and the exit
    // code stays 0.
    if (!o.map.empty() && !sim::SaveMap(o.map)) std::fprintf(stderr, "tamsket-sim: cannot save %s\n", o.map.c_str());
    sim::Report(stdout, frame, o.dump);
    return 0;
}
