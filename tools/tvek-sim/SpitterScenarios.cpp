#include "tools/tvek-sim/SpitterScenarios.h"

#include "effects/RoboSpit.h"
#include "effects/TolvekSpit.h"
#include "platform/clock/Clock.h"
#include "render/models/Model.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/StatSpitter.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/SpitterStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/groups/ObjectGroups.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The game clock's milliseconds as seconds in a field of 7: 6000 gives "  6.000", so the lines
// stay aligned up to 999.999 s.
std::string Clock() {
    char text[32];
    std::snprintf(text, sizeof text, "%7.3f", static_cast<double>(EffectWorld::Now()) / 1000.0);
    return text;
}

int ShownVisual(VisibleThing& thing) {
    for (unsigned v = 0; v < 5; ++v)
        if (thing.BaseModel().IsVisualShown(v)) return static_cast<int>(v);
    return -1;
}

// What a scenario prints each tick: each watched thing's states (and, for a turret or a base,
// its visual) as they change, the Director's and the hero's letters, and what is made and gone
// by class.
class Story {
public:
    Story(EffectWorld& world, std::ostream& out) : world(world), out(out) {}

    // The empty last state differs from whatever the first tick finds, so each watched thing
    // prints its state then.
    void Watch(std::string name, Thing* thing) { watched.push_back({std::move(name), thing, ""}); }
    void WatchDirector(DirectorStandIn* d) { director = d; }
    void WatchHero(HeroStandIn* h) { hero = h; }

    // The census is taken right before and right after the world's tick. What the scenario's
    // function makes between ticks is in the first census already and isn't counted as made; a
    // thing made and gone within one tick is in neither. Serial numbers are compared, as a new
    // thing may get a dead one's address.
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
        for (const auto& [name, n] : gone)
            if (name.find("Spitter") != std::string::npos)
                out << Clock() << " gone " << n << " " << name << "\n";
        for (Watched& w : watched) {
            std::string now = "gone";
            // The handle is asked first: w.thing is a bare pointer and may not be followed once
            // its thing is deleted. "gone" is printed once, as it equals the last text from the
            // next tick on. A living thing must have states, since States() is followed without a
            // test.
            if (w.alive.IsValid()) {
                const CharacterStates& s = *w.thing->States();
                now = "motive " + std::to_string(s.GetMotive().type) + " intent " +
                      std::to_string(s.GetIntent().type) + " action " +
                      std::to_string(s.GetAction().type);
                if (w.thing->ItemClass() == STAT_SPITTER_BASE_CLASS_ID ||
                    dynamic_cast<StatSpitter*>(w.thing))
                    now += " visual " +
                           std::to_string(ShownVisual(*dynamic_cast<VisibleThing*>(w.thing)));
            }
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
                    << "\n";
    }

    // Ends after the first tick that reaches the time by the game clock. The function runs before
    // the tick, so what it does is in place when the tick begins, and it gets the clock's reading,
    // not the time since Run began.
    void Run(float seconds, const std::function<void(float)>& each = nullptr) {
        const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
        while (EffectWorld::Now() < until) {
            if (each) each(static_cast<float>(EffectWorld::Now()) / 1000.0f);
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
        Thing* thing;
        std::string last;
        Smart<Thing> alive{thing};
    };

    // Class names are copied while the things live, since a thing missing from the later census
    // can't be asked for its name any more.
    static std::map<std::int32_t, std::string> Census() {
        std::map<std::int32_t, std::string> things;
        Thing::InstanceList& all = Thing::Instances();
        for (Thing* t = all.HeadInScene(); t; t = Thing::InstanceList::Next(t))
            things[t->Serial()] = t->ItemClass().Name();
        return things;
    }

    EffectWorld& world;
    std::ostream& out;
    std::vector<Watched> watched;
    DirectorStandIn* director = nullptr;
    HeroStandIn* hero = nullptr;
    std::size_t directorSeen = 0, heroSeen = 0;
    std::map<std::string, int> madeTotal;
};

void Open(const SimOptions& options) {
    platform::Srand(options.seed);
    RegisterSpitterWorldClasses();
}

void LoadBlocks() {
    LoadBuckyBugParameters();
    LoadAttackSpitterParameters();
    LoadStatSpitterParameters();
}

constexpr float HERO_SPIT_SPEED = 80.0f;

// The hero's spit from where he is at where the spitter will be when it gets there (it flies on
// as it flies now).
void SpitAt(HeroStandIn& hero, AttackSpitter& target) {
    // The time to the target's present place, not to the meeting point, so the lead is an
    // approximation: 40 away gives 0.5 s, and a target moving at 10 is aimed at 5 ahead of where
    // it is.
    const float flight = (target.GetPosition() - hero.GetPosition()).Length() / HERO_SPIT_SPEED;
    const Direction aim(target.GetPosition() + target.Velocity() * flight - hero.GetPosition());
    new TolvekSpit(hero.GetPosition() + aim * 4.0f, Orientation(aim), aim * HERO_SPIT_SPEED,
                   HERO_SPIT_RANGE);
}

// A spot behind a piece of the garage's furniture as seen from `from`: the far side of the
// first piece the line from `from` to it crosses; the piece's own position when none does.
Position HidingPlace(const Position& from) {
    // The looker, a spitter at `from`, does the sight test on the probe, which is moved from spot
    // to spot. Both are deleted before the return, so they take no part in the scenario.
    auto* probe = NewHeroStandIn("probe", from);
    AttackSpitter* looker = NewAttackSpitter(SpitterKind::HARD, from, Orientation(NORTH), NULLVECTOR);
    const Smart<Thing> target(probe);
    Position spot;
    bool found = false;
    for (auto* m = AllFurniture::Instances().HeadInScene(); m && !found;
         m = AllFurniture::InstanceList::Next(m)) {
        const Position piece = AllFurniture::Of(m)->GetPosition();
        for (float up = 10.0f; up <= 80.0f && !found; up += 10.0f) {
            // Height is left out, so the 40 beyond the piece are measured level. A piece less than
            // 1 away in that plane gives no usable direction and is skipped.
            const Vector away = Vector(piece.x - from.x, 0.0f, piece.z - from.z);
            if (away.SquaredLength() < 1.0f) continue;
            spot = piece + UP * up + Direction(away) * 40.0f;
            probe->SetPlacement(spot, Orientation(NORTH));
            // The first hidden spot ends both loops and stays in spot; when none is hidden, spot
            // holds the last one tried.
            found = !looker->IsLineClearOfFurniture(target);
        }
    }
    delete looker;
    delete probe;
    return spot;
}

} // namespace

void RunSpitterDuelScenario(const SimOptions& options, std::ostream& out) {
    Open(options);
    EffectWorld world(options.frameMs, true);
    LoadBlocks();
    Story story(world, out);
    story.WatchDirector(NewDirectorStandIn());
    const Position open(0.0f, 120.0f, -150.0f);
    // The place is tested from the middle spitter's starting point; the other two start 60 to
    // either side of it.
    const Position hide = HidingPlace(open + NORTH * 200.0f);
    auto* hero = NewHeroStandIn("hero", open);
    story.WatchHero(hero);
    out << "one attack spitter of each member 200 north of a hero who hovers in the open 6 s, "
           "hides behind furniture at ("
        << hide.x << ", " << hide.y << ", " << hide.z
        << ") 6 s, comes back and punches each, then spits at the two left from 30 away\n";
    const char* names[3] = {"easy", "intermediate", "hard"};
    std::vector<Smart<Thing>> spitters;
    // i picks the kind, the name and the place, so names must keep the order of SpitterKind. The
    // three stand at -60, 0 and +60 east.
    for (int i = 0; i < 3; ++i) {
        AttackSpitter* s = NewAttackSpitter(static_cast<SpitterKind>(i),
                                            open + NORTH * 200.0f + EAST * (60.0f * (i - 1)),
                                            Orientation(SOUTH), NULLVECTOR);
        spitters.emplace_back(s);
        story.Watch(names[i], s);
    }
    // Counted here because Story doesn't count them: SpitAt makes them before the tick's first
    // census.
    int spitsMade = 0;
    int punched = 0;
    int lastSpit = 0;
    int spatAt = -1;
    story.Run(30.0f, [&](float t) {
        Position at = open;
        if (t >= 6.0f && t < 12.0f) at = hide;
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        hero->SetPlacement(at, Orientation(NORTH));
        // At 13 s he punches each in turn, a second apart.
        if (t >= 13.0f + static_cast<float>(punched) && punched < 3) {
            // A spitter already gone loses its turn without a line; punched goes up all the same,
            // so the turns stay at 13, 14 and 15 s.
            if (spitters[punched].IsValid()) {
                out << Clock() << " the hero punches " << names[punched] << "\n";
                // Letter 1 is the punch; RunTurretScenario sends 0 for a zap.
                spitters[punched]->SendMail(hero, 1, StateArgs(), 0.0f);
            }
            ++punched;
        }
        // From 18 s he spits every half second at the first spitter still there, from 30 away
        // on its side towards the open: the Intermediate drifts far after its punch. The Hard
        // one's turn comes at 24 s at the latest; it meets every spit without being told.
        if (t >= 18.0f) {
            // The Easy one, 0, is never picked. If the Intermediate is gone before 24 s, the
            // search goes on to the Hard one at once; with both gone, which ends as 3 and he stays
            // in the open without spitting.
            int which = t < 24.0f ? 1 : 2;
            while (which < 3 && !spitters[which].IsValid())
                ++which;
            if (which < 3) {
                auto* target = dynamic_cast<AttackSpitter*>(spitters[which].Get());
                if (which != spatAt) {
                    spatAt = which;
                    out << Clock() << " the hero spits at " << names[which] << "\n";
                }
                const Direction back(open - target->GetPosition());
                // Replaces the placement made above for this tick. From 30 away SpitAt reckons
                // with 30 / 80 = 0.375 s of flight.
                hero->SetPlacement(target->GetPosition() + back * 30.0f, Orientation(NORTH));
                // Counts half seconds: 18.0 up to 18.5 gives 36, and 18.5 gives 37. Each number
                // allows one spit, however many ticks fall within it.
                if (static_cast<int>(t * 2.0f) > lastSpit) {
                    lastSpit = static_cast<int>(t * 2.0f);
                    SpitAt(*hero, *target);
                    ++spitsMade;
                }
            }
        }
    });
    out << "the hero spat " << spitsMade << " times\n";
    story.End();
}

void RunTurretScenario(const SimOptions& options, std::ostream& out) {
    Open(options);
    EffectWorld world(options.frameMs, false);
    LoadBlocks();
    Story story(world, out);
    story.WatchDirector(NewDirectorStandIn());
    const Position middle(0.0f, 100.0f, 0.0f);
    auto* hero = NewHeroStandIn("hero", middle + NORTH * 120.0f);
    story.WatchHero(hero);
    out << "one stat spitter of each member on its base, 80 apart; the hero circles at 120 at "
           "heights 0, +60, -80 (4 s each); a match falls in range at 12 s and is gone at 16 s; "
           "the hero punches each at 17 s, zaps each at 20 s; then 30 s of regrowth\n";
    const char* names[3] = {"easy", "intermediate", "hard"};
    std::vector<Smart<Thing>> turrets;
    for (int i = 0; i < 3; ++i) {
        const Position at = middle + EAST * (80.0f * static_cast<float>(i - 1));
        // Base and spitter are watched apart, as the base may outlast its spitter. A spitter made
        // later isn't watched; it shows among the things made.
        auto* base = new StatSpitterBase(at, Orientation(NORTH), i);
        story.Watch(std::string(names[i]) + " base", base);
        StatSpitter* s = NewStatSpitter(static_cast<TurretKind>(i), at, Orientation(NORTH));
        turrets.emplace_back(s);
        story.Watch(names[i], s);
    }
    TurretMatch* match = nullptr;
    bool matchGone = false, punched = false, zapped = false;
    float lastAim = 0.0f;
    story.Run(52.0f, [&](float t) {
        if (t < 12.0f) {
            const float height = t < 4.0f ? 0.0f : t < 8.0f ? 60.0f : -80.0f;
            // One turn takes 8 s, so each height lasts half a turn: 0 and -80 on the +x side, +60
            // on the -x side.
            const float a = t * TWO_PI / 8.0f;
            // The derivative of the placement below, so that velocity and path agree: 120 * 2 pi /
            // 8, about 94 a second.
            hero->SetVelocity(Vector(std::cos(a), 0.0f, -std::sin(a)) * (120.0f * TWO_PI / 8.0f),
                              NULLVECTOR);
            hero->SetPlacement(middle + Vector(std::sin(a) * 120.0f, height, std::cos(a) * 120.0f),
                               Orientation(NORTH));
        }
        // matchGone keeps a second match from falling once match is null again after 16 s.
        if (t >= 12.0f && !match && !matchGone) {
            match = NewTurretMatch(middle + SOUTH * 60.0f + UP * 40.0f, 30.0f);
            out << Clock() << " a match falls south of the row\n";
        }
        if (t >= 16.0f && match) {
            delete match;
            match = nullptr;
            matchGone = true;
            out << Clock() << " the match is gone\n";
        }
        // The flag makes this a single event, as the function runs before each tick. turrets holds
        // the spitters without their bases, so the bases get no letter.
        if (t >= 17.0f && !punched) {
            punched = true;
            for (const Smart<Thing>& s : turrets)
                if (s.IsValid()) s->SendMail(hero, 1, StateArgs(), 0.0f);
            out << Clock() << " the hero punches each\n";
        }
        if (t >= 20.0f && !zapped) {
            zapped = true;
            for (const Smart<Thing>& s : turrets)
                if (s.IsValid()) s->SendMail(hero, 0, StateArgs(), 0.0f);
            out << Clock() << " the hero zaps each\n";
        }
        // Each half second the turrets' aim: the angle of their forward direction from north
        // about the vertical, and its rise.
        if (t >= lastAim + 0.5f && t < 20.0f) {
            lastAim = t;
            out << Clock() << " aim";
            for (int i = 0; i < 3; ++i) {
                if (!turrets[i].IsValid()) continue;
                const Direction f = turrets[i]->GetOrientation().forward;
                char text[64];
                // Degrees with their sign: a forward of (0.71, 0, 0.71) prints +45/+0, one
                // straight along +x prints +90/+0.
                std::snprintf(text, sizeof text, " %s %+.0f/%+.0f", names[i],
                              static_cast<double>(std::atan2(f.x, f.z) * 360.0f / TWO_PI),
                              static_cast<double>(std::asin(f.y) * 360.0f / TWO_PI));
                out << text;
            }
            out << "\n";
        }
    });
    story.End();
}

void RunGarageScenario(const SimOptions& options, std::ostream& out) {
    Open(options);
    EffectWorld world(options.frameMs, true);
    HeroStandIn* hero = BuildGarageCrowd(true);
    auto* director = dynamic_cast<DirectorStandIn*>(NewestDirector());
    out << "the garage: 6 Easy stat spitters on bases, 10 Easy attack spitters, 10 Easy bucky "
           "bugs, 5 Food1 and the hero hovering in the middle, five minutes; every 10 s what is "
           "left and what was made\n";
    std::map<std::string, int> made;
    std::map<std::int32_t, std::string> before;
    const auto census = [] {
        std::map<std::int32_t, std::string> things;
        for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::InstanceList::Next(t))
            things[t->Serial()] = t->ItemClass().Name();
        return things;
    };
    // Taken after the crowd is built, so that what stood there at the start isn't counted as made.
    before = census();
    int next = 10000;
    const int start = EffectWorld::Now();
    while (EffectWorld::Now() < start + 300000) {
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        hero->SetPlacement(GARAGE_MIDDLE, Orientation(NORTH));
        world.Tick();
        const auto after = census();
        for (const auto& [serial, name] : after)
            if (!before.count(serial)) ++made[name];
        before = after;
        // The check follows the tick, so the tick that reaches 300 s still prints its line before
        // the loop ends: thirty lines with the default frame time.
        if (EffectWorld::Now() - start >= next) {
            next += 10000;
            out << Clock() << " stat " << EasyStatSpitter::Instances().CountInScene() << " bases "
                << StatSpitterBase::Instances().CountInScene() << " attack "
                << EasyAttackSpitter::Instances().CountInScene() << " bucky "
                << EasyBuckyBug::Instances().CountInScene() << " spits in flight "
                << RoboSpit::Instances().CountInScene() << " hero's letters "
                << hero->letters.size() << " defeats " << Defeats(*director) << "\n";
        }
    }
    out << "made in all:";
    for (const auto& [name, n] : made)
        out << " " << n << " " << name;
    out << "\n";
}
