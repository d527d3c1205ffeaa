// Picture globals and their start-up.
#include "tamsket/img.h"

#include "platform/files.h"

using namespace plat;

// Defines the shared picture globals and fills them once from pictures built into the program. One
// table lists the file names to register, and a second pairs each global with its file and, for
// animated pictures, its cell layout. The start-up registers every name first, sets the handle and
// mask defaults, then walks the second table, loading each picture and correcting its handle where
// the centre is not wanted. Until that has run the globals hold no loaded picture, so model
// constructors that pass them to setImg, such as those of the box and the clock, depend on it
// having come first.
TImage button1;
TImage button2;
TImage Img_logo;
TImage Img_title;
TImage Img_background;
TImage Img_boiler;
TImage Img_boxL;
TImage Img_boxS;
TImage Img_brace;
TImage Img_burrow;
// Its file is spelled img/borrowDoor.png, unlike the global. The registration and load tables must
// both keep that spelling, since the picture is looked up by name.
TImage Img_burrowDoor;
// The OFF picture must be loaded before the ON one: its width sets the horizontal handle of both.
TImage Img_buttonOFF;
TImage Img_buttonON;
TImage Img_cart;
TImage Img_chain;
TImage Img_cheese;
TImage Img_clearpipeH;
TImage Img_clearpipeV;
// Face and hand are drawn at the same point, with only the hand rotated. Both keep the automatic
// centre handle, which is what puts the hand's pivot on the middle of the face.
TImage Img_clock;
TImage Img_clockhand;
TImage Img_coal;
TImage Img_collector;
TImage Img_crankbase;
TImage Img_crankwheel;
TImage Img_cylinder;
TImage Img_dish;
TImage Img_dirt;
TImage Img_door;
TImage Img_floor1;
TImage Img_floor2;
TImage Img_floorShard;
TImage Img_furnace;
TImage Img_gearL;
TImage Img_gearM;
TImage Img_gearS;
TImage Img_gearXL;
TImage Img_girder;
TImage Img_ground;
TImage Img_joint;
// A strip of four cells of 100x100, so its frame numbers run from 0 to 3.
TImage Img_lever;
TImage Img_lift;
TImage Img_meter;
TImage Img_meterhand;
// The jump and walk strips hold six 50x50 cells each, frames 0 to 5, while the two idle pictures
// are single and have only frame 0.
TImage Img_mousejumpL;
TImage Img_mousejumpR;
TImage Img_mousewalkL;
TImage Img_mousewalkR;
TImage Img_mouseidleL;
TImage Img_mouseidleR;
TImage Img_owl0;
TImage Img_owl1;
// Unlike the other two owl pictures this is a strip, of eight 80x80 cells.
TImage Img_owl2;
TImage Img_particle;
TImage Img_pipeC1;
TImage Img_pipeC2;
TImage Img_pipeC3;
TImage Img_pipeC4;
TImage Img_pipeC5;
TImage Img_pipeC6;
TImage Img_pipeH;
TImage Img_pipeV;
TImage Img_pistonB;
TImage Img_pistonT;
// As with the buttons, this one has to precede its ON partner in the load table, because both take
// their x handle from its width.
TImage Img_plateOFF;
TImage Img_plateON;
TImage Img_pole;
TImage Img_pushbox;
TImage Img_rodL;
TImage Img_rodS;
TImage Img_roof;
TImage Img_sheet;
TImage Img_shovel;
TImage Img_smokestack;
// Its handle lies on the bottom edge, so the y it is drawn at is that of its base, not its middle.
TImage Img_spring;
TImage Img_stars;
TImage Img_strut;
TImage Img_support;
TImage Img_step;
TImage Img_tank;
TImage Img_trackL;
TImage Img_trackM;
TImage Img_trackR;
TImage Img_truss;
TImage Img_turbine;
TImage Img_valve;
TImage Img_wall1;
TImage Img_waterpipeH;
TImage Img_waterpipeV;
TImage Img_weightL;
TImage Img_weightM;
TImage Img_weightS;
TImage Img_wheel;

namespace {

// Built-in picture files in the order they are registered.
const char* const kRegistered[] = {
    "img/logo.png",       "img/title.png",      "img/button1.png",    "img/button2.png",    "img/background.png",
    "img/boiler.png",     "img/boxL.png",       "img/boxS.png",       "img/brace.png",      "img/burrow.png",
    "img/borrowDoor.png", "img/buttonOFF.png",  "img/buttonON.png",   "img/cart.png",       "img/chain.png",
    "img/cheese.png",     "img/clearpipeH.png", "img/clearpipeV.png", "img/clock.png",      "img/clockhand.png",
    "img/coal.png",       "img/collector.png",  "img/crankbase.png",  "img/crankwheel.png", "img/cylinder.png",
    "img/dirt.png",       "img/dish.png",       "img/door.png",       "img/floor1.png",     "img/floor2.png",
    "img/floorShard.png", "img/furnace.png",    "img/gearL.png",      "img/gearM.png",      "img/gearS.png",
    "img/gearXL.png",     "img/girder.png",     "img/ground.png",     "img/joint.png",      "img/lever.png",
    "img/lift.png",       "img/meter.png",      "img/meterhand.png",  "img/mousejumpL.png", "img/mousejumpR.png",
    "img/mousewalkL.png", "img/mousewalkR.png", "img/mouseIdleL.png", "img/mouseIdleR.png", "img/owl0.png",
    "img/owl1.png",       "img/owl2.png",       "img/particle.png",   "img/pipeC1.png",     "img/pipeC2.png",
    "img/pipeC3.png",     "img/pipeC4.png",     "img/pipeC5.png",     "img/pipeC6.png",     "img/pipeH.png",
    "img/pipeV.png",      "img/pistonB.png",    "img/pistonT.png",    "img/plateOFF.png",   "img/plateON.png",
    "img/pole.png",       "img/pushbox.png",    "img/rodL.png",       "img/rodS.png",       "img/roof.png",
    "img/sheet.png",      "img/shovel.png",     "img/smokestack.png", "img/spring.png",     "img/stars.png",
    "img/strut.png",      "img/support.png",    "img/step.png",       "img/tank.png",       "img/trackL.png",
    "img/trackM.png",     "img/trackR.png",     "img/truss.png",      "img/turbine.png",    "img/valve.png",
    "img/wall1.png",      "img/waterpipeH.png", "img/waterpipeV.png", "img/weightL.png",    "img/weightM.png",
    "img/weightS.png",    "img/wheel.png",
};

// In load order.
const ImgLoad kLoads[] = {
    {&button1, "img/button1.png", 0, 0, 0},
    {&button2, "img/button2.png", 0, 0, 0},
    {&Img_logo, "img/logo.png", 0, 0, 0},
    {&Img_title, "img/title.png", 0, 0, 0},
    {&Img_background, "img/background.png", 0, 0, 0},
    {&Img_boiler, "img/boiler.png", 0, 0, 0},
    {&Img_boxL, "img/boxL.png", 0, 0, 0},
    {&Img_boxS, "img/boxS.png", 0, 0, 0},
    {&Img_brace, "img/brace.png", 0, 0, 0},
    {&Img_burrow, "img/burrow.png", 0, 0, 0},
    {&Img_burrowDoor, "img/borrowDoor.png", 0, 0, 0},
    {&Img_buttonOFF, "img/buttonOFF.png", 0, 0, 0},
    {&Img_buttonON, "img/buttonON.png", 0, 0, 0},
    {&Img_cart, "img/cart.png", 0, 0, 0},
    {&Img_chain, "img/chain.png", 0, 0, 0},
    {&Img_cheese, "img/cheese.png", 0, 0, 0},
    {&Img_clearpipeH, "img/clearpipeH.png", 0, 0, 0},
    {&Img_clearpipeV, "img/clearpipeV.png", 0, 0, 0},
    {&Img_clock, "img/clock.png", 0, 0, 0},
    {&Img_clockhand, "img/clockhand.png", 0, 0, 0},
    {&Img_coal, "img/coal.png", 0, 0, 0},
    {&Img_collector, "img/collector.png", 0, 0, 0},
    {&Img_crankbase, "img/crankbase.png", 0, 0, 0},
    {&Img_crankwheel, "img/crankwheel.png", 0, 0, 0},
    {&Img_cylinder, "img/cylinder.png", 0, 0, 0},
    {&Img_dish, "img/dish.png", 0, 0, 0},
    {&Img_dirt, "img/dirt.png", 0, 0, 0},
    {&Img_door, "img/door.png", 0, 0, 0},
    {&Img_floor1, "img/floor1.png", 0, 0, 0},
    {&Img_floor2, "img/floor2.png", 0, 0, 0},
    {&Img_floorShard, "img/floorShard.png", 0, 0, 0},
    {&Img_furnace, "img/furnace.png", 0, 0, 0},
    {&Img_gearL, "img/gearL.png", 0, 0, 0},
    {&Img_gearM, "img/gearM.png", 0, 0, 0},
    {&Img_gearS, "img/gearS.png", 0, 0, 0},
    {&Img_gearXL, "img/gearXL.png", 0, 0, 0},
    {&Img_girder, "img/girder.png", 0, 0, 0},
    {&Img_ground, "img/ground.png", 0, 0, 0},
    {&Img_joint, "img/joint.png", 0, 0, 0},
    {&Img_lever, "img/lever.png", 100, 100, 4},
    {&Img_lift, "img/lift.png", 0, 0, 0},
    {&Img_meter, "img/meter.png", 0, 0, 0},
    {&Img_meterhand, "img/meterhand.png", 0, 0, 0},
    {&Img_mousejumpL, "img/mousejumpL.png", 50, 50, 6},
    {&Img_mousejumpR, "img/mousejumpR.png", 50, 50, 6},
    {&Img_mousewalkL, "img/mousewalkL.png", 50, 50, 6},
    {&Img_mousewalkR, "img/mousewalkR.png", 50, 50, 6},
    {&Img_mouseidleL, "img/mouseIdleL.png", 0, 0, 0},
    {&Img_mouseidleR, "img/mouseIdleR.png", 0, 0, 0},
    {&Img_owl0, "img/owl0.png", 0, 0, 0},
    {&Img_owl1, "img/owl1.png", 0, 0, 0},
    {&Img_owl2, "img/owl2.png", 80, 80, 8},
    {&Img_particle, "img/particle.png", 0, 0, 0},
    {&Img_pipeC1, "img/pipeC1.png", 0, 0, 0},
    {&Img_pipeC2, "img/pipeC2.png", 0, 0, 0},
    {&Img_pipeC3, "img/pipeC3.png", 0, 0, 0},
    {&Img_pipeC4, "img/pipeC4.png", 0, 0, 0},
    {&Img_pipeC5, "img/pipeC5.png", 0, 0, 0},
    {&Img_pipeC6, "img/pipeC6.png", 0, 0, 0},
    {&Img_pipeH, "img/pipeH.png", 0, 0, 0},
    {&Img_pipeV, "img/pipeV.png", 0, 0, 0},
    {&Img_pistonB, "img/pistonB.png", 0, 0, 0},
    {&Img_pistonT, "img/pistonT.png", 0, 0, 0},
    {&Img_plateOFF, "img/plateOFF.png", 0, 0, 0},
    {&Img_plateON, "img/plateON.png", 0, 0, 0},
    {&Img_pole, "img/pole.png", 0, 0, 0},
    {&Img_pushbox, "img/pushbox.png", 0, 0, 0},
    {&Img_rodL, "img/rodL.png", 0, 0, 0},
    {&Img_rodS, "img/rodS.png", 0, 0, 0},
    {&Img_roof, "img/roof.png", 0, 0, 0},
    {&Img_sheet, "img/sheet.png", 0, 0, 0},
    {&Img_shovel, "img/shovel.png", 100, 100, 4},
    {&Img_smokestack, "img/smokestack.png", 0, 0, 0},
    {&Img_spring, "img/spring.png", 0, 0, 0},
    {&Img_stars, "img/stars.png", 0, 0, 0},
    {&Img_strut, "img/strut.png", 0, 0, 0},
    {&Img_support, "img/support.png", 0, 0, 0},
    {&Img_step, "img/step.png", 0, 0, 0},
    {&Img_tank, "img/tank.png", 0, 0, 0},
    {&Img_trackL, "img/trackL.png", 0, 0, 0},
    {&Img_trackM, "img/trackM.png", 0, 0, 0},
    {&Img_trackR, "img/trackR.png", 0, 0, 0},
    {&Img_truss, "img/truss.png", 0, 0, 0},
    {&Img_turbine, "img/turbine.png", 0, 0, 0},
    {&Img_valve, "img/valve.png", 50, 50, 6},
    {&Img_wall1, "img/wall1.png", 0, 0, 0},
    {&Img_waterpipeH, "img/waterpipeH.png", 0, 0, 0},
    {&Img_waterpipeV, "img/waterpipeV.png", 0, 0, 0},
    {&Img_weightL, "img/weightL.png", 0, 0, 0},
    {&Img_weightM, "img/weightM.png", 0, 0, 0},
    {&Img_weightS, "img/weightS.png", 0, 0, 0},
    {&Img_wheel, "img/wheel.png", 0, 0, 0},
};

// The pictures whose drawing position is not their centre. A button or plate takes the x of its OFF
// picture for both states, so its two pictures share their bottom edge.
void SetHandle(const TImage* global) {
    // The sizes below are read from the loaded picture, so the global must already be filled when
    // this is called.
    const TImage& img = *global;
    // The cases are told apart by the address of the global, not by what it holds. A pointer to a
    // copy of the picture would match none of them and keep the centre handle.
    if (global == &Img_buttonOFF || global == &Img_buttonON) {
        // Measuring y from the bottom puts the lower edge 22 pixels below the drawing position
        // whatever the height: a picture 30 high gets handle y 8, one 40 high gets 18, and both
        // end at y + 22. Switching state therefore does not shift the base.
        SetImageHandle(img, static_cast<float>(ImageWidth(Img_buttonOFF) / 2),
                       static_cast<float>(ImageHeight(img) - 22));
    } else if (global == &Img_plateOFF || global == &Img_plateON) {
        // The same scheme with 18 pixels below the drawing position: heights 20 and 30 give handle
        // y 2 and 12.
        SetImageHandle(img, static_cast<float>(ImageWidth(Img_plateOFF) / 2),
                       static_cast<float>(ImageHeight(img) - 18));
    } else if (global == &Img_spring) {
        // The middle of the bottom edge, so a vertical squash keeps the spring on its base.
        SetImageHandle(img, static_cast<float>(ImageWidth(Img_spring) / 2),
                       static_cast<float>(ImageHeight(Img_spring)));
    }
}

}  // namespace

// The span views a constant static array, so it stays valid for the whole run and may be asked for
// before the start-up. The globals its entries point to are filled only by img_startup.
std::span<const ImgLoad> img_loads() { return kLoads; }

void img_startup() {
    // The flag is set before the work begins, so a call made while loading is under way, or after
    // an exception cut it short, returns at once and loads nothing.
    static bool done = false;
    if (done) return;
    done = true;
    // All names are registered before the first load, because the loads below find their data
    // through "incbin::" addresses. The order of this table therefore need not match the load
    // table; dirt and dish, for instance, are swapped.
    for (const char* name : kRegistered) IncbinAdd(name);
    // Set ahead of the loads so that each new picture starts with its handle in the middle;
    // SetHandle then overrides the few exceptions. Neither this setting nor the mask colour is put
    // back afterwards.
    AutoMidHandle(true);
    // Magenta is the colour treated as transparent, and it has to be chosen before the pictures
    // that use it are loaded.
    SetMaskColor(255, 0, 255);
    for (const ImgLoad& l : kLoads) {
        // The table's names already include the folder, giving for example
        // "incbin::img/lever.png". A non-zero count then selects the strip loader, starting at
        // cell 0: the lever's 100, 100, 4 yields four cells, while a count of 0 loads the file
        // whole and ignores the cell sizes.
        const std::string address = std::string("incbin::") + l.name;
        *l.global = l.count ? LoadAnimImage(address, l.cellW, l.cellH, 0, l.count, -1) : LoadImage(address, -1);
        // Must follow the assignment, as it reads the new picture's size through the global.
        SetHandle(l.global);
    }
}
