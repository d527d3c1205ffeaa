#pragma once
// The motion and drawing bases that the kinds derive from or use.
#include <array>
#include <memory>

#include "tamsket/model.h"

// A model that moves by its state: 1 straight along a, 2 turning a += turnspeed before each step
// (clockwise), 3 a -= turnspeed (counter-clockwise), anything else still. Every step is
// Tmodel::move (carries the player, clamps, setState(0) at a bound). Base of most machines and of
// all static scenery, so any prop moves once a reaction gives it state 1, 2 or 3.
class Tmobile : public Tmodel {
public:
    int update() override;
};

// One frame animation over a multi-frame image. Frames are counted in draws, not game frames: an
// animation nobody draws does not advance. Each frame shows for rate + 1 draws.
class Tanim {
public:
    int length = 0;  // frames
    int index = 0;   // the frame drawn next
    int rate = 0;    // extra draws per frame
    int ratei = 0;   // draws since the last step
    plat::TImage img;
    int once = 0;     // stop on the end frame instead of wrapping
    int reverse = 0;  // step backwards

    virtual ~Tanim() = default;
    // img, length, rate; index 0. ratei, once and reverse keep their values.
    virtual int Load(const plat::TImage& image, int length, int rate);
    // Steps, then draws frame `index` with the image's handle at the screen position (x, y).
    virtual int draw(int x, int y);
    // Keeps index inside 0..length-1 (wrapping, or stopping when once).
    virtual int check();
    // Back to the first frame (the last when reversed). ratei is not touched.
    virtual int reset();
};
using TanimPtr = std::shared_ptr<Tanim>;

// A model drawn through one of up to eight animations; canim is the one shown now. A sprite with
// no canim draws nothing.
class Tsprite : public Tmodel {
public:
    std::array<TanimPtr, 8> anim{};
    TanimPtr canim;

    // canim->draw at the whole-pixel screen position trunc(x - camera.x), trunc(y - camera.y).
    int draw() override;
};

// A model that spins its image in place: state 1 a += rspeed (clockwise), 2 a -= rspeed, anything
// else still. It never moves; a is only the drawing angle.
class Trotater : public Tmodel {
public:
    int rspeed = 0;

    int update() override;
    int draw() override;
};

// A tinted, scaled, fading dot drawn with Img_particle. Not a model: a machine keeps its particles
// in a list of its own, moves and draws them itself.
class Tparticle : public Tpoint {
public:
    int r = 0, g = 0, b = 0;  // tint
    int n = 0;                // the owner's own number; the particle never reads it
    float t = 0.0f;           // alpha
    float sc = 0.0f;          // scale, both axes
    float sp = 0.0f;          // pixels per move

    // Leaves colour white, alpha 1 and scale 1 (rotation untouched).
    int draw() override;
    // x += sp*Sin(a); y -= sp*Cos(a). No bounds.
    virtual int move();
};
using TparticlePtr = std::shared_ptr<Tparticle>;
