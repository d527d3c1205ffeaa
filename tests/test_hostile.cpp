// Levels that try to freeze the game or fill its memory, and levels that are merely big. A hostile
// level ends with its message line in bounded time and leaves a game that plays on; a big one loads
// completely, with no message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support.h"
#include "tamsket/game.h"
#include "tamsket/script.h"
#include "tamsket/sounds.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::Source;

// The sanitizer build runs the game's own code several times slower (unoptimised and instrumented;
// Lua itself, a system library, is not) and keeps freed memory in quarantine for a while, so its
// figures are looser: three times the deadline for levels that must not meet it, three seconds
// past a deadline instead of one, a tenth of the million calls of get (each is some fifteen times
// slower there), and 2 GB of memory (the 256 MB quarantine and the shadow memory come on top). A
// cascade of 100,000 reactions takes it seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
constexpr double kSlowdown = 3;
constexpr int kGets = 100'000;
constexpr long kMaxResidentKb = 2L << 20;
#else
constexpr bool kSanitized = false;
constexpr double kSlowdown = 1;
constexpr int kGets = 1'000'000;
constexpr long kMaxResidentKb = 1L << 20;  // 1 GB
#endif
// The game's deadline, stretched for the sanitizer build.
constexpr auto kGameDeadline = std::chrono::milliseconds(static_cast<long>(kLoadDeadline.count() * kSlowdown));
// Levels that must not meet the deadline get three times that in these tests: on a busy machine
// wall-clock time stretches. What a real level needs is measured as processor time instead.
constexpr auto kPatientDeadline = 3 * kGameDeadline;

// A short deadline for the levels that run into it, so the suite does not wait 10 s for each.
constexpr std::chrono::milliseconds kShortDeadline = 500ms;

std::string Temp(const std::string& name) { return testing_support::TempPath("hostile_" + name); }

std::vector<std::string>& Written() {
    static std::vector<std::string> paths;
    return paths;
}

std::string WriteLevel(const std::string& name, const std::string& text) {
    const std::string path = Temp(name + ".level");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    Written().push_back(path);
    return path;
}

// Processor time of this thread, in seconds.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The level file tests/levels/script_hostile_<name>.level when text is empty, else a level of text.
std::string LevelPath(const std::string& name, const std::string& text) {
    return text.empty() ? Source("tests/levels/script_hostile_" + name + ".level") : WriteLevel(name, text);
}

// The line a level stopped by the deadline ends with.
std::string DeadlineLine(const std::string& path, const std::string& seconds) {
    return "Error - " + script_chunkid(path) + ":1: the level ran for more than " + seconds + " seconds";
}

// ---- the levels ----

// 40 boxes, each hooked twice to the one before, the first twice to (trigger, state): one change of
// the trigger sets off 2^40 reactions.
std::string BranchingChain(const std::string& trigger, int state) {
    std::string text;
    std::string before = trigger;
    for (int i = 1; i <= 40; ++i) {
        const std::string box = "b" + std::to_string(i);
        text += box + "=put(\"boxs\",10,10)\n";
        for (int twice = 0; twice < 2; ++twice)
            text += "hook(" + box + "," + before + "," + std::to_string(i == 1 ? state : 1) + ",1,1)\n";
        before = box;
    }
    return text;
}

std::string CascadeAtLoad() {
    return "l=put(\"lever\",10,10)\n" + BranchingChain("l", 1) + "set(l,1)\necho(\"after\")";
}

// A lift one step below its upper bound: in the first frames of play it stops there and
// broadcasts 0, which sets the boxes off.
std::string CascadeInPlay() { return "l=put(\"lift\",100,3)\nset(l,1)\n" + BranchingChain("l", 0) + "echo(\"after\")"; }

// A 1.2 MB expression that the compiler needs minutes for: each "and" walks the jumps of all before.
std::string AndChain() {
    std::string text = "x=a";
    for (int i = 0; i < 200'000; ++i) text += " and a";
    return text;
}

const char kManyHooks[] =
    "l=put(\"lever\",10,10) b=put(\"boxs\",10,10) for i=1,40000 do hook(b,l,1,1,1) end set(l,1) echo(\"after\")";
// Strings of 4 and 8 million bytes, within the script's largest block, in loops that would run
// for hours if each instruction were not watched.
const char kConcatLoop[] = "b=put(\"boxs\",1,1) s=\"x\" for i=1,22 do s=s..s end while true do t=s..s..s end";
const char kCompareLoop[] =
    "b=put(\"boxs\",1,1) s=\"\\0\" for i=1,23 do s=s..s end a=s..\"a\" c=s..\"c\" while a<c do end";
// Doubles a string past the largest block the script may hold.
const char kDoubling[] = "b=put(\"boxs\",1,1) s=\"x\" for i=1,28 do s=s..s end echo(\"unreachable\")";
const char kEchoBomb[] = "s=\"x\" for i=1,23 do s=s..s end for i=1,300 do echo(s) end echo(\"after\")";
const char kKindBomb[] = "s=\"x\" for i=1,23 do s=s..s end for i=1,300 do put(s,1,1) end echo(\"after\")";
const char kWorldFull[] = "for i=1,250005 do put(\"wall1\",i%6000,1) end echo(\"after\")";
const char kHooksFull[] = "b=put(\"boxs\",1,1) for i=1,250005 do hook(b,b,7,1,1) end echo(\"after\")";

class Hostile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_startup();
        if (!plat::GraphicsOpen()) plat::Graphics(800, 500);
        if (!sounds) sounds = std::make_shared<Tsounds>();  // the frame loop's sound player: machines use it
    }
    void SetUp() override {
        game = std::make_shared<Tgame>();
        script_setdeadline(kPatientDeadline);
    }
    void TearDown() override {
        script_setdeadline(kLoadDeadline);
        game.reset();
        for (const std::string& path : Written()) std::remove(path.c_str());
        Written().clear();
    }

    // Loads the level into a fresh game and returns how long that took.
    static std::chrono::duration<double> load(const std::string& path) {
        game = std::make_shared<Tgame>();
        const auto start = Clock::now();
        game->Load(path);
        return Clock::now() - start;
    }
    // The message lines, oldest first.
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& m : *game->output) out.insert(out.begin(), m->text);
        return out;
    }
    static std::size_t listeners() {
        std::size_t n = 0;
        for (const auto& m : *game) n += m->listeners.Count();
        return n;
    }
    // A stopped level still leaves a game that plays.
    static void play(int frames) {
        game->paused = 0;
        for (int i = 0; i < frames; ++i) {
            game->run();
            plat::Flip(1);
        }
        EXPECT_EQ(game->over, 0);
    }
    // The deadline and a second (three in the sanitizer build).
    static std::chrono::duration<double> bound(std::chrono::milliseconds deadline) {
        return std::chrono::duration<double>(deadline) + kSlowdown * std::chrono::duration<double>(1s);
    }
};

TEST_F(Hostile, RunawayLevelsStopAtTheDeadlineAndKeepWhatTheyBuilt) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t objects;  // built before the deadline
        std::chrono::milliseconds deadline = kShortDeadline;
    } cases[] = {
        {"loop", "", 1},  // "" for the level file script_hostile_<name>.level
        {"concat", kConcatLoop, 1},
        {"compare", kCompareLoop, 1},
        // Stopped while it compiles: nothing of it runs.
        {"and_chain", AndChain(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script_setdeadline(c.deadline);
        const std::string path = LevelPath(c.name, c.text);
        const auto took = load(path);
        EXPECT_LE(took, bound(c.deadline));
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(c.deadline.count()) / 1000);
        EXPECT_EQ(messages(), std::vector<std::string>{DeadlineLine(path, seconds)});
        EXPECT_EQ(game->Count(), c.objects);
        play(3);
    }
}

TEST_F(Hostile, BoundsEndWithOneLineAndTheScriptGoesOn) {
    const std::string cut(Toutput::kMaxText, 'x');
    const std::string cutKind =
        ("ERROR - Called function put on unknown object type \"" + cut).substr(0, Toutput::kMaxText) + "...";
    struct Case {
        const char* name;
        std::string text;
        std::size_t objects, hooks;
        std::vector<std::string> lines;  // all of them; for a flood, the line that floods
        bool flood = false;              // the line again and again, then "after"
    } cases[] = {
        {"world_full",
         kWorldFull,
         kMaxObjects,
         0,
         {"ERROR - Called function put with the world full (250000 objects)", "after"}},
        {"hooks_full",
         kHooksFull,
         1,
         kMaxHooks,
         {"ERROR - Called function hook with the world full (250000 hooks)", "after"}},
        {"doubling", kDoubling, 1, 0, {"Error - not enough memory"}},
        // A table of ever longer strings (the level file script_hostile_memory.level): the
        // script's memory runs out first.
        {"memory", "", 1, 0, {"Error - not enough memory"}},
        // Precompiled code could break Lua's machine: refused whole.
        {"binary", "", 0, 0, {"Error - binary chunk refused: " + Source("tests/levels/script_hostile_binary.level")}},
        // 300 lines of 8 MB each: every line keeps 1,000 characters and the mark, and only the
        // newest of them are kept at all (the rest would lie far above the view).
        {"echo_bomb", kEchoBomb, 0, 0, {cut + "..."}, true},
        {"kind_bomb", kKindBomb, 0, 0, {cutKind}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = LevelPath(c.name, c.text);
        const auto took = load(path);
        EXPECT_LE(took, bound(kPatientDeadline));
        EXPECT_EQ(game->Count(), c.objects);
        EXPECT_EQ(listeners(), c.hooks);
        const std::vector<std::string> lines = messages();
        if (c.flood) {
            EXPECT_GE(lines.size(), Toutput::kMaxLines);
            EXPECT_LT(lines.size(), 2 * Toutput::kMaxLines);
            EXPECT_EQ(lines.back(), "after");
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], c.lines[0]) << i;
        } else {
            EXPECT_EQ(lines, c.lines);
        }
        play(2);
    }
}

TEST_F(Hostile, AFloodOfLinesKeepsTheNewestAndTheLinesInView) {
    Toutput out;
    for (int i = 0; i < 1000; ++i) out.add("line " + std::to_string(i), 0);
    ASSERT_GE(out.Count(), Toutput::kMaxLines);
    ASSERT_LT(out.Count(), 2 * Toutput::kMaxLines);
    int expected = 999;  // newest first, none missing
    for (const auto& m : out) EXPECT_EQ(m->text, "line " + std::to_string(expected--));
    // Lines above the view are not drawn, but one that reaches into it from above is.
    plat::SetImageFont(verdana);
    Toutput top;
    top.add("HHHHHHHH", 0);
    plat::CaptureNextFrame();
    plat::Cls();
    top.show(12, -3);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = plat::ReadPixels(w, h);
    plat::Flip(0);
    int brightest = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 100; ++x)
            brightest = std::max<int>(brightest, px[(static_cast<std::size_t>(y) * w + x) * 4]);
    EXPECT_GT(brightest, 100);
    EXPECT_EQ(top.First()->time, top.dspTime - 1) << "a line counts down whether drawn or not";
}

TEST_F(Hostile, ACascadeIsCutByItsReactionsAtLoadAndInPlay) {
    const std::string prefix = "ERROR - hooks react more than 100000 times to one change: sender ";
    for (const bool inPlay : {false, true}) {
        SCOPED_TRACE(inPlay ? "in play" : "at load");
        load(WriteLevel(inPlay ? "cascade_play" : "cascade_load", inPlay ? CascadeInPlay() : CascadeAtLoad()));
        if (inPlay) {
            EXPECT_EQ(messages(), std::vector<std::string>{"after"});
            game->paused = 0;
            // The lift reaches its bound within a few frames; the frame that sets the cascade off ends.
            for (int frame = 0; frame < 10 && messages().size() < 2; ++frame) {
                game->run();
                plat::Flip(1);
            }
        }
        const std::vector<std::string> lines = messages();
        ASSERT_EQ(lines.size(), 2u);
        const std::string& cut = inPlay ? lines[1] : lines[0];
        EXPECT_EQ(cut.rfind(prefix, 0), 0u) << cut;
        EXPECT_NE(cut.find("(boxs) state 1"), std::string::npos) << cut;
        // Depth first: the first reactions ran down the whole chain before the cut.
        EXPECT_EQ(game->Last()->state, 1);
        play(3);
        EXPECT_EQ(messages().size(), 2u) << "a new cascade starts only with a new change";
    }
}

TEST_F(Hostile, LevelFilesAreCheckedBeforeTheyAreRead) {
    const std::string dir = Temp("dir.level");
    mkdir(dir.c_str(), 0755);
    const std::string zero = Temp("zero.level");
    std::remove(zero.c_str());
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    // Up from the directory past the root (the root's ".." is the root itself), then down.
    std::string dotdot = dir + "/";
    for (int i = 0; i < 32; ++i) dotdot += "../";
    dotdot += "dev/zero";
    const std::string tooLarge = WriteLevel("17mb", std::string(17u << 20, ';'));
    // Exactly the largest size: one put, then a comment to the end.
    const std::string largest = WriteLevel("16mb", "b=put(\"boxs\",1,1) --" + std::string(kLevelBytes - 20, 'x'));
    ASSERT_EQ(std::ifstream(largest, std::ios::ate | std::ios::binary).tellg(),
              static_cast<std::streamoff>(kLevelBytes));
    struct Case {
        std::string path;
        std::string line;  // "" for none
        std::size_t objects;
    } cases[] = {
        {zero, "Error - cannot read " + zero + ": not a regular file", 0},
        {dotdot, "Error - cannot read " + dotdot + ": not a regular file", 0},
        {dir, "Error - cannot read " + dir + ": not a regular file", 0},
        {tooLarge, "Error - cannot read " + tooLarge + ": larger than 16777216 bytes", 0},
        {Temp("missing.level"), "error 404", 0},
        {largest, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto took = load(c.path);
        EXPECT_LE(took, bound(kPatientDeadline));
        EXPECT_EQ(messages(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        EXPECT_EQ(game->Count(), c.objects);
        play(2);
    }
    std::remove(zero.c_str());
    rmdir(dir.c_str());
}

TEST_F(Hostile, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = Temp("fifo.level");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Should the load wait for a writer, a writer comes after a generous while and lets it go on,
    // so that a fault fails the test instead of hanging it.
    std::mutex m;
    std::condition_variable loaded;
    bool done = false, rescued = false;
    std::thread rescuer([&] {
        std::unique_lock<std::mutex> lock(m);
        if (loaded.wait_for(lock, 30s, [&] { return done; })) return;
        rescued = true;
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    });
    load(fifo);
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    loaded.notify_all();
    rescuer.join();
    std::remove(fifo.c_str());
    EXPECT_FALSE(rescued) << "the load waited for a writer";
    EXPECT_EQ(messages(), std::vector<std::string>{"Error - cannot read " + fifo + ": not a regular file"});
}

TEST_F(Hostile, BigRealLevelsLoadCompletely) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t objects;
        std::vector<std::string> lines;
    } cases[] = {
        {"loop", "n=0 for i=1,50000000 do n=n+1 end echo(n)", 0, {"50000000"}},
        {"puts", "for i=1,200000 do put(\"wall1\",i%6000,(i*7)%6000) end", 200'000, {}},
        {"gets",
         "b=put(\"boxs\",1,1) n=0 for i=1," + std::to_string(kGets) + " do n=n+get(b).id end echo(n)",
         1,
         {std::to_string(kGets)}},
        // 40,000 reactions of one box, each asking only the models hooked to the lever.
        {"many_hooks", kManyHooks, 2, {"after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteLevel(c.name, c.text);
        const double cpu = ThreadSeconds();
        load(path);
        EXPECT_LT(ThreadSeconds() - cpu, std::chrono::duration<double>(kGameDeadline).count());
        EXPECT_EQ(messages(), c.lines);
        EXPECT_EQ(game->Count(), c.objects);
    }
}

TEST(LevelMessages, ChunkNamesReadAsInLuasOwnErrors) {
    // Each name's run-time error, as Lua itself words it, begins with script_chunkid(name) + ":1:".
    const std::string longName(100, 'n');
    for (const std::string& name : {std::string("x.level"), std::string("/tmp/a.level"), "/tmp/" + longName + ".level",
                                    "@" + longName, std::string("@short.level"), "=" + longName, std::string("=named"),
                                    std::string("two\nlines.level"), std::string("cr\rline.level"),
                                    std::string(40, 'a'), std::string(43, 'a'), std::string(44, 'a'), std::string()}) {
        SCOPED_TRACE(name);
        lua_State* L = luaL_newstate();
        ASSERT_EQ(luaL_loadbuffer(L, "x()", 3, name.c_str()), 0);
        ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
        const std::string message = lua_bytes(lua_tostring(L, -1));
        lua_close(L);
        EXPECT_EQ(message, script_chunkid(name) + ":1: attempt to call global 'x' (a nil value)");
    }
}

// ---- the whole game, as a separate process: it runs on, within time and memory ----

struct GameCase {
    const char* name;
    std::string (*path)();      // makes the level and returns its path
    const char* line;           // a part of the report's message line it ends with
    const char* or_ = nullptr;  // or this one
};

std::string Named(const char* name, const std::string& text) { return WriteLevel(std::string("game_") + name, text); }

// The sanitizer build needs about as long as the deadline for 100,000 reactions or 250,000 puts:
// there those levels may end at the deadline instead.
const char* const kSlowBuildsDeadline = kSanitized ? "the level ran for more than 10 seconds" : nullptr;

const GameCase kGameCases[] = {
    {"doubling", [] { return Named("doubling", kDoubling); }, "message Error - not enough memory"},
    {"concat", [] { return Named("concat", kConcatLoop); }, "the level ran for more than 10 seconds"},
    {"compare", [] { return Named("compare", kCompareLoop); }, "the level ran for more than 10 seconds"},
    {"and_chain", [] { return Named("and_chain", AndChain()); }, "the level ran for more than 10 seconds"},
    {"cascade_load", [] { return Named("cascade_load", CascadeAtLoad()); }, "message ERROR - hooks react more than",
     kSlowBuildsDeadline},
    {"cascade_play", [] { return Named("cascade_play", CascadeInPlay()); }, "message ERROR - hooks react more than"},
    {"many_hooks", [] { return Named("many_hooks", kManyHooks); }, "message after"},
    {"echo_bomb", [] { return Named("echo_bomb", kEchoBomb); }, "message after"},
    {"kind_bomb", [] { return Named("kind_bomb", kKindBomb); }, "message after"},
    {"world_full", [] { return Named("world_full", kWorldFull); }, "message after", kSlowBuildsDeadline},
    {"zero",
     [] {
         const std::string p = Temp("game_zero.level");
         std::remove(p.c_str());
         return symlink("/dev/zero", p.c_str()) == 0 ? p : std::string();
     },
     ": not a regular file"},
    {"fifo",
     [] {
         const std::string p = Temp("game_fifo.level");
         std::remove(p.c_str());
         return mkfifo(p.c_str(), 0644) == 0 ? p : std::string();
     },
     ": not a regular file"},
    {"17mb", [] { return Named("17mb", std::string(17u << 20, ';')); }, ": larger than 16777216 bytes"},
};

// Named by its level in the test list.
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class HostileGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(HostileGame, RunsOnWithinTimeAndMemory) {
    const GameCase& c = GetParam();
    const std::string path = c.path();
    ASSERT_FALSE(path.empty());
    // Without the limits these levels run for hours, never end or take all the memory; with them the
    // game has started, loaded and played its frames well within this.
    const testing_support::RunResult r =
        testing_support::Run(testing_support::SimBinary(), {path, "--frames", "5", "--play"}, 120);
    ASSERT_FALSE(r.killed) << "still running after " << r.seconds << " s";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("frame 5\n"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_TRUE(r.out.find(c.line) != std::string::npos || (c.or_ && r.out.find(c.or_) != std::string::npos))
        << r.out.substr(0, 2000);
    EXPECT_LT(r.maxResidentKb, kMaxResidentKb);
    RecordProperty("max_resident_kb", std::to_string(r.maxResidentKb));
    RecordProperty("seconds", std::to_string(r.seconds));
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Levels, HostileGame, ::testing::ValuesIn(kGameCases),
                         [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

}  // namespace
