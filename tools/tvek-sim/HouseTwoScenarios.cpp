// The kitchen's Mom and the attic's Voziriza, Roriro and Vezivo, among stand-ins of the level's
// classes (the Director, the nid's door, Mom's cupboard, trap and can, the
// zappers) and of the hero. Each line is a change of one character (motive, intent, action and
// what she holds), a letter a stand-in got, a voice or what was made, with the clock.
#include "characters/Mom.h"
#include "characters/Roriro.h"
#include "characters/Vezivo.h"
#include "characters/Voziriza.h"
#include "effects/DyingScream.h"
#include "effects/Lightning.h"
#include "effects/PesticideCloud.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/StaticBall.h"
#include "effects/ZapperSpiral.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "platform/clock/Clock.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "tools/tvek-sim/Scenario.h"
#include "world/groups/Letters.h"

#include <bit>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int KITCHEN = 5;
constexpr int ATTIC = 7;

// Each decimal digit is taken from its own remainder, so zeros after the point are kept: 4005 ms
// gives 4, then 0, 0 and 5, told as "4.005 s ".
std::string Clock() {
    const int ms = EffectWorld::Now();
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) +
           std::to_string(ms % 100 / 10) + std::to_string(ms % 10) + " s ";
}

// One character whose states are told as they change.
struct Watched {
    Smart<Thing> thing;
    std::string name;
    // The first element doubles as a mark: Tell sets it to -3 once the thing is gone, so that the
    // end is told a single time.
    std::tuple<int, int, int> last{-2, -2, -2};

    // Compares the three state types with those of the last call and writes a line only when one
    // differs. It sees what stands at the moment of the call, so a state that begins and ends
    // between two calls, or one replaced by another of the same type, leaves no line.
    void Tell(std::ostream& out) {
        if (!thing.IsValid()) {
            if (std::get<0>(last) != -3) out << Clock() << name << " is gone\n";
            std::get<0>(last) = -3;
            return;
        }
        const CharacterStates& st = *thing->States();
        const std::tuple<int, int, int> now{st.GetMotive().type, st.GetIntent().type,
                                            st.GetAction().type};
        if (now == last) return;
        out << Clock() << name << ": motive " << std::get<0>(now) << " intent "
            << std::get<1>(now) << " action " << std::get<2>(now) << "\n";
        last = now;
    }
};

// The sounds started since the last look, by file name.
void TellSounds(EffectWorld& world, std::ostream& out) {
    for (const EffectWorld::Played& p : world.Sounds())
        out << Clock() << "  played " << EffectWorld::NameOf(p.sound) << "\n";
    // Emptied after the telling, or the next tick would tell the same sounds again.
    world.ClearSounds();
}

// The caller keeps seen, one counter for each list, and the list must only grow. With three
// letters and seen at 1, the letters at 1 and 2 are told and seen ends at 3. StandInLetter shows
// its code; other letter types go to the stream as they are.
template <class T>
void TellLetters(const std::vector<T>& letters, std::size_t& seen, const char* who,
                 std::ostream& out) {
    for (; seen < letters.size(); ++seen) {
        if constexpr (std::is_same_v<T, StandInLetter>)
            out << Clock() << who << " letter " << letters[seen].code << "\n";
        else
            out << Clock() << who << " letter " << letters[seen] << "\n";
    }
}

// The things of a class made since the last look.
template <class T>
int Made(int& before) {
    // This is the growth of the count in the scene, not a tally of creations: one made and one
    // gone between two looks gives 0. A fall also gives 0 but still lowers before, so counts of 5,
    // 3 and 4 in turn tell 1 at the last look.
    const int now = T::Instances().CountInScene();
    const int made = now > before ? now - before : 0;
    before = now;
    return made;
}

// Kept at file scope because the lambda given to newestMomCupboard captures nothing and reads it
// from here. RunMomScenario sets it before the first tick and clears it at its end.
FixedBugStandIn* momCupboard = nullptr;

// The hero stand-in moved to a point and held there.
void Hold(Thing* hero, const Position& at) {
    // A thing that is no MovingThing is left where it is.
    if (MovingThing* m = hero->AsMovingThing()) {
        m->SetPlacement(at, Orientation());
        // Both velocities are cleared as well, or the hero would drift on from the new point with
        // its old speed.
        m->SetVelocity(NULLVECTOR, NULLVECTOR);
    }
}

} // namespace

void RunMomScenario(const SimOptions& options, std::ostream& out) {
    RegisterGrubWorldClasses();
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, false, KITCHEN);
    LoadMomParameters();
    const MomParameters& p = momParameters;
    MomCalls& calls = TheMomCalls();
    // A copy, not a reference: calls refers to the shared table itself, which the next lines
    // overwrite.
    const MomCalls level = calls; // the level flow's own, given back at the end
    calls.cupboardClass = FIXED_BUG_STAND_IN_CLASS_ID;
    calls.newMouseTrap = [](const Position& at, const Orientation&, std::int32_t,
                            std::int32_t) -> Thing* { return NewFixedBugStandIn("trap", at); };
    calls.newSprayCan = [](const Position& at, const Orientation&) -> Thing* {
        return NewFixedBugStandIn("can", at);
    };
    calls.newestMomCupboard = []() -> Thing* { return momCupboard; };
    momCupboard = NewFixedBugStandIn("cupboard", p.cupboardSpot + EAST * 60.0f);
    auto* door = new NidDoorStandIn(p.doorSpot + WEST * 40.0f, Orientation(EAST), false);
    Smart<Thing> hero(NewHeroStandIn("hero", p.kitchenSpot + SOUTH * 400.0f, 1));
    Watched mom{Smart<Thing>(new Mom(Position(0.0f, 78.5f, -561.0f), Orientation(NORTH))),
                "Mom"};
    out << "Mom arrives at 0 78.5 -561; her cupboard spot " << p.cupboardSpot.x << ' '
        << p.cupboardSpot.y << ' ' << p.cupboardSpot.z << ", her post " << p.postSpot.x << ' '
        << p.postSpot.y << ' ' << p.postSpot.z << "\n";
    struct Step {
        float at;
        const char* what;
    };
    // The row's index is the case number in the switch below, so a row put in or moved needs the
    // cases renumbered. Times must rise, since only the row at next is compared with the clock.
    const Step steps[] = {
        {12.0f, "the hero comes to her at the cupboard"},
        {30.0f, "the hero hovers by the trap"},
        {40.0f, "the hero carries cheese by the door"},
        {55.0f, "the hero carries cheese across the kitchen"},
        {65.0f, "the hero flies into her"},
        {85.0f, "the hero kisses her"},
    };
    std::size_t next = 0, cupboardSeen = 0, doorSeen = 0;
    // sprays is the count Made compares with and falls when sprays vanish; spraysMade only adds
    // up, for the last line.
    int sprays = 0, spraysMade = 0;
    bool heldCan = false;
    const int until = static_cast<int>(95.0f * 1000.0f);
    while (EffectWorld::Now() <= until) {
        world.Tick();
        auto* m = dynamic_cast<Mom*>(mom.thing.Get());
        if (next < std::size(steps) && EffectWorld::Now() >= static_cast<int>(steps[next].at * 1000)) {
            out << Clock() << steps[next].what << "\n";
            switch (next) {
            case 0:
                // This is 30 units inside greetRange, measured from where she stands now.
                Hold(hero.Get(), m->GetPosition() + WEST * (p.greetRange - 30.0f));
                break;
            case 1:
                Hold(hero.Get(), p.mouseTrapSpot + UP * 20.0f + SOUTH * 10.0f);
                break;
            case 2:
            case 3: {
                delete hero.Get();
                const Position at = next == 2 ? door->GetPosition() + NORTH * 30.0f
                                              : p.kitchenSpot + SOUTH * 320.0f;
                hero = Smart<Thing>(NewHeroStandIn("hero", at, Mom::HERO_CARRIES_CHEESE));
                break;
            }
            case 4: {
                delete hero.Get();
                // From 60 units away at a speed of 60, the hero would reach her in about a second
                // if she stood still and nothing slowed it.
                auto* h = NewHeroStandIn("hero", m->GetPosition() + WEST * 60.0f, 1);
                h->SetVelocity(EAST * 60.0f, NULLVECTOR);
                hero = Smart<Thing>(h);
                break;
            }
            case 5:
                // The kiss is only a letter of code 2 with the hero as sender; the hero need not
                // touch her.
                m->SendMail(hero.Get(), 2, StateArgs(), 0.0f);
                break;
            default:
                break;
            }
            // Raised after the switch, because the cases for the cheese still read next to choose
            // the place.
            ++next;
        }
        mom.Tell(out);
        if (m->HasSprayCan() != heldCan) {
            heldCan = m->HasSprayCan();
            out << Clock() << "Mom " << (heldCan ? "holds her can" : "has no can") << "\n";
        }
        TellSounds(world, out);
        TellLetters(momCupboard->letters, cupboardSeen, "cupboard", out);
        TellLetters(door->letters, doorSeen, "door", out);
        if (const int made = Made<MomSpray>(sprays); made > 0) {
            spraysMade += made;
            // Only the spray at the tail of the scene's list has its place told, even when several
            // were made in this tick; the total above counts them all.
            const Position& at =
                MomSpray::Of(MomSpray::Instances().TailIn(CurrentSceneIndex()))->GetPosition();
            out << Clock() << "a spray at " << static_cast<int>(at.x) << ' '
                << static_cast<int>(at.y) << ' ' << static_cast<int>(at.z) << "\n";
        }
    }
    auto* m = dynamic_cast<Mom*>(mom.thing.Get());
    out << "Mom's trap " << (m->MouseTrapHeld().IsValid() ? "set" : "not set") << ", sprays "
        << spraysMade << "\n";
    calls = level;
    momCupboard = nullptr;
}

// Plays a chain in which each stage opens the next: the zappers fall, Vezivo are released, the
// hero zaps them until none is left, then Roriro alone is drawn to spit, to flee and at last is
// salted. Flags and due times carry the stages from tick to tick.
void RunAtticScenario(const SimOptions& options, std::ostream& out) {
    RegisterGrubWorldClasses();
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, false, ATTIC);
    LoadVozirizaParameters();
    LoadVezivoParameters();
    LoadRoriroParameters();
    LoadSpiralParameters();
    const RoriroParameters& p = roriroParameters;
    auto* director = NewDirectorStandIn();
    const Position vozirizaAt(-300.0f, 60.0f, 250.0f);
    Watched voziriza{Smart<Thing>(new Voziriza(vozirizaAt, Orientation(SOUTH))), "Voziriza"};
    new ZapperSpiral(vozirizaAt + UP * 10.0f);
    std::vector<Smart<Thing>> zappers;
    // They stand 60, 90 and 120 units east of Voziriza.
    for (int i = 0; i < 3; ++i)
        zappers.emplace_back(NewZapperStandIn("zapper " + std::to_string(i),
                                              vozirizaAt + EAST * (60.0f + 30.0f * i)));
    Watched roriro{Smart<Thing>(new Roriro(p.homeSpot, Orientation(SOUTH))), "Roriro"};
    Smart<Thing> hero(NewHeroStandIn("hero", Position(0.0f, 100.0f, 300.0f), 1));
    std::vector<Watched> vezivo;
    out << "Voziriza, three zappers and their spiral; Roriro at home " << p.homeSpot.x << ' '
        << p.homeSpot.y << ' ' << p.homeSpot.z << ", " << p.hitPoints << " points\n";
    std::size_t directorSeen = 0;
    int shrapnel = 0, screams = 0, spits = 0, released = 0, balls = 0, lightnings = 0;
    bool remindedOfSalt = false, spat = false, fled = false;
    // nextSalt at 0 means that no salting is due yet; the hint for salt sets it.
    float nextZapperDeath = 4.0f, nextZap = 0.0f, nextSalt = 0.0f, aloneAt = 0.0f;
    const int until = 150 * 1000;
    while (EffectWorld::Now() <= until && roriro.thing.IsValid()) {
        world.Tick();
        const float now = static_cast<float>(EffectWorld::Now()) * 0.001f;
        auto* r = dynamic_cast<Roriro*>(roriro.thing.Get());
        // The zappers fall one after another, each telling Roriro and the Director.
        if (!zappers.empty() && now >= nextZapperDeath) {
            out << Clock() << "a zapper is destroyed\n";
            delete zappers.back().Get();
            zappers.pop_back();
            r->SendMail(nullptr, 8, StateArgs(), 0.0f);
            director->SendMail(nullptr, 5, StateArgs(), 0.0f);
            nextZapperDeath = now + 4.0f;
            // Every death moves the first zap back. With deaths near 4, 8 and 12 s, the hero zaps
            // no sooner than about 24 s.
            nextZap = now + 12.0f;
        }
        if (const int made = Made<Vezivo>(released); made > 0) {
            out << Clock() << made << " Vezivo released\n";
            // Made has just stored the scene's count in released, which bounds the list. If three
            // come at the first release, they are named Vezivo 0 to Vezivo 2.
            for (auto* v = Vezivo::Instances().HeadInScene(); v; v = Vezivo::InstanceList::Next(v))
                if (vezivo.size() < static_cast<std::size_t>(released))
                    vezivo.push_back({Smart<Thing>(Vezivo::Of(v)),
                                      "Vezivo " + std::to_string(vezivo.size())});
            Hold(hero.Get(), p.homeSpot + NORTH * (p.alarmRange - 40.0f));
            out << Clock() << "the hero comes near Roriro\n";
        }
        // The hero zaps the Vezivo one by one, from a distance.
        if (zappers.empty() && !vezivo.empty() && !remindedOfSalt && now >= nextZap) {
            for (Watched& w : vezivo)
                if (w.thing.IsValid()) {
                    // The first one still valid is hit and the loop stops, so one that survives is
                    // hit again 2 s later before the next has its turn.
                    out << Clock() << "the hero zaps " << w.name << "\n";
                    w.thing->SendMail(hero.Get(), 0, StateArgs(), 0.0f);
                    break;
                }
            nextZap = now + 2.0f;
            // Back to the point where the hero began, away from the place near Roriro's home.
            Hold(hero.Get(), Position(0.0f, 100.0f, 300.0f));
        }
        // The Director's part: with no Vezivo left it has Voziriza remind the hero of salt.
        if (!vezivo.empty() && !remindedOfSalt && Vezivo::Instances().CountInScene() == 0) {
            // The flag lets this happen once and opens the later stages. The test for a list that
            // is not empty matters too, as the count is also 0 before the first release.
            remindedOfSalt = true;
            // The later times hang on this one. If he is alone at 40 s, the hero comes into
            // spitting range at 48 s, close at 56 s, and salt is due from 60 s.
            aloneAt = now;
            out << Clock() << "the Director asks Voziriza for the salt hint\n";
            voziriza.thing->SendMail(director, TELL_TOLVEK_TO_USE_SALT, StateArgs(), 0.0f);
            nextSalt = now + 20.0f;
        }
        // Alone, Roriro spits at the hero within his range and flees him nearer.
        if (remindedOfSalt && !spat && now >= aloneAt + 8.0f) {
            spat = true;
            // Halfway between the two ranges: with 100 and 300 the hero would stand 200 units off,
            // past the first and within the second.
            Hold(hero.Get(), r->GetPosition() + SOUTH * (0.5f * (p.fleeRange + p.spitRange)));
            out << Clock() << "the hero comes within Roriro's spit\n";
        }
        if (remindedOfSalt && !fled && now >= aloneAt + 16.0f) {
            fled = true;
            Hold(hero.Get(), r->GetPosition() + SOUTH * (0.5f * p.fleeRange));
            out << Clock() << "the hero comes close to Roriro\n";
        }
        // Alone, Roriro is salted every 5 s, from 20 s on, from just ahead of where he flies.
        if (remindedOfSalt && r->hitPoints.points > 0 && nextSalt > 0.0f && now >= nextSalt &&
            r->States()->PreviousMotive().type == Roriro::ALONE) {
            // The two figures fit together: salt falling at 120 units a second crosses these 12
            // units in 0.1 s, the same time ahead for which his place is predicted.
            const Position from = r->PredictPosition(0.1f) + UP * 12.0f;
            new SaltSpit(from, Orientation(DOWN), DOWN * 120.0f, 40.0f);
            out << Clock() << "a salt spit at Roriro\n";
            // Counted from the salting itself, so when he is in another motive at the due time,
            // the salt comes on the first tick that finds him alone.
            nextSalt = now + 5.0f;
        }
        voziriza.Tell(out);
        roriro.Tell(out);
        for (Watched& w : vezivo)
            w.Tell(out);
        TellSounds(world, out);
        TellLetters(director->letters, directorSeen, "Director", out);
        // All five counts are taken before the test. Called inside it, the later ones would be
        // skipped once an earlier one was above 0, and their old counts would be told in a wrong
        // tick.
        const int made = Made<Shrapnel>(shrapnel);
        const int cries = Made<DyingScream>(screams);
        const int slugs = Made<RoboSpit>(spits);
        const int ball = Made<StaticBall>(balls);
        const int bolts = Made<Lightning>(lightnings);
        if (made > 0 || cries > 0 || slugs > 0 || ball > 0 || bolts > 0)
            out << Clock() << "made: " << made << " shrapnel, " << cries << " dying scream, "
                << slugs << " slug, " << ball << " static ball, " << bolts << " lightning\n";
        // A letter of code 7 as the Director's newest ends the run early; it has already been told
        // above.
        if (!director->letters.empty() && director->letters.back().code == 7) break;
    }
    auto* r = dynamic_cast<Roriro*>(roriro.thing.Get());
    out << "Roriro's points " << r->hitPoints.points << "; Vezivo left "
        << Vezivo::Instances().CountInScene() << "\n";
}
