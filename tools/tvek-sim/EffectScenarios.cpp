// The passing effects in a scene, headless, on the game's tick and sound system. A narrator
// compares the scene's things during and after every tick with those before: a frame in which
// something is created (where it stands and how it moves before its first motion step), pushed
// (a bystander's impulse as the tick turns it into velocity), moved by a contact, heard or
// deleted prints its number, the clock its handlers saw, and the count of visible things after
// it, then what happened. Frames in which nothing happens print nothing; ages are on the clock of
// the frame that deleted the thing.
#include "tools/tvek-sim/EffectScenarios.h"

#include "effects/BigShrapnel.h"
#include "effects/Cloud.h"
#include "effects/DyingScream.h"
#include "effects/Explosion.h"
#include "effects/Fire.h"
#include "effects/Lightning.h"
#include "effects/MultipleExplosion.h"
#include "effects/NuclearExplosion.h"
#include "effects/Poof.h"
#include "effects/Shrapnel.h"
#include "effects/Smoke.h"
#include "effects/Spray.h"
#include "effects/StaticBall.h"
#include "effects/StaticShield.h"
#include "framework/objects/Scene.h"
#include "framework/states/CharacterStates.h"
#include "world/things/MovingThing.h"
#include "world/things/VisibleThing.h"
#include "world/tick/TickHooks.h"
#include "framework/time/FrameTiming.h"
#include "tools/tvek-sim/CollisionWorld.h"
#include "tools/tvek-sim/EffectWorld.h"

#include <algorithm>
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

std::string Seconds(int ms) {
    std::ostringstream text;
    text << ms / 1000 << '.' << (ms % 1000) / 100 << (ms % 100) / 10 << ms % 10 << " s";
    return text.str();
}

class Narrator;
Narrator* narrator = nullptr;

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
            if (step != TickStep::FORCES) return;
            narrator->NoteCreated();
            narrator->NoteImpulses();
        };
    }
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
        const int until = EffectWorld::Now() + static_cast<int>(std::lround(seconds * 1000.0f));
        for (int frame = 1; frame <= MOST_FRAMES; ++frame) {
            if (before) before();
            tickClock = EffectWorld::Now();
            world.Tick();
            if (after) after();
            Report(frame);
            if (EffectWorld::Now() > until || done()) return;
        }
        out << "stopped after " << MOST_FRAMES << " frames at " << Seconds(EffectWorld::Now())
            << '\n';
    }

    void End() { out << "most visible things " << peak << " (a scene allows 250)\n"; }

    // The effects of the scene other than the scenery.
    int Effects() const { return static_cast<int>(live.size()); }

private:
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
        std::string name = std::string(t->ItemClass().Name()) + " #" + std::to_string(++met);
        if (auto* b = dynamic_cast<Bystander*>(t)) name = b->name + " (" + name + ")";
        return name;
    }

    // The things that are not known yet.
    void NoteCreated() {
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

    void Report(int frame) {
        NoteCreated();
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
            if (b->Velocity() != last)
                events.push_back(b->name + " at " + Text(b->GetPosition()) + " moving " +
                                 Text(b->Velocity()));
            last = b->Velocity();
        }
        for (const EffectWorld::Played& p : world.Sounds())
            events.push_back("played " + EffectWorld::NameOf(p.sound) +
                             (p.positional ? " at its place" : " plainly") + ", power " +
                             std::to_string(p.power).substr(0, 4));
        world.ClearSounds();
        const int visible = VisibleThing::Instances().CountInScene();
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

} // namespace

void RunExplosionScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    // A light and a heavy bystander at each distance, east and west of the flash.
    const Position centre(0.0f, 10.0f, 0.0f);
    for (float d : {0.0f, 2.0f, 5.0f, 10.0f}) {
        new Bystander("light at " + std::to_string(static_cast<int>(d)), centre + EAST * d, 1.0f);
        new Bystander("heavy at " + std::to_string(static_cast<int>(d)), centre + WEST * d, 4.0f);
    }
    out << "an explosion of radius 10 with blast 3, a nuclear explosion 30 to the east\n";
    new Explosion(centre, 10.0f, BLAST_ATTACK_SPITTER);
    new NuclearExplosion(centre + EAST * 30.0f);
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
        const float angle = static_cast<float>(i) * 0.785398f;
        new Shrapnel(Position(0.0f, 30.0f, 20.0f),
                     Vector(10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)), i % 3);
    }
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
    const Smart<StaticBall> balls[2] = {Smart<StaticBall>(shrinking), Smart<StaticBall>(steady)};
    new StaticShield(Position(0.0f, 10.0f, 10.0f), Orientation(SOUTH));
    const int start = EffectWorld::Now();
    int laid = 0;
    story.Run(
        1.0f, [&] { return laid == 3 && NoEffects(); },
        [&] {
            // The zap lays its next piece every 0.2 s, each 10 on from the last.
            if (laid < 3 && EffectWorld::Now() - start >= 200 * laid) {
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
    for (int cry = 0; cry < 3; ++cry)
        new DyingScream(Position(-10.0f + 10.0f * static_cast<float>(cry), 5.0f, 20.0f), cry);
    story.Run(6.0f, NoEffects);
    story.End();
}

void RunFireScenario(const SimOptions& options, std::ostream& out) {
    EffectWorld world(options.frameMs, false);
    Narrator story(world, out);
    out << "fires of 5.0 s, 0, -0.0 and -1.0 s in a row; a fire of 3.0 s drifting east at 4\n";
    const float lifetimes[] = {5.0f, 0.0f, -0.0f, -1.0f};
    std::vector<Smart<Fire>> fires;
    for (int i = 0; i < 4; ++i)
        fires.emplace_back(new Fire(Position(-15.0f + 10.0f * static_cast<float>(i), 5.0f, 0.0f),
                                    lifetimes[i], NULLVECTOR));
    fires.emplace_back(new Fire(Position(-15.0f, 15.0f, 10.0f), 3.0f, EAST * 4.0f));
    std::vector<int> flickers(fires.size(), -1);
    story.Run(
        8.0f, [] { return false; }, nullptr,
        [&] {
            // Each flicker as it begins.
            for (std::size_t i = 0; i < fires.size(); ++i) {
                if (!fires[i].IsValid()) continue;
                const Action& flicker = fires[i]->States()->GetAction();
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
