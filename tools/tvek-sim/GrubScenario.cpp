// Four transport grubs in the living room, among stand-ins of the Director, the nid's door and
// the dad zone: they hover to the zone and load, wait while one is still empty, then make for
// the door, queue, give way and are taken; a robot spit fells one of them on the way. Each line
// is a change of one grub (motive, intent, action, load, claim), a letter to the Director or the
// door, or what was made, with the clock; at the end the loads the door took. An Easy bucky bug
// trails the grubs and a Hard one hunts them; their changes (motive, intent, action) are told
// the same way.
#include "effects/DyingScream.h"
#include "effects/RoboSpit.h"
#include "effects/Shrapnel.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "platform/clock/Clock.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/TransportGrub.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "tools/tvek-sim/Scenario.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int LIVING_ROOM = 3;
constexpr float LONGEST = 90.0f;
constexpr float SPIT_AT = 6.0f; // seconds: the robot spit at the last grub
constexpr float SPIT_FROM = 12.0f; // west of it
constexpr float SPIT_SPEED = 120.0f;
constexpr float HARD_BUG_AT = 20.0f; // seconds: the Hard bucky bug comes in

std::string Clock() {
    const int ms = EffectWorld::Now();
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) +
           std::to_string(ms % 100 / 10) + std::to_string(ms % 10) + " s ";
}

struct Seen {
    Smart<Thing> grub;
    std::string name;
    std::tuple<int, int, int, bool, bool> last{-2, -2, -2, false, false};
};

} // namespace

void RunGrubRunScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, true, LIVING_ROOM);
    RegisterGrubWorldClasses();
    auto* director = NewDirectorStandIn();
    const Position doorAt = transportGrubParameters.waitSpot + NORTH * 80.0f;
    auto* door = new NidDoorStandIn(doorAt, Orientation(SOUTH), true);
    std::vector<Seen> grubs;
    for (int i = 0; i < 4; ++i) {
        const Position at = door->AheadBy(10.0f * static_cast<float>(i) + 20.0f) +
                            EAST * (i % 2 ? 8.0f : -8.0f) + UP * static_cast<float>(i);
        grubs.push_back({Smart<Thing>(new TransportGrub(at, Orientation())),
                         "grub " + std::to_string(i)});
    }
    LoadBuckyBugParameters();
    std::vector<Seen> bugs;
    bugs.push_back({Smart<Thing>(NewBuckyBug(BuckyKind::EASY, door->AheadBy(150.0f) + WEST * 60.0f,
                                             Orientation(), NULLVECTOR)),
                    "easy bug"});
    out << "four grubs before the door at " << doorAt.x << ' ' << doorAt.y << ' ' << doorAt.z
        << "; the dad zone at " << transportGrubParameters.dadZoneSpot.x << ' '
        << transportGrubParameters.dadZoneSpot.y << ' ' << transportGrubParameters.dadZoneSpot.z
        << "\n";
    std::size_t directorSeen = 0, doorSeen = 0;
    int shrapnel = 0, screams = 0;
    bool spat = false;
    const int until = EffectWorld::Now() + static_cast<int>(LONGEST * 1000.0f);
    while (EffectWorld::Now() <= until) {
        world.Tick();
        if (!spat && EffectWorld::Now() >= static_cast<int>(SPIT_AT * 1000.0f)) {
            spat = true;
            if (Thing* target = grubs.back().grub.IsValid() ? grubs.back().grub.Get() : nullptr) {
                // From close by, at where the grub will be when the spit gets there.
                const Position from = target->GetPosition() + WEST * SPIT_FROM;
                const float flight = SPIT_FROM / SPIT_SPEED;
                const Vector drift = dynamic_cast<TransportGrub*>(target)->Velocity() * flight;
                const Direction aim(target->GetPosition() + drift - from);
                new RoboSpit(from, Orientation(aim), aim * SPIT_SPEED, 100.0f, 0);
                out << Clock() << "a robot spit at " << grubs.back().name << "\n";
            }
        }
        for (Seen& s : grubs) {
            if (!s.grub.IsValid()) {
                if (std::get<0>(s.last) != -3) out << Clock() << s.name << " is gone\n";
                std::get<0>(s.last) = -3;
                continue;
            }
            auto* g = dynamic_cast<TransportGrub*>(s.grub.Get());
            const CharacterStates& st = *g->States();
            const std::tuple<int, int, int, bool, bool> now{st.GetMotive().type,
                                                            st.GetIntent().type,
                                                            st.GetAction().type, g->Loaded(),
                                                            g->ClaimsDoor()};
            if (now != s.last) {
                out << Clock() << s.name << ": motive " << std::get<0>(now) << " intent "
                    << std::get<1>(now) << " action " << std::get<2>(now)
                    << (std::get<3>(now) ? " loaded" : "") << (std::get<4>(now) ? " claims" : "")
                    << "\n";
                s.last = now;
            }
        }
        if (bugs.size() == 1 && EffectWorld::Now() >= static_cast<int>(HARD_BUG_AT * 1000.0f)) {
            bugs.push_back({Smart<Thing>(NewBuckyBug(BuckyKind::HARD,
                                                     door->AheadBy(200.0f) + EAST * 60.0f,
                                                     Orientation(), NULLVECTOR)),
                            "hard bug"});
            out << Clock() << "a hard bug comes in\n";
        }
        for (Seen& s : bugs) {
            if (!s.grub.IsValid()) {
                if (std::get<0>(s.last) != -3) out << Clock() << s.name << " is gone\n";
                std::get<0>(s.last) = -3;
                continue;
            }
            const CharacterStates& st = *s.grub->States();
            const std::tuple<int, int, int, bool, bool> now{
                st.GetMotive().type, st.GetIntent().type, st.GetAction().type, false, false};
            if (now != s.last) {
                out << Clock() << s.name << ": motive " << std::get<0>(now) << " intent "
                    << std::get<1>(now) << " action " << std::get<2>(now) << "\n";
                s.last = now;
            }
        }
        for (; directorSeen < director->letters.size(); ++directorSeen)
            out << Clock() << "Director letter " << director->letters[directorSeen].code << "\n";
        for (; doorSeen < door->letters.size(); ++doorSeen)
            out << Clock() << "door letter " << door->letters[doorSeen] << "\n";
        const int shrapnelNow = Shrapnel::Instances().CountInScene();
        const int screamsNow = DyingScream::Instances().CountInScene();
        if (shrapnelNow > shrapnel || screamsNow > screams)
            out << Clock() << "made: " << shrapnelNow - std::min(shrapnel, shrapnelNow)
                << " shrapnel, " << screamsNow - std::min(screams, screamsNow)
                << " dying scream\n";
        shrapnel = shrapnelNow;
        screams = screamsNow;
        if (TransportGrub::Instances().CountInScene() == 0) break;
    }
    out << Clock() << "loads taken by the door: " << door->taken << ", grubs left: "
        << TransportGrub::Instances().CountInScene() << "\n";
}
