#pragma once
// Trigonometry in degrees and the game's one random number generator.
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

}  // namespace plat
