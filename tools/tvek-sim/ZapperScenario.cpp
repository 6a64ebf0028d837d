/*
 * Runs a fixed script of zappers guarding a door and a matchbox, then a hero and Voziriza coming
 * near them, and prints what changes. RunZapperGuardScenario builds the world, hands the things to
 * watch to a Story and moves through the phases with Story::Run. Each Story::Tick advances the
 * world once and compares it with what was seen before, so a line appears only on a change, a new
 * thing or a new letter. The phases share one world and one clock, so each starts from the state
 * the last one left.
 */
#include "tools/tvek-sim/ZapperScenario.h"

#include "characters/Tolvek.h"
#include "effects/TolvekSpit.h"
#include "effects/ZapperSpiral.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"
#include "robobugs/Zapper.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/ZapperStandIns.h"
#include "testkit/worlds/HeroWorld.h"
#include "testkit/worlds/WorldClasses.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Game time in seconds, padded to seven characters so the lines align: 4500 ms gives "  4.500".
std::string Clock() {
    char text[32];
    std::snprintf(text, sizeof text, "%7.3f",
                  static_cast<double>(gameClock.Milliseconds()) / 1000.0);
    return text;
}

// What the scenario prints each tick, as it changes.
class Story {
public:
    Story(HeroWorld& world, std::ostream& out) : world(world), out(out) {}

    // The bare pointer is for reading the zapper's state, the Smart one for telling whether it
    // still exists. The empty last text makes the first tick print its state.
    void Watch(std::string name, Zapper* zapper) {
        zappers.push_back({std::move(name), zapper, Smart<Thing>(zapper), ""});
    }
    void Name(const Thing* thing, std::string name) { names[thing] = std::move(name); }

    // These may stay null: Tick skips whatever is not set, which lets Voziriza join late in the
    // script.
    DirectorStandIn* director = nullptr;
    ZapperGuardDoor* door = nullptr;
    ZapperGuardMatchbox* matchbox = nullptr;
    ZapperGuardVoziriza* voziriza = nullptr;
    ZapperGuardRoriro* roriro = nullptr;
    Tolvek* hero = nullptr;

    void Note(const std::string& text) { out << Clock() << " " << text << "\n"; }

    void Tick() {
        // Things are compared by serial across the tick, so one already in the scene when the tick
        // begins is not reported as made, nor is one both created and deleted within it. Two new
        // things of one class print as "made 2" and the class name.
        const std::map<std::int32_t, std::string> before = Census();
        world.Tick();
        const std::map<std::int32_t, std::string> after = Census();
        std::map<std::string, int> made;
        for (const auto& [serial, name] : after)
            if (!before.count(serial)) ++made[name];
        for (const auto& [name, n] : made)
            if (name != "Lightning") Note("made " + std::to_string(n) + " " + name);
        for (Watched& w : zappers) {
            std::string now = "gone";
            // The zapper is read only while its Smart pointer is valid; after that its text stays
            // "gone" and prints once.
            if (w.alive.IsValid()) {
                const CharacterStates& s = *w.zapper->States();
                now = "motive " + std::to_string(s.GetMotive().type) + Target(s.GetMotive().args) +
                      " intent " + std::to_string(s.GetIntent().type) + Target(s.GetIntent().args) +
                      " action " + std::to_string(s.GetAction().type) +
                      (w.zapper->armed ? " armed" : "");
            }
            if (now != w.last) Note(w.name + ": " + now);
            w.last = now;
        }
        // A missing door gives an empty text, which Follow ignores, while a door without a guard
        // gives "none", so losing a guard is printed.
        Follow("the door's guard", door ? GuardOf(door->guard) : "", doorGuard);
        Follow("the matchbox's guard", matchbox ? GuardOf(matchbox->guard) : "", boxGuard);
        if (hero) {
            const CharacterStates& s = *hero->States();
            const std::int32_t action = s.GetAction().type;
            Follow("the hero",
                   "intent " + std::to_string(s.GetIntent().type) + " action " +
                       std::to_string(action) + (action == Tolvek::SHOCKED ? " (Shocked)" : "") +
                       " lives " + std::to_string(hero->GetLives()),
                   heroLast);
        }
        // The counter keeps its place between ticks, so each letter prints once, in order of
        // arrival.
        if (director)
            for (; directorSeen < director->letters.size(); ++directorSeen)
                Note("the Director gets letter " +
                     std::to_string(director->letters[directorSeen].code));
        if (voziriza)
            for (; vozirizaSeen < voziriza->letters.size(); ++vozirizaSeen)
                Note("Voziriza gets letter " +
                     std::to_string(voziriza->letters[vozirizaSeen].code));
        if (roriro)
            for (; roriroSeen < roriro->letters.size(); ++roriroSeen)
                Note("Roriro gets letter " + std::to_string(roriro->letters[roriroSeen].code));
    }

    // The clock is checked before each tick, so the run can pass its end by part of a frame: 0.5 s
    // at 16 ms a tick takes 32 ticks and ends at 512 ms. The callback runs before the tick, so
    // what it sets is in place when the world moves.
    void Run(float seconds, const std::function<void()>& each = nullptr) {
        const int until = gameClock.Milliseconds() + static_cast<int>(seconds * 1000.0f);
        while (gameClock.Milliseconds() < until) {
            if (each) each();
            Tick();
        }
    }

private:
    struct Watched {
        std::string name;
        Zapper* zapper;
        Smart<Thing> alive;
        std::string last;
    };

    // Falls back to the class name for a thing never given one. The pointer must not be null; both
    // callers check IsValid first.
    std::string NameOf(const Thing* thing) const {
        const auto it = names.find(thing);
        return it != names.end() ? it->second : std::string(thing->ItemClass().Name());
    }
    std::string Target(const StateArgs& args) const {
        return args.thing.IsValid() ? " (" + NameOf(args.thing.Get()) + ")" : "";
    }
    std::string GuardOf(const Smart<Thing>& guard) const {
        return guard.IsValid() ? NameOf(guard.Get()) : "none";
    }
    void Follow(const std::string& what, const std::string& now, std::string& last) {
        if (now.empty() || now == last) return;
        Note(what + ": " + now);
        last = now;
    }

    // Keyed by serial rather than address, since a new thing may take the address of a deleted
    // one.
    static std::map<std::int32_t, std::string> Census() {
        std::map<std::int32_t, std::string> things;
        Thing::InstanceList& all = Thing::Instances();
        for (Thing* t = all.HeadInScene(); t; t = Thing::InstanceList::Next(t))
            things[t->Serial()] = t->ItemClass().Name();
        return things;
    }

    HeroWorld& world;
    std::ostream& out;
    std::vector<Watched> zappers;
    std::map<const Thing*, std::string> names;
    std::string doorGuard, boxGuard, heroLast;
    std::size_t directorSeen = 0, vozirizaSeen = 0, roriroSeen = 0;
};

// The letters carry the Director as sender, so story.director must be set, and the zappers must
// still exist, as they are reached by bare pointers.
void FreeZappers(Story& story, const std::vector<Zapper*>& zappers) {
    story.Note("the Director frees the zappers (letter 8)");
    for (Zapper* z : zappers)
        z->SendMail(story.director, 8, StateArgs(), 0.0f);
}

} // namespace

void RunZapperGuardScenario(const SimOptions& options, std::ostream& out) {
    platform::Srand(options.seed);
    RegisterZapperWorldClasses();
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.lives = 3;
    HeroWorld world(std::filesystem::current_path().parent_path(), o);
    // Comes before the heading below, which prints the range and twice the arming time from these
    // parameters.
    LoadZapperParameters();
    Story story(world, out);
    story.director = NewDirectorStandIn();
    story.roriro = NewZapperGuardRoriro(Position(0.0f, 300.0f, -600.0f));
    const Position doorAt(-200.0f, 40.0f, 0.0f), boxAt(200.0f, 20.0f, 0.0f);
    story.door = NewZapperGuardDoor(doorAt);
    story.matchbox = NewZapperGuardMatchbox(boxAt);
    story.Name(story.door, "door");
    story.Name(story.matchbox, "matchbox");
    std::vector<Zapper*> zappers;
    // Zapper 0 starts at (-200, 60, -60) behind the door; zappers 1 and 2 start at x 180 and 220,
    // either side of the matchbox.
    const Position starts[3] = {doorAt + Vector(0.0f, 20.0f, -60.0f),
                                boxAt + Vector(-20.0f, 40.0f, -60.0f),
                                boxAt + Vector(20.0f, 40.0f, -60.0f)};
    for (int i = 0; i < 3; ++i) {
        zappers.push_back(new Zapper(starts[i], Orientation(SOUTH)));
        story.Watch("zapper " + std::to_string(i), zappers.back());
        story.Name(zappers.back(), "zapper " + std::to_string(i));
    }
    const Position away(0.0f, 40.0f, 0.0f);
    Tolvek& hero = world.AddHero(away, Orientation(WEST));
    story.hero = &hero;
    story.Name(&hero, "hero");
    out << "three zappers, a door at x -200 and a matchbox at x 200; the hero in the middle, out "
           "of "
           "their reach (range "
        << zapperParameters.range << ", arming " << 2.0f * zapperParameters.armTime << " s)\n";
    // Half a second passes before the letters, so the zappers' states before being freed are
    // printed too.
    story.Run(0.5f);
    FreeZappers(story, zappers);
    story.Run(4.5f);

    // The hero spits at the door's guard from 150 away, then waits there.
    const Position spitFrom = doorAt + Vector(150.0f, 12.0f, 12.666f);
    // The hero is moved first because the aim is measured from his new place, (-50, 52, 12.666),
    // to wherever zapper 0 is by now.
    hero.SetPlacement(spitFrom, Orientation(WEST));
    const Smart<Thing> guard(zappers[0]);
    const Direction aim = hero.DirectionTo(zappers[0]);
    story.Note("the hero spits at zapper 0");
    // The spit starts 4 along the aim from the hero's position, with a velocity of 80 along it.
    new TolvekSpit(spitFrom + aim * 4.0f, Orientation(aim), aim * 80.0f, HERO_SPIT_RANGE);
    // The hero is put back before every tick, so whatever moves him in one tick is undone before
    // the next.
    story.Run(12.0f, [&] { hero.SetPlacement(spitFrom, Orientation(WEST)); });

    // The hero hovers 90 from the matchbox, within reach of both its zappers.
    const Position nearBox = boxAt + Vector(-90.0f, 12.666f, 0.0f);
    story.Note("the hero hovers 90 from the matchbox");
    story.Run(12.0f, [&] { hero.SetPlacement(nearBox, Orientation(EAST)); });

    // Voziriza in the attic's corner under a spiral; one zapper near her, one far.
    const Position vozirizaAt(0.0f, 40.0f, 400.0f);
    story.voziriza = NewZapperGuardVoziriza(vozirizaAt);
    story.Name(story.voziriza, "Voziriza");
    new ZapperSpiral(vozirizaAt + UP * 10.0f);
    // With her at (0, 40, 400), these start at (60, 60, 400) and (-250, 60, 400), about 63 and 251
    // from her. The hero stays held by the matchbox, some 400 away.
    std::vector<Zapper*> attic = {
        new Zapper(vozirizaAt + Vector(60.0f, 20.0f, 0.0f), Orientation()),
        new Zapper(vozirizaAt + Vector(-250.0f, 20.0f, 0.0f), Orientation())};
    for (int i = 0; i < 2; ++i) {
        const std::string name = "zapper " + std::to_string(3 + i);
        story.Watch(name, attic[static_cast<std::size_t>(i)]);
        // Watch titles the zapper's own lines; Name is what other lines call it when it is a
        // target or a guard.
        story.Name(attic[static_cast<std::size_t>(i)], name);
    }
    story.Note("Voziriza under a spiral, zapper 3 60 from her, zapper 4 250 away");
    story.Run(0.5f, [&] { hero.SetPlacement(nearBox, Orientation(EAST)); });
    // Only the two new zappers get the letter this time.
    FreeZappers(story, attic);
    story.Run(12.0f, [&] { hero.SetPlacement(nearBox, Orientation(EAST)); });
    // The totals cover the whole run, not just this last phase.
    out << "Voziriza got " << story.voziriza->letters.size() << " letters; the Director "
        << story.director->letters.size() << "; Roriro " << story.roriro->letters.size() << "\n";
}
