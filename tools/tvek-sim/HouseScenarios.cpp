// The house characters' scenarios, in their rooms, with a hero stand-in (a Tolvek that moves only
// as it is put and pushed) and the Director stand-in that keeps its letters. Each line is a
// change of a character (motive, intent, action), a sound it started, a letter to the Director
// or another stand-in, or what was made, with the clock.
//
//   davur:  Davur's room. Davur throws bugs at Vudade; a punch on Vudade from afar, then pings
//           distract Davur, who shoots volleys; a zap makes him cry; two more punches free
//           Vudade, who crawls out and tells the Director.
//   dad:    the living room. A robot spit startles Dad (the shield, the button's letter, the easy
//           bucky bug's letter); bumps while the shield stands change nothing; the button drops
//           the shield; an easy bucky bug startles him again; the Director's letter 0 wakes him
//           to fire mortars, its letter 1 puts him back to sleep.
//   nid:    the pipes. The hero flies east along the pipes past the eight advice spots with Nid
//           hovering beside it: the advice, the follow-ups, and a hard bump on the way.
#include "characters/Dad.h"
#include "characters/Davur.h"
#include "characters/Nid.h"
#include "characters/Vudade.h"
#include "effects/BugShield.h"
#include "effects/LaserBeam.h"
#include "effects/Mortar.h"
#include "effects/Ping.h"
#include "effects/RoboSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "platform/clock/Clock.h"
#include "robobugs/BuckyBug.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/HouseWorld.h"
#include "tools/tvek-sim/Scenario.h"
#include "world/groups/Letters.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Clock() {
    const int ms = EffectWorld::Now();
    std::ostringstream text;
    text << std::setw(3) << ms / 1000 << '.' << std::setfill('0') << std::setw(3) << ms % 1000
         << ' ';
    return text.str();
}

// A character whose changes of state are told.
struct Watched {
    Smart<Thing> thing;
    std::string name;
    std::tuple<int, int, int> last{-2, -2, -2};
};

// What a scenario tells every tick: the watched characters' states, the sounds, the letters of
// the Director stand-in and how many things of the counted classes are made.
class Teller {
public:
    Teller(EffectWorld& world, std::ostream& out, DirectorStandIn* director)
        : world(world), out(out), director(director) {}

    void Watch(Thing* thing, std::string name) {
        watched.push_back({Smart<Thing>(thing), std::move(name)});
    }
    void Count(const ClassID& id, std::string name) { counted.push_back({id, std::move(name), 0}); }
    // A sound not told (one that repeats all the time).
    void Quiet(std::string name) { quiet.push_back(std::move(name)); }

    void Tell() {
        for (Watched& w : watched) {
            if (!w.thing.IsValid()) continue;
            const CharacterStates& st = *w.thing->States();
            const std::tuple<int, int, int> now{st.GetMotive().type, st.GetIntent().type,
                                                st.GetAction().type};
            if (now == w.last) continue;
            out << Clock() << w.name << ": motive " << std::get<0>(now) << " intent "
                << std::get<1>(now) << " action " << std::get<2>(now) << "\n";
            w.last = now;
        }
        const auto& sounds = world.Sounds();
        for (; soundsSeen < sounds.size(); ++soundsSeen) {
            const std::string name = EffectWorld::NameOf(sounds[soundsSeen].sound);
            if (std::find(quiet.begin(), quiet.end(), name) == quiet.end())
                out << Clock() << "sound " << name << "\n";
        }
        for (; lettersSeen < director->letters.size(); ++lettersSeen)
            out << Clock() << "Director letter " << director->letters[lettersSeen].code << "\n";
        for (auto& [id, name, seen] : counted) {
            int n = 0;
            for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::InstanceList::Next(t))
                n += t->ItemClass() == id && t->Serial() > seen;
            int newest = seen;
            for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::InstanceList::Next(t))
                if (t->ItemClass() == id && t->Serial() > newest) newest = t->Serial();
            if (n > 0) out << Clock() << "made " << n << ' ' << name << "\n";
            seen = newest;
        }
    }
    // Ticks, telling, until the clock has passed the seconds since the start of the world.
    void Until(float seconds) {
        while (EffectWorld::Now() < static_cast<int>(seconds * 1000.0f)) {
            world.Tick();
            Tell();
        }
    }

private:
    EffectWorld& world;
    std::ostream& out;
    DirectorStandIn* director;
    std::vector<Watched> watched;
    std::vector<std::tuple<ClassID, std::string, int>> counted;
    std::vector<std::string> quiet;
    std::size_t soundsSeen = 0;
    std::size_t lettersSeen = 0;
};

void Mail(Thing* to, std::int32_t code, Thing* from, std::ostream& out, const char* what,
          const StateArgs& args = StateArgs()) {
    out << Clock() << what << "\n";
    to->SendMail(from, code, args, 0.0f);
}

constexpr int DAVUR_ROOM = 4;
constexpr int LIVING_ROOM = 3;
constexpr int PIPES = 1;

} // namespace

void RunDavurScenario(const SimOptions& options, std::ostream& out) {
    RegisterHouseWorldClasses();
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, true, DAVUR_ROOM);
    LoadHouseWorldParameters();
    auto* director = NewDirectorStandIn();
    const Position davurAt(0.0f, 35.0f, 0.0f);
    auto* davur = new Davur(davurAt, Orientation(NORTH));
    auto* vudade = new Vudade(davurAt + EAST * 150.0f + DOWN * 25.0f, Orientation(WEST));
    auto* hero = NewHeroStandIn("hero", davurAt + NORTH * 60.0f + EAST * 200.0f);
    out << "Davur at 0 35 0 facing north, Vudade 150 east of him, the hero 200 east and 60 "
           "north; punchesToFree "
        << vudadeParameters.punchesToFree << "\n";
    Teller teller(world, out, director);
    teller.Watch(davur, "Davur");
    teller.Watch(vudade, "Vudade");
    teller.Count(INTERMEDIATE_BUCKY_BUG_CLASS_ID, "intermediate bucky bug(s)");
    teller.Count(LASER_BEAM_CLASS_ID, "laser beam(s)");
    StateArgs ping;
    ping.value = std::bit_cast<std::int32_t>(0.6f);
    auto still = [&] {
        hero->SetPlacement(davurAt + NORTH * 60.0f + EAST * 200.0f, Orientation(WEST));
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
    };
    teller.Until(20.0f);
    Mail(davur, DAVUR_PINGED, nullptr, out, "a ping before any punch", ping);
    teller.Until(21.0f);
    Mail(vudade, 1, hero, out, "the hero punches Vudade from afar");
    teller.Until(22.0f);
    still();
    Mail(davur, DAVUR_PINGED, nullptr, out, "a ping", ping);
    teller.Until(26.0f);
    Mail(davur, DAVUR_PINGED, nullptr, out, "another ping", ping);
    teller.Until(32.0f);
    Mail(davur, 0, hero, out, "the hero zaps Davur");
    teller.Until(40.0f);
    for (int i = 0; i < 2; ++i) {
        still();
        Mail(vudade, 1, hero, out, "the hero punches Vudade from afar");
        teller.Until(41.0f + static_cast<float>(i));
    }
    teller.Until(52.0f);
    Mail(davur, DAVUR_PINGED, nullptr, out, "a ping with Vudade gone, the hero behind", ping);
    hero->SetPlacement(davurAt + SOUTH * 150.0f, Orientation(NORTH));
    teller.Until(60.0f);
    out << Clock() << "Vudade's punches " << vudade->punches << ", health " << vudade->health.points
        << ", signal 0 " << vudade->TestSignal(0) << "\n";
}

namespace {

constinit ClassID DAD_SCENARIO_BUTTON_CLASS_ID;

// The living room's shield button as the scenario has it: a thing of the class "ShieldButton"
// that tells its letters and, pressed, mails the newest bug shield letter 1.
class DadScenarioButton : public Agent {
public:
    explicit DadScenarioButton(std::ostream& out) : out(out) {
        static const MotiveState WAIT(0, 0.0f);
        States()->NewMotive(WAIT);
        SetItemClass(DAD_SCENARIO_BUTTON_CLASS_ID, HandlerFlagsOf<DadScenarioButton>());
        EndConstruction();
    }
    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        out << Clock() << "button letter " << letter.code << "\n";
    }
    void Press() {
        auto* shield = BugShield::Instances().TailIn(CurrentSceneIndex());
        if (shield) BugShield::Of(shield)->SendMail(this, BUG_SHIELD_POWER_DOWN, StateArgs(), 0.0f);
    }
    std::ostream& out;
};

} // namespace

void RunDadScenario(const SimOptions& options, std::ostream& out) {
    RegisterHouseWorldClasses();
    static const bool registered =
        (DAD_SCENARIO_BUTTON_CLASS_ID.Register("ShieldButton", ITEM), true);
    (void)registered;
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, true, LIVING_ROOM);
    LoadHouseWorldParameters();
    auto* director = NewDirectorStandIn();
    auto* button = new DadScenarioButton(out);
    const Position dadAt(0.0f, 75.0f, 0.0f);
    auto* dad = new Dad(dadAt, Orientation(NORTH));
    auto* hero = NewHeroStandIn("hero", dadAt + NORTH * 300.0f + UP * 60.0f);
    auto* bug = new EasyBuckyBug(dadAt + EAST * 400.0f, Orientation(WEST), NULLVECTOR);
    out << "Dad at 0 75 0 facing north, the hero 300 north of him, an easy bucky bug 400 east\n";
    Teller teller(world, out, director);
    teller.Watch(dad, "Dad");
    teller.Watch(bug, "easy bucky bug");
    teller.Quiet("bks_fly01");
    teller.Count(BUG_SHIELD_CLASS_ID, "bug shield");
    teller.Count(MORTAR_CLASS_ID, "mortar(s)");
    auto bump = [&](const ClassID& c, const char* what) {
        out << Clock() << what << "\n";
        BumpInfo info;
        info.otherClass = c;
        dad->QueueBump(info);
    };
    teller.Until(5.0f);
    out << Clock() << "a robot spit flies at Dad\n";
    new RoboSpit(dadAt + NORTH * 60.0f, Orientation(SOUTH), SOUTH * 120.0f, 100.0f, 0);
    teller.Until(12.0f);
    bump(TOLVEK_SPIT_CLASS_ID, "a spit while the shield stands");
    teller.Until(14.0f);
    out << Clock() << "the hero presses the button\n";
    button->Press();
    teller.Until(22.0f);
    bump(EASY_BUCKY_BUG_CLASS_ID, "an easy bucky bug bumps him");
    teller.Until(30.0f);
    Mail(dad, 0, director, out, "the Director: ten loads, wake up");
    teller.Until(32.0f);
    Mail(dad, 0, director, out, "the Director again: wake up");
    teller.Until(50.0f);
    Mail(dad, 1, director, out, "the Director: a grub died, calm down");
    teller.Until(52.0f);
    Mail(dad, 1, director, out, "the Director again: calm down");
    teller.Until(58.0f);
    (void)hero;
}

void RunNidScenario(const SimOptions& options, std::ostream& out) {
    RegisterHouseWorldClasses();
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, true, PIPES);
    LoadHouseWorldParameters();
    auto* director = NewDirectorStandIn();
    const Position start = nidParameters.adviceSpots[0] + WEST * 80.0f;
    auto* hero = NewHeroStandIn("hero", start, 1);
    auto* nid = new Nid(start + EAST * 5.0f + UP * 3.0f, Orientation(EAST));
    out << "the hero flies east at 40 along the pipes from " << start.x << ' ' << start.y << ' '
        << start.z << "; the spots at x";
    for (const Position& p : nidParameters.adviceSpots)
        out << ' ' << p.x;
    out << ", advice within " << nidParameters.adviceRange << "\n";
    Teller teller(world, out, director);
    teller.Watch(nid, "Nid");
    std::int32_t lastAdvice = -1;
    bool bumpedSilent = false, bumpedAdvising = false;
    const float end = nidParameters.adviceSpots[NID_ADVICE_SPOTS - 1].x + 80.0f;
    while (hero->GetPosition().x < end && EffectWorld::Now() < 90000) {
        hero->SetPlacement(hero->GetPosition(), Orientation(EAST));
        hero->SetVelocity(EAST * 40.0f, NULLVECTOR);
        world.Tick();
        teller.Tell();
        if (nid->lastAdvice != lastAdvice) {
            lastAdvice = nid->lastAdvice;
            out << Clock() << "advice at spot " << lastAdvice << ", Nid "
                << static_cast<int>((nid->GetPosition() - hero->GetPosition()).Length())
                << " from the hero\n";
        }
        // A hard bump once Nid is silent after spot 4, and one during the advice at spot 6.
        const bool silentAfter4 = lastAdvice == 4 && !nid->IsSoundPlaying();
        const bool advising6 = lastAdvice == 6 && nid->States()->GetIntent().type == Nid::ADVICE;
        if ((!bumpedSilent && silentAfter4) || (!bumpedAdvising && advising6)) {
            out << Clock() << "the hero bumps Nid hard" << (advising6 ? " during the advice" : "")
                << "\n";
            BumpInfo info;
            info.otherClass = TOLVEK_CLASS_ID;
            info.impulse = nidParameters.hitImpulse * 2.0f;
            nid->QueueBump(info);
            (advising6 ? bumpedAdvising : bumpedSilent) = true;
        }
    }
    hero->SetVelocity(NULLVECTOR, NULLVECTOR);
    teller.Until(static_cast<float>(EffectWorld::Now()) / 1000.0f + 8.0f);
    out << Clock() << "the hero is at x " << static_cast<int>(hero->GetPosition().x) << ", Nid "
        << static_cast<int>((nid->GetPosition() - hero->GetPosition()).Length()) << " from it\n";
}
