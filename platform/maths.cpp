#include "platform/maths.h"

#include <cmath>

namespace plat {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// A 32-bit xorshift generator: small, fast, and the same sequence on every machine.
struct Generator {
    std::uint32_t state = kRandStartSeed;
    std::uint64_t draws = 0;
    std::uint32_t next() {
        std::uint32_t x = state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state = x;
        ++draws;
        return x;
    }
};
Generator& gen() {
    static Generator g;
    return g;
}
}  // namespace

double Sin(double d) { return std::sin(d * kDegToRad); }
double Cos(double d) { return std::cos(d * kDegToRad); }
double Tan(double d) { return std::tan(d * kDegToRad); }
double ATan(double x) { return std::atan(x) / kDegToRad; }
double ATan2(double y, double x) { return std::atan2(y, x) / kDegToRad; }
double Sqr(double x) { return std::sqrt(x); }

int Rand(int a, int b) {
    long long lo = a < b ? a : b;
    long long hi = a < b ? b : a;
    unsigned long long span = static_cast<unsigned long long>(hi - lo) + 1;
    // One call is one draw: the 32-bit value is scaled onto the span (spans are far below 2^32).
    std::uint64_t r = gen().next();
    return static_cast<int>(lo + static_cast<long long>((r * span) >> 32));
}

void SeedRnd(std::uint32_t seed) {
    gen().state = seed ? seed : kRandStartSeed;
    gen().draws = 0;
}

std::uint64_t RandDraws() { return gen().draws; }

}  // namespace plat
