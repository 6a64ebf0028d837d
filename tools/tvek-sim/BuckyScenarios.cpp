/*
 * Plays three scripted encounters of bugs in a simulated world and writes a log stamped with the
 * world's time. Each scenario seeds the random numbers and registers the classes, then creates the
 * world, loads the bugs' parameters and hands world and stream to a Story. From there time moves
 * only through the Story, which compares the world before and after a tick and prints what
 * changed. Whatever should show in the log has to be given to the Story before the ticks
 * concerned.
 */
#include "tools/tvek-sim/BuckyScenarios.h"

#include "effects/Food.h"
#include "effects/TolvekSpit.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/RoboBugMoves.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/things/MovingThing.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Simulated seconds, not real time, padded to seven characters so that the lines align: 9050 ms
// gives "9.050" after two spaces.
std::string Clock() {
    char text[32];
    std::snprintf(text, sizeof text, "%7.3f", static_cast<double>(EffectWorld::Now()) / 1000.0);
    return text;
}

// What the scenario prints each tick: each bug's states as they change, the Director's and the
// hero's letters as they come, and the things made and gone by class.
class Story {
public:
    Story(EffectWorld& world, std::ostream& out) : world(world), out(out) {}

    void Watch(std::string name, BuckyBug* bug) { bugs.push_back({std::move(name), bug, ""}); }
    void WatchDirector(DirectorStandIn* d) { director = d; }
    void WatchHero(HeroStandIn* h) { hero = h; }

    // Takes a census on both sides of the world's tick and reports the difference. A thing that
    // comes and goes within one tick is in neither census, and one already in the scene when the
    // tick begins does not count as made.
    void Tick() {
        const std::map<std::int32_t, std::string> before = Census();
        world.Tick();
        const std::map<std::int32_t, std::string> after = Census();
        std::map<std::string, int> made, gone;
        for (const auto& [serial, name] : after)
            if (!before.count(serial)) ++made[name];
        for (const auto& [serial, name] : before)
            if (!after.count(serial)) ++gone[name];
        for (const auto& [name, n] : made) {
            out << Clock() << " made " << n << " " << name << "\n";
            madeTotal[name] += n;
        }
        // Other classes disappear without a line; their making alone is reported.
        for (const auto& [name, n] : gone)
            if (name.find("BuckyBug") != std::string::npos)
                out << Clock() << " gone " << n << " " << name << "\n";
        for (Watched& w : bugs) {
            std::string now = "gone";
            // The smart pointer is asked first because the plain bug pointer may no longer be used
            // once the bug is deleted. "gone" is then printed once, as last keeps it from then on.
            if (w.alive.IsValid()) {
                const CharacterStates& s = *w.bug->States();
                now = "motive " + std::to_string(s.GetMotive().type) + " intent " +
                      std::to_string(s.GetIntent().type) + " action " +
                      std::to_string(s.GetAction().type) + (w.bug->armed ? " armed" : "");
            }
            // last starts empty, so a bug's states are printed on its first tick even if nothing
            // has changed.
            if (now != w.last) {
                out << Clock() << " " << w.name << ": " << now << "\n";
                w.last = now;
            }
        }
        if (director)
            for (; directorSeen < director->letters.size(); ++directorSeen)
                out << Clock() << " the Director gets letter "
                    << director->letters[directorSeen].code << "\n";
        if (hero)
            for (; heroSeen < hero->letters.size(); ++heroSeen)
                out << Clock() << " the hero gets letter " << hero->letters[heroSeen].code
                    << " of " << hero->letters[heroSeen].payloadClass.Name() << "\n";
    }

    // Runs whole ticks until the time is reached, so it can overshoot by part of a frame: at 30 ms
    // a tick, one second takes 34 ticks and ends at 1020 ms. The callback comes before each tick,
    // so the world acts on what it has just set.
    void Run(float seconds, const std::function<void()>& each = nullptr) {
        const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
        while (EffectWorld::Now() < until) {
            if (each) each();
            Tick();
        }
    }

    void End() {
        out << "made in all:";
        for (const auto& [name, n] : madeTotal)
            out << " " << n << " " << name;
        out << "\n";
        if (director) out << "the Director counted " << Defeats(*director) << " defeats\n";
    }

private:
    struct Watched {
        std::string name;
        BuckyBug* bug;
        std::string last;
        // Initialised from bug, so it must stay declared after it.
        Smart<Thing> alive{bug};
    };

    // Keyed by serial and not by address, as a new thing may be given the address of a deleted
    // one. Names are copied, so they can still be printed when the thing is gone.
    static std::map<std::int32_t, std::string> Census() {
        std::map<std::int32_t, std::string> things;
        Thing::InstanceList& all = Thing::Instances();
        for (Thing* t = all.HeadInScene(); t; t = Thing::InstanceList::Next(t))
            things[t->Serial()] = t->ItemClass().Name();
        return things;
    }

    EffectWorld& world;
    std::ostream& out;
    std::vector<Watched> bugs;
    DirectorStandIn* director = nullptr;
    HeroStandIn* hero = nullptr;
    std::size_t directorSeen = 0, heroSeen = 0;
    std::map<std::string, int> madeTotal;
};

void Open(const SimOptions& options) {
    // Seeding comes before the world is built, so random draws made during its construction follow
    // the seed too.
    platform::Srand(options.seed);
    RegisterBuckyWorldClasses();
}

} // namespace

void RunBuckyHuntScenario(const SimOptions& options, std::ostream& out) {
    Open(options);
    EffectWorld world(options.frameMs, false);
    LoadBuckyBugParameters();
    Story story(world, out);
    story.WatchDirector(NewDirectorStandIn());
    const Position start(0.0f, 50.0f, 0.0f);
    auto* hero = NewHeroStandIn("hero", start);
    story.WatchHero(hero);
    out << "one bug of each class 150 from a hero who hovers 3 s, flees 3 s, comes back and spits "
           "at the Hard bug\n";
    BuckyBug* bugs[3];
    const char* names[3] = {"easy", "intermediate", "hard"};
    // The Hard bug in the line of the hero's spits.
    constexpr float OFFSETS[3] = {-60.0f, 60.0f, 0.0f};
    // The same index picks the kind, the name and the offset, so the arrays must keep the order of
    // BuckyKind.
    for (int i = 0; i < 3; ++i) {
        bugs[i] = NewBuckyBug(static_cast<BuckyKind>(i),
                              start + EAST * 150.0f + NORTH * OFFSETS[i],
                              Orientation(WEST), NULLVECTOR);
        story.Watch(names[i], bugs[i]);
    }
    // The bug may die during the run, so the callback tests this before aiming.
    const Smart<Thing> hard(bugs[2]);
    int step = 0;
    story.Run(16.0f, [&] {
        const float t = static_cast<float>(EffectWorld::Now()) / 1000.0f;
        Position at = start;
        // The place is computed from the time and not added up, so the path does not depend on the
        // frame length. At 4.5 s the hero is 120 * 1.5 = 180 west, at 6 s 360, at 7.5 s 180 again
        // and at 9 s back at the start.
        if (t > 3.0f && t <= 6.0f) at = start + WEST * (120.0f * (t - 3.0f));
        if (t > 6.0f && t <= 9.0f) at = start + WEST * (120.0f * (9.0f - t));
        hero->SetPlacement(at, Orientation(EAST));
        // From 9 s, a spit at the Hard bug every half second.
        if (t > 9.0f && hard.IsValid() && static_cast<int>(t * 2.0f) > step) {
            step = static_cast<int>(t * 2.0f);
            const Direction aim = hero->DirectionTo(hard.Get());
            // Starts 4 units ahead of the hero along the aim.
            new TolvekSpit(at + aim * 4.0f, Orientation(aim), aim * 80.0f, HERO_SPIT_RANGE);
        }
    });
    story.End();
}

void RunBuckyPackScenario(const SimOptions& options, std::ostream& out) {
    Open(options);
    EffectWorld world(options.frameMs, false);
    LoadBuckyBugParameters();
    Story story(world, out);
    auto* director = NewDirectorStandIn();
    story.WatchDirector(director);
    out << "six bucky bugs 15 apart in a row, letter 3 to the first\n";
    std::vector<BuckyBug*> pack;
    for (int i = 0; i < 6; ++i) {
        // The kinds repeat in the order 0, 1, 2, 0, 1, 2, at x from 0 to 75.
        BuckyBug* bug = NewBuckyBug(static_cast<BuckyKind>(i % 3),
                                    Position(15.0f * static_cast<float>(i), 50.0f, 0.0f),
                                    Orientation(NORTH), NULLVECTOR);
        pack.push_back(bug);
        story.Watch("bug " + std::to_string(i), bug);
    }
    // One tick before the letter puts the starting states of all six bugs in the log, so later
    // lines show what the letter changed.
    story.Tick();
    pack[0]->SendMail(nullptr, 3, StateArgs(), 0.0f);
    story.Run(1.0f);
    story.End();
}

void RunBuckyFoodScenario(const SimOptions& options, std::ostream& out) {
    Open(options);
    EffectWorld world(options.frameMs, false);
    LoadBuckyBugParameters();
    Story story(world, out);
    story.WatchDirector(NewDirectorStandIn());
    out << "two nuts and three Easy bucky bugs: two claim, one loiters; then the first claimer is "
           "shot and a new bug takes its nut\n";
    const Position nut(0.0f, 20.0f, 0.0f);
    new Food1(nut, Orientation(NORTH), 10.0f);
    new Food1(nut + EAST * 100.0f, Orientation(NORTH), 10.0f);
    std::vector<BuckyBug*> bugs;
    for (int i = 0; i < 3; ++i) {
        // The bugs start at x 0, 50 and 100, 60 south of the nuts' row. The outer two face a nut
        // 60 away, while the middle one is about 78 from both.
        bugs.push_back(NewBuckyBug(BuckyKind::EASY, nut + SOUTH * 60.0f + EAST * (50.0f * i),
                                   Orientation(NORTH), NULLVECTOR));
        story.Watch("bug " + std::to_string(i), bugs.back());
    }
    story.Run(4.0f);
    out << Clock() << " letter 0 to bug 0\n";
    bugs[0]->SendMail(nullptr, 0, StateArgs(), 0.0f);
    story.Run(0.5f);
    out << Clock() << " a new bug\n";
    // Starts where bug 0 did, straight south of the first nut.
    story.Watch("bug 3", NewBuckyBug(BuckyKind::EASY, nut + SOUTH * 60.0f, Orientation(NORTH),
                                      NULLVECTOR));
    story.Run(4.0f);
    story.End();
}
