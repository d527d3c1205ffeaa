#include "tools/sim/report.h"

#include <string>

#include "tamsket/game.h"

namespace sim {

namespace {
// Text fields are printed as they stand; a kind name never holds spaces.
const char* text(const std::string& s) { return s.c_str(); }
}  // namespace

void Report(std::FILE* out, int frame, bool dump) {
    std::fprintf(out, "frame %d\n", frame);
    if (!game) return;
    if (const auto& p = game->player)
        std::fprintf(out, "player id=%d x=%g y=%g state=%d supported=%d collection=%d\n", p->id, p->x, p->y, p->state,
                     p->supported ? 1 : 0, p->collection);
    std::size_t listeners = 0;
    for (const auto& m : *game) listeners += m->listeners.Count();
    std::fprintf(out, "game paused=%d complete=%d over=%d objects=%zu listeners=%zu\n", game->paused ? 1 : 0,
                 game->complete ? 1 : 0, game->over ? 1 : 0, game->Count(), listeners);
    // Live lines only: a line whose time ran out is gone with the next show.
    for (const auto& m : *game->output)
        if (m->time >= 0) std::fprintf(out, "message %s\n", text(m->text));
    if (dump)
        for (const auto& m : *game)
            std::fprintf(out, "object id=%d class=%s x=%g y=%g a=%d state=%d w=%d h=%d solid=%d\n", m->id, text(m->class_),
                         m->x, m->y, m->a, m->state, m->w, m->h, m->solid ? 1 : 0);
}

}  // namespace sim
