// Drawing in the window against a general engine. The built-in route is played in the game's own
// window, and the same frames are drawn by a small LÖVE program (bench/love) from a dump of every
// quad the game asked for in each frame: the same 800x500 window, the same pictures, the same
// models passing the camera's visibility test in the same drawing order, along the same camera path.
// Both run one after the other under the same X server with Mesa's software OpenGL, alternating;
// a frame's time is from its clear to the end of its present, without the wait for the next frame.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" bench_draw
//
// Needs Debian's `love` package (bench/love/README.md). Environment:
//   TAMSKET_BENCH_FRAMES  frames of the route to play (default: the whole route)
//   TAMSKET_BENCH_LOVE    the LÖVE binary (default: love)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <span>
#include <thread>
#include <unordered_map>

#include "bench/child.h"
#include "tamsket/img.h"

namespace {

// One traced quad as the dump stores it; bench/love/main.lua reads the same layout.
struct Record {
    std::int32_t img;  // index into the image table, -1 for a plain rectangle
    std::int32_t frame;
    float x, y, left, top, w, h, rotation, sx, sy;
    std::uint8_t r, g, b, a;
    std::int32_t blend;
};
static_assert(sizeof(Record) == 52, "bench/love/main.lua reads 52-byte records");

// Whether a traced quad can reach the view at all (its box overlaps it).
bool OnScreen(const Record& q, int w, int h) {
    const double rad = q.rotation * 3.14159265358979323846 / 180.0, c = std::cos(rad), s = std::sin(rad);
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (int i = 0; i < 4; ++i) {
        const double lx = q.left + (i == 1 || i == 2 ? q.w : 0), ly = q.top + (i >= 2 ? q.h : 0);
        const double x = q.x + c * q.sx * lx - s * q.sy * ly, y = q.y + s * q.sx * lx + c * q.sy * ly;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    return x1 > 0 && y1 > 0 && x0 < w && y0 < h;
}

// ---- children ----

// "dump DIR N": the first N frames of the route played headless, every quad each frame asks for
// written to DIR/frames.bin (per frame: the camera, the count, the records) and the picture
// table to DIR/images.txt. Text glyphs are not among the pictures and are left out (counted).
int DumpChild(const std::string& dir, int frames) {
    auto events = bench::LoadRoute();
    bench::StartGame();
    bench::Play();
    std::unordered_map<const plat::Image*, int> index;
    {
        std::ofstream table(dir + "/images.txt");
        table << TAMSKET_SOURCE_DIR << "/tamsket\n";
        int i = 0;
        for (const ImgLoad& l : img_loads()) {
            index[l.global->get()] = i++;
            table << l.name << ' ' << (*l.global)->width << ' ' << (*l.global)->height << ' ' << (*l.global)->frames
                  << '\n';
        }
    }
    std::FILE* out = std::fopen((dir + "/frames.bin").c_str(), "wb");
    if (!out) return 3;
    std::vector<Record> records;
    double skipped = 0, asked = 0, onScreen = 0;
    plat::TraceQuads([&](const plat::TracedQuad& q) {
        int img = -1;
        if (q.img) {
            auto it = index.find(q.img);
            if (it == index.end()) return void(++skipped);
            img = it->second;
        }
        records.push_back({img, q.frame, q.x, q.y, q.left, q.top, q.w, q.h, static_cast<float>(q.rotation),
                           static_cast<float>(q.sx), static_cast<float>(q.sy), q.r, q.g, q.b, q.a, q.blend});
    });
    sim::InputPlayer input(std::move(events));
    for (int frame = 0; frame < frames; ++frame) {
        input.apply(frame + 1);
        const float camera[2] = {game->camera->x, game->camera->y};
        records.clear();
        if (!shell::Frame()) break;
        const auto n = static_cast<std::int32_t>(records.size());
        std::fwrite(camera, sizeof camera, 1, out);
        std::fwrite(&n, sizeof n, 1, out);
        std::fwrite(records.data(), sizeof(Record), records.size(), out);
        asked += n;
        for (const Record& r : records) onScreen += OnScreen(r, plat::GraphicsWidth(), plat::GraphicsHeight());
    }
    plat::TraceQuads(nullptr);
    if (std::fclose(out) != 0) return 3;
    bench::Put("quads_asked", asked);
    bench::Put("quads_on_screen", onScreen);
    bench::Put("glyphs_left_out", skipped);
    return 0;
}

// One frame as a side reports it: its time from the clear to the end of the present, the camera
// it was drawn with, its draw calls (-1: SDL does not count them; the LÖVE program writes its own)
// and the part of its time in game->run(), the world pass with the game's drawing calls (0 where no
// game runs).
struct FrameLine {
    double seconds = 0;
    float cameraX = 0, cameraY = 0;
    double drawCalls = -1, game = 0;
};

// Runs `frame` once per frame, paced at 60 frames a second as the game paces itself, until it
// returns false or `frames` have run; FILE gets one line per frame.
int PacedFrames(const std::string& file, int frames, const std::function<bool(int, FrameLine&)>& frame) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return 3;
    auto deadline = std::chrono::steady_clock::now();
    int done = 0;
    for (; done < frames; ++done) {
        FrameLine line;
        if (!frame(done, line)) break;
        std::fprintf(out, "%.9g %g %g %g %.9g\n", line.seconds, line.cameraX, line.cameraY, line.drawCalls, line.game);
        deadline += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(deadline);
    }
    if (std::fclose(out) != 0) return 3;
    bench::Put("frames", done);
    return 0;
}

bool OpenWindow() {
    try {
        plat::SetBackend(plat::Backend::Window);
        shell::StartUp(bench::LevelArgs());
        return true;
    } catch (const plat::GraphicsError& e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return false;
    }
}

// "window FILE N": the first N frames of the route played in the game's window.
int WindowChild(const std::string& file, int frames) {
    auto events = bench::LoadRoute();
    if (!OpenWindow()) return 4;
    bench::Play();
    sim::InputPlayer input(std::move(events));
    return PacedFrames(file, frames, [&](int frame, FrameLine& line) {
        input.apply(frame + 1);
        line.cameraX = game->camera->x, line.cameraY = game->camera->y;
        const double t0 = bench::Now();
        if (!bench::LoopPass(0, line.game)) return false;
        line.seconds = bench::Now() - t0;
        return true;
    });
}

// "replay DIR FILE [FRAME SHOT.png]": the frames of a dump drawn again through the platform's
// drawing calls in the game's window, without the game: the drawing layer alone, on the same
// footing as the LÖVE program. With FRAME and SHOT.png the picture of that frame is saved (frames
// before it are only read), to compare two builds pixel for pixel.
int ReplayChild(const std::string& dir, const std::string& file, int shotFrame, const std::string& shot) {
    if (!OpenWindow()) return 4;  // the game's start-up: its pictures, its display, its blend mode
    const std::span<const ImgLoad> images = img_loads();
    std::FILE* in = std::fopen((dir + "/frames.bin").c_str(), "rb");
    if (!in) return 3;
    std::vector<Record> records;
    float camera[2];
    auto read = [&] {
        std::int32_t n = 0;
        if (std::fread(camera, sizeof camera, 1, in) != 1 || std::fread(&n, sizeof n, 1, in) != 1) return false;
        records.resize(static_cast<std::size_t>(n));
        return std::fread(records.data(), sizeof(Record), records.size(), in) == records.size();
    };
    auto draw = [&] {
        using namespace plat;
        Cls();
        for (const Record& q : records) {
            SetColor(q.r, q.g, q.b);
            SetAlpha(q.a / 255.0);
            SetBlend(q.blend);
            SetRotation(q.rotation);
            SetScale(q.sx, q.sy);
            if (q.img < 0) {
                DrawRect(q.x, q.y, q.w, q.h);
                continue;
            }
            const TImage& img = *images[static_cast<std::size_t>(q.img)].global;
            SetImageHandle(img, -q.left, -q.top);
            DrawImage(img, q.x, q.y, q.frame);
        }
        SetColor(255, 255, 255), SetAlpha(1), SetRotation(0), SetScale(1, 1);
        Flip(0);
    };
    int status = 0;
    if (shotFrame > 0) {
        for (int frame = 1; frame < shotFrame && read(); ++frame) {
        }
        plat::CaptureNextFrame();
        status = read() ? (draw(), plat::SaveFrame(shot) ? 0 : 3) : 3;
    } else {
        status = PacedFrames(file, 1 << 30, [&](int, FrameLine& line) {
            if (!read()) return false;
            line.cameraX = camera[0], line.cameraY = camera[1];
            const double t0 = bench::Now();
            draw();
            line.seconds = bench::Now() - t0;
            return true;
        });
    }
    std::fclose(in);
    return status;
}

// ---- parent ----

struct Frames {
    std::vector<double> seconds, cameraX, cameraY, drawCalls, game;
};

Frames ReadFrames(const std::string& file) {
    Frames f;
    std::ifstream in(file);
    double t, x, y, calls, g;
    while (in >> t >> x >> y >> calls >> g) {
        f.seconds.push_back(t), f.cameraX.push_back(x), f.cameraY.push_back(y);
        f.drawCalls.push_back(calls), f.game.push_back(g);
    }
    return f;
}

// The frames that ask for the most quads: the busiest twentieth of the route.
std::vector<std::size_t> Busiest(const std::vector<int>& quads) {
    std::vector<std::size_t> order(quads.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return quads[a] > quads[b]; });
    order.resize(std::max<std::size_t>(1, order.size() / 20));
    return order;
}

double MedianOf(const std::vector<double>& v, const std::vector<std::size_t>& which) {
    std::vector<double> picked;
    for (std::size_t i : which)
        if (i < v.size()) picked.push_back(v[i]);
    return bench::Median(picked);
}

// Quads asked for in each frame of a dump, read back from frames.bin.
std::vector<int> QuadsPerFrame(const std::string& dir) {
    std::vector<int> quads;
    std::ifstream in(dir + "/frames.bin", std::ios::binary);
    float camera[2];
    std::int32_t n;
    while (in.read(reinterpret_cast<char*>(camera), sizeof camera) && in.read(reinterpret_cast<char*>(&n), sizeof n)) {
        quads.push_back(n);
        in.seekg(static_cast<std::streamoff>(n) * static_cast<std::streamoff>(sizeof(Record)), std::ios::cur);
    }
    return quads;
}

int RouteFrames() {
    if (const char* n = std::getenv("TAMSKET_BENCH_FRAMES"); n && std::atoi(n) > 0) return std::atoi(n);
    return bench::RouteLength(bench::LoadRoute());
}

// Runs the LÖVE program over the dump; its frames land in `file` like the window child's.
bool RunLove(const std::string& dir, const std::string& file, std::string& error) {
    const char* love = std::getenv("TAMSKET_BENCH_LOVE");
    const std::string cmd = std::string("'") + (love && *love ? love : "love") + "' '" + TAMSKET_SOURCE_DIR +
                            "/bench/love' '" + dir + "' '" + file + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        error = "the LÖVE program failed (is Debian's love package installed? see bench/love/README.md): " + cmd;
        return false;
    }
    return true;
}

// Our side (the child `ours` run with the output file and the frame count appended) and the LÖVE
// program over the same dump of the route, alternating, once each per iteration. Time: our median
// frame.
void AgainstLove(benchmark::State& state, const std::string& ours) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs an X display: run it under xvfb-run");
    char tmpl[] = "/tmp/tamsket-bench-draw-XXXXXX";
    if (!mkdtemp(tmpl)) return state.SkipWithError("cannot make a temporary folder");
    const std::string dir = tmpl;
    const int frames = RouteFrames();
    std::string error;
    bench::Results dump = bench::RunChild("dump " + dir + " " + std::to_string(frames), error);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    const std::vector<int> quads = QuadsPerFrame(dir);
    const std::vector<std::size_t> busiest = Busiest(quads);
    std::vector<double> oursAll, loves, oursBusy, lovesBusy, loveCalls, loveCallsBusy, game, gameBusy;
    double cameraDiff = 0;
    for (auto _ : state) {
        const std::string oursFile = dir + "/ours.txt", loveFile = dir + "/love.txt";
        std::string child = ours;
        for (std::size_t at; (at = child.find("DIR")) != std::string::npos;) child.replace(at, 3, dir);
        bench::RunChild(child + " " + oursFile + " " + std::to_string(frames), error);
        if (!error.empty() || !RunLove(dir, loveFile, error)) break;
        const Frames o = ReadFrames(oursFile), l = ReadFrames(loveFile);
        if (o.seconds.size() != quads.size() || l.seconds.size() != quads.size()) {
            error = "a side drew fewer frames than the dump holds";
            break;
        }
        for (std::size_t i = 0; i < quads.size(); ++i)
            cameraDiff =
                std::max({cameraDiff, std::abs(o.cameraX[i] - l.cameraX[i]), std::abs(o.cameraY[i] - l.cameraY[i])});
        oursAll.push_back(bench::Median(o.seconds));
        loves.push_back(bench::Median(l.seconds));
        oursBusy.push_back(MedianOf(o.seconds, busiest));
        lovesBusy.push_back(MedianOf(l.seconds, busiest));
        loveCalls.push_back(bench::Median(l.drawCalls));
        loveCallsBusy.push_back(MedianOf(l.drawCalls, busiest));
        game.push_back(bench::Median(o.game));
        gameBusy.push_back(MedianOf(o.game, busiest));
        state.SetIterationTime(oursAll.back());
    }
    std::filesystem::remove_all(dir);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    state.counters["frames"] = static_cast<double>(quads.size());
    state.counters["quads_asked"] = dump["quads_asked"] / static_cast<double>(quads.size());
    state.counters["quads_on_screen"] = dump["quads_on_screen"] / static_cast<double>(quads.size());
    state.counters["ours_ms"] = bench::Median(oursAll) * 1e3;
    state.counters["love_ms"] = bench::Median(loves) * 1e3;
    state.counters["x_love"] = bench::Median(oursAll) / bench::Median(loves);
    state.counters["busy_ours_ms"] = bench::Median(oursBusy) * 1e3;
    state.counters["busy_love_ms"] = bench::Median(lovesBusy) * 1e3;
    state.counters["busy_x_love"] = bench::Median(oursBusy) / bench::Median(lovesBusy);
    state.counters["busy_quads"] = static_cast<double>(quads[busiest.back()]);  // the fewest among them
    state.counters["love_draw_calls"] = bench::Median(loveCalls);
    state.counters["busy_love_draw_calls"] = bench::Median(loveCallsBusy);
    // Of our frame, the part in game->run(): the world pass with the game's drawing calls.
    state.counters["game_run_ms"] = bench::Median(game) * 1e3;
    state.counters["busy_game_run_ms"] = bench::Median(gameBusy) * 1e3;
    // How far our camera strayed from the dump's (the game's window reads the wall clock).
    state.counters["camera_diff_px"] = cameraDiff;
}

// The game's own frame in its window: the world pass, its drawing and the present.
void BM_WindowAgainstLove(benchmark::State& state) { AgainstLove(state, "window"); }
BENCHMARK(BM_WindowAgainstLove)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The drawing layer alone: the same dump drawn again through the platform's calls.
void BM_DrawingAgainstLove(benchmark::State& state) { AgainstLove(state, "replay DIR"); }
BENCHMARK(BM_DrawingAgainstLove)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        if (mode == "dump") return DumpChild(argv[3], std::atoi(argv[4]));
        if (mode == "window") return WindowChild(argv[3], std::atoi(argv[4]));
        if (mode == "replay")
            return ReplayChild(argv[3], argv[4], argc >= 7 ? std::atoi(argv[5]) : 0, argc >= 7 ? argv[6] : "");
    }
    if (argc >= 2 && std::string(argv[1]) == "--child") {
        std::fprintf(stderr, "bench: unknown child mode\n");
        return 2;
    }
    return bench::RunBenchmarks(argc, argv);
}
