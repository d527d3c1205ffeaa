// Worlds that a small level builds and then leaves to play: models piled on one spot, many models
// removed or unhooked in one frame, many owls or shovels looking for their kind, machines that set
// off a cascade of hooks in every frame. Each plays its frames within a bound of processor time
// (a busy machine cannot fail them) that the cost growing with the square of the crowd breaks by
// far, and with the results the plain walk of the world gives.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support.h"
#include "tamsket/game.h"
#include "tamsket/script.h"
#include "tamsket/sounds.h"

namespace {

// The sanitizer build runs the game's own code some twenty-five times slower (unoptimised and
// instrumented, with its checks of the index).
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 30;
#else
constexpr double kSlowdown = 1;
#endif

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string N(long n) { return std::to_string(n); }

// A lift one step below its upper bound stops in the first frame; `boxes` boxes behind `walls`
// walls are hooked to its stop with REMOVE, and with SETSTATE after it when `twice`.
std::string Unhooked(long boxes, long walls, bool twice) {
    return "for i=1," + N(walls) + " do put(\"wall1\",i%6000,1) end l=put(\"lift\",100,1) set(l,1) for i=1," +
           N(boxes) + " do b=put(\"boxs\",10,10) hook(b,l,0,0,0)" + (twice ? " hook(b,l,0,1,5)" : "") + " end";
}

// `lifts` lifts that raise themselves again at every stop, each stop setting off `depth` boxes
// hooked twice each to the one before (2^(depth+1) - 2 reactions, and one for the raise).
std::string SelfRaisingLifts(int lifts, int depth) {
    return "for k=1," + N(lifts) + " do l=put(\"lift\",100,1) set(l,1) hook(l,l,0,5,0) p=l for i=1," + N(depth) +
           " do b=put(\"boxs\",10,10) hook(b,p,i==1 and 0 or 1,1,1) hook(b,p,i==1 and 0 or 1,1,1) p=b end end";
}

class Crowds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_startup();
        if (!plat::GraphicsOpen()) plat::Graphics(800, 500);
        if (!sounds) sounds = std::make_shared<Tsounds>();
    }
    void TearDown() override {
        game.reset();
        std::remove(path_.c_str());
    }
    void load(const std::string& text) {
        path_ = testing_support::TempPath("crowds.level");
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
        game = std::make_shared<Tgame>();
        game->Load(path_);
        game->paused = 0;
    }
    // Processor time of `frames` frames.
    static double play(int frames) {
        const double start = ThreadSeconds();
        for (int i = 0; i < frames; ++i) {
            game->run();
            plat::Flip(1);
        }
        return ThreadSeconds() - start;
    }
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& m : *game->output) out.insert(out.begin(), m->text);
        return out;
    }
    std::string path_;
};

TEST_F(Crowds, EachPlaysItsFramesInTimeLinearInTheCrowd) {
    struct Case {
        const char* name;
        std::string level;
        int frames;
        std::size_t objects;  // left after the frames
        double seconds;       // of processor time, in the plain build
    } cases[] = {
        // Each scan of a box stops at the first box of the pile; the pile falls through the
        // ground to the floor of the world within these frames.
        {"pushboxes", "g=put(\"ground\",400,600) for i=1,5000 do put(\"pushbox\",400,500) end", 120, 5001, 0.6},
        // No plate finds anything resting on it.
        {"plates", "g=put(\"ground\",400,600) for i=1,5000 do put(\"plate\",400,500) end", 30, 5001, 0.1},
        {"remove", Unhooked(40'000, 60'000, false), 2, 60'001, 0.15},
        {"rehook", Unhooked(10'000, 10'000, true), 2, 10'001, 0.05},
        {"owls", "c=put(\"cheese\",400,500) for i=1,5000 do put(\"owl\",400,100) end", 30, 5001, 0.1},
        {"shovels", "v=put(\"lever\",0,0) for i=1,5000 do hook(put(\"shovel\",400,100),v,1,4,6000) end set(v,1)", 30,
         5001, 0.3},
    };
    // Builds that check the index's answers against walks of the whole world check one in
    // checkEvery: in crowds of thousands, few enough that the checks stay a small part of the time.
    struct FewChecks {
        unsigned sampled = Tgame::checkEvery;
        FewChecks() { Tgame::checkEvery = 4093; }
        ~FewChecks() { Tgame::checkEvery = sampled; }
    } fewChecks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.level);
        const double took = play(c.frames);
        EXPECT_LT(took, c.seconds * kSlowdown);
        EXPECT_EQ(game->Count(), c.objects);
        EXPECT_EQ(game->over, 0);
        RecordProperty(std::string(c.name) + "_seconds", std::to_string(took));
    }
}

// Sixteen lifts that each set off 65,535 reactions at every stop: each cascade keeps within its
// bound, but every frame would make 1,048,560. The frame is cut at 1,000,000 with one line, the
// first time only; the cascades before the cut run whole, in every frame.
TEST_F(Crowds, TheReactionsOfAFrameAreBoundedWithOneLine) {
    load(SelfRaisingLifts(16, 15));
    ASSERT_EQ(messages(), std::vector<std::string>{});
    const double took = play(3);
    const std::vector<std::string> lines = messages();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "ERROR - hooks react more than 1000000 times in one frame: sender ";
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" (boxs) state 1 cut"), std::string::npos) << lines[0];
    // Every lift raised itself again, the sixteenth too: its own hook came before the cut.
    for (int lift = 0; lift < 16; ++lift) EXPECT_EQ(game->get(lift * 16 + 1)->state, 1) << lift;
    EXPECT_LT(took, 3 * 0.1 * kSlowdown);
    RecordProperty("seconds", std::to_string(took));
}

// At load the same bound holds for the whole load, and the script goes on after the cut.
TEST_F(Crowds, TheReactionsOfALoadAreBoundedAndTheScriptGoesOn) {
    // A lever whose state 1 sets off 65,534 reactions, switched on twenty times.
    std::string level = "l=put(\"lever\",10,10) p=l for i=1,15 do b=put(\"boxs\",10,10) hook(b,p,1,1,1) "
                        "hook(b,p,1,1,1) p=b end for i=1,40 do set(l,1) end echo(\"after\")";
    load(level);
    const std::vector<std::string> lines = messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("ERROR - hooks react more than 1000000 times in one load: sender ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "after");
    // Once loaded, the game's reactions are counted afresh.
    for (int id = 2; id <= 16; ++id) game->get(id)->state = 0;
    game->get(1)->setState(1);
    EXPECT_EQ(game->get(16)->state, 1);
}

// A pile crowded enough to be kept in blocks, of boxes falling through plates and floors, with
// plates piled on one spot and boxes hooked to go when a plate is pressed: the index gives the
// results that the plain walk of the world gives, frame by frame.
TEST_F(Crowds, APileRunsAsWithTheWholeListWalked) {
    std::ostringstream s;
    s << "put(\"floor2\",400,700) p=put(\"plate\",400,640) q=put(\"plate\",300,300)\n";
    s << "for i=1,600 do put(\"pushbox\",400,300) put(\"plate\",300,300) end\n";
    s << "for i=1,300 do b=put(\"pushbox\"," << 380 << ",-100) hook(b,p,1,0,0) end\n";
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i)
        s << "put(\"pushbox\"," << std::uniform_int_distribution<int>(200, 600)(rng) << ","
          << std::uniform_int_distribution<int>(-400, 600)(rng) << ")\n";
    const std::string level = s.str();
    auto run = [&](bool indexed) {
        load(level);
        game->useIndex = indexed;
        std::vector<std::string> frames;
        for (int f = 0; f < 60; ++f) {
            game->run();
            plat::Flip(1);
            std::ostringstream out;
            out.precision(9);
            for (const TmodelPtr& m : *game) out << m->id << ' ' << m->x << ' ' << m->y << ' ' << m->state << '\n';
            frames.push_back(out.str());
        }
        return frames;
    };
    const auto indexed = run(true), walked = run(false);
    ASSERT_EQ(indexed.size(), walked.size());
    for (std::size_t f = 0; f < indexed.size(); ++f) ASSERT_EQ(indexed[f], walked[f]) << "frame " << f + 1;
    EXPECT_LT(game->Count(), 1703u) << "the plate was pressed and the hooked boxes went";
}

}  // namespace
