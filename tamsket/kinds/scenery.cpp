#include "tamsket/kinds/scenery.h"

#include "tamsket/img.h"

// Every prop: its picture in slot 0 (the box takes the picture's size), then its solidity and box
// height from the table. Everything else keeps the model's defaults.
#define TAMSKET_SCENERY_NEW(cls, picture, solid_, height, blk)     \
    cls::cls() {                                                   \
        setImg(picture, 0);                                        \
        solid = solid_;                                            \
        [[maybe_unused]] const int ph = plat::ImageHeight(img[0]); \
        h = height;                                                \
    }
TAMSKET_SCENERY(TAMSKET_SCENERY_NEW)
#undef TAMSKET_SCENERY_NEW
