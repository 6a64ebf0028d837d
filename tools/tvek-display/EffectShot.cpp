/*
 * Builds one named effect in an EffectWorld, lets it run and writes the screen as a PNG. A table
 * ties each name to a function that makes the thing at a given point, and the list of names is
 * read from that same table, so a new entry is both listed and ready to be shot. A shot looks up
 * the name, registers the classes, builds the world and its camera, calls the maker, ticks the
 * world and then reads the pixels back. The world has to exist before the maker runs.
 */
#include "EffectShot.h"

#include "characters/Camera.h"
#include "effects/AreaWeapons.h"
#include "effects/Buzz.h"
#include "effects/Cheese.h"
#include "effects/Cloud.h"
#include "effects/Explosion.h"
#include "effects/Fire.h"
#include "effects/Food.h"
#include "effects/Lightning.h"
#include "effects/NuclearExplosion.h"
#include "effects/PesticideCloud.h"
#include "effects/Poof.h"
#include "effects/RoboSpit.h"
#include "effects/SaltPile.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/Smoke.h"
#include "effects/Sparkle.h"
#include "effects/Spray.h"
#include "effects/StaticBall.h"
#include "effects/StaticShield.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "framework/objects/InitializeClassIDs.h"
#include "platform/surfaces/PngFile.h"
#include "platform/window/MainWindow.h"
#include "render/window/Window.h"
#include "testkit/worlds/EffectWorld.h"

#include <functional>
#include <map>

namespace {

// The hero's place in the room and the way it looks.
const Position HERO(0.0f, 40.0f, 0.0f);
const Direction AHEAD = NORTH;

using Maker = std::function<void(const Position& at)>;

const std::map<std::string, Maker>& Makers() {
    // Things that fly are sent across the view, from the left, slowly.
    static const Vector ACROSS(3.0f, 0.0f, 0.0f);
    // The makers drop the pointer that new gives them, so nothing here deletes or reaches a thing
    // once it is made. ACROSS is static, which lets the lambdas use it without capturing it.
    static const std::map<std::string, Maker> makers{
        {"explosion", [](const Position& at) { new Explosion(at, 10.0f, BLAST_NONE); }},
        {"nuclear", [](const Position& at) { new NuclearExplosion(at); }},
        {"smoke", [](const Position& at) { new Smoke(at); }},
        {"cloud", [](const Position& at) { new Cloud(at, NULLVECTOR); }},
        {"pesticide", [](const Position& at) { new PesticideCloud(at, 1); }},
        {"spray",
         [](const Position& at) {
             new Spray(at + Vector(-6.0f, 0.0f, 0.0f), Orientation(Direction(1.0f, 0.1f, 0.2f)));
         }},
        {"sparkle",
         [](const Position& at) {
             // Five in a zigzag about the point: x offsets -3, -1.5, 0, 1.5 and 3, with the second
             // and fourth 1.5 higher.
             for (int i = 0; i < 5; ++i)
                 new Sparkle(at + Vector(static_cast<float>(i - 2) * 1.5f,
                                         static_cast<float>(i % 2) * 1.5f, 0.0f),
                             NULLVECTOR);
         }},
        {"poof", [](const Position& at) { new Poof(at, 1.0f); }},
        {"static-ball", [](const Position& at) { new StaticBall(at, NULLVECTOR, 1.0f); }},
        {"lightning", [](const Position& at) { new Lightning(at, Orientation(EAST)); }},
        {"static-shield", [](const Position& at) { new StaticShield(at, Orientation(SOUTH)); }},
        {"shrapnel",
         [](const Position& at) {
             // Three pieces 3 apart that spread as they rise: the left one starts at -2 in x, the
             // middle one goes straight up and the right one starts at 2, each with 4 upwards.
             for (int i = 0; i < 3; ++i)
                 new Shrapnel(at + Vector(static_cast<float>(i - 1) * 3.0f, 0.0f, 0.0f),
                              Vector(static_cast<float>(i - 1) * 2.0f, 4.0f, 0.0f), i);
         }},
        {"fire", [](const Position& at) { new Fire(at, 5.0f, NULLVECTOR); }},
        {"spit",
         [](const Position& at) { new TolvekSpit(at, Orientation(EAST), ACROSS, 1000.0f); }},
        {"salt-spit",
         [](const Position& at) { new SaltSpit(at, Orientation(EAST), ACROSS, 1000.0f); }},
        {"robo-spit",
         [](const Position& at) { new RoboSpit(at, Orientation(EAST), ACROSS, 1000.0f, 0); }},
        {"slug",
         [](const Position& at) { new RoboSpit(at, Orientation(EAST), ACROSS, 1000.0f, 1); }},
        {"zing", [](const Position& at) { new Zing(at, Direction(UP)); }},
        {"buzz", [](const Position& at) { new Buzz(at, Direction(UP)); }},
        // Poured on the floor, its middle 5 up, as the levels place it.
        {"salt-pile",
         [](const Position& at) { new SaltPile(Position(at.x, 5.0f, at.z), Orientation(SOUTH)); }},
        {"cheese", [](const Position& at) { new Cheese(at, Orientation(EAST), Cheese::RESTING); }},
        {"nut", [](const Position& at) { new Food1(at, Orientation(SOUTH), 0.0f); }},
        {"mint", [](const Position& at) { new Food2(at); }},
        {"sweet", [](const Position& at) { new Food3(at); }},
    };
    return makers;
}

} // namespace

const std::vector<std::string>& EffectShotNames() {
    // Built on the first call and kept, so the reference stays good. std::map hands its keys over
    // sorted, not in the order of the table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, maker] : Makers())
            all.push_back(name);
        return all;
    }();
    return names;
}

std::string TakeEffectShot(int level, const std::string& name, float distance, int frames,
                           const std::string& png) {
    const auto found = Makers().find(name);
    // An unknown name leaves before a class is registered or a world built.
    if (found == Makers().end()) return "no effect named " + name;
    InitializeClassIDs();
    RegisterEffectWorldClasses();
    RegisterAreaWeaponClasses();
    LoadAreaWeaponParameters();
    EffectWorld world(33, true, level);
    world.GetCamera().SetPlacement(HERO + AHEAD * -10.0f + UP * 1.0f, Orientation(AHEAD));
    // With a distance of 20 the thing is 30 from the camera along the view, as the camera stands
    // 10 behind the hero.
    found->second(HERO + AHEAD * distance);
    for (int frame = 0; frame < frames; ++frame) {
        // Set again before each tick, so that the tick starts from the same view whatever the last
        // one did to the camera.
        world.GetCamera().SetPlacement(HERO + AHEAD * -10.0f + UP * 1.0f, Orientation(AHEAD));
        world.Tick();
    }
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
    // A failed read skips the writing, and both failures give the same message.
    if (!world.GetWindow().Handle()->ReadScreen(pixels, width, height) ||
        !platform::WritePng565(png, pixels, width, height))
        return "could not write " + png;
    return "";
}
