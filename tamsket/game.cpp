#include "tamsket/game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lua/lua.h"
#include "platform/platform.h"
#include "tamsket/img.h"
#include "tamsket/script.h"
#include "tamsket/sounds.h"
// The kinds that the frame loop and the camera treat apart.
#include "tamsket/kinds/boxes.h"    // Tcheese
#include "tamsket/kinds/coalline.h" // Tcart
#include "tamsket/kinds/scenery.h"  // Tburrow
#include "tamsket/kinds/owl.h"      // Towl

using namespace plat;

// ---- globals of the game unit ----

std::shared_ptr<Tgame> game;
int GAMEWIDTH = 800;
int GAMEHEIGHT = 500;
TImageFont verdana;
TImageFont gameFont;
std::vector<std::string> REACTIONS;
TChannel Tturbine_tch;
TChannel Tsinker_sinch;

int game_startup() {
    static bool started = false;
    if (started) return 0;
    started = true;
    IncbinAdd("fonts/verdana.ttf");
    IncbinAdd("fonts/Dubbem_2.ttf");
    IncbinAdd("fun.level");
    img_startup();
    lua_startup();
    sounds_startup();
    // C++ needs no run-time declaration of the game's classes; the two class-wide channels are
    // allocated here, once, after the sound unit has started.
    Tturbine_tch = AllocChannel();
    Tsinker_sinch = AllocChannel();
    REACTIONS.assign(16, std::string());
    REACTIONS[R_REMOVE] = "REMOVE";
    REACTIONS[R_SETSTATE] = "SETSTATE";
    REACTIONS[R_ADDSTATE] = "ADDSTATE";
    REACTIONS[R_SUBSTATE] = "SUBSTATE";
    REACTIONS[R_LOWER] = "LOWER";
    REACTIONS[R_RAISE] = "RAISE";
    REACTIONS[R_LEFT] = "LEFT";
    REACTIONS[R_RIGHT] = "RIGHT";
    REACTIONS[R_REVOLVE] = "REVOLVE";
    REACTIONS[R_REVOLVECC] = "REVOLVECC";
    verdana = LoadImageFont("incbin::fonts/verdana.ttf", 8, SMOOTHFONT);
    gameFont = LoadImageFont("incbin::fonts/Dubbem_2.ttf", 36, SMOOTHFONT);
    return 0;
}

namespace {

// A broken promise of an index: stop at once, loudly (checked in builds without NDEBUG).
[[maybe_unused]] void Fail(const std::string& what) {
    std::fprintf(stderr, "tamsket: %s\n", what.c_str());
    std::abort();
}

// Which of the kinds kept apart m is of.
WorldIndex::Apart KindOf(Tmodel* m) {
    return As<Tburrow>(m)   ? WorldIndex::kBurrow
           : As<Towl>(m)    ? WorldIndex::kOwl
           : As<Tcheese>(m) ? WorldIndex::kCheese
           : As<Tcart>(m)   ? WorldIndex::kCart
                            : WorldIndex::kOther;
}

}  // namespace

// ---- Tcamera ----

int Tcamera::tox(int nx) {
    x = static_cast<float>(nx);
    return 0;
}

int Tcamera::toy(int ny) {
    _y = ny;
    return 0;
}

int Tcamera::update() {
    Tplayer& p = *game->player;
    auto centreOn = [this](const Tpoint& t) {
        x = static_cast<float>(static_cast<double>(t.x) - w / 2);
        y = static_cast<float>(static_cast<double>(t.y) - h / 2);
    };
    if (p.state < 1) {
        // Opening and ending: every owl centres the view in turn, so the last one in the list decides.
        game->each(WorldIndex::kOwl, [&](Tmodel& owl) {
            if (owl.state > 0)
                centreOn(owl);
            else
                centreOn(p);
        });
        if (p.state == -2) game->each(WorldIndex::kCheese, centreOn);
        return 0;
    }
    if (std::fabs(static_cast<double>(p.y) - y - h / 2) < lockrange && p.supported) {
        y = static_cast<float>(static_cast<double>(p.y) - h / 2);
        return 0;
    }
    // Within `speed` of the target the view rests: it neither steps nor snaps.
    if (std::fabs(static_cast<double>(y) - _y) > speed) {
        if (_y < y)
            y = static_cast<float>(y - speed);
        else if (_y > y)
            y = static_cast<float>(y + speed);
    }
    int top = 20, bottom = 40;
    if (game->letterbox) {
        top = 84;
        bottom = 104;
    }
    if (static_cast<double>(p.y) - y < top) {
        y = static_cast<float>(static_cast<double>(p.y) - top);
        _y = toInt(y);
    } else if (static_cast<double>(p.y) - y > h - bottom) {
        y = static_cast<float>(static_cast<double>(p.y) - h + bottom);
        _y = toInt(y);
    }
    return 0;
}

int Tcamera::sees(const Tpoint& p) {
    double dx = static_cast<double>(p.x) - x, dy = static_cast<double>(p.y) - y;
    return (-b <= dx && dx <= w + b && -b <= dy && dy <= h + b) ? 1 : 0;
}

// ---- Tmouse ----

int Tmouse::update() {
    setXY(MouseX(), MouseY());
    hit = MouseHit(1);
    down = MouseDown(1) ? 1 : 0;
    return 0;
}

// ---- Toutput ----

int Toutput::add(const std::string& text, int error) {
    auto m = std::make_shared<Tmessage>();
    m->text = text.size() > kMaxText ? text.substr(0, kMaxText) + "..." : text;
    m->error = error;
    m->time = dspTime;
    AddFirst(m);
    if (Count() >= 2 * kMaxLines) {
        // Keep the newest kMaxLines: one pass now and then instead of a removal at every line.
        std::vector<std::shared_ptr<Tmessage>> kept;
        for (auto it = begin(); it != end() && kept.size() < kMaxLines; ++it) kept.push_back(*it);
        Clear();
        for (auto& line : kept) AddLast(std::move(line));
    }
    return 0;
}

int Toutput::show(int x, int y) {
    if (dspFont) SetImageFont(dspFont);
    for (auto it = begin(); it != end(); ++it) {
        std::shared_ptr<Tmessage> m = *it;
        if (m->time < 0) {
            Remove(m.get());
            continue;
        }
        // A line that starts two line heights above the view cannot reach into it: it is not
        // drawn, which after a flood of long lines is most of them.
        if (y + 2 * TextHeight(m->text) >= 0) {
            if (m->time < 500) SetAlpha(m->time / 500.0);
            if (m->error) SetColor(255, 190, 0);
            DrawText(m->text, static_cast<float>(x), static_cast<float>(y));
            SetColor(255, 255, 255);
            SetAlpha(1.0);
        }
        y -= dspHeight;
        m->time -= 1;
    }
    return 0;
}

// ---- Tgame ----

namespace {
// Tags no two worlds share, a game's before and after a clear included.
std::uint64_t NewWorldTag() {
    static std::uint64_t last = 0;
    return ++last;
}
}  // namespace

Tgame::Tgame() : worldTag_(NewWorldTag()) {
    lua = script_newstate();
    camera = std::make_shared<Tcamera>();
    mouse = std::make_shared<Tmouse>();
    player = std::make_shared<Tplayer>();
    output = std::make_shared<Toutput>();
    polledInput = paused = over = letterbox = _uid = debug = complete = 0;
    polledInput = 1;
    camera->w = GraphicsWidth();
    camera->h = GraphicsHeight();
}

Tgame::~Tgame() {
    output.reset();
    player.reset();
    mouse.reset();
    camera.reset();
    Clear();
    // The script state goes with its game: nothing runs in it once the game is discarded.
    if (lua) lua_close(lua);
}

int Tgame::Load(const std::string& path) {
    Clear();
    player = std::make_shared<Tplayer>();
    // Reading the file (every line end becomes ";") and running it as one chunk, with its
    // "error 404" and "Error - " lines, belongs to the script unit. The level's reactions are
    // bounded as a frame's are.
    struct Loading {
        Tgame& g;
        Loading(Tgame& game) : g(game) { g.loading_ = true, g.spent_ = 0, g.spentOut_ = false; }
        ~Loading() { g.loading_ = false, g.spent_ = 0, g.spentOut_ = false; }
    } loading{*this};
    script_load(lua, path);
    // The loaded world is filed in the index now: filing 30,000 models takes several milliseconds,
    // which the first frame of play would otherwise spend on top of its own work.
    index_.refreshAll();
    return 0;
}

int Tgame::drawBg() {
    TileImage(Img_stars, static_cast<float>(-camera->x / 2.0), static_cast<float>(-camera->y / 2.0), 0);
    int bw = ImageWidth(Img_background);
    if (bw <= 0) return 0;
    int mx = static_cast<int>(std::fmod(static_cast<double>(player->x), bw));
    int my = static_cast<int>(std::fmod(static_cast<double>(player->y), bw));
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            int bx = toInt(static_cast<double>(player->x) - mx - 2.0 * bw + i * bw);
            int by = toInt(static_cast<double>(player->y) - my - 2.0 * bw + j * bw);
            if (bx > 900 && by > 0)
                DrawImage(Img_background, static_cast<float>(bx - static_cast<double>(camera->x)),
                          static_cast<float>(by - static_cast<double>(camera->y) - 100), 0);
        }
    return 0;
}

int Tgame::kill() {
    over = 1;
    return 0;
}

int Tgame::pause() {
    paused = paused == 0 ? 1 : 0;
    return 0;
}

int Tgame::run() {
    spent_ = 0;
    spentOut_ = false;
    if (polledInput) mouse->update();
    player->supported = 0;
    if (debug == 0) drawBg();
    // From here to the end of the frame the index answers nearby(); first it files anew whatever
    // moved since the last frame.
    index_.refreshAll();
    struct Frame {
        bool& on;
        ~Frame() { on = false; }
    } frame{indexing_};
    indexing_ = useIndex;
    for (auto it = begin(); it != end(); ++it) {
        Tmodel* m = it->get();  // removed during the pass, it still lives until the pass ends
        const int slot = it.slot();
        const bool burrow = index_.burrow(slot);
        index_.prefetchAhead(slot);
        if (paused == 0) {
            if (m->supports(*player)) {
                player->supported = 1;
                player->y = static_cast<float>(static_cast<double>(m->y) - (m->h + player->h) / 2);
                player->gforce = 0.0f;
                if (player->state != 0) camera->toy(toInt(static_cast<double>(m->y) - 300 - m->h / 2));
            }
            m->update();
            // Its update is where a model moves; one that removed itself has left the index.
            if (it.slot() >= 0) index_.refresh(slot);
        }
        if (camera->sees(*m) && !burrow) m->draw();
    }
    if (paused && player->canim) player->canim->reset();
    player->draw();
    each(WorldIndex::kBurrow, [](Tmodel& burrow) { burrow.draw(); });
    if (paused == 0 && complete == 0) {
        camera->update();
        switch (player->state) {
        case -1:
            if (player->canim) player->canim->reset();
            break;
        case 1:
            player->update();
            camera->tox(toInt(static_cast<double>(player->x) - camera->w / 2));
            break;
        case 0: player->move(); break;
        default: break;
        }
    }
    if (complete && paused == 0) {
        SetImageFont(gameFont);
        DrawText("the end", static_cast<float>((camera->w - TextWidth("the end")) / 2), 200.0f);
        SetImageFont(verdana);
    }
    if (letterbox) {
        SetColor(0, 0, 0);
        DrawRect(0, 0, static_cast<float>(GAMEWIDTH), 64);
        DrawRect(0, static_cast<float>(GAMEHEIGHT - 64), static_cast<float>(GAMEWIDTH), 64);
        SetColor(255, 255, 255);
    }
    output->show(12, camera->h - 24);
    return 0;
}

int Tgame::put(const TmodelPtr& m, int x, int y) {
    _uid += 1;
    m->id = _uid;
    m->setXY(x, y);
    if (As<Tplayer>(m.get())) {
        player = std::static_pointer_cast<Tplayer>(m);
        player->polledInput = polledInput;
    } else {
        AddLast(m);
    }
    return m->id;
}

int Tgame::echo(const std::string& text) {
    output->add(text, 0);
    return 0;
}

TmodelPtr Tgame::get(int id) {
    TmodelPtr found;
    auto f = byId_.find(id);
    if (f != byId_.end() && f->second->value->id == id) {
        found = f->second->value;
    } else {
        // No model was put under this id, or its id has been written since: the walk decides.
        for (auto it = begin(); it != end(); ++it)
            if ((*it)->id == id) {
                found = *it;
                break;
            }
    }
#ifndef NDEBUG
    if (checkThis()) {
        for (auto it = begin(); it != end(); ++it)
            if ((*it)->id == id) {
                if (*it != found) Fail("get(" + std::to_string(id) + ") differs from the walk of the list");
                return found;
            }
        if (found) Fail("get(" + std::to_string(id) + ") found a model the walk does not");
    }
#endif
    return found;
}

void Tgame::linked(Node& n) {
    Tmodel* m = n.value.get();
    if (!m) return;
    if (m->worldTag_ != worldTag_) {
        m->worldTag_ = worldTag_;
        m->worldNode_ = &n;
        m->worldNodes_ = 1;
    } else if (m->worldNodes_++ == 0 || (m->worldNode_ && n.order < static_cast<Node*>(m->worldNode_)->order)) {
        m->worldNode_ = &n;  // the first node in list order: AddFirst can give it a new one
    }
    for (const auto& l : m->listeners) hook(l->forsender, n);
    n.slot = index_.add(m, n.order, KindOf(m));
    if (slotId_.size() <= static_cast<std::size_t>(n.slot)) slotId_.resize(n.slot + 1);
    slotId_[n.slot] = m->id;
    // The first node in list order keeps the id: AddLast never displaces one, AddFirst does.
    auto [f, fresh] = byId_.try_emplace(m->id, &n);
    if (!fresh && n.order < f->second->order) f->second = &n;
}

void Tgame::unlinking(Node& n) {
    if (Tmodel* m = n.value.get(); m && m->worldTag_ == worldTag_) {
        --m->worldNodes_;
        // Listed more than once (only tests do that), the next node is found by a search.
        if (m->worldNode_ == &n) m->worldNode_ = nullptr;
    }
    if (n.value) unhook(n);
    if (n.slot < 0) return;
    auto f = byId_.find(slotId_[n.slot]);
    // A later model with the same id is found by get's walk from now on.
    if (f != byId_.end() && f->second == &n) byId_.erase(f);
    index_.remove(n.slot);
    n.slot = -1;
}

Tgame::Located Tgame::locate(const Tmodel* m, Node*& n) const {
    if (!m || m->worldTag_ != worldTag_) return kUnknown;
    if (m->worldNodes_ == 0) return kAbsent;
    n = static_cast<Node*>(m->worldNode_);
    return n && n->live && n->value.get() == m ? kFound : kUnknown;
}

Tgame::Hooked& Tgame::own(std::shared_ptr<Hooked>& list) {
    if (!list)
        list = std::make_shared<Hooked>();
    else if (list.use_count() > 1)
        list = std::make_shared<Hooked>(*list);  // a broadcast walks the old one to its end
    return *list;
}

void Tgame::hook(int sender, Node& n) {
    std::shared_ptr<Hooked>& list = hooked_[sender];
    // A model's hooks on one sender usually come one after another: its node goes in once.
    if (list && !list->nodes.empty() && list->nodes.back().second == &n && list->nodes.back().first == n.order) return;
    Hooked& h = own(list);
    if (!h.nodes.empty() && h.nodes.back().first >= n.order) h.ordered = false;
    h.nodes.emplace_back(n.order, &n);
}

void Tgame::hookMade(Tmodel& m, int sender) {
    if (m.worldTag_ != worldTag_ || m.worldNodes_ == 0) return;  // joins with its hooks later, if at all
    Node* first = static_cast<Node*>(m.worldNode_);
    if (m.worldNodes_ == 1 && first && first->live) return hook(sender, *first);
    for (auto it = begin(); it != end(); ++it)  // listed more than once: only tests do that
        if (it->get() == &m) hook(sender, *it.node());
}

void Tgame::unhook(Node& n) {
    for (const auto& l : n.value->listeners) {
        auto f = hooked_.find(l->forsender);
        if (f == hooked_.end() || !f->second) continue;
        // Counted once per hook, so perhaps more than once per entry: the gone ones are then
        // dropped sooner, for a cost that the hooks counted have paid for.
        if (++f->second->gone * 2 <= f->second->nodes.size()) continue;
        Hooked& h = own(f->second);
        std::erase_if(h.nodes, [&n](const auto& e) { return e.second == &n || !Hooked::live(e); });
        h.gone = 0;
    }
}

std::shared_ptr<const Tgame::Hooked> Tgame::hookedOn(int sender) {
    static const std::shared_ptr<const Hooked> none = std::make_shared<const Hooked>();
    auto f = hooked_.find(sender);
    if (f == hooked_.end() || !f->second) return none;
    if (!f->second->ordered) {
        Hooked& h = own(f->second);
        std::sort(h.nodes.begin(), h.nodes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        h.nodes.erase(std::unique(h.nodes.begin(), h.nodes.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), h.nodes.end());
        h.ordered = true;
    }
    std::shared_ptr<const Hooked> found = f->second;
#ifndef NDEBUG
    if (checkThis(false)) checkHooked(sender, *found);
#endif
    return found;
}

void Tgame::checkHooked(int sender, const Hooked& found) {
    // Every listed model with a hook on the sender, in list order; a model whose hooks were
    // cleared behind the game's back may still be named, and is then merely asked for nothing.
    auto next = found.nodes.begin();
    for (auto it = begin(); it != end(); ++it) {
        bool hooked = false;
        for (const auto& l : (*it)->listeners) hooked = hooked || l->forsender == sender;
        if (!hooked) continue;
        while (next != found.nodes.end() && (!Hooked::live(*next) || next->second != it.node())) ++next;
        if (next == found.nodes.end())
            Fail("the hooks on sender " + std::to_string(sender) + " left out model " + std::to_string((*it)->id) +
                 " or named it out of list order");
        ++next;
    }
}

void Tgame::cleared() {
    worldTag_ = NewWorldTag();
    hooked_.clear();
    index_.clear();
    byId_.clear();
    slotId_.clear();
}

void Tgame::checkNear(const Tmodel& around, const std::vector<Tmodel*>& found, double above) {
    // Every model within reach is in the answer, unless its centre is lower than `above`, and the
    // answer is in list order. `around` itself may be left out: it may have moved in its own
    // update before asking, and no kind supports or blocks itself.
    std::size_t next = 0;
    for (auto it = begin(); it != end(); ++it) {
        Tmodel* m = it->get();
        if (next < found.size() && found[next] == m) {
            ++next;
            continue;
        }
        if (m != &around && WorldIndex::withinReach(*m, around) && !(m->y > above))
            Fail("the world index left out model " + std::to_string(m->id) + " near model " +
                 std::to_string(around.id));
    }
    if (next != found.size()) Fail("the world index answered out of list order");
}

void Tgame::checkApart(WorldIndex::Apart kind) {
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (auto it = begin(); it != end(); ++it) {
        if (KindOf(it->get()) != kind) continue;
        if (index_.nextApart(kind, after) != it->get())
            Fail("the list of kind " + std::to_string(kind) + " left out model " + std::to_string((*it)->id));
    }
    if (index_.nextApart(kind, after)) Fail("the list of kind " + std::to_string(kind) + " names a model not listed");
}

int Tgame::broadcast(int sender, int state) {
    if (debug) {
        TmodelPtr s = get(sender);
        std::string cls = s ? s->class_ : (player && player->id == sender ? player->class_ : std::string());
        echo(cls + std::to_string(sender) + " To " + std::to_string(state));
    }
    // After a cut, nothing nests any more in this cascade; the first broadcast still serves the
    // rest of its own listeners, so models that merely watch the trigger still react.
    if ((cut_ || halted_) && depth_ > 0) return 0;
    // Once a frame (or a load) has made all the reactions it may, nothing reacts until the next.
    if (spentOut_) return 0;
    auto cutLine = [&](const std::string& why, const char* end) {
        TmodelPtr s = get(sender);
        std::string who = std::to_string(sender);
        if (s && !s->class_.empty()) who += " (" + s->class_ + ")";
        echo("ERROR - hooks " + why + ": sender " + who + " state " + std::to_string(state) + end);
    };
    auto cutHere = [&](const std::string& why) {
        cutLine(why, "");
        cut_ = true;
    };
    if (depth_ >= kMaxBroadcastDepth) {
        // A cycle of hooks would nest without end; stop nesting here and say where.
        cutHere("nest too deep");
        return 0;
    }
    ++depth_;
    const bool first = depth_ == 1;
    // The pass runs once per reaction of a cascade, so it looks only at the models hooked to this
    // sender. Reactions add no hooks and no models with hooks; a model they remove is passed over
    // from then on, as the walk of the list passes over it. The walk held here keeps the nodes of
    // removed models until the pass is over.
    const auto holdNodes = begin();
    const std::shared_ptr<const Hooked> hooked = hookedOn(sender);
    auto going = [&] { return !halted_ && !spentOut_ && (first || !cut_); };
    for (auto n = hooked->nodes.begin(); n != hooked->nodes.end() && going(); ++n) {
        if (!Hooked::live(*n)) continue;
        TmodelPtr m = n->second->value;  // a reaction may remove m; its later listeners are still served
        const auto hooksEnd = m->listeners.end();
        for (auto lt = m->listeners.begin(); lt != hooksEnd && going(); ++lt) {
            const Tlistener& match = **lt;
            if (match.forsender != sender || match.forstate != state) continue;
            if (script_overdue()) {
                halted_ = true;  // the load reports its deadline
                break;
            }
            if (!cut_ && ++reactions_ > kMaxCascadeReactions) {
                cutHere("react more than " + std::to_string(kMaxCascadeReactions) + " times to one change");
                if (!first) break;
            }
            if (++spent_ > kMaxFrameReactions) {
                // Many cascades, each within its bound, can still fill a frame for ever: the rest
                // of this frame's (or this load's) reactions are cut, said once in a game's play.
                spentOut_ = true;
                if (!spentShown_) {
                    cutLine("react more than " + std::to_string(kMaxFrameReactions) +
                                (loading_ ? " times in one load" : " times in one frame"),
                            " cut");
                    spentShown_ = !loading_;
                }
                break;
            }
            std::shared_ptr<Tlistener> l = *lt;
            m->react(*l);
        }
    }
    --depth_;
    if (depth_ == 0) {
        cut_ = halted_ = false;
        reactions_ = 0;
    }
    return 0;
}
