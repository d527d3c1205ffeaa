#pragma once
// The time of day. The window back end reads the system clock; the headless back end uses a
// driven clock that advances exactly 1/60 s per frame, so runs are repeatable.
#include <string>

namespace plat {

// "%H:%M:%S".
std::string CurrentTime();

// Driven clock (headless): seconds since midnight; each Flip advances it by one sixtieth.
void SetDrivenTime(double secondsSinceMidnight);
double DrivenTime();
void AdvanceDrivenTime(double seconds);

// Milliseconds since program start (a monotonic clock, for pacing and measurements).
long long MilliSecs();

}  // namespace plat
