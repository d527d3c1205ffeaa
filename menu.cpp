/*
 * Draws the pause panel and runs its actions in the same pass: Tmenu::show paints the box, then
 * updates and draws each button and, last, the logo. A widget's update tests the pointer in
 * game->mouse against its box, and a button calls the plain function held in its fun, so an action
 * runs in the middle of show. The actions work on globals: _newgame replaces game itself and _full
 * changes GAMEWIDTH and GAMEHEIGHT. Positions that depend on the width are therefore worked out
 * again in every show.
 */
#include "menu.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

std::shared_ptr<Tmenu> menu;
std::string level = "incbin::fun.level";
const char* const AppVersion = "0.6";
const char* const kHomePage = "https://tamsket.example.org/";
const char* const kHomePageCaption = "tamsket.example.org";

namespace {
// Both widgets test the box the same way: edges included, integer halves.
int pointerIn(int x, int y, int w, int h) {
    // A 100 by 15 button at (400, 220) gets halves 50 and 7, so it covers x 350 to 450 and y 213
    // to 227.
    int hw = w / 2, hh = h / 2;
    double mx = game->mouse->x, my = game->mouse->y;
    return (x - hw <= mx && mx <= x + hw && y - hh <= my && my <= y + hh) ? 1 : 0;
}
}  // namespace

// ---- UIbutton ----

UIbutton::UIbutton() : img(button1) {}

int UIbutton::mouseover() { return pointerIn(x, y, w, h); }

int UIbutton::update() {
    if (!mouseover()) {
        down = 0;
    } else if (down && !game->mouse->down) {
        // Reached only if an earlier update set down and the mouse is now up. fun may replace
        // game, so nothing taken from the old one may be kept across this call.
        if (fun) fun();
        down = 0;
    } else if (game->mouse->down) {
        down = 1;
    }
    img = down ? button2 : button1;
    return 0;
}

int UIbutton::draw() {
    DrawImage(img, static_cast<float>(x), static_cast<float>(y), 0);
    SetColor(220, 220, 220);
    // The caption sinks one pixel while pressed: with h = 15 it moves from y - 7 to y - 6.
    DrawText(text, static_cast<float>(x - TextWidth(text) / 2), static_cast<float>(down ? y + 1 - h / 2 : y - h / 2));
    SetColor(255, 255, 255);
    return 0;
}

int UIbutton::set(const std::string& t, int nx, int ny) {
    text = t;
    x = nx;
    y = ny;
    return 0;
}

// ---- Tlogo ----

Tlogo::Tlogo() : img(Img_logo) {}

int Tlogo::mouseover() { return pointerIn(x, y, w, h); }

int Tlogo::update() {
    x = GAMEWIDTH - 60;
    // 79 is 15 plus 64, the height of one bar when 640 lines are centred on 768.
    y = game->letterbox ? 79 : 15;
    if (mouseover() && game->mouse->hit) {
        if (GAMEWIDTH != 800) _full();  // leave full screen before the browser comes up
        OpenURL(kHomePage);
    }
    return 0;
}

int Tlogo::draw() {
    if (mouseover())
        SetColor(255, 255, 255);
    else
        SetColor(220, 220, 220);
    DrawImage(img, static_cast<float>(x), static_cast<float>(y), 0);
    DrawText(kHomePageCaption, static_cast<float>(x - w / 2 + 12), static_cast<float>(y - h / 2 + 20));
    SetColor(255, 255, 255);
    return 0;
}

// ---- Tmenu ----

Tmenu::Tmenu() {
    x = 305;
    y = 120;
    w = 190;
    h = 240;
    id = 1;
    title = Img_title;
    static const struct {
        const char* label;
        int (*fun)();
    } rows[] = {{"Play Game", _play}, {"New Game", _newgame}, {"Toggle Music", _music}, {"Full Screen", _full}, {"Quit Game", _quit}};
    // Starting at row 4 leaves room for the title at y + 40: the button centres run from 220 to
    // 320, in a panel that ends at 360.
    int k = 4;
    for (const auto& row : rows) {
        auto b = std::make_shared<UIbutton>();
        b->set(row.label, GAMEWIDTH / 2, y + 25 * k++);
        b->fun = row.fun;
        buttons.AddLast(b);
    }
    logo = std::make_shared<Tlogo>();
}

int Tmenu::show() {
    x = (GAMEWIDTH - w) / 2;
    SetColor(40, 40, 40);
    SetAlpha(0.7);
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    SetColor(130, 130, 130);
    float l = static_cast<float>(x), t = static_cast<float>(y), r = static_cast<float>(x + w), b = static_cast<float>(y + h);
    DrawLine(l, t, r, t);
    DrawLine(l, t, l, b);
    DrawLine(r, t, r, b);
    DrawLine(l, b, r, b);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImage(title, static_cast<float>(GAMEWIDTH / 2), static_cast<float>(y + 40), 0);
    SetImageFont(font);
    for (const auto& b : buttons) {
        b->x = GAMEWIDTH / 2;
        // The action's address tells which button this is. The label is chosen before update, so a
        // click here shows the other label from the next show on.
        if (b->fun == _full) b->text = GAMEWIDTH == 800 ? "Full Screen" : "Window";
        b->update();
        b->draw();
    }
    logo->update();
    logo->draw();
    DrawText(std::string("v") + AppVersion, static_cast<float>(GAMEWIDTH - 20), static_cast<float>(GAMEHEIGHT - 12));
    return 0;
}

// ---- actions ----

int _play() {
    game->pause();
    return 0;
}

int _newgame() {
    soundtrack->ticker = 0;
    // A new game made in the letterboxed mode keeps its bars: the display has not changed.
    int letterbox = game->letterbox;
    // This drops the menu's hold on the old game, so letterbox has to be copied out beforehand.
    game = std::make_shared<Tgame>();
    game->letterbox = letterbox;
    game->Load(level);
    return 0;
}

int _music() {
    soundtrack->toggle();
    return 0;
}

int _quit() {
    game->kill();
    return 0;
}

int _full() {
    game->letterbox = 0;
    // Width 800 is the test for the window, in show and Tlogo::update too, so a full-screen mode
    // must have another width.
    if (GAMEWIDTH == 800) {
        try {
            if (GraphicsModeExists(1024, 640, 0, 0)) {
                // The size changes before Graphics is called, so the handler below has to put 800
                // by 500 back if it throws.
                GAMEWIDTH = 1024;
                GAMEHEIGHT = 640;
                Graphics(1024, 640, 32, 60, 0);
            } else if (GraphicsModeExists(1024, 768, 32, 60)) {
                GAMEWIDTH = 1024;
                GAMEHEIGHT = 768;
                Graphics(1024, 768, 32, 60, 0);
                game->letterbox = 1;
            }
        } catch (const std::exception& e) {
            game->echo(e.what());
            // The mode did not open: go back to the window the player had, so the game stays usable.
            GAMEWIDTH = 800;
            GAMEHEIGHT = 500;
            game->letterbox = 0;
            // A failure here is not caught again and passes to the caller.
            Graphics(800, 500, 0, 60, 0);
        }
    } else {
        GAMEWIDTH = 800;
        GAMEHEIGHT = 500;
        Graphics(800, 500, 0, 60, 0);
    }
    game->camera->w = GAMEWIDTH;
    game->camera->h = GAMEHEIGHT;
    SetBlend(3);
    return 0;
}
