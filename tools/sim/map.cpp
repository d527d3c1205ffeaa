#include "tools/sim/map.h"

namespace sim {

void Unpause() {}
bool SaveMap(const std::string&) { return false; }

}  // namespace sim
