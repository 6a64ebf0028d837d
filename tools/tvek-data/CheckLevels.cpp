/*
 * Checks one level's layout, wave plan and parameter blocks against what the room and the level's
 * goal need, and gives back the first fault as text, or an empty string. CheckLevel registers the
 * game's classes, reads the layout and the plan, sizes the room by its collision tree and hands
 * all of it to a LevelChecker. That runs its checks in a fixed order, and they share one fault
 * text that ends the run once it is set. The data comes through the game's own loaders and global
 * tables, so the game's directories must be reachable. Each read runs under a file context, so
 * that a stop inside a loader can name its file.
 */
#include "CheckLevels.h"

#include "LevelLayoutView.h"

#include "characters/Dad.h"
#include "characters/Davur.h"
#include "characters/Mom.h"
#include "characters/Nid.h"
#include "characters/Roriro.h"
#include "characters/Voziriza.h"
#include "characters/Vudade.h"
#include "data/collision/BSPProxy.h"
#include "data/collision/FixedProxy.h"
#include "data/files/GameData.h"
#include "data/files/InstallPaths.h"
#include "framework/objects/InitializeClassIDs.h"
#include "level/Director.h"
#include "level/LayoutRecords.h"
#include "level/SceneBuilders.h"
#include "level/WavePlanFile.h"
#include "rooms/Room.h"
#include "rooms/RoomAssets.h"
#include "rooms/RoomTables.h"
#include "toolkit/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

// The name of each level and of its wave plan.
struct LevelRow {
    // Used in messages, after "the".
    const char* name;
    // The plan file's name without directory or ending; ".txt" is added where a message or a
    // context needs it.
    const char* waves;
};

// The row's index is the level number, so the order must agree with the constants below: LEVELS[5]
// is the kitchen, whose plan is dr_kitchen.
const LevelRow LEVELS[CHECKED_LEVELS] = {
    {"garage", "dr_garage"},          {"pipes", "dr_walls"},          {"workshop", "dr_workshop"},
    {"living room", "dr_livingroom"}, {"Davur's room", "dr_bobroom"}, {"kitchen", "dr_kitchen"},
    {"hallway", "dr_hallway"},        {"attic", "dr_attic"},
};

// Level numbers as the checks switch on them. The layout's doors use the same numbering for their
// rooms, so a door to room 7 leads to the attic.
constexpr int GARAGE = 0, PIPES = 1, WORKSHOP = 2, LIVING_ROOM = 3, BOB_ROOM = 4, KITCHEN = 5,
              HALLWAY = 6, ATTIC = 7;

// The robot bugs a layout places or a door releases, with the data groups each needs: its own,
// the sounds of its family and, for a spitter, the robot spit. quota is its index in a plan, -1
// for the kinds no door releases.
struct EnemyKind {
    // Must be spelled as the layout spells its group, since EnemyGroups looks the group up by this
    // text.
    const char* kind;
    int quota;
    std::vector<int> groups;
};

const EnemyKind ENEMIES[] = {
    {"EasyBuckyBug", RoboDoorPlan::EASY_BUCKY_BUG, {20, 21}},
    {"IntermediateBuckyBug", RoboDoorPlan::INTERMEDIATE_BUCKY_BUG, {20, 22}},
    {"HardBuckyBug", RoboDoorPlan::HARD_BUCKY_BUG, {20, 23}},
    {"EasyAttackSpitter", RoboDoorPlan::EASY_ATTACK_SPITTER, {24, 25, 36}},
    {"IntermediateAttackSpitter", RoboDoorPlan::INTERMEDIATE_ATTACK_SPITTER, {24, 26, 36}},
    {"HardAttackSpitter", RoboDoorPlan::HARD_ATTACK_SPITTER, {24, 27, 36}},
    {"EasyStatSpitter", -1, {28, 29, 36}},
    {"IntermediateStatSpitter", -1, {28, 30, 36}},
    {"HardStatSpitter", -1, {28, 31, 36}},
    {"Zapper", -1, {32}},
};

// The hero's collision sphere.
constexpr float HERO_RADIUS = 2.25f;
// Points on a wall count as inside.
constexpr float WALL_TOLERANCE = 0.01f;

// %g writes at most 12 characters for a float, so three of them with brackets and commas stay well
// within 96.
std::string Text(const Vector& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The box round a room's collision tree: where anything of the level may stand.
struct RoomBox {
    // Not set until Enclose has seen a first vertex; read them only after BoxOfRoom returned true.
    Vector low, high;
    // Tests an axis-aligned box, so a point in a recess outside the walls but within the extent
    // still passes. With low.x at 0, an x of -0.005 passes and -0.02 does not. A NaN coordinate
    // fails, since its comparisons are false.
    bool Contains(const Vector& p) const {
        return p.x >= low.x - WALL_TOLERANCE && p.x <= high.x + WALL_TOLERANCE &&
               p.y >= low.y - WALL_TOLERANCE && p.y <= high.y + WALL_TOLERANCE &&
               p.z >= low.z - WALL_TOLERANCE && p.z <= high.z + WALL_TOLERANCE;
    }
    std::string Extent() const {
        return "x " + Number(low.x) + " to " + Number(high.x) + ", y " + Number(low.y) + " to " +
               Number(high.y) + ", z " + Number(low.z) + " to " + Number(high.z);
    }
};

// Grows the box to hold the face's vertices. The first vertex of all sets both corners, because
// the box holds no usable values before it; any carries that state from face to face. Vertices
// with x 1 and then -2 give low.x -2 and high.x 1.
void Enclose(const Polygon& face, bool& any, RoomBox& box) {
    for (std::uint32_t i = 0; i < face.Count(); ++i) {
        const Position& v = face.GetVertex(i);
        if (!any) {
            box.low = box.high = v;
            any = true;
            continue;
        }
        box.low =
            Vector(std::min(box.low.x, v.x), std::min(box.low.y, v.y), std::min(box.low.z, v.z));
        box.high =
            Vector(std::max(box.high.x, v.x), std::max(box.high.y, v.y), std::max(box.high.z, v.z));
    }
}

// The room's collision tree, loaded from the data directory as the game loads it.
bool BoxOfRoom(int level, RoomBox& box) {
    RoomProxy& proxy = AssetsOfRoom(level).Proxy();
    proxy.ForceLoad();
    bool any = false;
    // An explicit stack stands in for recursion, so a deep tree costs heap and not call stack. The
    // order of the visits does not matter, since the box only grows.
    std::vector<const BSPTree*> nodes;
    if (proxy.tree) nodes.push_back(proxy.tree.get());
    while (!nodes.empty()) {
        const BSPTree* node = nodes.back();
        nodes.pop_back();
        for (const Polygon& face : node->faces.frontFaces)
            Enclose(face, any, box);
        // A node keeps faces in two lists, and either may hold the outermost vertex, so both are
        // read.
        for (const Polygon& face : node->faces.backFaces)
            Enclose(face, any, box);
        if (node->front) nodes.push_back(node->front.get());
        if (node->back) nodes.push_back(node->back.get());
    }
    // False when the tree is missing or has no vertices; the box is then still unset, and
    // CheckLevel reports that instead of using it.
    return any;
}

// A proxy of the game's declarations by name, loaded: its bounding radius; -1 when the game
// declares none of that name.
float ProxyRadius(const char* name) {
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        if (!x->IsFileBased() || std::strcmp(x->Name(), name) != 0) continue;
        // A declaration with the right name but another type is passed over, and the search goes
        // on.
        auto* proxy = dynamic_cast<BSPProxy*>(x);
        if (!proxy) continue;
        const tool::FileContext context("tvek-data", "reading", proxy->DataPath());
        proxy->ForceLoad();
        return proxy->Radius();
    }
    return -1.0f;
}

// The data groups the game's own RequestScene asks for at the level's start: each group every
// asset of which it requests. The counts are as they were afterwards.
std::vector<int> RequestedGroups(int level) {
    // RequestScene changes request counts that the whole process shares. They must be saved before
    // it, read while its requests stand, and restored before returning, or the next level's check
    // would see this level's requests.
    SaveRequestCounts();
    RequestScene(level);
    std::map<int, bool> every;
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        if (x->IsInstance()) continue;
        // emplace leaves an existing entry alone, so at is either a new true or the group's result
        // so far. One unrequested asset turns the group false for good: requests of 1, 0 and 2
        // give false. A group with no asset counted here never enters the map and so is not
        // reported as requested.
        const auto [at, added] = every.emplace(x->Group(), true);
        at->second = at->second && x->UserRequests() > 0;
    }
    RestoreRequestCounts();
    std::vector<int> groups;
    for (const auto& [group, requested] : every)
        if (requested) groups.push_back(group);
    return groups;
}

// The first group of the kind's that the level does not request, -1 when it requests them all.
int MissingGroup(const std::vector<int>& requested, const EnemyKind& kind) {
    // For HardBuckyBug, which needs 20 and 23, a level requesting 20, 21 and 22 gives 23.
    for (int group : kind.groups)
        if (std::find(requested.begin(), requested.end(), group) == requested.end()) return group;
    return -1;
}

// Runs the checks on one level. It keeps references to the caller's layout, plans, lines and room,
// which must outlive it. Make a new one for each level, because neither the fault nor the placed
// furniture is ever cleared.
class LevelChecker {
public:
    LevelChecker(int level, const LevelLayoutView& layout, const WavePlans& waves,
                 const WavePlanLines& waveLines, const RoomBox& room)
        : level(level), row(LEVELS[level]), layout(layout), waves(waves), waveLines(waveLines),
          room(room) {}

    std::string Run() {
        // The checks return nothing and report through fault, which is looked at after each one. A
        // level with several faults therefore shows the one from the earliest check in this list.
        for (auto check :
             {&LevelChecker::Forms, &LevelChecker::TheRoom, &LevelChecker::Positions,
              &LevelChecker::Doors, &LevelChecker::Contents, &LevelChecker::Zappers,
              &LevelChecker::Waves, &LevelChecker::EnemyGroups, &LevelChecker::Blocks}) {
            (this->*check)();
            if (!fault.empty()) return fault;
        }
        return {};
    }

private:
    // Keeps the first fault and ignores later ones, so a check may carry on after calling this
    // without losing the message that comes first.
    void Fail(std::uint32_t line, const std::string& what) {
        if (fault.empty()) fault = layout.file + ":" + std::to_string(line) + ": " + what;
    }
    void FailWaves(std::uint32_t line, const std::string& what) {
        if (fault.empty())
            fault = std::string(row.waves) + ".txt:" + std::to_string(line) + ": " + what;
    }
    // Names the block's file without a line, so the text passed in has to name the field.
    void FailBlock(const char* block, const std::string& what) {
        if (fault.empty()) fault = std::string(CONTROL_DIRECTORY) + "\\" + block + ".con: " + what;
    }
    bool Inside(const Vector& p) const { return room.Contains(p); }
    std::string Outside(const Vector& p) const {
        return Text(p) + " lies outside the " + row.name + " (" + room.Extent() + ")";
    }

    // Ranges the game's constructors would refuse, and values its fields cannot hold.
    void Forms() {
        // Both ends of each range are allowed: a phi of 90 passes and 91 does not.
        for (const LayoutGroupView& group : layout.groups) {
            for (const LayoutRecordView& r : group.records) {
                if (r.form == LayoutForm::LIGHT || r.form == LayoutForm::DOOR) {
                    if (r.phi < -90 || r.phi > 90)
                        Fail(r.line, group.kind + ": phi " + std::to_string(r.phi) +
                                         " is outside -90 to 90");
                    if (r.theta < -180 || r.theta > 180)
                        Fail(r.line, group.kind + ": theta " + std::to_string(r.theta) +
                                         " is outside -180 to 180");
                }
                if (r.form == LayoutForm::ROOM || r.form == LayoutForm::FURNITURE) {
                    // Written as the negation of being in range so that a NaN, for which both
                    // comparisons are false, is refused too. The same holds for the friction
                    // below.
                    if (!(r.elasticity >= 0.0f && r.elasticity <= 1.0f))
                        Fail(r.line, group.kind + ": elasticity " + Number(r.elasticity) +
                                         " is outside 0 to 1");
                    if (!(r.friction >= 0.0f && r.friction <= 1.0f))
                        Fail(r.line, group.kind + ": friction " + Number(r.friction) +
                                         " is outside 0 to 1");
                }
                if (r.form == LayoutForm::ROBOT_DOOR) CheckPlan(group.kind, r.line, r.plan, false);
                // Leaves both loops at the first faulty record.
                if (!fault.empty()) return;
            }
        }
    }

    // A plan's times and quotas (a door keeps its quotas in 16 bits).
    void CheckPlan(const std::string& what, std::uint32_t line, const RoboDoorPlan& plan,
                   bool inWaves) {
        // Holds the first problem found, so a bad delay hides a bad interval or quota. The plan's
        // quotas are read as 32 bits, so 40000 arrives here whole and is refused against 32767.
        // inWaves chooses which file the line number belongs to.
        std::string problem;
        if (!(plan.delay >= 0.0f))
            problem = "delay " + Number(plan.delay) + " is below 0";
        else if (!(plan.interval >= 0.0f))
            problem = "interval " + Number(plan.interval) + " is below 0";
        for (std::int32_t quota : plan.quotas)
            if (problem.empty() && (quota < 0 || quota > std::numeric_limits<std::int16_t>::max()))
                problem = "quota " + std::to_string(quota) + " is outside 0 to 32767";
        if (problem.empty()) return;
        if (inWaves)
            FailWaves(line, what + ": " + problem);
        else
            Fail(line, what + ": " + problem);
    }

    void TheRoom() {
        const LayoutRecordView* r = layout.Single(LayoutForm::ROOM);
        if (!r) return Fail(1, "no room record");
        if (r->position.x != 0.0f || r->position.y != 0.0f || r->position.z != 0.0f)
            return Fail(r->line, "the room stands at " + Text(r->position) + ", not at the origin");
        // Allows for rounding in the orientation: for a forward of length 1, a z of 0.9999 is
        // about 0.8 degrees away from straight along z.
        if (r->orientation.forward.z < 0.9999f)
            Fail(r->line, "the room faces " + Text(r->orientation.forward) + ", not NORTH");
    }

    void Positions() {
        for (const LayoutGroupView& group : layout.groups) {
            // Lights may stand outside the room's box, and the room's own record has been held to
            // the origin by TheRoom.
            if (group.form == LayoutForm::LIGHT || group.form == LayoutForm::ROOM) continue;
            for (const LayoutRecordView& r : group.records)
                if (!Inside(r.position))
                    return Fail(r.line, group.kind + " at " + Outside(r.position));
        }
    }

    void Doors() {
        const LayoutGroupView* doors = layout.Group("NidDoor");
        if (!doors || doors->records.empty()) {
            if (level != ATTIC)
                Fail(doors ? doors->line : 1, std::string("the ") + row.name + " has no NidDoor");
            return;
        }
        for (const LayoutRecordView& d : doors->records) {
            // A door without a room motive has no rooms to compare, so it is passed over here; the
            // test on the last record below decides whether that is allowed.
            if (!d.roomMotive) continue;
            // A door copied from another level's layout is caught here, since inRoom has to be the
            // number of the level being checked.
            if (d.inRoom != level)
                return Fail(d.line, "the NidDoor stands in level " + std::to_string(level) +
                                        " but names room " + std::to_string(d.inRoom));
            if (level == PIPES && (d.toRoom < 2 || d.toRoom > 7))
                return Fail(d.line, "the NidDoor leads to room " + std::to_string(d.toRoom) +
                                        "; a door of the pipes leads to a room from 2 to 7");
        }
        // The Director and the goal props look up the newest door: the last record's.
        const LayoutRecordView& newest = doors->records.back();
        if (level != ATTIC && !newest.roomMotive)
            return Fail(newest.line, "the last NidDoor has no room motive: the " +
                                         std::string(row.name) + "'s goal never opens it");
        if (level == LIVING_ROOM) {
            // Four grubs come out along the door's forward axis, each up to 3 aside and up.
            for (int i = 0; i < 4; ++i)
                for (float up : {-3.0f, 3.0f})
                    for (float side : {-3.0f, 3.0f}) {
                        // The four grubs stand 0, 10, 20 and 30 along the axis. Testing the
                        // corners at 3 up or down and 3 to either side is enough: the room is a
                        // plain box, so if all four corners are inside, so is each point between
                        // them.
                        const Vector at = Relative(newest, 10.0f * static_cast<float>(i), up, side);
                        if (!Inside(at))
                            return Fail(newest.line, "the NidDoor's grub " + std::to_string(i) +
                                                         " may start at " + Outside(at));
                    }
        }
    }

    // A kind the layout does not mention counts as 0, the same as an empty group.
    int Count(const char* kind) const {
        const LayoutGroupView* g = layout.Group(kind);
        return g ? static_cast<int>(g->records.size()) : 0;
    }
    std::uint32_t LineOf(const char* kind) const {
        const LayoutGroupView* g = layout.Group(kind);
        return g ? g->line : 1;
    }

    // What each level's win needs.
    void Contents() {
        switch (level) {
        case GARAGE: {
            // The three kinds count together: 2, 2 and 0 make 4, one short of the goal.
            const int foods = Count("Food1") + Count("Food2") + Count("Food3");
            if (foods < 5)
                Fail(LineOf("Food1"),
                     "the garage holds " + std::to_string(foods) + " foods; its goal is five");
            break;
        }
        case WORKSHOP:
            if (Count("Matchbox") < 1) Fail(LineOf("Matchbox"), "the workshop has no Matchbox");
            break;
        case KITCHEN:
            Kitchen();
            break;
        case HALLWAY:
            Hallway();
            break;
        case ATTIC:
            // No return is needed between the two tests, since a missing SaltPile keeps its
            // message even when the Zapper is missing as well.
            if (Count("SaltPile") < 1) Fail(LineOf("SaltPile"), "the attic has no SaltPile");
            if (Count("Zapper") < 1) Fail(LineOf("Zapper"), "the attic has no Zapper");
            break;
        default:
            break;
        }
    }

    // A point in a thing's own axes, as the game places its parts.
    static Vector Relative(const LayoutRecordView& r, float forward, float up, float right) {
        // The axis given is the left one, so a step to the right is subtracted. A negative value
        // for any axis goes the opposite way.
        const Orientation& o = r.orientation;
        return r.position + o.forward * forward + o.up * up - o.Left() * right;
    }

    // The match is lit at a furnace's flame, and the stinkulator at its mouth: both within reach.
    void Hallway() {
        const LayoutGroupView* furnaces = layout.Group("Furnace");
        if (!furnaces || furnaces->records.empty())
            return Fail(LineOf("Furnace"), "the hallway has no Furnace");
        for (const LayoutRecordView& f : furnaces->records) {
            // The flame lies 74 below the record's position on the furnace's own up axis and 4.4
            // in front: an upright furnace at y 80 has its flame at y 6. A furnace that passed
            // Positions can therefore still fail here.
            const Vector flame = Relative(f, 4.4f, -74.0f, 0.0f);
            if (!Inside(flame)) return Fail(f.line, "the Furnace's flame at " + Outside(flame));
        }
        // The hallway may do without a Stinkulator; only one that is there has its direction and
        // mouth tested.
        const LayoutRecordView* s = layout.Single("Stinkulator");
        if (!s) return;
        if (s->orientation.forward.y < -0.9999f)
            return Fail(s->line, "the Stinkulator faces DOWN: its globs would have no direction");
        // The -0.22 to the right puts the mouth slightly to the left of the middle.
        const Vector nozzle = Relative(*s, 11.25f, 2.43f, -0.22f);
        if (!Inside(nozzle)) Fail(s->line, "the Stinkulator's mouth at " + Outside(nozzle));
    }

    void Kitchen() {
        if (Count("MomCupboard") < 1)
            return Fail(LineOf("MomCupboard"), "the kitchen has no MomCupboard");
        const LayoutGroupView* traps = layout.Group("MouseTrap");
        const int count = traps ? static_cast<int>(traps->records.size()) : 0;
        // This return also covers a layout without a MouseTrap group, whose count is 0. The code
        // below uses traps without a null test and relies on it.
        if (count < 7)
            return Fail(LineOf("MouseTrap"), "the kitchen holds " + std::to_string(count) +
                                                 " MouseTraps; its goal is seven cheeses");
        // The hero touches a trap within the trap's sphere and his own.
        const float trap = ProxyRadius("Moustrap_proxy_open");
        // The radius is negative only when no such proxy was found; without this test -1 would go
        // into the reach below as if it were a size.
        if (trap < 0.0f)
            return Fail(traps->line, "the game declares no Moustrap_proxy_open to size a trap by");
        // The hero can touch two traps at once when his centre is within trap + 2.25 of both, so
        // the traps must be twice that apart. For a trap radius of 1.75 the reach is 2 * (1.75 +
        // 2.25) = 8: traps 7 apart fail, since midway he is 3.5 from each, and traps exactly 8
        // apart pass.
        const float reach = 2.0f * (trap + HERO_RADIUS);
        for (std::size_t i = 0; i < traps->records.size(); ++i)
            for (std::size_t j = i + 1; j < traps->records.size(); ++j) {
                // j starts after i, so each pair is measured once and the fault is put on the
                // later record.
                const LayoutRecordView& a = traps->records[i];
                const LayoutRecordView& b = traps->records[j];
                const float apart = (a.position - b.position).Length();
                if (apart < reach)
                    return Fail(b.line, "MouseTraps " + std::to_string(i) + " and " +
                                            std::to_string(j) + " stand " + Number(apart) +
                                            " apart: the hero touches both within " +
                                            Number(reach));
            }
    }

    // Where a door has no matchbox, a second zapper has nothing to guard (the attic's go for
    // Voziriza).
    void Zappers() {
        if (layout.Single("Voziriza")) return;
        const LayoutGroupView* zappers = layout.Group("Zapper");
        // One Zapper is always accepted, and so are several where the level has a Matchbox or has
        // no NidDoor.
        if (!zappers || zappers->records.size() < 2 || Count("NidDoor") == 0 ||
            Count("Matchbox") > 0)
            return;
        Fail(zappers->records[1].line,
             "a second Zapper in a level whose NidDoor has no Matchbox beside it to guard");
    }

    void Waves() {
        const LayoutGroupView* doors = layout.Group("RoboDoor");
        // Without a RoboDoor group the count is 0, and any wave that holds a plan is then refused.
        const std::size_t doorCount = doors ? doors->records.size() : 0;
        if (waves.size() < 2)
            return FailWaves(waveLines.waveCount, "only " + std::to_string(waves.size()) +
                                                      " wave; a level needs two or more");
        for (std::size_t w = 0; w < waves.size(); ++w) {
            // A wave may have fewer plans than there are doors, but not more: 4 plans for 3 doors
            // fail, 2 plans pass.
            if (waves[w].size() > doorCount)
                return FailWaves(waveLines.planCounts[w],
                                 "wave " + std::to_string(w) + " has " +
                                     std::to_string(waves[w].size()) + " plans for " +
                                     std::to_string(doorCount) + " robot doors");
            // Waves and plans are numbered from 0 in the messages. waveLines.plans runs parallel
            // to waves, so the same pair of indexes finds the plan's line.
            for (std::size_t d = 0; d < waves[w].size(); ++d)
                CheckPlan("wave " + std::to_string(w) + " plan " + std::to_string(d),
                          waveLines.plans[w][d], waves[w][d], true);
            if (!fault.empty()) return;
        }
    }

    void EnemyGroups() {
        // A robot bug can enter a level in three ways: placed by the layout, released by a
        // RoboDoor's own plan, or released by a wave. Each kind with a group the level does not
        // request is looked for in that order.
        const std::vector<int> requested = RequestedGroups(level);
        for (const EnemyKind& kind : ENEMIES) {
            const int missing = MissingGroup(requested, kind);
            // All of the kind's groups are requested, so it may appear anywhere and needs no
            // search.
            if (missing < 0) continue;
            // The shared end of the three messages, as in "HardBuckyBug, whose data group 23 the
            // kitchen does not request".
            const std::string why = std::string(kind.kind) + ", whose data group " +
                                    std::to_string(missing) + " the " + row.name +
                                    " does not request";
            if (const LayoutGroupView* g = layout.Group(kind.kind); g && !g->records.empty())
                return Fail(g->records.front().line, "a " + why);
            // Must come before the quotas are read: -1 turned into std::size_t would be a huge
            // index. These kinds can only be placed, which the test above has covered.
            if (kind.quota < 0) continue;
            if (const LayoutGroupView* doors = layout.Group("RoboDoor"))
                for (const LayoutRecordView& d : doors->records)
                    if (d.plan.quotas[static_cast<std::size_t>(kind.quota)] > 0)
                        return Fail(d.line, "the RoboDoor releases " + why);
            for (std::size_t w = 0; w < waves.size(); ++w)
                for (std::size_t d = 0; d < waves[w].size(); ++d)
                    if (waves[w][d].quotas[static_cast<std::size_t>(kind.quota)] > 0)
                        return FailWaves(waveLines.plans[w][d],
                                         "wave " + std::to_string(w) + " releases " + why);
        }
    }

    // A block's own load names its file when the game stops on it.
    static void Load(const char* block, void (*load)()) {
        // The context has to stay alive across load(), so it is a named local and not a temporary.
        const tool::FileContext context("tvek-data", "reading",
                                        std::string(CONTROL_DIRECTORY) + "\\" + block + ".con");
        load();
    }

    void Blocks() {
        switch (level) {
        case PIPES:
            // The load fills nidParameters, so it has to come before the spots are read.
            Load("nid", LoadNidParameters);
            for (int i = 0; i < NID_ADVICE_SPOTS; ++i)
                if (!Inside(nidParameters.adviceSpots[i]))
                    return FailBlock("nid", "adviceSpots[" + std::to_string(i) + "] " +
                                                Outside(nidParameters.adviceSpots[i]));
            break;
        case LIVING_ROOM:
            Load("dad", LoadDadParameters);
            Period("dad", "mortarPeriod", dadParameters.mortarPeriod);
            Period("dad", "snorePeriod", dadParameters.snorePeriod);
            Period("dad", "talkPeriod", dadParameters.talkPeriod);
            break;
        case BOB_ROOM:
            BobRoomBlocks();
            break;
        case KITCHEN:
            MomBlock();
            break;
        case ATTIC:
            AtticBlocks();
            break;
        default:
            break;
        }
    }

    // A random trigger's period; its count, where the block gives one.
    void Period(const char* block, const char* field, float seconds) {
        // Refuses 0 and negative periods, and also a NaN, for which the comparison is false.
        if (!(seconds > 0.0f))
            FailBlock(block, std::string(field) + " " + Number(seconds) + " is not above 0");
    }
    // Takes long long so that the blocks' count fields can be passed without being narrowed.
    void AtLeastOne(const char* block, const char* field, long long value) {
        if (value < 1)
            FailBlock(block, std::string(field) + " " + std::to_string(value) + " is below 1");
    }

    void BobRoomBlocks() {
        // The load must run before the values are read through d. The calls that follow need no
        // returns between them, as the first fault found is the one kept.
        Load("davur", LoadDavurParameters);
        const DavurParameters& d = davurParameters;
        Period("davur", "throwPeriod1", d.throwPeriod1);
        AtLeastOne("davur", "throwCount1", d.throwCount1);
        Period("davur", "throwPeriod2", d.throwPeriod2);
        AtLeastOne("davur", "throwCount2", d.throwCount2);
        Period("davur", "throwPeriod3", d.throwPeriod3);
        AtLeastOne("davur", "throwCount3", d.throwCount3);
        Load("vudade", LoadVudadeParameters);
        const VudadeParameters& v = vudadeParameters;
        Period("vudade", "helpPeriod", v.helpPeriod);
        Period("vudade", "shufflePeriod", v.shufflePeriod);
        AtLeastOne("vudade", "punchesToFree", v.punchesToFree);
    }

    void MomBlock() {
        Load("mom", LoadMomParameters);
        const MomParameters& m = momParameters;
        // Pairs each spot with its field's name, so that one loop can test them and still say
        // which one failed. The references point into momParameters, so nothing is copied.
        const struct {
            const char* name;
            const Position& at;
        } spots[] = {{"cupboardSpot", m.cupboardSpot}, {"postSpot", m.postSpot},
                     {"doorSpot", m.doorSpot},         {"kitchenSpot", m.kitchenSpot},
                     {"sprayCanSpot", m.sprayCanSpot}, {"mouseTrapSpot", m.mouseTrapSpot}};
        for (const auto& spot : spots)
            if (!Inside(spot.at))
                return FailBlock("mom", std::string(spot.name) + " " + Outside(spot.at));
        // This point comes from the Director's constants and not from the block, but it has to lie
        // in the same room.
        const Position arrival(Director::MOM_X, Director::MOM_Y, Director::MOM_Z);
        if (!Inside(arrival)) FailBlock("mom", "her arrival point " + Outside(arrival));
    }

    // The first piece of the layout's furniture whose collision shape holds the point, as
    // "the KIND of FILE:LINE"; empty when the point is in open space.
    std::string FurnitureHolding(const Position& p) {
        // The furniture is placed at the first call and kept, since the home spot and then each
        // node ask about the same pieces.
        if (!furnitureReady) {
            furnitureReady = true;
            const RoomTable& table = RoomTableOf(level);
            for (const LayoutGroupView& group : layout.groups) {
                if (group.form != LayoutForm::FURNITURE) continue;
                // A row's index in the table is also the index of its proxy in the room's assets,
                // so the loop counts rows instead of only visiting them.
                for (std::size_t row = 0; row < table.furniture.size(); ++row) {
                    if (group.kind != table.furniture[row].className) continue;
                    FixedProxy& master = AssetsOfRoom(level).FurnitureProxy(static_cast<int>(row));
                    {
                        const tool::FileContext context("tvek-data", "reading", master.DataPath());
                        // The master has to be loaded before it is cloned below. The inner braces
                        // end the context here, so it covers this file's load and nothing after
                        // it.
                        master.ForceLoad();
                    }
                    for (const LayoutRecordView& r : group.records) {
                        // Each record gets its own clone, because Place sets a position. The
                        // master is shared through the room's assets and is left where it was.
                        std::unique_ptr<Proxy> placed = master.Clone();
                        placed->Place(r.position, r.orientation);
                        // Keeps pointers into the layout for the message, which holds as long as
                        // the caller's layout does.
                        furniture.push_back({&group, &r, std::move(placed)});
                    }
                }
            }
        }
        for (const PlacedFurniture& f : furniture)
            if (f.proxy->IsPositionViolation(p))
                return "the " + f.group->kind + " of " + layout.file + ":" +
                       std::to_string(f.record->line);
        return {};
    }

    // Where he flies: inside the room, clear of its furniture.
    bool InOpenSpace(const char* name, const Position& p) {
        // The room is tested first, so a point outside it is reported as such and the furniture is
        // not searched for it.
        if (!Inside(p)) {
            FailBlock("roriro", std::string(name) + " " + Outside(p));
            return false;
        }
        const std::string piece = FurnitureHolding(p);
        if (!piece.empty())
            FailBlock("roriro", std::string(name) + " " + Text(p) + " lies inside " + piece);
        return piece.empty();
    }

    void AtticBlocks() {
        Load("roriro", LoadRoriroParameters);
        const RoriroParameters& r = roriroParameters;
        AtLeastOne("roriro", "hitPoints", r.hitPoints);
        // InOpenSpace has already written the fault, so the callers here just leave.
        if (!InOpenSpace("homeSpot", r.homeSpot)) return;
        // Node numbers run from 0 to RORIRO_NODES - 1; a negative one, such as -1 for no link, is
        // refused as well.
        const auto inGraph = [](std::int16_t node) { return node >= 0 && node < RORIRO_NODES; };
        if (!inGraph(r.startNode))
            return FailBlock("roriro", "startNode " + std::to_string(r.startNode) +
                                           " is outside 0 to " + std::to_string(RORIRO_NODES - 1));
        for (int i = 0; i < RORIRO_NODES; ++i) {
            const RoriroNode& node = r.nodes[i];
            const std::string name = "nodes[" + std::to_string(i) + "]";
            if (!InOpenSpace(name.c_str(), node.position)) return;
            // Gathers the three link fields so that k serves both as the index and as the digit in
            // the message: a bad link1 of node 4 reads "nodes[4] link1".
            const std::int16_t links[] = {node.link0, node.link1, node.link2};
            for (int k = 0; k < 3; ++k)
                if (!inGraph(links[k]))
                    return FailBlock("roriro", name + " link" + std::to_string(k) + " " +
                                                   std::to_string(links[k]) + " is outside 0 to " +
                                                   std::to_string(RORIRO_NODES - 1));
        }
        Load("voziriza", LoadVozirizaParameters);
        Period("voziriza", "callPeriod", vozirizaParameters.callPeriod);
        AtLeastOne("voziriza", "saltHintCount", vozirizaParameters.saltHintCount);
    }

    int level;
    const LevelRow& row;
    const LevelLayoutView& layout;
    const WavePlans& waves;
    const WavePlanLines& waveLines;
    const RoomBox& room;
    // Empty as long as nothing is wrong. The checks and their loops use that as the signal to go
    // on.
    std::string fault;
    // A piece of furniture set in the room, with the group and record that name it in a message.
    // The proxy is owned here; the two pointers are borrowed from the layout.
    struct PlacedFurniture {
        const LayoutGroupView* group;
        const LayoutRecordView* record;
        std::unique_ptr<Proxy> proxy;
    };
    // A separate flag, because a level without furniture leaves the list empty and would otherwise
    // be gone through again for each point.
    bool furnitureReady = false;
    std::vector<PlacedFurniture> furniture;
};

} // namespace

// The level must be from 0 to CHECKED_LEVELS - 1, as it indexes the table directly. The text is a
// constant and need not be freed.
const char* LevelName(int level) {
    return LEVELS[level].name;
}

std::string CheckLevel(int level) {
    // A static local is set up once, at the first call, so checking several levels in one process
    // registers the classes a single time, and before any layout is read.
    static const bool ready = [] {
        InitializeClassIDs();
        RegisterRoomClasses();
        return true;
    }();
    (void)ready;
    const LevelRow& row = LEVELS[level];
    const auto reading = [](const std::string& path) {
        return tool::FileContext("tvek-data", "reading", path);
    };
    const std::string files = std::string(CONTROL_FILES_DIRECTORY) + "\\";
    LevelLayoutView layout;
    {
        // Lives until the closing brace, so it covers this one read; the plan and the room each
        // get a context of their own below.
        const auto context = reading(files + LevelLayoutOf(level).fileName + ".txt");
        layout = ReadLevelLayoutView(level);
    }
    WavePlanLines waveLines;
    WavePlans waves;
    {
        const auto context = reading(files + row.waves + ".txt");
        // Besides the plans it fills waveLines with the lines they came from, which the checker
        // needs to point at a wave or a plan.
        waves = ReadWavePlanFile(row.waves, &waveLines);
    }
    RoomBox room;
    bool sized = false;
    {
        // Sizing the room loads its collision tree, so the context names the proxy's data file and
        // not a text file.
        const auto context = reading(AssetsOfRoom(level).Proxy().DataPath());
        sized = BoxOfRoom(level, room);
    }
    // Without a face the box was never set, and testing positions against it would mean nothing,
    // so the checks are not run.
    if (!sized)
        return layout.file + ":1: the room's collision tree holds no face to size the room by";
    // The checker lives for this statement only, while the locals it refers to last until the
    // function returns.
    return LevelChecker(level, layout, waves, waveLines, room).Run();
}
