#include "tools/sim/report.h"

namespace sim {

void Report(std::FILE* out, int frame, bool /*dump*/) { std::fprintf(out, "frame %d\n", frame); }

}  // namespace sim
