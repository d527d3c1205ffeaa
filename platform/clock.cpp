/*
 * Gives the time of day from the system's local time or, headless, from a tick count that only
 * SetDrivenTime and AdvanceDrivenTime move; MilliSecs measures real time under both back ends.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/backend.h"

namespace plat {

namespace {
// Counted in sixtieths of a second, so 60 frames make exactly one second (no float drift).
long long& ticks() {
    // Noon, as 2592000 ticks.
    static long long t = 12 * 3600 * 60LL;
    return t;
}
}  // namespace

std::string CurrentTime() {
    int h, m, s;
    if (Headless()) {
        long long secs = (ticks() / 60) % 86400;
        // The remainder keeps its sign: a driven time of -1 s gives -1, which becomes 86399, or
        // 23:59:59.
        if (secs < 0) secs += 86400;
        h = static_cast<int>(secs / 3600);
        m = static_cast<int>(secs / 60 % 60);
        s = static_cast<int>(secs % 60);
    } else {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        h = tm.tm_hour;
        m = tm.tm_min;
        s = tm.tm_sec;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

void SetDrivenTime(double t) { ticks() = std::llround(t * 60); }
double DrivenTime() { return ticks() / 60.0; }
// Rounds to whole ticks: 1/60 s adds one, and less than 1/120 s adds none.
void AdvanceDrivenTime(double seconds) { ticks() += std::llround(seconds * 60); }

long long MilliSecs() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

}  // namespace plat
