// The passing effects in a scene, headless, on the game's tick and sound system. A narrator
// compares the scene's things during and after every tick with those before: a frame in which
// something is created (where it stands and how it moves before its first motion step), pushed
// (a bystander's impulse as the tick turns it into velocity), moved by a contact, heard or
// deleted prints its number, the clock its handlers saw, and the count of visible things after
// it, then what happened. Frames in which nothing happens print nothing; ages are on the clock of
// the frame that deleted the thing.
#include "tools/tvek-sim/EffectScenarios.h"

#include "data/files/GameData.h"
#include "effects/AnimatedSprite.h"
#include "effects/BigShrapnel.h"
#include "effects/Buzz.h"
#include "effects/Cheese.h"
#include "effects/Cloud.h"
#include "effects/DyingScream.h"
#include "effects/Explosion.h"
#include "effects/Fire.h"
#include "effects/Food.h"
#include "effects/LaserBeam.h"
#include "effects/Lightning.h"
#include "effects/MultipleExplosion.h"
#include "effects/NuclearExplosion.h"
#include "effects/Ping.h"
#include "effects/Poof.h"
#include "effects/RoboSpit.h"
#include "effects/SaltPile.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/Smoke.h"
#include "effects/Spray.h"
#include "effects/StaticBall.h"
#include "effects/StaticShield.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "framework/objects/Scene.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "render/images/RenderImage.h"
#include "testkit/standins/EffectStandIns.h"
#include "testkit/worlds/CollisionWorld.h"
#include "testkit/worlds/EffectWorld.h"
#include "world/things/MovingThing.h"
#include "world/things/VisibleThing.h"
#include "world/tick/TickHooks.h"

#include <algorithm>
#include <bit>
#include <iomanip>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A run stops here whatever happens (a frame time of 0 leaves the clock where it is).
constexpr int MOST_FRAMES = 3000;

std::string Text(const Vector& v) {
    std::ostringstream text;
    PrintVector(text, v);
    return text.str();
}

// Built from integer digits, so nothing is rounded: 2005 ms gives 2, then 0, 0 and 5, read as
// "2.005 s". The time must not be negative, since the remainders would then carry signs of their
// own.
std::string Seconds(int ms) {
    std::ostringstream text;
    text << ms / 1000 << '.' << (ms % 1000) / 100 << (ms % 100) / 10 << ms % 10 << " s";
    return text.str();
}

class Narrator;
// The narrator at work. The tick hook and NoEffects have no other way to reach it, so there can be
// one Narrator at a time.
Narrator* narrator = nullptr;

// Tells the story of one world by comparing the live things with a map keyed by serial number.
// Lines gather in `events` from the tick hook, from Note and from Report, and are printed together
// when the frame ends. It must be made after the world and before the scenario's own things, which
// would otherwise count as scenery.
class Narrator {
public:
    // What stands in the world now is scenery and is not told of.
    Narrator(EffectWorld& world, std::ostream& out) : world(world), out(out) {
        for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::Instances().Next(t))
            scenery.push_back(t->Serial());
        narrator = this;
        // Before the velocity step: what the state pass made still stands where it was made, and
        // the impulses of this frame are not spent yet.
        TheTickHooks().observe = [](TickStep step, const Thing*) {
            // NoteCreated skips what it already knows, but NoteImpulses remembers nothing, so
            // answering further steps of the same tick would tell an impulse more than once.
            if (step != TickStep::FORCES) return;
            narrator->NoteCreated();
            narrator->NoteImpulses();
        };
    }
    // Unhooks itself so that no later tick calls into a dead narrator. In the scenarios the world
    // is declared first and therefore outlives it.
    ~Narrator() {
        TheTickHooks().observe = nullptr;
        narrator = nullptr;
    }

    // A line of its own about a thing, printed with the frame.
    void Note(const std::string& line) { events.push_back(line); }

    // Reports what was made before the first tick as frame 0, then ticks and reports until the
    // clock has passed `seconds` from now or `done` says so after a frame; `before` runs before
    // every tick, `after` after it.
    void Run(float seconds, const std::function<bool()>& done,
             const std::function<void()>& before = nullptr,
             const std::function<void()>& after = nullptr) {
        tickClock = EffectWorld::Now();
        Report(0);
        // The run ends when the clock is beyond this, not when it reaches it: 2.0 s from clock 0
        // in frames of 100 ms still continues at 2000 ms and ends after the tick that reaches 2100
        // ms.
        const int until = EffectWorld::Now() + static_cast<int>(std::lround(seconds * 1000.0f));
        for (int frame = 1; frame <= MOST_FRAMES; ++frame) {
            if (before) before();
            // Taken before the tick moves the clock on, so it is the time the handlers see. Ages
            // and the frame's heading are reckoned from it.
            tickClock = EffectWorld::Now();
            world.Tick();
            // Runs before Report so that the notes it makes are printed under the frame they
            // belong to.
            if (after) after();
            Report(frame);
            // Asked after Report has brought the list of live things up to date, which NoEffects
            // relies on. At least one tick therefore runs, even if `done` would hold from the
            // start.
            if (EffectWorld::Now() > until || done()) return;
        }
        out << "stopped after " << MOST_FRAMES << " frames at " << Seconds(EffectWorld::Now())
            << '\n';
    }

    void End() { out << "most visible things " << peak << " (a scene allows 250)\n"; }

    // The effects of the scene other than the scenery.
    int Effects() const { return static_cast<int>(live.size()); }

private:
    // What is still needed once the thing itself is gone: its name for the "deleted" line and its
    // creation time in milliseconds for its age.
    struct Seen {
        std::string name;
        int created;
    };

    void NoteImpulses() {
        Bystander::InstanceList& players = Bystander::Instances();
        for (auto* m = players.HeadInScene(); m; m = players.Next(m)) {
            Bystander* b = Bystander::Of(m);
            if (b->impulse != NULLVECTOR) Note(b->name + " pushed by " + Text(b->impulse));
        }
    }

    bool IsScenery(std::int32_t serial) const {
        return std::find(scenery.begin(), scenery.end(), serial) != scenery.end();
    }

    // The class and the thing's number in the order the story met them, the same on every run.
    std::string NameOf(Thing* t) {
        // Each call uses up a number, so a thing must be named once and the name kept, as
        // NoteCreated does in `live`.
        std::string name = std::string(t->ItemClass().Name()) + " #" + std::to_string(++met);
        if (auto* b = dynamic_cast<Bystander*>(t)) name = b->name + " (" + name + ")";
        return name;
    }

    // The things that are not known yet.
    void NoteCreated() {
        // Called from the hook in mid-tick and again by Report, which picks up what appeared after
        // the velocity step. Entry into `live` keeps a thing from being told twice. A thing that
        // comes and goes between two of these looks leaves no line.
        for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::Instances().Next(t)) {
            if (IsScenery(t->Serial()) || live.count(t->Serial())) continue;
            const Seen seen{NameOf(t), t->Created().Milliseconds()};
            std::string line = "created " + seen.name + " at " + Text(t->GetPosition());
            if (MovingThing* m = t->IsMovingThing())
                if (m->Velocity() != NULLVECTOR) line += " moving " + Text(m->Velocity());
            events.push_back(line);
            live.emplace(t->Serial(), seen);
        }
    }

    // Closes a frame. The lines appear in the order they were added: first the hook's, then the
    // notes of the `after` callback, then late creations, deletions, changed bystander velocities
    // and sounds.
    void Report(int frame) {
        NoteCreated();
        // Collected first and erased in a second loop, because erasing from the map while walking
        // it would invalidate the iterator in use.
        std::vector<std::int32_t> gone;
        for (const auto& [serial, seen] : live)
            if (!Thing::FindLive(serial)) gone.push_back(serial);
        for (std::int32_t serial : gone) {
            events.push_back("deleted " + live.at(serial).name + " after " +
                             Seconds(tickClock - live.at(serial).created));
            live.erase(serial);
        }
        Bystander::InstanceList& players = Bystander::Instances();
        for (auto* m = players.HeadInScene(); m; m = players.Next(m)) {
            Bystander* b = Bystander::Of(m);
            Vector& last = velocities[b->Serial()];
            // An exact comparison, so even a slight change of velocity is told, while a bystander
            // that coasts or stands still adds no line.
            if (b->Velocity() != last)
                events.push_back(b->name + " at " + Text(b->GetPosition()) + " moving " +
                                 Text(b->Velocity()));
            last = b->Velocity();
        }
        // The power is cut to the first four characters of its text, not rounded. The world keeps
        // its list of played sounds, so it is cleared afterwards to keep them out of the next
        // frame.
        for (const EffectWorld::Played& p : world.Sounds())
            events.push_back("played " + EffectWorld::NameOf(p.sound) +
                             (p.positional ? " at its place" : " plainly") + ", power " +
                             std::to_string(p.power).substr(0, 4));
        world.ClearSounds();
        const int visible = VisibleThing::Instances().CountInScene();
        // Updated before the early return, so that silent frames count towards the peak too.
        // Scenery is included, unlike in Effects().
        peak = std::max(peak, visible);
        if (events.empty()) return;
        out << "frame " << frame << "  " << Seconds(tickClock) << "  visible " << visible << '\n';
        for (const std::string& e : events)
            out << "  " << e << '\n';
        events.clear();
    }

    EffectWorld& world;
    std::ostream& out;
    std::vector<std::int32_t> scenery;
    std::map<std::int32_t, Seen> live;
    std::map<std::int32_t, Vector> velocities;
    std::vector<std::string> events;
    int peak = 0;
    int tickClock = 0;
    int met = 0;
};

bool NoEffects() {
    return narrator->Effects() == 0;
}

// Tells what the stand-ins were told since the last look, by their names, the speed of each
// watched thing every frame, and where a watched thing's velocity changed suddenly.
class Watcher {
public:
    // A change of velocity in one frame larger than this is told of.
    static constexpr float SUDDEN = 1.5f;

    explicit Watcher(Narrator& story) : story(story) {}

    // A stand-in's contacts and letters, by its name.
    template <class StandInClass>
    void Watch(StandInClass& standIn) {
        logs.push_back({&standIn.name, &standIn.notices, &standIn.letters, 0, 0});
    }
    void Watch(const std::string& name, MovingThing* thing) {
        // The Smart handle lets Look notice that the thing was deleted. Its present velocity is
        // the starting point, so the launch itself is not taken for a sudden change; a velocity
        // set later may be.
        things.push_back({name, Smart<Thing>(thing), thing->Velocity()});
    }

    // Meant for the `after` callback of Narrator::Run, where its notes still join the frame just
    // ticked. The logs are read from where the last call stopped, so each entry is told once.
    void Look() {
        for (Log& l : logs) {
            for (; l.notices < l.noticesTold->size(); ++l.notices) {
                const StandInNotice& n = (*l.noticesTold)[l.notices];
                std::string line = *l.name + " told of a contact of kind " +
                                   std::to_string(n.kind) + " with " + n.otherClass.Name();
                // Point and impulse are printed for contacts of kind 0 and left out for the other
                // kinds.
                if (n.kind == 0)
                    line += " at " + Text(n.point) + ", impulse " + std::to_string(n.impulse);
                story.Note(line);
            }
            for (; l.letters < l.lettersGot->size(); ++l.letters) {
                const StandInLetter& letter = (*l.lettersGot)[l.letters];
                // A fresh stream for each letter, because std::hex stays in force and would turn
                // the next letter's code into hexadecimal as well.
                std::ostringstream line;
                line << *l.name << " gets letter " << letter.code << " from "
                     << letter.senderClass.Name() << ", value 0x" << std::hex
                     << static_cast<std::uint32_t>(letter.value);
                story.Note(line.str());
            }
        }
        // Every frame the speeds; a sudden change (a bounce, a knock) with where and how.
        std::ostringstream speeds;
        speeds << std::setprecision(4);
        for (Moving& m : things) {
            // A deleted thing drops out of the speeds line; the handle must be tested before it is
            // followed.
            if (!m.thing.IsValid()) continue;
            const Vector v = m.thing->IsMovingThing()->Velocity();
            // Nothing written yet means this is the first thing still alive, which gets the
            // heading instead of a comma.
            speeds << (speeds.tellp() > 0 ? ", " : "speeds: ") << m.name << ' ' << v.Length();
            // Measured on the difference of the vectors, not of the speeds: a ball thrown back
            // from 40 east to 40 west keeps its speed, yet the difference is 80 and it is told.
            if ((v - m.velocity).Length() > SUDDEN) {
                std::ostringstream line;
                line << m.name << " at " << Text(m.thing->GetPosition()) << " turned to "
                     << Text(v);
                story.Note(line.str());
            }
            // Compared frame by frame, so a gradual change is not told however far it adds up, as
            // long as no single frame exceeds SUDDEN.
            m.velocity = v;
        }
        // While a watched thing lives there is a speeds note in every Look, and so the narrator
        // prints those frames even if nothing else happened.
        if (speeds.tellp() > 0) story.Note(speeds.str());
    }

private:
    struct Log {
        const std::string* name;
        const std::vector<StandInNotice>* noticesTold;
        const std::vector<StandInLetter>* lettersGot;
        std::size_t notices, letters;
    };
    struct Moving {
        std::string name;
        Smart<Thing> thing;
        Vector velocity;
    };
    Narrator& story;
    std::vector<Log> logs;
    std::vector<Moving> things;
};

// "a letter is due in 2.000 s" or "no letter".
std::string LetterOf(Thing* thing) {
    // Null when no letter is waiting. The delay is the span between sending and due time, so it
    // does not depend on the clock at which it is read.
    const MailInfo* letter = thing->States()->FirstLetter();
    if (!letter) return "no range letter";
    return "its range letter due after " + Seconds((letter->due - letter->sent).Milliseconds());
}

} // namespace

void RunExplosionScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    // A light and a heavy bystander at each distance, east and west of the flash.
    const Position centre(0.0f, 10.0f, 0.0f);
    // At distance 0 the two bystanders stand together in the centre itself, which covers a push
    // that has no direction of its own from the distance.
    for (float d : {0.0f, 2.0f, 5.0f, 10.0f}) {
        new Bystander("light at " + std::to_string(static_cast<int>(d)), centre + EAST * d, 1.0f);
        new Bystander("heavy at " + std::to_string(static_cast<int>(d)), centre + WEST * d, 4.0f);
    }
    out << "an explosion of radius 10 with blast 3, a nuclear explosion 30 to the east\n";
    new Explosion(centre, 10.0f, BLAST_ATTACK_SPITTER);
    new NuclearExplosion(centre + EAST * 30.0f);
    // The eight bystanders remain in the scene, so the end is judged by the two explosion classes,
    // with 2 s as the limit.
    story.Run(2.0f, [] {
        return Explosion::Instances().CountInScene() == 0 &&
               NuclearExplosion::Instances().CountInScene() == 0;
    });
    story.End();
}

void RunVolleyScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    out << "a volley of radius 25 with blast 4 at the origin\n";
    new MultipleExplosion(Position(), 25.0f, BLAST_ZAPPER);
    story.Run(6.0f, NoEffects);
    story.End();
}

void RunDebrisScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, true);
    Narrator story(world, out);
    new Bystander("player", Position(0.0f, 3.0f, 0.0f), 1.0f);
    out << "eight fragments of a burst 30 above the floor; a large piece thrown at the player\n";
    for (int i = 0; i < 8; ++i) {
        // Steps of an eighth of a turn in radians. Fragment 2 has the angle 1.570796 and flies
        // along x at 10, with next to nothing along z; the eight together form a level ring.
        const float angle = static_cast<float>(i) * 0.785398f;
        new Shrapnel(Position(0.0f, 30.0f, 20.0f),
                     Vector(10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)), i % 3);
    }
    // Held by a Smart handle because the piece may be deleted during the run, while the callback
    // below goes on looking at it.
    const Smart<BigShrapnel> piece(new BigShrapnel(Position(-30.0f, 8.0f, 0.0f), Orientation(),
                                                   Vector(40.0f, 0.0f, 0.0f),
                                                   Vector(0.0f, 3.0f, 0.0f), 0));
    float fall = 0.0f;
    story.Run(
        4.0f,
        [] {
            return Shrapnel::Instances().CountInScene() == 0 &&
                   BigShrapnel::Instances().CountInScene() == 0;
        },
        nullptr,
        [&] {
            // A bounce off the floor turns the fall round; once it rests there, it only trembles.
            if (!piece.IsValid()) return;
            const Vector v = piece->Velocity();
            // A bounce is a fall in the last frame followed by a rise faster than 1: from -12 to 5
            // is told, from -0.3 to 0.2 is resting and is not.
            if (fall < 0.0f && v.y > 1.0f)
                story.Note("the large piece bounced at " + Text(piece->GetPosition()) +
                           ", moving " + Text(v));
            fall = v.y;
        });
    story.End();
}

void RunPuffsScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    out << "three clouds (still, drifting east, drifting north-west), two drops of spray (east, "
           "north), two puffs of smoke\n";
    new Cloud(Position(0.0f, 0.0f, 0.0f), NULLVECTOR);
    new Cloud(Position(-10.0f, 0.0f, 0.0f), Vector(5.0f, 0.0f, 0.0f));
    new Cloud(Position(10.0f, 0.0f, 0.0f), Vector(-3.0f, 1.0f, 3.0f));
    new Spray(Position(0.0f, 5.0f, 0.0f), Orientation(EAST));
    new Spray(Position(0.0f, 5.0f, 0.0f), Orientation(NORTH));
    new Smoke(Position(-5.0f, 0.0f, 10.0f));
    new Smoke(Position(5.0f, 0.0f, 10.0f));
    story.Run(6.0f, NoEffects);
    story.End();
}

void RunStaticScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    out << "static balls at scale 0.4 and 1.0, three lightnings laid 0.2 s apart, a static "
           "shield\n";
    auto* shrinking = new StaticBall(Position(-5.0f, 10.0f, 0.0f), Vector(0.0f, 0.0f, 2.0f), 0.4f);
    auto* steady = new StaticBall(Position(5.0f, 10.0f, 0.0f), Vector(0.0f, 0.0f, 2.0f), 1.0f);
    // The balls can pass away before the run ends, so the drawing notes go through handles that
    // can be tested.
    const Smart<StaticBall> balls[2] = {Smart<StaticBall>(shrinking), Smart<StaticBall>(steady)};
    new StaticShield(Position(0.0f, 10.0f, 10.0f), Orientation(SOUTH));
    const int start = EffectWorld::Now();
    int laid = 0;
    // Waiting for laid == 3 keeps the run from ending in a gap between two lightnings, should
    // nothing else be alive at that moment.
    story.Run(
        1.0f, [&] { return laid == 3 && NoEffects(); },
        [&] {
            // The zap lays its next piece every 0.2 s, each 10 on from the last.
            if (laid < 3 && EffectWorld::Now() - start >= 200 * laid) {
                // Laid at 0, 200 and 400 ms from the start, at x -10, 0 and 10. At most one is
                // laid before each tick, so frames longer than 0.2 s spread them further apart.
                new Lightning(Position(-10.0f + 10.0f * static_cast<float>(laid), 20.0f, 5.0f),
                              Orientation(EAST));
                ++laid;
            }
        },
        [&] {
            for (int i = 0; i < 2; ++i)
                if (balls[i].IsValid())
                    story.Note(std::string(i == 0 ? "shrinking" : "steady") +
                               " ball drawn at scale " + std::to_string(balls[i]->DrawnScale()));
        });
    story.End();
}

void RunPoofScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    out << "a poof of 4.0 s at the origin; dying screams 0, 1 and 2 further on\n";
    new Poof(Position(0.0f, 10.0f, 0.0f), 4.0f);
    // The number serves both as the scream's second argument and as its place, at x -10, 0 and 10,
    // so that each can be told apart in the log by position.
    for (int cry = 0; cry < 3; ++cry)
        new DyingScream(Position(-10.0f + 10.0f * static_cast<float>(cry), 5.0f, 20.0f), cry);
    story.Run(6.0f, NoEffects);
    story.End();
}

void RunFireScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    out << "fires of 5.0 s, 0, -0.0 and -1.0 s in a row; a fire of 3.0 s drifting east at 4\n";
    // One ordinary lifetime and three that are not positive. Negative zero is listed by itself
    // because it compares equal to 0 while its sign bit differs.
    const float lifetimes[] = {5.0f, 0.0f, -0.0f, -1.0f};
    std::vector<Smart<Fire>> fires;
    for (int i = 0; i < 4; ++i)
        fires.emplace_back(new Fire(Position(-15.0f + 10.0f * static_cast<float>(i), 5.0f, 0.0f),
                                    lifetimes[i], NULLVECTOR));
    // The last element becomes "fire 5" in the log, since the numbers printed are the index plus
    // one.
    fires.emplace_back(new Fire(Position(-15.0f, 15.0f, 10.0f), 3.0f, EAST * 4.0f));
    // The start time of the last flicker told for each fire; -1 stands for none, so a flicker that
    // starts at clock 0 is told as well.
    std::vector<int> flickers(fires.size(), -1);
    // Always runs the full time, because the closing line is about which fires are left after 8 s.
    story.Run(
        8.0f, [] { return false; }, nullptr,
        [&] {
            // Each flicker as it begins.
            for (std::size_t i = 0; i < fires.size(); ++i) {
                if (!fires[i].IsValid()) continue;
                const Action& flicker = fires[i]->States()->GetAction();
                // A flicker is recognised by its start time: the same start as last time means the
                // same action still going on, a different one means that a new flicker has begun.
                if (!flicker.IsSet() || flickers[i] == flicker.start.Milliseconds()) continue;
                flickers[i] = flicker.start.Milliseconds();
                story.Note("fire " + std::to_string(i + 1) + " flickers at " +
                           Text(fires[i]->GetPosition()));
            }
        });
    out << "still burning:";
    for (std::size_t i = 0; i < fires.size(); ++i)
        if (fires[i].IsValid()) out << " fire " << i + 1;
    out << '\n';
    story.End();
}

void RunSpitsScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, true);
    Narrator story(world, out);
    Watcher watch(story);
    out << "in the furnished garage: the hero's spits at 80 (north), 140 (east) and 0 units per "
           "second, range 280; a salt spit at 80 straight down; a robot spit fired from inside a "
           "villain; a spit through a ghost that meets the hero's projectiles without exchange\n";
    const Position mouth(0.0f, 20.0f, 0.0f);
    // Plain pointers are enough here, as they are used before the first tick has had a chance to
    // delete a spit. For the run itself the Watcher takes its own handles.
    struct Launch {
        const char* name;
        Thing* spit;
    };
    // Stands 30 west of the mouth. The robot spit below starts at its very centre and flies west,
    // so the two overlap from the first frame.
    auto* villain = NewStandInVillain("villain", mouth + WEST * 30.0f, 3.0f);
    villain->DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
    auto* ghost = NewStandInVillain("ghost", mouth + SOUTH * 20.0f, 3.0f);
    // Declared without exchange, in contrast to the villain, whose declaration passes 0: the spit
    // sent south is to meet the ghost and the log shows how its velocity fares.
    ghost->DeclareCollisionClass(ALL_TOLVEK_PROJECTILES_CLASS_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    watch.Watch(*villain);
    watch.Watch(*ghost);
    const Launch launches[] = {
        {"spit at 80", new TolvekSpit(mouth, Orientation(NORTH), NORTH * 80.0f, HERO_SPIT_RANGE)},
        {"spit at 140", new TolvekSpit(mouth, Orientation(EAST), EAST * 140.0f, HERO_SPIT_RANGE)},
        {"spit at 0", new TolvekSpit(mouth, Orientation(NORTH), NULLVECTOR, HERO_SPIT_RANGE)},
        {"salt spit", new SaltSpit(mouth, Orientation(DOWN), DOWN * 80.0f, HERO_SPIT_RANGE)},
        {"robot spit", new RoboSpit(villain->GetPosition(), Orientation(WEST), WEST * 20.0f,
                                    HERO_SPIT_RANGE, 0)},
        {"spit at the ghost",
         new TolvekSpit(mouth, Orientation(SOUTH), SOUTH * 80.0f, HERO_SPIT_RANGE)},
    };
    for (const Launch& l : launches) {
        out << l.name << ": " << LetterOf(l.spit) << '\n';
        watch.Watch(l.name, l.spit->IsMovingThing());
    }
    // The villain and the ghost stay in the scene, so the run ends when none of the three spit
    // classes has a member left, or after 5 s.
    story.Run(
        5.0f,
        [] {
            return TolvekSpit::Instances().CountInScene() + SaltSpit::Instances().CountInScene() +
                       RoboSpit::Instances().CountInScene() ==
                   0;
        },
        nullptr, [&] { watch.Look(); });
    story.End();
}

void RunLaserScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, true);
    Narrator story(world, out);
    Watcher watch(story);
    const Position gun(0.0f, 20.0f, 0.0f);
    // The first piece in the scene's list, followed without a test. It exists because the world is
    // built with the garage's furniture, so the second argument above must stay true.
    AllFurniture* piece = AllFurniture::Of(AllFurniture::Instances().HeadInScene());
    auto* hero = NewStandInHero("hero", gun + EAST * 30.0f, 2.25f);
    hero->SetMass(50.0f); // it barely gives way, so that the volley finds it
    hero->DeclareCollisionClass(ALL_NORMAL_PROJECTILES_CLASS_ID, 0, true);
    watch.Watch(*hero);
    out << "beams at 150 from 20 above the garage's middle: into the ceiling, into a piece of "
           "furniture at "
        << Text(piece->GetPosition()) << ", into the hero 30 to the east; then a volley of six at "
           "the hero, one every 0.1 s\n";
    new LaserBeam(gun, Orientation(UP), 150.0f);
    // Aims at a point 5 above the piece's position, by the difference from the gun.
    new LaserBeam(gun, Orientation(Direction(piece->GetPosition() + UP * 5.0f - gun)), 150.0f);
    new LaserBeam(gun, Orientation(EAST), 150.0f);
    const int start = EffectWorld::Now();
    int fired = 0;
    story.Run(
        6.0f, [] { return false; },
        [&] {
            // The volley starts after a full second, which gives the three single beams time to
            // arrive first; its shots fall due at 1.0, 1.1 and so on to 1.5 s. One beam at most is
            // fired before a tick, so long frames stretch the volley.
            if (fired < 6 && EffectWorld::Now() - start >= 1000 + 100 * fired) {
                // Fanned out up and down through the hero.
                const float spread = 0.02f * static_cast<float>(fired) - 0.05f;
                // The muzzle is 5 to the north, and the slant of -0.16 brings the beam back by 4.8
                // over 30 units, so it passes 0.2 from the line through the hero's first position.
                new LaserBeam(gun + NORTH * 5.0f,
                              Orientation(Direction(Vector(1.0f, spread, -0.16f))), 150.0f);
                ++fired;
            }
        },
        [&] { watch.Look(); });
    out << "still flying: " << LaserBeam::Instances().CountInScene() << " beams; fires burning: "
        << Fire::Instances().CountInScene() << '\n';
    story.End();
}

// Three worlds one after another, each in a block of its own, so that the narrator and the world
// of one case are gone before the next is built.
void RunPingScenario(const SimOptions& options, std::ostream& out) {
    const Position hero(0.0f, 20.0f, 0.0f);
    {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        Watcher watch(story);
        auto* davur = NewStandInDavur("Davur", hero + NORTH * 40.0f, 3.0f);
        watch.Watch(*davur);
        out << "Davur 40 to the north: a ping at 50 with the angle 0.785398 reaches him; a "
               "second one sent as he steps aside east at 10 flies on past him\n";
        // The ping's last argument is an integer, so the angle travels as the bits of the float,
        // 0x3f490fd8, and not as a number converted to 0.
        new Ping(hero, Orientation(NORTH), 50.0f, std::bit_cast<std::int32_t>(0.785398f));
        // At 50 units per second the 40 units to Davur take 0.8 s at most, so one second is enough
        // for the ping to arrive and for its effect to be told.
        story.Run(1.0f, [] { return false; }, nullptr, [&] { watch.Look(); });
        auto* past = new Ping(hero, Orientation(NORTH), 50.0f, 1);
        watch.Watch("second ping", past);
        // Set after the ping is on its way. If he keeps this speed he is about 8 to the east when
        // the ping has covered the 40 units to where he stood. This second Run counts its frames
        // from 0 again.
        davur->SetVelocity(EAST * 10.0f, NULLVECTOR);
        story.Run(21.0f, [] { return Ping::Instances().CountInScene() == 0; }, nullptr,
                  [&] { watch.Look(); });
        story.End();
    }
    {
        EffectWorld world(options.frameMs, true);
        Narrator story(world, out);
        Watcher watch(story);
        // Far past the wall, so that the ping has a Davur to fly towards but meets the wall first.
        // This case needs the furnished world, unlike the other two.
        auto* davur = NewStandInDavur("Davur", Position(0.0f, 20.0f, 5000.0f), 3.0f);
        watch.Watch(*davur);
        out << "Davur beyond the garage's north wall: a ping at 200 ends at the wall\n";
        new Ping(hero, Orientation(NORTH), 200.0f, 1);
        story.Run(21.0f, [] { return Ping::Instances().CountInScene() == 0; }, nullptr,
                  [&] { watch.Look(); });
        story.End();
    }
    {
        EffectWorld world(options.frameMs, false);
        Narrator story(world, out);
        out << "no Davur: a ping starts nothing and is gone at its first dispatch\n";
        new Ping(hero, Orientation(NORTH), 50.0f, 1);
        story.Run(1.0f, NoEffects);
        story.End();
    }
}

namespace {

// The picture a food kind's texture shows, or -1 when its pictures are not loaded.
int ShownPicture(Food::Kind kind) {
    // Finds the picture by identity: the texture's image and one of the animation's images share
    // the same buffer pointer. Pixels are not compared, so equal-looking pictures in separate
    // buffers would not match. The loaded test has to come first, before the animation's images
    // are touched.
    AnimatedSprite& sprite = Food::Sprite(kind);
    if (!sprite.animation.IsLoaded()) return -1;
    const auto* shown = sprite.texture.GetRMTexture()->Image()->buffer1;
    for (unsigned n = 0; n < sprite.animation.Steps(); ++n)
        if (sprite.animation.GetImage()->GetRLImage(n)->buffer1 == shown) return static_cast<int>(n);
    // Loaded, but no picture of the animation owns the buffer shown. The caller treats this like
    // pictures that are not loaded.
    return -1;
}

} // namespace

void RunPickupsScenario(const SimOptions& options, std::ostream& out) {
    // The nut's and the mint's pictures, requested before the world loads what it needs; the
    // world frees them after its scene.
    for (int group : {38, 39})
        RequestGroup(group);
    EffectWorld world(options.frameMs, true);
    Narrator story(world, out);
    Watcher watch(story);
    const Position bug(0.0f, 30.0f, 0.0f);
    out << "a zing and a buzz released facing NORTH and facing DOWN; a ball thrown at a salt pile; "
           "a nut, a mint and a sweet whose pictures are not loaded; cheese dropped on the level "
           "top of a dome and on its side where it slopes by 12 degrees\n";
    watch.Watch("zing NORTH", new Zing(bug, NORTH));
    watch.Watch("zing DOWN", new Zing(bug + EAST * 10.0f, DOWN));
    watch.Watch("buzz NORTH", new Buzz(bug + WEST * 10.0f, NORTH));
    watch.Watch("buzz DOWN", new Buzz(bug + WEST * 20.0f, DOWN));
    // In line with the ball, 30 to the east at the same height. At 40 units per second the ball
    // covers that distance in 0.75 s and touches the pile a little earlier, because of its size.
    auto* pile = new SaltPile(Position(30.0f, 5.0f, -30.0f), Orientation(NORTH));
    auto* ball = NewStandInVillain("ball", Position(0.0f, 5.0f, -30.0f), 2.0f);
    ball->DeclareCollisionClass(ALL_POWER_UPS_CLASS_ID, 0, true);
    ball->SetVelocity(EAST * 40.0f, NULLVECTOR);
    // The ball is watched twice on purpose: this call tells its contacts and letters, the next one
    // its speed and sudden turns.
    watch.Watch(*ball);
    watch.Watch("ball", ball);
    watch.Watch("salt pile", pile);
    new Food1(Position(-30.0f, 10.0f, 30.0f), Orientation(EAST), 5.0f);
    new Food2(Position(-20.0f, 10.0f, 30.0f));
    new Food3(Position(-10.0f, 10.0f, 30.0f));
    // The centre lies at height -190 and the radius is 200, so the top of the dome is at height 10
    // and appears as a gentle hill.
    auto* dome = NewStandInDome(Position(40.0f, -190.0f, 40.0f), 200.0f);
    const float slope = 12.0f * 3.14159265f / 180.0f;
    // Dropped from 10 above the surface, at height 20. The other piece starts above a point about
    // 42 to the side and 4.4 lower, where the dome leans by 12 degrees.
    watch.Watch("cheese on the top", new Cheese(SurfaceAt(*dome, 0.0f) + UP * 10.0f,
                                                Orientation(WEST), Cheese::FALLING));
    watch.Watch("cheese on the slope", new Cheese(SurfaceAt(*dome, slope) + UP * 10.0f,
                                                  Orientation(WEST), Cheese::FALLING));
    // Starts at -2, which is neither a picture number nor the -1 of a missing picture, so the
    // first look tells the state of all three kinds. Both arrays are indexed by Food::Kind, so
    // their order must follow the values of that enumeration.
    int shown[3] = {-2, -2, -2};
    const char* kinds[3] = {"nut", "mint", "sweet"};
    story.Run(
        12.0f, [] { return false; }, nullptr,
        [&] {
            watch.Look();
            // The food's pictures over the first 2 s.
            if (EffectWorld::Now() > 2200) return;
            for (Food::Kind kind : {Food::NUT, Food::CERTS, Food::MNM}) {
                const int picture = ShownPicture(kind);
                // Told on a change alone; a picture that stays for several frames gives one line,
                // and so does the kind whose pictures are not loaded.
                if (picture == shown[kind]) continue;
                shown[kind] = picture;
                story.Note(std::string(kinds[kind]) +
                           (picture < 0 ? " not loaded: left alone"
                                        : " shows picture " + std::to_string(picture)));
            }
        });
    // Gives back the two requests made at the top, one release for each. It comes after the run,
    // since the nut and the mint show these pictures until then.
    for (int group : {38, 39})
        ReleaseGroup(group);
    story.End();
}
