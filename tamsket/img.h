#pragma once
// Every picture the game draws, loaded once at start-up and only read afterwards.
#include <span>

#include "platform/gfx.h"

// Registers the built-in pictures and loads them into the globals below. A second call does nothing.
void img_startup();

// A picture file (its name under "incbin::") and the global it loads into; count 0 is a single
// picture, otherwise the picture is cut into `count` cells of cellW x cellH.
struct ImgLoad {
    plat::TImage* global;
    const char* name;
    int cellW, cellH, count;
};
// Every load of img_startup, in its order.
std::span<const ImgLoad> img_loads();

extern plat::TImage button1;
extern plat::TImage button2;
extern plat::TImage Img_logo;
extern plat::TImage Img_title;
extern plat::TImage Img_background;
extern plat::TImage Img_boiler;
extern plat::TImage Img_boxL;
extern plat::TImage Img_boxS;
extern plat::TImage Img_brace;
extern plat::TImage Img_burrow;
extern plat::TImage Img_burrowDoor;
extern plat::TImage Img_buttonOFF;
extern plat::TImage Img_buttonON;
extern plat::TImage Img_cart;
extern plat::TImage Img_chain;
extern plat::TImage Img_cheese;
extern plat::TImage Img_clearpipeH;
extern plat::TImage Img_clearpipeV;
extern plat::TImage Img_clock;
extern plat::TImage Img_clockhand;
extern plat::TImage Img_coal;
extern plat::TImage Img_collector;
extern plat::TImage Img_crankbase;
extern plat::TImage Img_crankwheel;
extern plat::TImage Img_cylinder;
extern plat::TImage Img_dish;
extern plat::TImage Img_dirt;
extern plat::TImage Img_door;
extern plat::TImage Img_floor1;
extern plat::TImage Img_floor2;
extern plat::TImage Img_floorShard;
extern plat::TImage Img_furnace;
extern plat::TImage Img_gearL;
extern plat::TImage Img_gearM;
extern plat::TImage Img_gearS;
extern plat::TImage Img_gearXL;
extern plat::TImage Img_girder;
extern plat::TImage Img_ground;
extern plat::TImage Img_joint;
extern plat::TImage Img_lever;
extern plat::TImage Img_lift;
extern plat::TImage Img_meter;
extern plat::TImage Img_meterhand;
extern plat::TImage Img_mousejumpL;
extern plat::TImage Img_mousejumpR;
extern plat::TImage Img_mousewalkL;
extern plat::TImage Img_mousewalkR;
extern plat::TImage Img_mouseidleL;
extern plat::TImage Img_mouseidleR;
extern plat::TImage Img_owl0;
extern plat::TImage Img_owl1;
extern plat::TImage Img_owl2;
extern plat::TImage Img_particle;
extern plat::TImage Img_pipeC1;
extern plat::TImage Img_pipeC2;
extern plat::TImage Img_pipeC3;
extern plat::TImage Img_pipeC4;
extern plat::TImage Img_pipeC5;
extern plat::TImage Img_pipeC6;
extern plat::TImage Img_pipeH;
extern plat::TImage Img_pipeV;
extern plat::TImage Img_pistonB;
extern plat::TImage Img_pistonT;
extern plat::TImage Img_plateOFF;
extern plat::TImage Img_plateON;
extern plat::TImage Img_pole;
extern plat::TImage Img_pushbox;
extern plat::TImage Img_rodL;
extern plat::TImage Img_rodS;
extern plat::TImage Img_roof;
extern plat::TImage Img_sheet;
extern plat::TImage Img_shovel;
extern plat::TImage Img_smokestack;
extern plat::TImage Img_spring;
extern plat::TImage Img_stars;
extern plat::TImage Img_strut;
extern plat::TImage Img_support;
extern plat::TImage Img_step;
extern plat::TImage Img_tank;
extern plat::TImage Img_trackL;
extern plat::TImage Img_trackM;
extern plat::TImage Img_trackR;
extern plat::TImage Img_truss;
extern plat::TImage Img_turbine;
extern plat::TImage Img_valve;
extern plat::TImage Img_wall1;
extern plat::TImage Img_waterpipeH;
extern plat::TImage Img_waterpipeV;
extern plat::TImage Img_weightL;
extern plat::TImage Img_weightM;
extern plat::TImage Img_weightS;
extern plat::TImage Img_wheel;
