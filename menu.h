#pragma once
// The pause menu: a translucent panel with the title and five buttons, the maker's logo in the top
// right corner, and the five actions the buttons call. The widgets read the game's pointer
// (game->mouse, updated at the start of each frame) and act while they are drawn.
#include <memory>
#include <string>

#include "platform/gfx.h"
#include "platform/list.h"

// A push button centred on (x, y). A click fires on the release, over the same button only.
class UIbutton {
public:
    int down = 0;
    std::string text;
    plat::TImage img;
    int x = 0, y = 0;
    int w = 100, h = 15;
    int (*fun)() = nullptr;

    UIbutton();
    virtual ~UIbutton() = default;
    virtual int mouseover();
    virtual int update();
    virtual int draw();
    virtual int set(const std::string& text, int x, int y);
};

// A rectangle holding buttons.
class Tpanel {
public:
    plat::TList<UIbutton> buttons;
    int id = 0;
    int x = 0, y = 0, w = 0, h = 0;

    virtual ~Tpanel() = default;
    virtual int show() { return 0; }
};

// The maker's logo; a press on it opens the maker's home page.
class Tlogo {
public:
    int x = 0, y = 0;
    int w = 100, h = 30;
    plat::TImage img;

    Tlogo();
    virtual ~Tlogo() = default;
    virtual int mouseover();
    virtual int update();
    virtual int draw();
};

class Tmenu : public Tpanel {
public:
    std::shared_ptr<Tlogo> logo;
    plat::TImage title;
    plat::TImageFont font;

    Tmenu();
    int show() override;
};

// The menu's actions; each returns 0.
int _play();
int _newgame();
int _music();
int _full();
int _quit();

// The main unit's globals.
extern std::shared_ptr<Tmenu> menu;
extern std::string level;  // the level played at start-up and by every new game
extern const char* const AppVersion;
// The maker's home page, opened by the logo, and its caption in short form.
extern const char* const kHomePage;
extern const char* const kHomePageCaption;
