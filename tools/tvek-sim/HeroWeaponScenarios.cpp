// The hero's attacks, headless, from the install tree's Exe: hero-attack taps button 0 at a
// villain stand-in 5 ahead (two zaps, then a punch once the zaps are spent), at nothing (three
// salt spits, then a plain spit) and at a Voziriza stand-in (a kiss with 4 zings); hero-goobed
// sends a robot spit at the hovering hero every second until it dies; hero-pickups puts each
// power-up and food at the hero, with low meters and with full ones; hero-items carries a cheese
// and matches, hands them in and loses them.
#include "tools/tvek-sim/HeroScenarios.h"

#include "characters/Tolvek.h"
#include "effects/Buzz.h"
#include "effects/Cheese.h"
#include "effects/Food.h"
#include "effects/Glob.h"
#include "effects/Lightning.h"
#include "effects/Poof.h"
#include "effects/RoboSpit.h"
#include "effects/SaltPile.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MotiveState.h"
#include "framework/time/FrameTiming.h"
#include "robobugs/Zap.h"
#include "testkit/standins/HeroStandIns.h"
#include "testkit/worlds/HeroWorld.h"

#include <bit>
#include <filesystem>
#include <iomanip>
#include <ostream>

namespace {

template <class T>
int MadeIn(std::uint32_t frame) {
    int n = 0;
    auto& list = T::Instances();
    for (T* t = T::Of(list.HeadInScene()); t; t = T::Of(list.Next(t)))
        n += t->CreatedFrame() == frame ? 1 : 0;
    return n;
}

const char* ActionName(std::int32_t action) {
    switch (action) {
    case Tolvek::SPIT:
        return "spit";
    case Tolvek::PUNCH:
        return "punch";
    case Tolvek::ZAP:
        return "zap";
    case Tolvek::KISS:
        return "kiss";
    default:
        return nullptr;
    }
}

template <class Target>
void WriteLetters(std::ostream& out, const char* who, Target* target, std::size_t& seen) {
    if (!target) return;
    for (; seen < target->letters.size(); ++seen) {
        const StandInLetter& l = target->letters[seen];
        out << "  " << who << " gets letter " << l.code << " from " << l.senderClass.Name();
        if (l.code == 2) out << " payload " << std::bit_cast<float>(l.value);
        out << '\n';
    }
}

} // namespace

void RunHeroAttackScenario(const SimOptions& options, std::ostream& out) {
    RegisterHeroStandInClasses();
    // Taps at 0.5, 1.5, 2.5 (the villain), 3.5 to 6.5 (nothing), 7.5 (Voziriza).
    std::vector<InputStep> track;
    for (int i = 0; i < 8; ++i) {
        track.push_back({0.5f + static_cast<float>(i), 0, 0, 0, 1});
        track.push_back({0.55f + static_cast<float>(i), 0, 0, 0, 0});
    }
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = 3;
    o.handicap = Handicap::HARD;
    o.zaps = 2;
    HeroWorld world(std::filesystem::current_path().parent_path(), o, track);
    NewListeningDirector(&out);
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    out << std::fixed << std::setprecision(3);
    auto* villain =
        NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, Position(0.0f, 100.0f, 5.0f), 10.0f);
    std::size_t villainSeen = 0, vozirizaSeen = 0;
    KissTarget* voziriza = nullptr;
    Smart<Thing> villainHandle(villain);
    out << "a villain 5 ahead; the hero has " << hero.GetZaps() << " zaps\n";
    const int frames = options.frameMs > 0 ? 8500 / options.frameMs : 1;
    std::int32_t last = -1;
    for (int frame = 1; frame <= frames; ++frame) {
        const int now = gameClock.Milliseconds();
        if (villainHandle.IsValid() && now >= 3000) {
            delete villain;
            villain = nullptr;
            out << "at " << now << " ms the villain is taken away; 3 salt spits given\n";
            hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
            hero.saltSpits.SetPoints(3);
            hero.States()->SetHandlerContext(0);
        }
        if (!voziriza && now >= 7000) {
            voziriza = NewHeroTarget<KissTarget>(VOZIRIZA_CLASS_ID,
                                                 hero.RelativePosition(5.0f, 0.0f, 0.0f), 10.0f);
            hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
            hero.zings.SetPoints(4);
            hero.States()->SetHandlerContext(0);
            out << "at " << now << " ms a Voziriza 5 ahead; the hero has 4 zings\n";
        }
        const std::uint32_t tick = frameCounter;
        world.Tick();
        const std::int32_t action = hero.States()->GetAction().type;
        if (action != last && ActionName(action)) {
            out << "at " << gameClock.Milliseconds() << " ms: " << ActionName(action) << "; zaps "
                << hero.GetZaps() << " zings " << hero.GetZings() << " salt spits "
                << hero.saltSpits.points << "; made: " << MadeIn<Zap>(tick) << " zap, "
                << MadeIn<SaltSpit>(tick) << " salt spit, " << MadeIn<TolvekSpit>(tick)
                << " spit\n";
            if (villain && action == Tolvek::PUNCH) {
                const Vector& v = villain->Velocity();
                out << "  the villain is knocked away at (" << v.x << ", " << v.y << ", " << v.z
                    << ")\n";
            }
        }
        last = action;
        const int pieces = MadeIn<Lightning>(tick);
        if (pieces > 0) out << "  a chain of " << pieces << " lightning pieces\n";
        if (villainHandle.IsValid()) WriteLetters(out, "the villain", villain, villainSeen);
        WriteLetters(out, "Voziriza", voziriza, vozirizaSeen);
    }
    out << "zingsGained " << hero.zingsGained << '\n';
    delete voziriza;
}

// A robot spit every second at the hovering hero, from 10 ahead at 40 units a second, until the
// hero is gone: two zings lost to light bumps, goobed (steering halved for 5 s), a life lost,
// blinking, and death with a poof and the Director's letter 1.
void RunHeroGoobedScenario(const SimOptions& options, std::ostream& out) {
    RegisterHeroStandInClasses();
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = 3;
    o.handicap = Handicap::HARD;
    o.lives = 1;
    o.zings = 2;
    HeroWorld world(std::filesystem::current_path().parent_path(), o);
    NewListeningDirector(&out);
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    const Smart<Thing> alive(&hero);
    out << std::fixed << std::setprecision(3);
    out << "a hovering hero with " << hero.GetLives() << " spare life and " << hero.GetZings()
        << " zings\n";
    const int frames = options.frameMs > 0 ? 30000 / options.frameMs : 1;
    int nextSpit = 500;
    std::int32_t lastIntent = -1, lastAction = -1;
    int lastZings = hero.GetZings(), lastLives = hero.GetLives();
    for (int frame = 1; frame <= frames && alive.IsValid(); ++frame) {
        const int now = gameClock.Milliseconds();
        if (now >= nextSpit) {
            nextSpit += 1000;
            const Position from = hero.GetPosition() + Vector(0.0f, 0.0f, 10.0f);
            new RoboSpit(from, Orientation(SOUTH), SOUTH * 40.0f, 100.0f, 0);
            out << "at " << now << " ms a robot spit\n";
        }
        world.Tick();
        if (!alive.IsValid()) {
            out << "at " << gameClock.Milliseconds() << " ms the hero is gone; poofs: "
                << Poof::Instances().CountInScene() << '\n';
            // Its last letter reaches the Director.
            for (int i = 0; i < 3; ++i)
                world.Tick();
            break;
        }
        const std::int32_t intent = hero.States()->GetIntent().type;
        const std::int32_t action = hero.States()->GetAction().type;
        if (intent != lastIntent || action != lastAction || hero.GetZings() != lastZings ||
            hero.GetLives() != lastLives) {
            out << "at " << gameClock.Milliseconds() << " ms intent " << intent << " action "
                << action << " zings " << hero.GetZings() << " lives " << hero.GetLives()
                << (hero.BaseModel().IsVisible() ? "" : " (hidden)") << '\n';
            lastIntent = intent;
            lastAction = action;
            lastZings = hero.GetZings();
            lastLives = hero.GetLives();
        }
    }
    // Spits still flying go with the world.
}

// The pick-ups one after another where the hovering hero is, first with low meters, then with
// full ones: what each meter becomes, whether the pick-up is taken, the Director's letters.
void RunHeroPickupsScenario(const SimOptions& options, std::ostream& out) {
    RegisterHeroStandInClasses();
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = 3;
    o.handicap = Handicap::HARD;
    o.lives = 1;
    HeroWorld world(std::filesystem::current_path().parent_path(), o);
    NewListeningDirector(&out);
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    for (int i = 0; i < 5; ++i)
        world.Tick();
    struct Row {
        const char* name;
        Thing* (*make)(const Position&);
    };
    const Row rows[] = {
        {"Zing", [](const Position& p) -> Thing* { return new Zing(p, UP); }},
        {"Buzz", [](const Position& p) -> Thing* { return new Buzz(p, UP); }},
        {"Food1", [](const Position& p) -> Thing* { return new Food1(p, Orientation(), 0.0f); }},
        {"Food2", [](const Position& p) -> Thing* { return new Food2(p); }},
        {"Food3", [](const Position& p) -> Thing* { return new Food3(p); }},
        {"SaltPile",
         [](const Position& p) -> Thing* { return new SaltPile(p, Orientation()); }},
    };
    for (bool full : {false, true}) {
        hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
        hero.lives.SetPoints(full ? 9 : 1);
        hero.zings.SetPoints(full ? 9 : 0);
        hero.zaps.SetPoints(full ? 9 : 0);
        hero.saltSpits.SetPoints(full ? 10 : 0);
        hero.States()->SetHandlerContext(0);
        out << (full ? "full meters\n" : "low meters\n");
        for (const Row& row : rows) {
            const Smart<Thing> thing(row.make(hero.GetPosition()));
            out << "a " << row.name << " at the hero\n";
            for (int i = 0; i < 4; ++i)
                world.Tick();
            out << "  lives " << hero.GetLives() << " zings " << hero.GetZings() << " zaps "
                << hero.GetZaps() << " salt spits " << hero.saltSpits.points << "; the "
                << row.name << (thing.IsValid() ? " is still there" : " is taken")
                << (hero.IsSoundPlaying() ? ", the hero's sound playing" : "") << '\n';
            if (thing.IsValid()) delete thing.Get();
            for (int i = 0; i < 30; ++i)
                world.Tick();
        }
    }
}

namespace {

void WriteHero(std::ostream& out, Tolvek& hero, const char* what) {
    out << "at " << gameClock.Milliseconds() << " ms " << what << ": intent "
        << hero.States()->GetIntent().type << " zings " << hero.GetZings() << " lives "
        << hero.GetLives() << "; cheeses " << Cheese::Instances().CountInScene() << '\n';
}

// A contact of the hero with a zone, as the collision pass reports a touch.
void Touch(Tolvek& hero, Thing& zone) {
    BumpInfo bump;
    bump.kind = 1;
    bump.otherClass = zone.ItemClass();
    bump.other = Smart<Thing>(&zone);
    hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
    hero.BumpHandler(*hero.States(), bump);
    hero.States()->SetHandlerContext(0);
}

} // namespace

// The carried items: a cheese picked up by touch and dropped by a hit, a trap's cheese, a match
// by letter 17 lit by letter 18 that burns out after 68 s, a stand-in nid's door handing out a
// match (its zone's touch as the collision pass reports it), and a glob knocking a lit match
// away.
void RunHeroItemsScenario(const SimOptions& options, std::ostream& out) {
    RegisterHeroStandInClasses();
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = 3;
    o.handicap = Handicap::HARD;
    o.lives = 3;
    o.zings = 2;
    HeroWorld world(std::filesystem::current_path().parent_path(), o);
    NewListeningDirector(&out);
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    const auto ticks = [&](int ms) {
        const int until = gameClock.Milliseconds() + ms;
        while (gameClock.Milliseconds() < until)
            world.Tick();
    };
    const auto letter = [&](Thing* sender, std::int32_t code) {
        hero.SendMail(sender, code, StateArgs(), 0.0f);
        ticks(200);
    };
    ticks(300);
    WriteHero(out, hero, "start");

    new Cheese(hero.GetPosition(), Orientation(), Cheese::RESTING);
    ticks(200);
    WriteHero(out, hero, "a cheese put at the hero");
    hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
    hero.TakeHit(ClassID());
    hero.States()->SetHandlerContext(0);
    WriteHero(out, hero, "a hit");
    // Away from the dropped cheese, which it would take back at once.
    hero.Place(hero.GetPosition() + Vector(50.0f, 0.0f, 0.0f), hero.GetOrientation());
    ticks(200);

    auto* trap = NewHeroTarget<TrapStandIn>(MOUSE_TRAP_CLASS_ID,
                                            hero.RelativePosition(20.0f, 0.0f, 0.0f), 0.0f);
    trap->SendMail(nullptr, 0, StateArgs(), 0.0f);
    hero.SendMail(trap, 2, StateArgs(), 0.0f);
    ticks(300);
    WriteHero(out, hero, "a trap offers its cheese");
    for (const StandInLetter& l : trap->letters)
        if (l.code == 1) out << "  the trap gets letter 1 from " << l.senderClass.Name() << '\n';
    // The trap snaps: the hit its letter 3 makes.
    hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
    hero.TakeHit(MOUSE_TRAP_CLASS_ID);
    hero.States()->SetHandlerContext(0);
    // Away from the dropped cheese, which it would take back at once.
    hero.Place(hero.GetPosition() + Vector(50.0f, 0.0f, 0.0f), hero.GetOrientation());
    ticks(200);
    WriteHero(out, hero, "the trap snaps");
    ticks(5000);

    letter(nullptr, 17);
    WriteHero(out, hero, "letter 17");
    letter(nullptr, 18);
    WriteHero(out, hero, "letter 18");
    const int lit = gameClock.Milliseconds();
    while (hero.States()->GetIntent().type == Tolvek::CARRYING_LIT_MATCH &&
           gameClock.Milliseconds() - lit < 70000)
        world.Tick();
    WriteHero(out, hero, "the match burnt out");
    ticks(200);

    auto* door = NewHeroTarget<DoorForHero>(NID_DOOR_CLASS_ID,
                                            hero.RelativePosition(40.0f, 0.0f, 0.0f), 0.0f, 5);
    auto* zone = NewHeroTarget<TrapStandIn>(NID_DOOR_ZONE_CLASS_ID,
                                            hero.RelativePosition(30.0f, 0.0f, 0.0f), 0.0f);
    ticks(100);
    Touch(hero, *zone);
    ticks(200);
    WriteHero(out, hero, "the door zone touched, the door handing out matches");
    Touch(hero, *zone);
    ticks(200);
    WriteHero(out, hero, "touched again with the match, the door still handing out: nothing");
    for (const StandInLetter& l : door->letters)
        out << "  the door gets letter " << l.code << " from " << l.senderClass.Name() << '\n';
    delete zone;
    delete door;

    letter(nullptr, 18);
    WriteHero(out, hero, "letter 18");
    new Glob(hero.GetPosition() + Vector(0.0f, 0.0f, 3.0f), SOUTH * 20.0f);
    ticks(600);
    WriteHero(out, hero, "a glob thrown at the hero");
}
