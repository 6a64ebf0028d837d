/*
 * Turns a level number into a filled scene. One call requests the level's data groups; another
 * makes the Director and the music box, then runs the level's builder, which walks the layout file
 * from the light and the room through the level's own records to the tail that PopulateLevel reads
 * for every level. Objects are made as their records are read, so the order of the reads is the
 * file's format and must change only together with the files. A watcher, if set, is told of the
 * objects made, with their arguments as text. The last functions register the classes and load the
 * parameters that the scenes use.
 */
#include "level/SceneBuilders.h"

#include "audio/music/MusicBox.h"
#include "characters/Camera.h"
#include "characters/Dad.h"
#include "characters/Davur.h"
#include "characters/HouseCharacters.h"
#include "characters/Mom.h"
#include "characters/Nid.h"
#include "characters/Roriro.h"
#include "characters/Tolvek.h"
#include "characters/Vezivo.h"
#include "characters/Voziriza.h"
#include "characters/Vudade.h"
#include "data/files/ControlFile.h"
#include "data/files/GameData.h"
#include "effects/Food.h"
#include "effects/PassingEffects.h"
#include "effects/ProjectilesAndPickUps.h"
#include "effects/SaltPile.h"
#include "effects/ZapperSpiral.h"
#include "framework/core/FatalError.h"
#include "level/Director.h"
#include "level/Furnace.h"
#include "level/LayoutRecords.h"
#include "level/LevelClasses.h"
#include "level/Matchbox.h"
#include "level/MomCupboard.h"
#include "level/MouseTrap.h"
#include "level/NidDoor.h"
#include "level/RoboDoor.h"
#include "level/ShieldButton.h"
#include "level/Stinkulator.h"
#include "level/Zones.h"
#include "robobugs/AttackSpitter.h"
#include "robobugs/BuckyBug.h"
#include "robobugs/RoboBugClasses.h"
#include "robobugs/StatSpitter.h"
#include "robobugs/TransportGrub.h"
#include "robobugs/Zapper.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "shell/control/GameControl.h"
#include "world/groups/CharacterClasses.h"
#include "world/lights/Light.h"

#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace {

// The data groups each level requests, in order: its room, the robot bugs and weapons it holds,
// its music.
const std::initializer_list<int> LEVEL_GROUPS[LAYOUT_LEVELS] = {
    {10, 20, 21, 24, 25, 28, 29, 36, 38, 52},
    {11, 20, 21, 22, 23, 28, 29, 30, 34, 35, 36, 38, 39, 40, 53},
    {12, 20, 21, 22, 23, 24, 25, 26, 28, 30, 32, 33, 38, 39, 40, 34, 35, 36, 54},
    {13, 20, 21, 22, 23, 24, 26, 34, 35, 36, 39, 40, 55},
    {14, 20, 22, 24, 27, 28, 30, 38, 39, 40, 34, 35, 36, 37, 56},
    {15, 20, 21, 22, 23, 24, 26, 27, 28, 31, 34, 35, 36, 38, 39, 40, 18, 57},
    {16, 24, 27, 28, 31, 35, 36, 38, 39, 40, 33, 37, 58},
    {17, 20, 22, 24, 27, 28, 31, 32, 34, 35, 36, 38, 39, 40, 18, 59},
};

// How high above Voziriza the attic's zapper spiral hangs.
constexpr float SPIRAL_HEIGHT = 10.0f;

// Empty until WatchBuilding sets it, and while it is empty Built returns at once.
BuildWatcher& Watcher() {
    static BuildWatcher watcher;
    return watcher;
}

// Tells the watcher, if any, of the object just made; the arguments are written only then.
template <class... Parts>
void Built(const char* className, const Position* position, const Orientation* orientation,
           const Parts&... parts) {
    if (!Watcher()) return;
    BuiltObject object;
    object.className = className;
    if (position) object.position = *position;
    if (orientation) object.orientation = *orientation;
    // Each part is written with a blank before it: the parts "level" and 3 give " level 3", cut to
    // "level 3". With no parts the text is empty, and the cut must then start at 0, since
    // substr(1) of an empty string throws.
    std::ostringstream text;
    ((text << ' ' << parts), ...);
    // Without the blank before the first.
    object.arguments = text.str().substr(text.str().empty() ? 0 : 1);
    Watcher()(object);
}

// A bool written to the stream would come out as 1 or 0; the watcher gets the word instead.
const char* Flag(bool value) {
    return value ? "true" : "false";
}

// The level's own records that are not furniture, by class.
void MakeNid(const PlacedRecord& r) {
    const Orientation o(r.facing);
    // The pointer is dropped here and in the other makers: nothing in these functions keeps or
    // deletes the object.
    new Nid(r.position, o);
    Built("Nid", &r.position, &o);
}
void MakeDad(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new Dad(r.position, o);
    Built("Dad", &r.position, &o);
}
void MakeVudade(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new Vudade(r.position, o);
    Built("Vudade", &r.position, &o);
}
void MakeDavur(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new Davur(r.position, o);
    Built("Davur", &r.position, &o);
}
// Voziriza, and her zapper spiral right after her, before the next record is read.
void MakeVozirizaAndSpiral(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new Voziriza(r.position, o);
    Built("Voziriza", &r.position, &o);
    // The offset is added along UP to her recorded position, so the spiral needs no record in the
    // layout: moving her moves it too.
    const Position centre(r.position + UP * SPIRAL_HEIGHT);
    new ZapperSpiral(centre);
    Built("ZapperSpiral", &centre, nullptr);
}
void MakeRoriro(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new Roriro(r.position, o);
    Built("Roriro", &r.position, &o);
}
void MakeMatchbox(const PlacedRecord& r) {
    const Orientation o(r.facing);
    // The starting mode is fixed here, not read from the record; the same holds for the mouse trap
    // and Mom's cupboard.
    new Matchbox(r.position, o, Matchbox::CLOSED);
    Built("Matchbox", &r.position, &o, "mode", Matchbox::CLOSED);
}
void MakeMouseTrap(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new MouseTrap(r.position, o, MouseTrap::OPEN, true);
    Built("MouseTrap", &r.position, &o, "mode", MouseTrap::OPEN, "cheese", Flag(true));
}
void MakeShieldButton(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new ShieldButton(r.position, o);
    Built("ShieldButton", &r.position, &o);
}
void MakeFurnace(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new Furnace(r.position, o);
    Built("Furnace", &r.position, &o);
}
void MakeStinkulator(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new Stinkulator(r.position, o);
    Built("Stinkulator", &r.position, &o);
}
void MakeSaltPile(const PlacedRecord& r) {
    const Orientation o(r.facing);
    new SaltPile(r.position, o);
    Built("SaltPile", &r.position, &o);
}

// Ties a layout's class name to the function that makes the object from a placed record.
struct PlacedMaker {
    const char* className;
    void (*make)(const PlacedRecord&);
};
// Searched from the top by exact name, so the spelling must match the layout entry's. A new class
// with placed records needs a row here, or the level stops with a fatal error when it reaches the
// first such record. The Voziriza row is the one that makes two objects.
constexpr PlacedMaker PLACED_MAKERS[] = {
    {"Nid", MakeNid},
    {"Dad", MakeDad},
    {"Vudade", MakeVudade},
    {"Davur", MakeDavur},
    {"Voziriza", MakeVozirizaAndSpiral},
    {"Roriro", MakeRoriro},
    {"Matchbox", MakeMatchbox},
    {"MouseTrap", MakeMouseTrap},
    {"ShieldButton", MakeShieldButton},
    {"Furnace", MakeFurnace},
    {"Stinkulator", MakeStinkulator},
    {"SaltPile", MakeSaltPile},
};

void MakeFurniture(const char* className, const FurnitureRecord& r) {
    const Orientation o(r.facing);
    // Tested before the lookup because the cupboard is a class of its own with a mode, not a
    // Furniture object of some kind.
    if (std::strcmp(className, "MomCupboard") == 0) {
        new MomCupboard(r.position, o, r.friction, r.elasticity, MomCupboard::CLOSED);
        Built(className, &r.position, &o, "friction", r.friction, "elasticity", r.elasticity,
              "mode", MomCupboard::CLOSED);
        return;
    }
    const FurnitureKind* kind = FindFurnitureKind(className);
    // The kind is dereferenced just below, so an unknown name has to stop the game here.
    if (!kind) FatalError3("Furniture class", className, "is not registered");
    new Furniture(*kind, r.position, o, r.friction, r.elasticity);
    Built(className, &r.position, &o, "friction", r.friction, "elasticity", r.elasticity);
}

void MakeOwnRecord(ControlFile& file, const LayoutEntry& entry) {
    // The form decides how many values are taken from the file. Reading a record in the wrong form
    // would shift every record after it.
    if (entry.form == RecordForm::FURNITURE) {
        MakeFurniture(entry.className, ReadFurnitureRecord(file));
        return;
    }
    for (const PlacedMaker& maker : PLACED_MAKERS) {
        if (std::strcmp(maker.className, entry.className) == 0) {
            // The record is read only once its maker is found, and just before the object is made.
            maker.make(ReadPlacedRecord(file));
            return;
        }
    }
    FatalError3("No builder for", entry.className, "records");
}

// One level's builder: its layout from the light to the last robot door, each object made as
// soon as its record is read.
void BuildLevelFromLayout(int level) {
    const LevelLayout& layout = LevelLayoutOf(level);
    ControlFile file(layout.fileName);

    const LightRecord light = ReadLightRecord(file);
    // The light's record holds two angles instead of a facing, so its orientation is worked out
    // from them; the watcher is given the angles themselves.
    const Orientation lightFacing = LightOrientation(light);
    new Light(light.position, lightFacing);
    Built("Light", &light.position, &lightFacing, "phi", light.phi, "theta", light.theta);

    const FurnitureRecord room = ReadFurnitureRecord(file);
    const Orientation roomFacing(room.facing);
    // The kind of room follows from the level number. The file supplies only its place, facing,
    // friction and elasticity.
    new Room(RoomKindOf(level), room.position, roomFacing, room.friction, room.elasticity);
    Built(layout.roomClass, &room.position, &roomFacing, "friction", room.friction, "elasticity",
          room.elasticity);

    for (const LayoutEntry& entry : layout.own) {
        // An entry marked as a group starts with a count in the file: a 3 is followed by three
        // records, a 0 by none. An entry without the mark has exactly one record and no count, so
        // reading a count for it would swallow the record's first value.
        const std::int32_t count = entry.group ? ReadGroupCount(file) : 1;
        for (std::int32_t i = 0; i < count; ++i)
            MakeOwnRecord(file, entry);
    }
    // Goes on with the same open file exactly where the level's own records ended.
    PopulateLevel(file);
    // The file closes as it goes out of scope.
}

// This and the next seven functions only fix the level number, because the table below holds
// functions without arguments.
void BuildGarageScene() {
    BuildLevelFromLayout(0);
}
void BuildNidWallsScene() {
    BuildLevelFromLayout(1);
}
void BuildWorkshopScene() {
    BuildLevelFromLayout(2);
}
void BuildLivingRoomScene() {
    BuildLevelFromLayout(3);
}
void BuildBobRoomScene() {
    BuildLevelFromLayout(4);
}
void BuildKitchenScene() {
    BuildLevelFromLayout(5);
}
void BuildHallwayScene() {
    BuildLevelFromLayout(6);
}
void BuildAtticScene() {
    BuildLevelFromLayout(7);
}

// The place in the table is the level number, so it must agree with the number each builder passes
// on and with the rows of LEVEL_GROUPS: entry 5 is the kitchen, which builds from layout 5.
void (*const BUILDERS[LAYOUT_LEVELS])() = {
    BuildGarageScene,  BuildNidWallsScene, BuildWorkshopScene, BuildLivingRoomScene,
    BuildBobRoomScene, BuildKitchenScene,  BuildHallwayScene,  BuildAtticScene,
};

// A group of the tail: its count, then each record read and its object made.
template <class Record, class Make>
void ReadGroup(ControlFile& file, Record (*read)(ControlFile&), Make make) {
    // The count is always there, even for an empty group, where a 0 is read and nothing is made.
    const std::int32_t count = ReadGroupCount(file);
    for (std::int32_t i = 0; i < count; ++i)
        make(read(file));
}

// The kind chooses the class that is made, while the name goes only to the watcher; callers must
// keep the two in step. The bugs start at rest.
void ReadBuckyBugs(ControlFile& file, BuckyKind kind, const char* className) {
    ReadGroup(file, ReadPlacedRecord, [&](const PlacedRecord& r) {
        const Orientation o(r.facing);
        NewBuckyBug(kind, r.position, o, Vector());
        Built(className, &r.position, &o, "velocity", "(0, 0, 0)");
    });
}

// Each record yields two objects at the same place and orientation, the base first and then the
// turret, and the watcher hears of them in that order.
void ReadStatSpitters(ControlFile& file, TurretKind kind, const char* className) {
    ReadGroup(file, ReadSpitterRecord, [&](const SpitterRecord& r) {
        const Orientation o = SpitterOrientation(r);
        // The base takes the turret's kind as a plain number, so the values of TurretKind matter
        // to it and cannot be reordered freely.
        const auto type = static_cast<std::int32_t>(kind);
        new StatSpitterBase(r.position, o, type);
        Built("StatSpitterBase", &r.position, &o, "type", type);
        NewStatSpitter(kind, r.position, o);
        Built(className, &r.position, &o);
    });
}

// Like the bucky bugs, spitters placed by the layout start without velocity, whereas those a robot
// door lets out are given one.
void ReadAttackSpitters(ControlFile& file, SpitterKind kind, const char* className) {
    ReadGroup(file, ReadPlacedRecord, [&](const PlacedRecord& r) {
        const Orientation o(r.facing);
        NewAttackSpitter(kind, r.position, o, Vector());
        Built(className, &r.position, &o, "velocity", "(0, 0, 0)");
    });
}

} // namespace

void RequestScene(GameControl* control) {
    // The control must not be null; it is dereferenced at once.
    RequestScene(control->CurrentScene());
}

void RequestScene(std::int32_t level) {
    // The level indexes the table directly, so anything outside 0 to LAYOUT_LEVELS - 1 has to stop
    // here.
    if (level < 0 || level >= LAYOUT_LEVELS) Fatal("RequestScene index out of range:", ' ', level);
    // Groups are requested in the order listed: level 0 begins with 10, then 20.
    for (int group : LEVEL_GROUPS[level])
        RequestGroup(group);
}

void BuildScene(GameControl* control, Communicator* communicator) {
    BuildScene(control->CurrentScene(), control, communicator);
}

void BuildScene(std::int32_t level, GameControl* control, Communicator* communicator) {
    // Checked before anything is made, so a bad level leaves no half-built scene, and the builder
    // table below is indexed within its range.
    if (level < 0 || level >= LAYOUT_LEVELS) Fatal("BuildScene index out of range:", ' ', level);
    // Made before the layout is read, so that the doors and other objects built from it already
    // find a Director.
    new Director(control, communicator);
    Built("Director", nullptr, nullptr);
    new MusicBox(level);
    Built("MusicBox", nullptr, nullptr, "level", level);
    BUILDERS[level]();
}

// The tail common to all layouts, in a fixed order: camera, hero, food, bucky bugs, turrets,
// attack spitters, zappers, the nid's doors, robot doors. Camera and hero are single records
// without a count; the rest are groups, each with its own. The file must stand at the camera's
// record on entry.
void PopulateLevel(ControlFile& file) {
    const PlacedRecord camera = ReadPlacedRecord(file);
    const Orientation cameraFacing(camera.facing);
    new Camera(camera.position, cameraFacing);
    Built("Camera", &camera.position, &cameraFacing);

    // There may be only one hero. One left over from an earlier scene stops the game before a
    // second is made, so the old scene must be gone before this is called.
    if (NewestTolvek())
        FatalError("Reading a control file to begin the level, but Tolvek still exists!");
    const PlacedRecord hero = ReadPlacedRecord(file);
    const Orientation heroFacing(hero.facing);
    new Tolvek(hero.position, heroFacing);
    Built("Tolvek", &hero.position, &heroFacing);

    ReadGroup(file, ReadFoodRecord, [](const FoodRecord& r) {
        const Orientation o(r.facing);
        new Food1(r.position, o, r.value);
        Built("Food1", &r.position, &o, "value", r.value);
    });
    // Food2 and Food3 records are bare points, without the facing and value that Food1 has, hence
    // no orientation for the watcher.
    ReadGroup(file, ReadPointRecord, [](const PointRecord& r) {
        new Food2(r.position);
        Built("Food2", &r.position, nullptr);
    });
    ReadGroup(file, ReadPointRecord, [](const PointRecord& r) {
        new Food3(r.position);
        Built("Food3", &r.position, nullptr);
    });
    // Each difficulty is a group of its own, in the order easy, intermediate, hard, here and for
    // the turrets and spitters below.
    ReadBuckyBugs(file, BuckyKind::EASY, "EasyBuckyBug");
    ReadBuckyBugs(file, BuckyKind::INTERMEDIATE, "IntermediateBuckyBug");
    ReadBuckyBugs(file, BuckyKind::HARD, "HardBuckyBug");
    ReadStatSpitters(file, TurretKind::EASY, "EasyStatSpitter");
    ReadStatSpitters(file, TurretKind::INTERMEDIATE, "IntermediateStatSpitter");
    ReadStatSpitters(file, TurretKind::HARD, "HardStatSpitter");
    ReadAttackSpitters(file, SpitterKind::EASY, "EasyAttackSpitter");
    ReadAttackSpitters(file, SpitterKind::INTERMEDIATE, "IntermediateAttackSpitter");
    ReadAttackSpitters(file, SpitterKind::HARD, "HardAttackSpitter");
    ReadGroup(file, ReadPlacedRecord, [](const PlacedRecord& r) {
        const Orientation o(r.facing);
        new Zapper(r.position, o);
        Built("Zapper", &r.position, &o);
    });
    // The door works out its motive from the rooms in the record, and a room it cannot stand in is
    // fatal while the level is being built.
    ReadGroup(file, ReadDoorRecord, [](const DoorRecord& r) {
        const Orientation o = DoorOrientation(r);
        new NidDoor(r.position, o, r.roomMotive, r.inRoom, r.toRoom, r.showVisual0);
        Built("NidDoor", &r.position, &o, "roomMotive", Flag(r.roomMotive), "inRoom", r.inRoom,
              "toRoom", r.toRoom, "showVisual0", Flag(r.showVisual0));
    });
    ReadGroup(file, ReadRobotDoorRecord, [](const RobotDoorRecord& r) {
        const Orientation o(r.facing);
        // The file writes the quotas hardest spitter first; the door takes them easiest bug
        // first.
        const auto& q = r.quotas;
        // File quotas 1, 0, 2, 0, 0, 3 reach the door as 3, 0, 0, 2, 0, 1: three easy bucky bugs,
        // two easy spitters and one hard spitter. The closing 0 is the policy, the largest deficit
        // first, which holds until a letter changes it.
        new RoboDoor(r.position, o, q[5], q[4], q[3], q[2], q[1], q[0], r.interval, r.delay, 0);
        Built("RoboDoor", &r.position, &o, "quotas", q[5], q[4], q[3], q[2], q[1], q[0],
              "interval", r.interval, "delay", r.delay, "policy", 0);
    });
}

// Replaces any earlier watcher; passing an empty one ends the reports.
void WatchBuilding(BuildWatcher watcher) {
    Watcher() = std::move(watcher);
}

void RegisterSceneClasses() {
    // The initialiser of a local static runs once, so later calls register nothing again. The
    // robot door's step fills the table of kinds that its decisions depend on, so it has to stay
    // in the list.
    static const bool registered = [] {
        RegisterMusicBoxClass();
        RegisterCameraClass();
        RegisterLightClass();
        RegisterRoomClasses();
        RegisterLevelClasses();
        RegisterDirectorClass();
        RegisterZoneClasses();
        RegisterTolvekClass();
        RegisterHouseCharacterClasses();
        RegisterRoboBugClasses();
        RegisterNidClass();
        RegisterBuckyBugClasses();
        RegisterAttackSpitterClasses();
        RegisterStatSpitterClasses();
        RegisterRoboDoorClass();
        RegisterPassingEffectClasses();
        RegisterProjectileAndPickUpClasses();
        return true;
    }();
    (void)registered;
}

// Nothing guards this as the registration above is guarded: each call runs all the loaders again.
void LoadSceneParameters() {
    LoadCameraParameters();
    LoadTolvekParameters();
    LoadPassingEffectParameters();
    LoadProjectileAndPickUpParameters();
    LoadTransportGrubParameters();
    LoadVudadeParameters();
    LoadDavurParameters();
    LoadDadParameters();
    LoadNidParameters();
    LoadVozirizaParameters();
    LoadVezivoParameters();
    LoadRoriroParameters();
    LoadMomParameters();
    LoadBuckyBugParameters();
    LoadZapperParameters();
    LoadAttackSpitterParameters();
    LoadStatSpitterParameters();
    LoadGoalPropParameters();
    LoadNidDoorParameters();
    LoadFlameZoneParameters();
}
