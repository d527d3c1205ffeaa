#pragma once
// Trigonometry in degrees and the game's one random number generator.
#include <climits>
#include <cstdint>

namespace plat {

double Sin(double degrees);
double Cos(double degrees);
double Tan(double degrees);
double ATan(double x);             // degrees, -90 .. 90
double ATan2(double y, double x);  // degrees, -180 .. 180
double Sqr(double x);              // square root

// An integer between the two bounds, both included, whichever order they come in.
// Rand(n) is Rand(1, n). Every call draws from the one generator shared by the whole game, which
// starts from the same state on every run.
int Rand(int a, int b = 1);
// Puts the generator back to a known state (the start state for 0... or any seed).
void SeedRnd(std::uint32_t seed);
// The generator's state at program start.
constexpr std::uint32_t kRandStartSeed = 0x1234;
// How many numbers have been drawn since the last seeding (tests count draws with it).
std::uint64_t RandDraws();

// Float to int as the game converts: truncated toward zero. Values beyond the int range (a level
// may put an object at 3e9) saturate instead of being undefined.
inline int toInt(double v) {
    if (!(v == v)) return INT_MIN;  // NaN
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// Int sums as the game's ints behave: wrapping round in two's complement, never overflowing (a
// level may hook ADDSTATE 2147483647, or REVOLVE with a turn speed of 2147483647).
inline int wrapAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
inline int wrapSub(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }

}  // namespace plat
