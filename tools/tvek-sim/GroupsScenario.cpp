// Groups: characters, food and furniture are built and destroyed; after every step the member
// count of each of the nineteen groups in the scene, and what the food and alarm calls find.
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/Scene.h"
#include "framework/states/CharacterStates.h"
#include "tools/tvek-sim/Scenario.h"
#include "world/groups/AllFood.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/ObjectGroups.h"

#include <memory>

namespace {

// Builds small concrete members of the object groups in a scene, then claims a food, raises an
// alarm and deletes objects, printing what changed after each step. RunGroupsScenario registers
// the class IDs, creates the scene and then the members. PrintCounts reads the group counts
// through the GROUPS table, and PrintFood asks for an unclaimed Food1. The IDs below are shared by
// the whole file and must be registered by RegisterClasses before an object is built with them.
constinit ClassID HERO_ID, ROBOT_ID, HUMAN_ID, FRIEND_ID, CHAIR_ID, CRUMB_ID;

// One concrete class per group for the scenario; those that can be alerted read their letters.
template <class Group>
class Member : public Group {
public:
    // The class and its handler flags are set before EndConstruction, and the object is placed
    // only after that. The flags are worked out from Member itself, so they depend on what this
    // class declares, such as the MailHandler below.
    Member(const ClassID& item, const Position& where) {
        this->SetItemClass(item, HandlerFlagsOf<Member>());
        this->EndConstruction();
        this->Thing::Place(where, Orientation());
    }
    // Does nothing with a letter; the scenario looks only at MailCount.
    void MailHandler(CharacterStates&, const MailInfo&) override {}
};

class Crumb : public AllFood {
public:
    // Passes no handler flags and is never placed, so it stays where its base constructors leave
    // it.
    Crumb(const ClassID& item, float approach) : AllFood(approach) {
        SetItemClass(item, 0);
        EndConstruction();
    }
};

// The static local runs the lambda on the first call only, so calling this again registers nothing
// twice.
void RegisterClasses() {
    static const bool registered = [] {
        RegisterGroups();
        HERO_ID.Register("Hero", ITEM);
        ROBOT_ID.Register("Robot", ITEM);
        HUMAN_ID.Register("Human", ITEM);
        FRIEND_ID.Register("Friend", ITEM);
        CHAIR_ID.Register("Chair", ITEM);
        FOOD1_CLASS_ID.Register("Food1", ITEM);
        CRUMB_ID.Register("Crumb", ITEM);
        return true;
    }();
    (void)registered;
}

// Gives each group a plain function of the same type, so that one table can hold them all.
template <class Group>
int CountOf() {
    return Group::Instances().CountInScene();
}

// The nineteen groups in index order, with their member count in the scene. AllVisualEffects has
// no class and so no member.
const struct {
    // Held by address, so the name and index are read when printed, after RegisterClasses has run.
    const ClassID* id;
    int (*count)();
} GROUPS[] = {
    {&ALL_PROPS_CLASS_ID, CountOf<AllProps>},
    {&ALL_POWER_UPS_CLASS_ID, CountOf<AllPowerUps>},
    {&ALL_PHYSICAL_EFFECTS_CLASS_ID, CountOf<AllPhysicalEffects>},
    {&ALL_NORMAL_PROJECTILES_CLASS_ID, CountOf<AllNormalProjectiles>},
    {&ALL_TOLVEK_PROJECTILES_CLASS_ID, CountOf<AllTolvekProjectiles>},
    {&ALL_FOOD_CLASS_ID, CountOf<AllFood>},
    {&ALL_FIXED_PROPS_CLASS_ID, CountOf<AllFixedProps>},
    {&ALL_FURNITURE_CLASS_ID, CountOf<AllFurniture>},
    {&ALL_ROOMS_CLASS_ID, CountOf<AllRooms>},
    {&ALL_EXPLOSIONS_CLASS_ID, CountOf<AllExplosions>},
    {&ALL_VISUAL_EFFECTS_CLASS_ID, [] { return 0; }},
    {&ALL_PLAYERS_CLASS_ID, CountOf<AllPlayers>},
    {&ALL_VILLIANS_CLASS_ID, CountOf<AllVillians>},
    {&ALL_EVIL_BUGS_CLASS_ID, CountOf<AllEvilBugs>},
    {&ALL_ROBO_BUGS_CLASS_ID, CountOf<AllRoboBugs>},
    {&ALL_HUMANS_CLASS_ID, CountOf<AllHumans>},
    {&ALL_GOOD_BUGS_CLASS_ID, CountOf<AllGoodBugs>},
    {&ALL_HEROES_CLASS_ID, CountOf<AllHeroes>},
    {&ALL_FIXED_BUGS_CLASS_ID, CountOf<AllFixedBugs>},
};

// Groups with no members are left out, so a group missing from the line has a count of zero.
void PrintCounts(std::ostream& out, const char* step) {
    out << step << '\n' << " ";
    for (const auto& group : GROUPS)
        if (group.count() > 0) out << ' ' << group.id->Name() << '=' << group.count();
    out << '\n';
}

void PrintFood(std::ostream& out) {
    const Smart<AllFood> food = AllFood::FindUnclaimedFood1();
    out << "  unclaimed Food1: ";
    if (food == 0)
        out << "none";
    else
        out << *food.Get();
    out << '\n';
}

} // namespace

void RunGroupsScenario(const SimOptions&, std::ostream& out) {
    RegisterClasses();
    auto scene = std::make_unique<Scene>();
    out << "group indices:";
    for (const auto& group : GROUPS)
        out << ' ' << group.id->Index() << '=' << group.id->Name();
    out << '\n';

    new Member<AllHeroes>(HERO_ID, Position());
    PrintCounts(out, "built a hero");
    auto* robot = new Member<AllRoboBugs>(ROBOT_ID, Position(3, 0, 4));
    auto* second = new Member<AllRoboBugs>(ROBOT_ID, Position(30, 0, 40));
    auto* human = new Member<AllHumans>(HUMAN_ID, Position(3, 0, -1));
    PrintCounts(out, "built two robots and a human");
    auto* nid = new Member<AllGoodBugs>(FRIEND_ID, Position(1, 0, 1));
    new Member<AllFurniture>(CHAIR_ID, Position(2, 0, 2));
    auto* food = new Crumb(FOOD1_CLASS_ID, 10.0f);
    // This food has a class ID of its own, so PrintFood can show whether the search tells it from
    // the Food1.
    new Crumb(CRUMB_ID, 0.0f);
    PrintCounts(out, "built a good bug, a chair and two foods");
    PrintFood(out);
    // The claim is still set when the robot is deleted below; the PrintFood after that shows how
    // the search treats a claimer that is gone.
    food->claimer = robot;
    out << "the first robot claims the Food1\n";
    PrintFood(out);

    // The robot stands at (3, 0, 4). The human at (3, 0, -1) is 5 away, within the range of 6; the
    // second robot at (30, 0, 40) is 27 and 36 off along the axes, so 45 away and out of range.
    AlertVillainsInRange(Smart<AllVillians>(robot), 6.0f);
    out << "the first robot raises the alarm within 6:";
    for (Thing* villain : {static_cast<Thing*>(second), static_cast<Thing*>(human)})
        out << ' ' << *villain << " letters=" << villain->States()->MailCount();
    out << '\n';

    // The local pointer dangles from here on and must not be used again.
    delete robot;
    PrintCounts(out, "the first robot is destroyed");
    PrintFood(out);
    delete nid;
    delete human;
    PrintCounts(out, "the good bug and the human are destroyed");
    // The hero, the second robot, the chair and both foods have no delete of their own here; the
    // count that follows is read with the scene gone.
    scene.reset();
    out << "scene deleted: AllPlayers=" << AllPlayers::Instances().CountInScene() << '\n';
}
