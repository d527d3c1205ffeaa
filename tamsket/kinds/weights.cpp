#include "tamsket/kinds/weights.h"

#include "platform/platform.h"
#include "tamsket/img.h"
#include "tamsket/kinds/player.h"
#include "tamsket/sounds.h"

using namespace plat;

void drawChain(const TImage& link, double x, double y, int oy, int hoffset, int linksize, int start) {
    double sx = screenX(x);
    double top = screenY(oy) + hoffset + ImageHeight(link) - 3 * linksize - 3;
    for (int i = start; i < (y - oy) + linksize; i += linksize)
        DrawImage(link, static_cast<float>(sx), static_cast<float>(top - i), 0);
}

// ---- Tsinker ----

Tsinker::Tsinker() { setImg(Img_boxS, 0); }

void Tsinker::shape(const TImage& picture, int offset) {
    setImg(picture, 0);
    linksize = 30;
    linkoffset = offset;
    speed = 1;
    h = ImageHeight(picture) - 20;
}

int Tsinker::setXY(int nx, int ny) {
    x = static_cast<float>(nx);
    y = static_cast<float>(ny);
    // Read back from the stored floats; a weight put at the far end of the int range saturates
    // there like any model's origin.
    ox = toInt(x);
    oy = toInt(y - 300.0);
    maxY = toInt(y);
    hoffset = 300;
    return 0;
}

int Tsinker::draw() {
    DrawImage(img[0], static_cast<float>(screenX(x)), static_cast<float>(screenY(y)), 0);
    drawChain(Img_chain, x, y, oy, hoffset, linksize, linkoffset);
    return 0;
}

int Tsinker::update() {
    bool moved = false;
    if (state == 1) {
        // It sinks only under the player and never below where it was put.
        if (supports(*game->player) && y < maxY) {
            a = 180;
            hoffset += speed;
            move();
            moved = true;
        }
    } else if (state == 2) {
        if (y > oy + 10) {
            a = 0;
            hoffset -= speed;
            move();
            moved = true;
        }
    }
    // One channel for every weight: several moving together make one clank at a time.
    if (moved && !ChannelPlaying(sinch)) PlaySound(Sclank, sinch);
    return 0;
}

int Tsinker::blocks(Tmodel&, int) { return 0; }

TweightL::TweightL() { shape(Img_weightL, 15); }
TweightM::TweightM() { shape(Img_weightM, 0); }
TweightS::TweightS() { shape(Img_weightS, -15); }

// ---- Twheel ----

Twheel::Twheel() {
    count = 6;
    setImg(Img_wheel, 0);
    w = count * ImageWidth(Img_wheel);
}

int Twheel::draw() {
    int wheel = ImageWidth(img[0]);
    // Stepped in double: a row put at the far end of the int range still draws all six wheels.
    double p = toInt(static_cast<double>(x) - w / 2 + wheel / 2);
    for (int i = 0; i < count; ++i) {
        DrawImage(img[0], static_cast<float>(screenX(p)), static_cast<float>(screenY(y)), 0);
        p += wheel;
    }
    return 0;
}

// ---- Tdoor ----

Tdoor::Tdoor() { setImg(Img_door, 0); }

int Tdoor::update() {
    if (state > 0 && s == 0) {
        sounds->play(Sdoor);  // once in the door's life
        s = 1;
    }
    return Tmobile::update();
}
