#pragma once
// The display and the 2D drawing layer. One drawing state (colour, alpha, blend, rotation, scale,
// font) is shared by every drawing call; nothing resets it behind the caller's back.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// Raised by Graphics when a display mode cannot be opened; what() is the message for the player.
struct GraphicsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- display ----
// depth 0 opens a window of w x h; any other depth opens full screen at that size.
// Throws GraphicsError when the mode cannot be opened.
void Graphics(int w, int h, int depth = 0, int rate = 60, int flags = 0);
// Starts the display system without opening a display. Starting it may start other programs
// (a session bus), which a process does safely only before it runs threads of its own: call it
// before anything starts threads. Graphics and PrepareGraphics start it themselves when needed.
void StartGraphics();
// Makes ready, hidden, the display that Graphics is about to open with the same arguments, so
// that the work of opening it can overlap other start-up work; Graphics then only shows it. The
// display is not open until then. A display that cannot be made ready is left to Graphics.
void PrepareGraphics(int w, int h, int depth = 0, int rate = 60);
// 0 for depth or rate means any.
// A display that reports no refresh rate (Xvfb) matches any rate; a 24-bit display counts as 32.
bool GraphicsModeExists(int w, int h, int depth = 0, int rate = 0);
// The full-screen modes the headless back end pretends to offer (by default 1024x640 and
// 1024x768, 32 bits, 60 Hz); a test sets them to play a display without one of them.
struct DisplayMode {
    int width = 0, height = 0, depth = 32, rate = 60;
};
void SetHeadlessDisplayModes(const std::vector<DisplayMode>& modes);
const std::vector<DisplayMode>& HeadlessDisplayModes();
int GraphicsWidth();
int GraphicsHeight();
bool GraphicsOpen();
void EndGraphics();
void AppTitle(const std::string& title);
// Clears the back buffer to black.
void Cls();
// Shows the frame. sync 1 paces the loop at 60 frames per second (a frame limiter, behind vsync
// where the display refreshes at 60 Hz). Also advances the headless clock and input by one frame.
void Flip(int sync = 1);

// ---- images ----
// A picture decoded from PNG: one or more frames of equal size, a handle (the point placed at the
// drawing position and about which it turns and scales) and its pixels (straight RGBA, 8 bits).
struct Image {
    int width = 0, height = 0;     // one frame
    int frames = 0;
    bool filtered = true;          // linear filtering when scaled or rotated
    float handleX = 0, handleY = 0;
    std::vector<std::vector<std::uint8_t>> pixels;  // per frame: straight RGBA bytes, row-major
    bool empty() const { return frames == 0; }
    // Back-end cache (textures); made when first drawn, dropped when the display changes.
    std::shared_ptr<void> cache;
    unsigned cacheGeneration = 0;
};
using TImage = std::shared_ptr<Image>;

// flags -1: masked and filtered (otherwise FILTEREDIMAGE 1 and MASKEDIMAGE 4 may be or-ed).
constexpr int FILTEREDIMAGE = 1, MASKEDIMAGE = 4;
// A picture that does not decode gives an empty image (never null).
TImage LoadImage(const std::string& address, int flags = -1);
// Cells cut row by row from the top left. Fewer cells than asked leaves the image empty.
TImage LoadAnimImage(const std::string& address, int cellWidth, int cellHeight, int first, int count, int flags = -1);
void AutoMidHandle(bool on);
void SetImageHandle(const TImage& img, float x, float y);
// In a picture without alpha, pixels of this colour become transparent (0,0,0,0) and all others
// opaque. Applies to images loaded afterwards; until it is first called nothing is masked.
void SetMaskColor(int r, int g, int b);
int ImageWidth(const TImage& img);
int ImageHeight(const TImage& img);

// Places the image's handle at (x, y), rotated and scaled about it, tinted by colour and alpha.
void DrawImage(const TImage& img, float x, float y, int frame = 0);
// Covers the whole view with copies of the image, one of them with its handle at (x, y) (taken to
// whole pixels so the copies meet without seams); tinted, neither rotated nor scaled.
void TileImage(const TImage& img, float x = 0, float y = 0, int frame = 0);
// Filled, top-left at (x, y), rotated and scaled about that corner.
void DrawRect(float x, float y, float w, float h);
// Lines and points are drawn on whole pixels (coordinates truncated), untransformed.
void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel = true);
void Plot(float x, float y);

// ---- text ----
struct ImageFont;
using TImageFont = std::shared_ptr<ImageFont>;
constexpr int SMOOTHFONT = 4;
// A TrueType font at `size` pixels. A font that does not load gives an empty font: text drawn
// with it shows nothing.
TImageFont LoadImageFont(const std::string& address, int size, int style = SMOOTHFONT);
bool FontEmpty(const TImageFont& font);
void SetImageFont(const TImageFont& font);
TImageFont GetImageFont();
// Top-left of the text at (x, y), tinted and transformed (about (x, y)) like images. Nothing is
// drawn, and widths are 0, while no font or an empty font is current.
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// ---- drawing state ----
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(double alpha);  // clamped to 0..1
double GetAlpha();
// 3: ordinary alpha blending; 2 solid, 4 light (additive), 5 shade (multiply); 1 (the starting
// value, masked) draws like 3.
constexpr int MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5;
void SetBlend(int blend);
int GetBlend();
void SetRotation(double degrees);  // clockwise on screen
double GetRotation();
void SetScale(double sx, double sy);  // a negative factor mirrors
void GetScale(double& sx, double& sy);

// ---- headless capture ----
// Headless frames are rasterised only when asked for: call before the frame's drawing starts
// (before Cls). The pixels of the last captured frame are then read back or saved.
void CaptureNextFrame();
bool FrameCaptured();
// The back buffer as straight RGBA (width*height*4 bytes), after the frame's drawing.
std::vector<std::uint8_t> ReadPixels(int& w, int& h);
bool SavePNG(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h);
bool SaveFrame(const std::string& path);

// ---- tracing (benchmark tools) ----
// One quad as a drawing call asked for it, before anything that cannot reach the screen is left
// out: frame `frame` of `img` (a plain rectangle when null), whose local box (left, top, w, h),
// taken about the anchor (x, y), is scaled, turned, tinted and blended with the drawing state.
struct TracedQuad {
    const Image* img;
    int frame;
    float x, y, left, top, w, h;
    double rotation, sx, sy;
    std::uint8_t r, g, b, a;
    int blend;
};
// Hands every quad drawn from now on to `trace` as well; an empty function stops the tracing.
void TraceQuads(std::function<void(const TracedQuad&)> trace);

}  // namespace plat
