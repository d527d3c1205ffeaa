#pragma once
// Static scenery: pictures with a box. Solid props hold whatever rests on them and stop the player
// and boxes sideways and from below; the others are decoration nothing touches. None has behaviour
// of its own, but all are Tmobiles, so a hook can still move any of them like a machine part.
//
// Each prop is its own class (the frame loop picks out Tburrow, the boxes Tsupport), declared
// from the one table below: the picture (whose size becomes the box), solid, the box height
// (an expression in h, the picture's height as setImg left it, and ph, the same read from the
// picture) and whether it blocks at all. Tsupport and Tstep are one-way platforms: they hold from
// above and never block, so the player walks through them sideways and jumps up through them.
#include "tamsket/bases.h"

// clang-format off
#define TAMSKET_SCENERY(X)                                        \
    /* class        picture          solid  box height  blocks */ \
    X(TboxL,        Img_boxL,        1,     h,          inherited) \
    X(TboxS,        Img_boxS,        1,     h,          inherited) \
    X(Tbrace,       Img_brace,       1,     h,          inherited) \
    X(Tcylinder,    Img_cylinder,    1,     20,         inherited) \
    X(Tdish,        Img_dish,        1,     h,          inherited) \
    X(Tgirder,      Img_girder,      1,     h,          inherited) \
    X(Tjoint,       Img_joint,       0,     h,          inherited) \
    X(TpipeC1,      Img_pipeC1,      0,     h,          inherited) \
    X(TpipeC2,      Img_pipeC2,      0,     h,          inherited) \
    X(TpipeC3,      Img_pipeC3,      0,     h,          inherited) \
    X(TpipeC4,      Img_pipeC4,      0,     h,          inherited) \
    X(TpipeC5,      Img_pipeC5,      0,     h,          inherited) \
    X(TpipeC6,      Img_pipeC6,      0,     h,          inherited) \
    X(TpipeH,       Img_pipeH,       0,     h,          inherited) \
    X(TpipeV,       Img_pipeV,       0,     h,          inherited) \
    X(Tpole,        Img_pole,        0,     h,          inherited) \
    X(TrodL,        Img_rodL,        0,     h,          inherited) \
    X(TrodS,        Img_rodS,        0,     h,          inherited) \
    X(Tsheet,       Img_sheet,       1,     h,          inherited) \
    X(Tsmokestack,  Img_smokestack,  0,     h,          inherited) \
    X(Tstrut,       Img_strut,       0,     h,          inherited) \
    X(Ttruss,       Img_truss,       0,     h,          inherited) \
    X(TtrackL,      Img_trackL,      1,     h,          inherited) \
    X(TtrackM,      Img_trackM,      1,     h,          inherited) \
    X(TtrackR,      Img_trackR,      1,     h,          inherited) \
    X(Tsupport,     Img_support,     1,     h,          never)     \
    X(Tstep,        Img_step,        1,     h,          never)     \
    X(Tfloor2,      Img_floor2,      1,     h,          inherited) \
    X(Twall1,       Img_wall1,       1,     h,          inherited) \
    X(Tground,      Img_ground,      1,     ph - 10,    inherited) \
    X(Tburrow,      Img_burrow,      1,     ph - 150,   inherited) \
    X(TburrowDoor,  Img_burrowDoor,  0,     h,          inherited) \
    X(Troof,        Img_roof,        1,     h,          inherited) \
    X(Tbrown,       Img_dirt,        1,     h,          inherited)
// clang-format on
// The lowered boxes of the cylinder, the ground and the burrow keep their centre on the picture's,
// so whatever stands on them sinks into the picture by half the cut: 7, 5 and about 75 pixels.

#define TAMSKET_SCENERY_BLOCKS_inherited
#define TAMSKET_SCENERY_BLOCKS_never \
    int blocks(Tmodel&, int) override { return 0; }

#define TAMSKET_SCENERY_CLASS(cls, picture, solid_, height, blk) \
    class cls : public Tmobile {                                 \
    public:                                                      \
        cls();                                                   \
        TAMSKET_SCENERY_BLOCKS_##blk                             \
    };
TAMSKET_SCENERY(TAMSKET_SCENERY_CLASS)
#undef TAMSKET_SCENERY_CLASS
