// Generated hostile levels: the shapes that have frozen or killed the game (huge strings, long
// expressions, deep nesting, branching cascades, floods of objects, hooks and lines, runaway loops)
// mixed with random token soup and random bytes. Each level must end with a game that plays on, in
// bounded time, within bounded memory. The levels come from fixed seeds; the run covers as many as
// fit in its time, so a slower build sees fewer of the same sequence.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support.h"
#include "tamsket/game.h"
#include "tamsket/script.h"
#include "tamsket/sounds.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator gives back what it still keeps of freed memory (libasan's own call).
extern "C" void __sanitizer_purge_allocator();
#endif

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 202406;
constexpr auto kRunFor = 25s;
// The time a script gets while loading; the test hands it to script_setdeadline before the first
// level.
constexpr std::chrono::milliseconds kDeadline = 300ms;
// The sanitizer build: slower, and its allocator holds freed memory back (see test_hostile.cpp).
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kSlack = 3s;
// In kilobytes, as getrusage reports on Linux: 2 << 20 is 2097152 KB, or 2 GiB.
constexpr long kMaxResidentKb = 2L << 20;
#else
// What a load may take beyond the deadline before the test fails, so here 300 ms + 1 s = 1.3 s in
// all.
constexpr auto kSlack = 1s;
constexpr long kMaxResidentKb = 1L << 20;
#endif

// Builds the text of one level from one seed. level() picks between garbage and shape(), these
// pick a builder, and the builders fill in details with num(), kind() and call(). Every choice
// draws from the same engine, so adding, removing or reordering a draw changes the levels that the
// existing seeds give.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    // One shape, or a few of the shapes that compile joined (a part that does not compile stops the
    // whole level before it runs).
    std::string level() {
        // A quarter of the levels are garbage and stand alone, since joining them to a shape would
        // usually keep the shape from compiling.
        if (chance(0.25)) return garbage();
        std::string text = shape();
        for (int more = chance(0.3) ? between(1, 2) : 0; more > 0; --more) text += "\n" + shape();
        return text;
    }

private:
    // Both ends are included and lo must not exceed hi. The standard leaves the distribution's
    // algorithm open, so a seed repeats its level only with the same standard library.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // The list must not be empty, or the upper bound would be -1. The result refers into the list,
    // which is why the callers keep their lists static.
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }
    std::string num() {
        // Values at the edges: 1e309 overflows a double to infinity, 0/0 is not a number, and
        // 2147483648 and -2147483649 lie one step outside a 32-bit int. The last five are not
        // numbers at all, apart from the numeric string "12", which Lua can convert.
        static const std::vector<std::string> odd = {"0",          "-1",          "1e309", "-1e309", "0/0",
                                                     "2147483648", "-2147483649", "1e9",   "0.5",    "-0.5",
                                                     "nil",        "true",        "{}",    "\"12\"", "\"x\""};
        return chance(0.5) ? std::to_string(between(-10, 6000)) : pick(odd);
    }
    std::string kind() {
        static const std::vector<std::string> kinds = {"wall1", "boxs",   "lever",  "lift", "plate",  "pushbox",
                                                       "gearl", "chain",  "valve",  "owl",  "player", "cheese",
                                                       "slot",  "BOILER", "nokind", "",     "pipec1 "};
        return pick(kinds);
    }
    // A string of 2^n copies of one character (a zero byte among them).
    std::string bigString(const char* var) {
        static const std::vector<std::string> chars = {"x", "\\0", "\\255", "ab"};
        // Each pass doubles the string, so 8 passes give 256 copies and 30 give 1073741824, a
        // gigabyte from a script of a few dozen characters.
        return std::string(var) + "=\"" + pick(chars) + "\" for i=1," + std::to_string(between(8, 30)) + " do " + var +
               "=" + var + ".." + var + " end";
    }
    std::string call() {
        switch (between(0, 4)) {
            case 0:
                return "put(\"" + kind() + "\"," + num() + "," + num() + ")";
            case 1:
                return "get(" + num() + ")";
            case 2:
                return "set(" + num() + "," + num() + ")";
            case 3:
                return "hook(" + num() + "," + num() + "," + num() + "," + num() + "," + num() + ")";
            default:
                return "echo(" + num() + ")";
        }
    }
    // Boxes in a chain, each hooked `branch` times to the one before; the first to a lever that is
    // toggled at load or to a lift that reaches its bound in the first frames of play.
    std::string cascade() {
        // If every hook passes its message on, the messages multiply by branch at each box: 20
        // boxes with 3 hooks each could reach 3^20, about 3.5 billion, from a single change.
        const bool inPlay = chance(0.5);
        const int boxes = between(2, 20), branch = between(1, 3);
        std::string t = inPlay ? "l=put(\"lift\",100,3) set(l,1)" : "l=put(\"lever\",10,10)";
        std::string before = "l";
        for (int i = 1; i <= boxes; ++i) {
            const std::string b = "c" + std::to_string(i);
            t += "\n" + b + "=put(\"boxs\",10,10)";
            for (int k = 0; k < branch; ++k)
                t += " hook(" + b + "," + before + "," + (i == 1 && inPlay ? "0" : "1") + "," +
                     (chance(0.8) ? "1" : std::to_string(between(0, 9))) + ",1)";
            // Now and then a hook back to the start makes a cycle.
            if (chance(0.2)) t += " hook(l," + b + ",1,1,1)";
            before = b;
        }
        // The lever is set only after all the hooks exist; set earlier, it would change before
        // anything listened and the cascade would not start during the load.
        if (!inPlay) t += "\nset(l,1)";
        return t;
    }
    std::string chain() {
        static const std::vector<std::string> ops = {" and a", " or a", "..a", "+a", " elseif a then"};
        const std::string op = pick(ops);
        const int n = chance(0.3) ? between(10'000, 300'000) : between(1, 2000);
        // An elseif chain needs an opening if and a closing end, while the operators extend an
        // expression: two rounds of "..a" give x=a..a..a.
        std::string t = op == " elseif a then" ? "if a then" : "x=a";
        for (int i = 0; i < n; ++i) t += op;
        if (op == " elseif a then") t += " end";
        return t;
    }
    std::string nesting() {
        static const std::vector<std::pair<std::string, std::string>> pairs = {
            {"(", ")"}, {"{", "}"}, {"function() ", " end"}, {"do ", " end"}, {"-", ""}, {"not ", ""}};
        const auto& p = pick(pairs);
        const int n = between(1, 600);
        std::string t = "x=";
        // A do block is a statement and cannot stand after "x=", so the prefix is dropped and the
        // assignment goes innermost: depth 2 gives "do do x=1 end end".
        if (p.first == "do ") t = "";
        for (int i = 0; i < n; ++i) t += p.first;
        t += p.first == "do " ? "x=1" : "1";
        for (int i = 0; i < n; ++i) t += p.second;
        return t;
    }
    // The calls to num(), kind() and call() run once, while the text is built, so every pass of
    // the Lua loop repeats the same arguments and only i changes.
    std::string flood() {
        switch (between(0, 4)) {
            case 0:
                // The remainders keep the places within 6000 by 5000 however far i runs, so the
                // number of objects is what is strained here, not their positions.
                return "for i=1," + std::to_string(between(1, 300'000)) + " do put(\"wall1\",i%6000,i%5000) end";
            case 1:
                return "for i=1," + std::to_string(between(1, 300)) + " do put(\"" + kind() + "\",i," + num() + ") end";
            case 2:
                // The box is both listener and sender, so all the hooks pile up on one object.
                return "b=put(\"boxs\",1,1) for i=1," + std::to_string(between(1, 300'000)) + " do hook(b,b," + num() +
                       ",1,1) end";
            case 3:
                return "for i=1," + std::to_string(between(1, 10'000'000)) + " do echo(i) end";
            default:
                return "for i=1," + std::to_string(between(1, 100'000)) + " do " + call() + " end";
        }
    }
    std::string runaway() {
        // Some of these only burn time and others also eat memory. "return f()" is a tail call,
        // which uses no stack in Lua and runs on forever, while "1+f(n)" needs a new frame for
        // each call and runs into the stack limit.
        static const std::vector<std::string> loops = {
            "while true do end",
            "repeat until false",
            "for i=1,1e308 do end",
            "function f() return f() end f()",
            "function f(n) return 1+f(n) end f(1)",
            "t={} while true do t[#t+1]={} end",
            "s=\"\" for i=1,1e9 do s=s..i end",
            "t={} for i=1,1e9 do t[i]=i end",
            "a={} a[1]=a while true do a={a,a} end",
        };
        return pick(loops);
    }
    std::string bomb() {
        // Each use takes the string further: growing it, comparing it, printing it, storing it, or
        // passing it where a kind or a number belongs.
        static const std::vector<std::string> uses = {
            "while true do t=s..s end",       "while s<s..\"a\" do end",        "for i=1,1000 do echo(s) end",
            "for i=1,1000 do put(s,1,1) end", "t={} for i=1,1e9 do t[i]=s end", "get(s) hook(s,s,s,s,s) set(s,s)",
            "s=s..s..s..s..s..s..s..s",
        };
        return bigString("s") + " " + pick(uses);
    }
    std::string soup() {
        static const std::vector<std::string> tokens = {
            "put",    "get",    "set", "hook",  "echo",  "x",      "y",     "(",     ")",          "{",        "}",
            "[",      "]",      ",",   ";",     "=",     "==",     "~=",    "<",     "..",         "...",      "+",
            "-",      "*",      "/",   "%",     "^",     "#",      "and",   "or",    "not",        "if",       "then",
            "else",   "elseif", "end", "while", "do",    "repeat", "until", "for",   "in",         "function", "local",
            "return", "break",  "nil", "true",  "false", "1",      "0",     "1e309", "0x7fffffff", "\"s\"",    "'",
            "\"",     "[[",     "]]",  "--",    "--[[",  ".",      ":"};
        std::string t;
        const int n = between(1, 400);
        for (int i = 0; i < n; ++i) {
            t += pick(tokens);
            // Line breaks matter because "--" comments out the rest of its line; without them one
            // such token could hide everything after it.
            t += chance(0.1) ? "\n" : " ";
        }
        return t;
    }
    std::string bytes() {
        std::string t;
        const int n = between(1, 2000);
        // The range includes 0, so the text can hold zero bytes and must be handled by length, not
        // as a C string.
        for (int i = 0; i < n; ++i) t += static_cast<char>(between(0, 255));
        return t;
    }
    std::string garbage() {
        switch (between(0, 3)) {
            case 0:
                return soup();
            case 1:
                return bytes();
            // These four bytes open a precompiled Lua chunk, so this case tries the loader with a
            // broken binary in place of source text.
            case 2:
                return "\x1bLua" + bytes();
            default:
                return soup() + "\n" + call();
        }
    }
    std::string shape() {
        switch (between(0, 6)) {
            case 0:
                return bomb();
            case 1:
                return chain();
            case 2:
                return nesting();
            case 3:
                return cascade();
            case 4:
                return flood();
            case 5:
                return runaway();
            default:
                return call() + " " + call() + " " + call();
        }
    }

    std::mt19937_64 rng_;
};

// The peak covers the whole life of the process and never falls, so one reading after the last
// level covers all of them, along with whatever ran earlier in the same process.
long PeakResidentKb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(LevelFuzz, EveryGeneratedLevelEndsWithARunningGame) {
    game_startup();
    if (!plat::GraphicsOpen()) plat::Graphics(800, 500);
    if (!sounds) sounds = std::make_shared<Tsounds>();  // the frame loop's sound player: machines use it
    script_setdeadline(kDeadline);
    const std::string path = testing_support::TempPath("fuzz.level");
    const auto start = Clock::now();
    int levels = 0;
    for (std::uint64_t i = 0; Clock::now() - start < kRunFor; ++i, ++levels) {
        const std::uint64_t seed = kSeed + i;
        const std::string text = Generator(seed).level();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", level " + path + " (" + std::to_string(text.size()) +
                     " bytes)");
        game = std::make_shared<Tgame>();
        const auto before = Clock::now();
        game->Load(path);
        const auto took = Clock::now() - before;
        ASSERT_LE(took, kDeadline + kSlack);
        game->paused = 0;
        for (int frame = 0; frame < 3; ++frame) {
            game->run();
            plat::Flip(1);
        }
        ASSERT_EQ(game->over, 0);
        ASSERT_LE(game->Count(), kMaxObjects);
        ASSERT_LT(game->output->Count(), 2 * Toutput::kMaxLines);
        for (const auto& m : *game->output) ASSERT_LE(m->text.size(), Toutput::kMaxText + 3);
        game.reset();
#if defined(__SANITIZE_ADDRESS__)
        // Freed memory waits in the sanitizer's quarantine, and its allocator keeps the pages
        // after: over 300 levels that kept more than 2 GB resident that no game held any more.
        // Given back after each level, the peak is what one level held.
        __sanitizer_purge_allocator();
#endif
    }
    script_setdeadline(kLoadDeadline);
    std::remove(path.c_str());
    RecordProperty("levels", levels);
    EXPECT_GT(levels, 0);
    EXPECT_LT(PeakResidentKb(), kMaxResidentKb);
}

}  // namespace
