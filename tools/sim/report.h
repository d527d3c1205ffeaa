#pragma once
// The report tamsket-sim prints after its last frame: one record a line, key=value fields.
#include <cstdio>

namespace sim {

void Report(std::FILE* out, int frame, bool dump);

}  // namespace sim
