// The window back end: an SDL window with SDL's 2D renderer over OpenGL. Textures are made from an
// image's decoded frames when it is first drawn in the current display and made again after the
// display is reopened (a new renderer owns new textures).
//
// Pacing: vsync is asked for only where the display refreshes at 60 Hz, and the frame limiter runs
// after every synced flip on every display, so the loop never runs faster than 60 frames a second
// (behind a 60 Hz vsync it seldom has to wait).
//
// Closing the display destroys the window, and destroying a full-screen window gives the desktop
// its own mode back: the game closes it on every way out (EndGraphics), or the mode would stay.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/gfx_internal.h"
#include "platform/overdraw.h"

namespace plat::gfx {

namespace {

// Counts the renderers made; a texture belongs to the renderer of its generation.
unsigned g_generation = 1;

// The textures of one image, valid for the renderer of one display generation.
struct TextureSet {
    std::vector<SDL_Texture*> frames;
    unsigned generation = 0;
    std::vector<char> opaque;  // per frame: every pixel has alpha 255
};

class Window final : public Backend {
public:
    void open(int w, int h, int depth, int rate) override {
        if (window_ && prepared_ == Mode{w, h, depth, rate}) {  // made by prepare(): it only needs showing
            prepared_ = {};
            SDL_ShowWindow(window_);
            return;
        }
        prepared_ = {};
        make(w, h, depth, rate, 0);
    }
    void start() override { initVideo(); }
    void prepare(int w, int h, int depth, int rate) override {
        if (window_) return;
        try {
            make(w, h, depth, rate, SDL_WINDOW_HIDDEN);
            prepared_ = {w, h, depth, rate};
        } catch (const GraphicsError&) {
            close();
        }
    }
    // Opens the window and its renderer; `hidden` is 0 or SDL_WINDOW_HIDDEN.
    void make(int w, int h, int depth, int rate, Uint32 hidden) {
        if (!initVideo()) throw GraphicsError(std::string("Unable to open the display: ") + SDL_GetError());
        if (w <= 0 || h <= 0) throw GraphicsError("Unable to open a display of " + std::to_string(w) + "x" + std::to_string(h));
        if (depth != 0 && !modeExists(w, h, depth, rate))
            throw GraphicsError("Unable to open a full-screen display of " + std::to_string(w) + "x" + std::to_string(h));
        close();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming the driver turns SDL's batching of drawing commands off unless it is asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        Uint32 flags = SDL_WINDOW_OPENGL | hidden | (depth != 0 ? SDL_WINDOW_FULLSCREEN : 0);
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) throw GraphicsError(std::string("Unable to open the window: ") + SDL_GetError());
        if (depth != 0) {
            SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, rate, nullptr}, got;
            if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window_), &want, &got)) SDL_SetWindowDisplayMode(window_, &got);
        }
        // Vsync only where the display refreshes at 60 Hz; the frame limiter paces in any case.
        SDL_DisplayMode current;
        vsync_ = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &current) == 0 && current.refresh_rate >= 59 &&
                 current.refresh_rate <= 61;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            std::string why = SDL_GetError();
            close();
            throw GraphicsError("Unable to open the display: " + why);
        }
        ++g_generation;
        w_ = w;
        h_ = h;
        captured_.clear();
        pending_.clear();
    }
    void close() override {
        // Destroying the renderer frees every texture made for it; the generation tells the
        // images their sets are stale.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
        ++g_generation;
    }
    bool modeExists(int w, int h, int depth, int rate) override {
        if (!initVideo()) return false;
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            for (int i = 0; i < SDL_GetNumDisplayModes(d); ++i) {
                SDL_DisplayMode m;
                if (SDL_GetDisplayMode(d, i, &m) != 0 || m.w != w || m.h != h) continue;
                int bits = SDL_BITSPERPIXEL(m.format);
                // A 24-bit X display is a 32-bit mode for a game; a display that reports no
                // refresh rate (Xvfb) may run at any.
                bool depthOk = depth == 0 || bits == depth || (depth == 32 && bits == 24);
                bool rateOk = rate == 0 || m.refresh_rate == 0 || m.refresh_rate == rate;
                if (depthOk && rateOk) return true;
            }
        }
        return false;
    }
    void setTitle(const std::string& title) override {
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }
    void clear(bool capture) override {
        capture_ = capture;
        captured_.clear();
        pending_.clear();  // all cleared away
        if (!renderer_) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Quads wait for the end of the frame, so that what later opaque quads cover is not drawn.
    void quad(const Quad& q) override {
        if (!renderer_) return;
        Pending p;
        p.generation = g_generation;
        bool opaque = true;  // a plain rectangle has no transparent pixels
        if (q.img) {
            p.tex = texture(*q.img, q.frame, opaque, p.textures);
            if (!p.tex) return;
        }
        // An opaque frame or rectangle drawn untinted by alpha (the star field, the background's
        // tiles) makes the same pixels without blending, which spares a software renderer reading
        // back every pixel it covers.
        p.mode = q.blend == Blend::Alpha && q.colour.a == 255 && opaque ? SDL_BLENDMODE_NONE : mode(q.blend);
        float tw = q.img ? static_cast<float>(q.img->width) : 1.0f, th = q.img ? static_cast<float>(q.img->height) : 1.0f;
        const SDL_Color colour{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
        float x[4], y[4];
        for (int i = 0; i < 4; ++i) {
            p.v[i] = {{q.v[i].x, q.v[i].y}, colour, {q.v[i].u / tw, q.v[i].v / th}};
            x[i] = q.v[i].x;
            y[i] = q.v[i].y;
        }
        p.cover = CoverOf(x, y, p.mode == SDL_BLENDMODE_NONE, w_, h_);
        pending_.push_back(std::move(p));
    }
    void line(int x1, int y1, int x2, int y2, bool last, Colour c, Blend b) override {
        if (!renderer_) return;
        flush();
        SDL_SetRenderDrawBlendMode(renderer_, mode(b));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (x1 == x2 && y1 == y2) {
            if (last) SDL_RenderDrawPoint(renderer_, x1, y1);
            return;
        }
        // SDL's line includes both end points; without the last one, stop a step short.
        if (!last) {
            int dx = x2 - x1, dy = y2 - y1;
            int steps = std::max(std::abs(dx), std::abs(dy));
            x2 = x1 + static_cast<int>(std::lround(dx * double(steps - 1) / steps));
            y2 = y1 + static_cast<int>(std::lround(dy * double(steps - 1) / steps));
        }
        SDL_RenderDrawLine(renderer_, x1, y1, x2, y2);
    }
    void present(bool sync) override {
        if (!renderer_) return;
        flush();
        // The back buffer is undefined once shown: keep a captured frame's pixels first.
        if (capture_) {
            int w, h;
            captured_ = readBack(w, h);
            capture_ = false;
        }
        SDL_RenderPresent(renderer_);
        if (sync) pace();
    }
    std::vector<std::uint8_t> readPixels(int& w, int& h) override {
        if (!captured_.empty()) {
            w = w_;
            h = h_;
            return captured_;
        }
        return readBack(w, h);
    }

private:
    bool initVideo() {
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // Without a display SDL falls back to drivers that show nothing ("offscreen", "dummy"): a
        // game nobody can see would run on unnoticed, so treat that as no display, unless someone
        // asked for such a driver on purpose.
        const char* driver = SDL_GetCurrentVideoDriver();
        bool invisible = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetError("no display found (is DISPLAY or WAYLAND_DISPLAY set?)");
            return false;
        }
        return true;
    }
    // Draws the frame's waiting quads, leaving out what later opaque quads hide.
    void flush() {
        if (pending_.empty()) return;
        std::vector<QuadCover> covers;
        covers.reserve(pending_.size());
        for (const Pending& p : pending_) covers.push_back(p.cover);
        const std::vector<Showing> showing = Overdraw(covers, w_, h_);
        static const int order[6] = {0, 1, 2, 0, 2, 3};
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const Pending& p = pending_[i];
            if (p.generation != g_generation || showing[i].kind == Showing::Nothing) continue;
            if (p.tex)
                SDL_SetTextureBlendMode(p.tex, p.mode);
            else
                SDL_SetRenderDrawBlendMode(renderer_, p.mode);
            if (showing[i].kind == Showing::Whole) {
                SDL_RenderGeometry(renderer_, p.tex, p.v, 4, order, 6);
                continue;
            }
            for (const PixelRect& r : showing[i].parts) {
                const SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                SDL_RenderSetClipRect(renderer_, &clip);
                SDL_RenderGeometry(renderer_, p.tex, p.v, 4, order, 6);
            }
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        pending_.clear();
    }
    std::vector<std::uint8_t> readBack(int& w, int& h) {
        flush();
        w = w_;
        h = h_;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
        if (!renderer_ || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0) out.assign(out.size(), 0);
        return out;
    }
    static SDL_BlendMode mode(Blend b) {
        switch (b) {
            case Blend::Solid: return SDL_BLENDMODE_NONE;
            case Blend::Add: return SDL_BLENDMODE_ADD;
            case Blend::Multiply: return SDL_BLENDMODE_MOD;
            default: return SDL_BLENDMODE_BLEND;
        }
    }
    SDL_Texture* texture(Image& img, int frame, bool& opaque, std::shared_ptr<TextureSet>& holder) {
        if (frame < 0 || frame >= img.frames) return nullptr;
        auto set = std::static_pointer_cast<TextureSet>(img.cache);
        if (!set || set->generation != g_generation) {
            // Textures of an older renderer died with it; never destroy them again.
            set = std::shared_ptr<TextureSet>(new TextureSet{std::vector<SDL_Texture*>(img.frames, nullptr),
                                                             g_generation, std::vector<char>(img.frames, 0)},
                                              [](TextureSet* s) {
                                                  if (s->generation == g_generation)
                                                      for (SDL_Texture* t : s->frames)
                                                          if (t) SDL_DestroyTexture(t);
                                                  delete s;
                                              });
            img.cache = set;
            img.cacheGeneration = g_generation;
        }
        const auto f = static_cast<std::size_t>(frame);
        SDL_Texture*& t = set->frames[f];
        if (!t) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
            if (!t) return nullptr;
            const std::vector<std::uint8_t>& px = img.pixels[f];
            SDL_UpdateTexture(t, nullptr, px.data(), img.width * 4);
            SDL_SetTextureScaleMode(t, img.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            bool all = true;
            for (std::size_t i = 3; all && i < px.size(); i += 4) all = px[i] == 255;
            set->opaque[f] = all;
        }
        opaque = set->opaque[f];
        holder = set;
        return t;
    }
    // Holds the loop at 60 frames per second: after every synced flip, whether vsync is on or not
    // (a display may refresh at another rate, or its driver may not wait).
    void pace() {
        using clock = std::chrono::steady_clock;
        constexpr auto frame = std::chrono::microseconds(16667);
        auto now = clock::now();
        if (deadline_ + frame < now) deadline_ = now;  // fell behind: start afresh, do not rush
        deadline_ += frame;
        if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    }

    // A quad of the frame, ready for SDL, waiting to be drawn.
    struct Pending {
        SDL_Vertex v[4];
        SDL_Texture* tex = nullptr;
        std::shared_ptr<TextureSet> textures;  // keeps `tex` alive until it is drawn
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        QuadCover cover;
        unsigned generation = 0;  // of the renderer that owns `tex`
    };
    std::vector<Pending> pending_;
    // The size, depth and rate prepare() made the hidden window for.
    struct Mode {
        int w = 0, h = 0, depth = 0, rate = 0;
        bool operator==(const Mode&) const = default;
    } prepared_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string title_;
    int w_ = 0, h_ = 0;
    bool vsync_ = false;
    bool capture_ = false;
    std::vector<std::uint8_t> captured_;
    std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace

Backend& WindowBackend() {
    static Window b;
    return b;
}

}  // namespace plat::gfx
