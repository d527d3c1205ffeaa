#include "tools/sim/report.h"

#include <string>

#include "tamsket/game.h"
#include "tamsket/script.h"

namespace sim {

namespace {
// A field as one run of printable bytes, so that every record stays one line: a level can echo a
// line break. A backslash is doubled, so the escapes read back unambiguously; bytes above 127 are
// the game's 8-bit text and stay as they are.
std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (b < 0x20 || b == 0x7f) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\x";
                    out += hex[b >> 4];
                    out += hex[b & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// The kind written by the level's put, or for a model the game made itself (the cheese the owl
// brings back) the kind of its class.
std::string kindName(const Tmodel& m) { return escaped(m.class_.empty() ? script_kindof(m) : m.class_); }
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
        if (m->time >= 0) std::fprintf(out, "message %s\n", escaped(m->text).c_str());
    if (dump)
        for (const auto& m : *game)
            std::fprintf(out, "object id=%d class=%s x=%g y=%g a=%d state=%d w=%d h=%d solid=%d\n", m->id,
                         kindName(*m).c_str(), m->x, m->y, m->a, m->state, m->w, m->h, m->solid ? 1 : 0);
}

}  // namespace sim
