// The area weapons in a scene, headless, on the game's tick and sound system. A narrator compares
// the scene's things after every tick with those before: a frame in which something is created,
// deleted, mailed, pushed (a stand-in's velocity changed) or heard prints its number, the clock
// its handlers saw and the count of visible things, then what happened, and the lines the
// scenario adds. Frames in which nothing happens print nothing.
#include "tools/tvek-sim/WeaponScenarios.h"

#include "effects/BugShield.h"
#include "effects/Glob.h"
#include "effects/Mortar.h"
#include "effects/PesticideCloud.h"
#include "effects/ZapperSpiral.h"
#include "framework/objects/Scene.h"
#include "framework/states/BumpInfo.h"
#include "platform/clock/Clock.h"
#include "rooms/Room.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/CollisionWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/groups/Letters.h"
#include "world/things/VisibleThing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Bounds a run by frames as well as by the clock, so that one with very short frames still ends.
// At 33 ms a frame, a run of 10 s needs only about 300.
constexpr int MOST_FRAMES = 5000;

std::string Text(const Vector& v) {
    std::ostringstream text;
    PrintVector(text, v);
    return text.str();
}

std::string Number(float f) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << f;
    return text.str();
}

// Builds the three decimals digit by digit to keep leading zeros: 12045 gives 12, then 0, 4 and 5,
// so "12.045 s". Expects a time that is not negative.
std::string Seconds(int ms) {
    std::ostringstream text;
    text << ms / 1000 << '.' << (ms % 1000) / 100 << (ms % 100) / 10 << ms % 10 << " s";
    return text.str();
}

// The stand-ins a narrator watches, with their names.
struct Watched {
    Smart<Thing> thing;
    std::string name;
    const std::vector<StandInLetter>* letters;
    MovingThing* moving;
    // How many of the letters have been told already; the next report starts at this index.
    std::size_t lettersSeen = 0;
    Vector velocity;
};

class Narrator {
public:
    // Whatever is in the scene already counts as scenery and is never reported. Things made
    // between here and Run are told in frame 0.
    Narrator(EffectWorld& world, std::ostream& out) : world(world), out(out) {
        for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::Instances().Next(t))
            scenery.push_back(t->Serial());
    }

    template <class S>
    S* Watch(S* standIn) {
        scenery.push_back(standIn->Serial());
        MovingThing* moving = standIn->IsMovingThing();
        // The velocity at this moment is the baseline, so one set after Watch returns is reported
        // as a change.
        watched.push_back({Smart<Thing>(standIn), standIn->name, &standIn->letters, moving, 0,
                           moving ? moving->Velocity() : NULLVECTOR});
        return standIn;
    }

    // Held until the next report. A note is enough by itself to make a frame print.
    void Note(const std::string& line) { events.push_back(line); }

    // Ticks and reports until the clock has passed `seconds` from now or `done` says so; `before`
    // runs before every tick, `after` after it.
    void Run(float seconds, const std::function<bool()>& done,
             const std::function<void()>& before = nullptr,
             const std::function<void()>& after = nullptr) {
        tickClock = EffectWorld::Now();
        // Frame 0 tells what was made, noted or played before the first tick of the run.
        Report(0);
        const int until = EffectWorld::Now() + static_cast<int>(std::lround(seconds * 1000.0f));
        for (int frame = 1; frame <= MOST_FRAMES; ++frame) {
            if (before) before();
            // Read again just before the tick, because the clock has moved on by the time the
            // report is written, and the report should show the time the handlers saw.
            tickClock = EffectWorld::Now();
            world.Tick();
            // Runs before the report, so that its notes are printed with the frame they belong to.
            if (after) after();
            Report(frame);
            // Tested after the report, so the deletion that ends a run is still printed. The clock
            // must go past the limit, not just reach it: 1 s in ticks of 100 ms takes 11 ticks,
            // since the tenth ends exactly on the limit.
            if (EffectWorld::Now() > until || (done && done())) return;
        }
        out << "stopped after " << MOST_FRAMES << " frames at " << Seconds(EffectWorld::Now())
            << '\n';
    }

    void End() { out << "most visible things " << peak << " (a scene allows 250)\n"; }

    // Things that are not scenery and were alive at the last report. Run asks `done` straight
    // after a report, so the count is fresh there.
    int Effects() const { return static_cast<int>(live.size()); }

private:
    // The name and creation time are copied because they are needed for the deletion line, when
    // the thing can no longer be asked.
    struct Seen {
        std::string name;
        int created;
    };

    bool IsScenery(std::int32_t serial) const {
        return std::find(scenery.begin(), scenery.end(), serial) != scenery.end();
    }

    void Report(int frame) {
        // Only the weapons are told of one by one; the puffs, drops, flashes and debris are
        // counted by class.
        std::map<std::string, int> made;
        for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::Instances().Next(t)) {
            if (IsScenery(t->Serial()) || live.count(t->Serial())) continue;
            const std::string cls = t->ItemClass().Name();
            const bool weapon = t->IsA(PESTICIDE_CLOUD_CLASS_ID) || t->IsA(MOM_SPRAY_CLASS_ID) ||
                                t->IsA(BUG_SHIELD_CLASS_ID) || t->IsA(MORTAR_CLASS_ID) ||
                                t->IsA(GLOB_CLASS_ID) || t->IsA(ZAPPER_SPIRAL_CLASS_ID);
            // The number is drawn only for weapons, and the "#" it brings is what marks a weapon
            // when the deletion is told below.
            const Seen seen{weapon ? cls + " #" + std::to_string(++met) : cls,
                            static_cast<int>(t->Created().Milliseconds())};
            if (weapon)
                events.push_back("created " + seen.name + " at " + Text(t->GetPosition()));
            else
                ++made[cls];
            live.emplace(t->Serial(), seen);
        }
        for (const auto& [cls, count] : made)
            events.push_back("created " + std::to_string(count) + " " + cls);
        std::map<std::string, int> ended;
        // Serials are collected first and erased afterwards, since erasing inside the loop over
        // `live` would invalidate its iterator.
        std::vector<std::int32_t> gone;
        for (const auto& [serial, seen] : live)
            if (!Thing::FindLive(serial)) gone.push_back(serial);
        for (std::int32_t serial : gone) {
            // A reference into `live`, so the entry may be erased only after its last use.
            const Seen& seen = live.at(serial);
            if (seen.name.find('#') != std::string::npos)
                events.push_back("deleted " + seen.name + " after " +
                                 Seconds(tickClock - seen.created));
            else
                ++ended[seen.name];
            live.erase(serial);
        }
        for (const auto& [cls, count] : ended)
            events.push_back("deleted " + std::to_string(count) + " " + cls);
        for (Watched& w : watched) {
            if (!w.thing.IsValid()) continue;
            for (; w.lettersSeen < w.letters->size(); ++w.lettersSeen) {
                const StandInLetter& l = (*w.letters)[w.lettersSeen];
                events.push_back(w.name + " got letter " + std::to_string(l.code) + " of " +
                                 l.payloadClass.Name());
            }
            // Compared with the velocity last told, not with a threshold, so a steady push gives a
            // line in every frame and a single one gives one line.
            if (w.moving && w.moving->Velocity() != w.velocity) {
                events.push_back(w.name + " at " + Text(w.thing.Get()->GetPosition()) + " moving " +
                                 Text(w.moving->Velocity()));
                w.velocity = w.moving->Velocity();
            }
        }
        for (const EffectWorld::Played& p : world.Sounds())
            events.push_back("played " + EffectWorld::NameOf(p.sound) +
                             (p.positional ? " at its place" : " plainly"));
        // Cleared even when nothing gets printed, so that a sound is told once.
        world.ClearSounds();
        const int visible = VisibleThing::Instances().CountInScene();
        // Taken before the early return below, so quiet frames count towards the peak too.
        peak = std::max(peak, visible);
        if (events.empty()) return;
        out << "frame " << frame << "  " << Seconds(tickClock) << "  visible " << visible << '\n';
        for (const std::string& e : events)
            out << "  " << e << '\n';
        events.clear();
    }

    EffectWorld& world;
    std::ostream& out;
    // Serials of things that are not told of as created or deleted.
    std::vector<std::int32_t> scenery;
    std::vector<Watched> watched;
    // Things reported as created and not yet as deleted, by serial.
    std::map<std::int32_t, Seen> live;
    std::vector<std::string> events;
    int peak = 0;
    int tickClock = 0;
    // Numbers the weapons in the order they are first seen, across all classes; a number is not
    // used again after a deletion.
    int met = 0;
};

// A glob that tells each contact it is about to read.
class ToldGlob : public Glob {
public:
    ToldGlob(Narrator& story, const Position& where, const Vector& velocity)
        : Glob(where, velocity), story(story) {}

    // Notes the contact before passing it on, so its line comes ahead of anything the glob's own
    // handler brings about. For a unit direction, a z above 0.95 means within about 18 degrees of
    // north.
    void BumpHandler(CharacterStates& states, const BumpInfo& bump) override {
        const Thing* other = bump.other.IsValid() ? bump.other.Get() : nullptr;
        story.Note("the glob is told of a contact of kind " + std::to_string(bump.kind) + " with " +
                   (other ? other->ItemClass().Name() : "a thing gone") + ", direction " +
                   Text(bump.normal) + (bump.normal.z > 0.95f ? " (north: it ends)" : ""));
        Glob::BumpHandler(states, bump);
    }

private:
    Narrator& story;
};

// Notes a change of a value the scenario follows.
template <class T>
void Follow(Narrator& story, T& last, const T& now, const std::string& line) {
    // The caller has built the line by now, changed or not, so whatever it reads must be valid on
    // every call. Start `last` at a value that cannot occur to have the first one told.
    if (now == last) return;
    last = now;
    story.Note(line);
}

} // namespace

// Each pass has a world and a narrator of its own, so numbering, peak and scene start afresh. The
// first pair compares two levels of deadliness on bugs at set distances; the second sprays at a
// far and a near target.
void RunGasScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    for (int deadliness : {0, 1}) {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        const Position centre(0.0f, 50.0f, 0.0f);
        out << "a pesticide cloud of deadliness " << deadliness
            << " among good bugs at 22, 25 and 41.6 and a fixed bug at 22\n";
        story.Watch(NewGoodBugStandIn("good bug at 22", centre + EAST * 22.0f));
        story.Watch(NewGoodBugStandIn("good bug at 25", centre + NORTH * 25.0f));
        story.Watch(NewGoodBugStandIn("good bug at 41.6", centre + WEST * 41.6f));
        story.Watch(NewFixedBugStandIn("fixed bug at 22", centre + SOUTH * 22.0f));
        const Smart<PesticideCloud> cloud(new PesticideCloud(centre, deadliness));
        // Starts at 0, so the cloud's first reach above that is told as a change.
        float reach = 0.0f;
        story.Run(
            6.0f, [&] { return !cloud.IsValid(); }, nullptr,
            [&] {
                if (cloud.IsValid())
                    Follow(story, reach, cloud->GasRadius(),
                           "the cloud's reach is " + Number(cloud->GasRadius()));
            });
        story.End();
    }
    for (float distance : {110.0f, 15.0f}) {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        const Position nozzle(-50.0f, 40.0f, 0.0f);
        out << "Mom's spray at a target " << Number(distance) << " from the nozzle, a hero there\n";
        // The hero stands 5 beyond the target on the same line: 115 and 20 from the nozzle in the
        // two passes.
        story.Watch(NewHeroStandIn("hero", nozzle + EAST * (distance + 5.0f)));
        const Smart<MomSpray> spray(new MomSpray(nozzle, nozzle + EAST * distance));
        Position head = nozzle;
        // Waits for the clouds as well as the spray, so the run does not stop while either kind is
        // still in the scene.
        story.Run(
            6.5f,
            [] {
                return PesticideCloud::Instances().CountInScene() == 0 &&
                       MomSpray::Instances().CountInScene() == 0;
            },
            nullptr,
            [&] {
                if (spray.IsValid())
                    Follow(story, head, spray->SprayPoint(),
                           "the line's head is " + Number((spray->SprayPoint() - nozzle).Length()) +
                               " from the nozzle");
            });
        story.End();
    }
}

// Two separate worlds: one switches the shield off by letter and ends when it is gone, the other
// follows the shield's intent around a hero held inside it and then sends a second hero at it.
void RunShieldScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        const Position centre(0.0f, 50.0f, 0.0f);
        const float r = bugShieldParameters.radius;
        out << "a bug shield of radius " << Number(r)
            << " with a good bug at its centre, a robot bug on its sphere and one inside; "
               "letter 1 at 1.0 s\n";
        story.Watch(NewGoodBugStandIn("bug at the centre", centre));
        story.Watch(NewRoboBugStandIn("robot on the sphere", centre + EAST * r));
        story.Watch(NewRoboBugStandIn("robot inside", centre + WEST * (r / 2.0f)));
        BugShield* shield = new BugShield(centre);
        const Smart<BugShield> alive(shield);
        const int start = EffectWorld::Now();
        bool sent = false;
        story.Run(
            3.0f, [&] { return !alive.IsValid(); },
            [&] {
                // Sent once, before the first tick that finds at least 1000 ms gone: with frames
                // of 33 ms that is at 1023 ms.
                if (!sent && EffectWorld::Now() - start >= 1000) {
                    sent = true;
                    story.Note("the shield button sends letter 1");
                    shield->SendMail(nullptr, BUG_SHIELD_POWER_DOWN, StateArgs(), 0.0f);
                }
            });
        story.End();
    }
    {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        const Position centre(0.0f, 50.0f, 0.0f);
        const Position inside = centre + NORTH * 20.0f;
        out << "a bug shield with a hero held 20 inside it for 3 s, then let go; then a hero "
               "flying at the solid shield\n";
        HeroStandIn* hero = story.Watch(NewHeroStandIn("hero", inside));
        BugShield* shield = new BugShield(centre);
        const int start = EffectWorld::Now();
        // Differs from the intents named below, so that the first one seen is told.
        std::int32_t intent = -2;
        bool thrown = false;
        story.Run(
            7.0f, nullptr,
            [&] {
                // Velocity and place are both reset before every tick, as otherwise a push from
                // the shield would carry the hero off between frames. After 3000 ms he is left to
                // move.
                if (EffectWorld::Now() - start < 3000) {
                    hero->SetVelocity(NULLVECTOR, NULLVECTOR);
                    hero->SetPlacement(inside, Orientation(NORTH));
                }
                // Waits for the shield's own change of intent and not for a fixed time, and
                // `thrown` keeps it to one hero.
                if (!thrown && shield->States()->GetIntent().type == BugShield::SOLID) {
                    thrown = true;
                    story.Note("a hero flies at the shield from the east");
                    // He starts 110 east of the centre. Watch comes before SetVelocity, so the
                    // next report tells of his flight.
                    story.Watch(NewHeroStandIn("flying hero", centre + EAST * 110.0f))
                        ->SetVelocity(WEST * 40.0f, NULLVECTOR);
                }
            },
            [&] {
                const std::int32_t now = shield->States()->GetIntent().type;
                Follow(story, intent, now,
                       now == BugShield::SOLID ? std::string("the shield is solid")
                       : now == BugShield::REPELLING
                           ? std::string("the shield throws")
                           : "the shield's intent is " + std::to_string(now));
            });
        story.End();
    }
}

// Four runs that differ in what the mortar can find to aim at. The target is told at the start and
// whenever it changes, and the mortar's place and velocity about twice a second.
void RunMortarScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    const Position dad(0.0f, 20.0f, 0.0f);
    struct Run {
        const char* what;
        bool hero;
        int grubs;
        bool killTarget;
    };
    for (const Run run :
         {Run{"no hero", false, 0, false}, Run{"a hero and a grub near him", true, 1, false},
          Run{"a hero and three grubs", true, 3, false},
          Run{"a hero deleted in flight", true, 0, true}}) {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        out << "a mortar with " << run.what << "\n";
        const Position at = dad + NORTH * 150.0f + EAST * 60.0f;
        HeroStandIn* hero = run.hero ? story.Watch(NewHeroStandIn("hero", at)) : nullptr;
        const Smart<Thing> heroAlive(hero);
        // Grub 0 stands 20 south of the hero's place, grub 1 stands 300 west of it and grub 2
        // stands 600 west.
        for (int i = 0; i < run.grubs; ++i)
            story.Watch(NewGrubStandIn("grub " + std::to_string(i),
                                       at + (i == 0 ? SOUTH * 20.0f : WEST * (300.0f * i))));
        const Smart<Mortar> mortar(new Mortar(dad, NULLVECTOR));
        std::string target = "none";
        // Finds the target by address among the scene's things before casting it, so a pointer to
        // something no longer in the scene is never followed. The answer is then "?", as it is for
        // a thing that is neither hero nor grub.
        const auto targetName = [&]() -> std::string {
            Thing* t = mortar->Target();
            if (!t) return "none";
            for (Thing* s = Thing::Instances().HeadInScene(); s; s = Thing::Instances().Next(s))
                if (s == t) {
                    if (auto* h = dynamic_cast<HeroStandIn*>(t)) return h->name;
                    if (auto* g = dynamic_cast<GrubStandIn*>(t)) return g->name;
                }
            return "?";
        };
        out << "its target: " << targetName() << "\n";
        target = targetName();
        const int start = EffectWorld::Now();
        // Goes on after the mortar is gone until the things it left behind are gone too, or 10 s
        // have passed.
        story.Run(
            10.0f, [&] { return !mortar.IsValid() && story.Effects() == 0; },
            [&] {
                // Deleting the hero makes `heroAlive` invalid, so this happens once.
                if (run.killTarget && heroAlive.IsValid() && EffectWorld::Now() - start >= 1000) {
                    story.Note("the hero is deleted");
                    delete heroAlive.Get();
                }
            },
            [&] {
                // Must come first: targetName and the notes below all read the mortar.
                if (!mortar.IsValid()) return;
                Follow(story, target, targetName(), "its target is now " + targetName());
                const int t = EffectWorld::Now() - start;
                // True when this tick crossed a multiple of 500 ms. With frames of 33 ms, t = 528
                // gives 1 against 495 / 500 = 0, so a note is made; at 495 both sides are 0.
                if (t / 500 != (t - options.frameMs) / 500)
                    story.Note("the mortar at " + Text(mortar->GetPosition()) + " moving " +
                               Text(mortar->Velocity()));
            });
        story.End();
    }
}

// First a single glob grows as it travels, with its contacts told; then two globs, one fresh and
// one grown, are each touched by a hero, to compare what follows at different sizes.
void RunGlobScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    {
        constexpr int HALLWAY = 6;
        EffectWorld world(options.frameMs, true, HALLWAY);
        Narrator story(world, out);
        out << "a glob thrown north 20 above the hallway's floor, growing against it; each room "
               "contact told\n";
        const Smart<Glob> glob(
            new ToldGlob(story, Position(0.0f, 20.0f, 0.0f), Vector(0.0f, 0.0f, 20.0f)));
        int size = -1;
        story.Run(
            30.0f, [&] { return !glob.IsValid(); }, nullptr,
            [&] {
                if (!glob.IsValid()) return;
                // Only the size is compared. The sphere, mass and place are printed as they stand
                // when it changes, so a moving glob of constant size adds no lines.
                Follow(story, size, glob->Size(),
                       "the glob is size " + std::to_string(glob->Size()) + ", sphere " +
                           Number(glob->BaseProxy().Radius()) + ", mass " + Number(glob->Mass()) +
                           ", at " + Text(glob->GetPosition()));
            });
        if (glob.IsValid())
            out << "the glob is still there at " << Text(glob->GetPosition()) << "\n";
        story.End();
    }
    for (const float grow : {0.0f, 1.5f}) {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        out << "a glob grown for " << Number(grow)
            << " s meets a hero carrying a lit match, a bug standing 100 away\n";
        HeroStandIn* hero =
            story.Watch(NewHeroStandIn("lit-match hero", Position(0.0f, 50.0f, 300.0f), 5));
        auto* glob = new Glob(Position(0.0f, 50.0f, 0.0f), NULLVECTOR);
        const Smart<Glob> alive(glob);
        // These ticks run outside the narrator, so what they make or play is told together in
        // frame 0 of the run below.
        world.Tick();
        world.TickUntil(EffectWorld::Now(), grow);
        // Placed after the growing, from where the glob is now, so that the distance is 100 at the
        // moment of the contact.
        story.Watch(NewGoodBugStandIn("bug 100 away", glob->GetPosition() + WEST * 100.0f));
        out << "the glob is size " << glob->Size() << "; the hero touches it\n";
        // The hero was put 300 north of the glob's start, so the contact is queued by hand in
        // place of a real collision. Only the other thing and its class are filled in.
        BumpInfo bump;
        bump.other = Smart<Thing>(hero);
        bump.otherClass = hero->ItemClass();
        glob->QueueBump(bump);
        story.Run(2.0f, [&] { return !alive.IsValid() && story.Effects() == 0; });
        story.End();
    }
}

void RunSpiralScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    const Position centre(0.0f, 80.0f, 0.0f);
    out << "a zapper spiral with three zappers; the second is deleted at 2.5 s\n";
    // Held as Smart so that the deletion below can be checked and is done only once.
    std::vector<Smart<Thing>> zappers;
    for (int i = 0; i < 3; ++i)
        zappers.emplace_back(NewZapperStandIn("zapper " + std::to_string(i), centre));
    auto* spiral = new ZapperSpiral(centre);
    const int start = EffectWorld::Now();
    std::string points;
    // Describes the whole spiral as one text, which makes any visible change easy to spot by
    // comparison. Changes too small to show at two decimals are not told.
    const auto pointsNow = [&] {
        std::string text;
        // One point is asked for per zapper in the scene, so the list gets shorter when a zapper
        // is deleted.
        const int n = ZapperMember::Instances().CountInScene();
        for (int i = 0; i < n; ++i) {
            Position p;
            spiral->PointAt(static_cast<std::uint16_t>(i), p);
            const Vector d = p - centre;
            // The angle from north towards east, ignoring height: an offset along +x gives 90, and
            // one along -x gives -90, which becomes 270.
            float angle = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
            if (angle < 0.0f) angle += 360.0f;
            text += " " + std::to_string(i) + ": " + Number(angle) + " deg";
        }
        return "radius " + Number(spiral->Radius()) + ", step " +
               Number(spiral->Step() * 180.0f / 3.14159265f) + " deg, points" + text;
    };
    out << pointsNow() << "\n";
    points = pointsNow();
    // There is no early end, so the run lasts its full 6 s and shows the spiral both before and
    // after the deletion.
    story.Run(
        6.0f, nullptr,
        [&] {
            if (zappers[1].IsValid() && EffectWorld::Now() - start >= 2500) {
                story.Note("zapper 1 is deleted");
                delete zappers[1].Get();
            }
        },
        [&] { Follow(story, points, pointsNow(), pointsNow()); });
    story.End();
}
