#include "PlayScene.h"

#include "audio/sound/SoundSystem.h"
#include "characters/Camera.h"
#include "content/sounds/StandInWave.h"
#include "data/files/BinaryFileOutStream.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "render/window/Window.h"
#include "toolkit/BoxTrees.h"
#include "toolkit/ScratchTree.h"
#include "world/groups/GroupClassIDs.h"
#include "world/groups/ObjectGroups.h"
#include "world/lights/Light.h"
#include "world/things/Actor.h"
#include "world/tick/SimulationTick.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constinit ClassID BOUNCER_ID;        // ITEM
constinit ClassID PLAY_ROOM_ID;      // ICON
constinit ClassID PLAY_FURNITURE_ID; // ICON

// Once per process, as at the game's start; nothing else in the programs that show the scene
// registers classes.
void RegisterPlayClasses() {
    static const bool registered = [] {
        InitializeClassIDs();
        RegisterCameraClass();
        RegisterLightClass();
        BOUNCER_ID.Register("Bouncer", ITEM);
        PLAY_ROOM_ID.Register("PlayRoom", ICON);
        PLAY_FURNITURE_ID.Register("PlayFurniture", ICON);
        return true;
    }();
    (void)registered;
}

// The room's inside: x and z from -20 to 20, the floor at y = 0, the ceiling at y = 16.
constexpr Position ROOM_CENTRE(0.0f, 8.0f, 0.0f);
constexpr Vector ROOM_HALF(20.0f, 8.0f, 20.0f);

struct Piece {
    const char* name;
    Position centre;
    Vector half;
    Color colour;
};

// Brown wood, standing on the floor or, the shelf, on the far wall.
const Piece FURNITURE[] = {
    {"table", {-10.0f, 1.5f, 8.0f}, {3.0f, 1.5f, 2.0f}, {0.14f, 0.08f, 0.03f, 1.0f}},
    {"cabinet", {14.0f, 4.0f, 14.0f}, {2.5f, 4.0f, 2.0f}, {0.11f, 0.06f, 0.02f, 1.0f}},
    {"chest", {7.0f, 1.5f, -6.0f}, {2.0f, 1.5f, 1.5f}, {0.16f, 0.10f, 0.05f, 1.0f}},
    {"shelf", {-12.0f, 7.0f, 18.5f}, {5.0f, 0.75f, 1.5f}, {0.13f, 0.09f, 0.04f, 1.0f}},
};

// Red, green, blue and yellow balls, lit by two lights of five times full strength.
const char* const BALL_NAMES[] = {"ball_red", "ball_green", "ball_blue", "ball_yellow"};
const Color BALL_COLOURS[] = {{0.16f, 0.02f, 0.02f, 1.0f},
                              {0.02f, 0.15f, 0.03f, 1.0f},
                              {0.03f, 0.05f, 0.18f, 1.0f},
                              {0.15f, 0.14f, 0.02f, 1.0f}};
constexpr float BALL_RADIUS = 0.6f;
constexpr float SPRITE_RADIUS = 0.7f;
constexpr float CRATE_HALF = 1.2f;

ModelMaterial Flat(const Color& colour, std::int32_t quality) {
    ModelMaterial m;
    m.colour = colour;
    m.specular = COLOR_BLACK;
    // A little light of its own, so that the sides away from both lights are not black.
    m.emissive = Color(colour.red * 0.8f, colour.green * 0.8f, colour.blue * 0.8f, 1.0f);
    m.quality = quality;
    return m;
}

ModelMaterial Unlit(const Color& colour) {
    ModelMaterial m;
    m.colour = colour;
    m.quality = ModelMaterial::UNLIT_FLAT;
    return m;
}

MeshVertex At(const Position& p, float u = 0.0f, float v = 0.0f) {
    MeshVertex vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

Position Of(const MeshVertex& v) {
    return Position(v.x, v.y, v.z);
}

// One triangle whose front (the side it is drawn from, whose normal the lighting uses) faces
// along `facing`.
void Triangle(MeshGroupRecord& group, std::uint32_t a, std::uint32_t b, std::uint32_t c,
              const Vector& facing) {
    const Position pa = Of(group.vertices[a]), pb = Of(group.vertices[b]),
                   pc = Of(group.vertices[c]);
    if (Dot(Cross(pc - pb, pa - pb), facing) < 0.0f) std::swap(b, c);
    group.indices.insert(group.indices.end(), {a, b, c});
}

// The face of a box on the side `axis` (0 x, 1 y, 2 z) at `side` (-1 or 1), facing out or in,
// its texture repeating every `tile` units.
MeshGroupRecord BoxFace(const Position& c, const Vector& half, int axis, float side, bool inward,
                        float tile, std::uint32_t material) {
    MeshGroupRecord group;
    group.materialIndex = material;
    const float h[3] = {half.x, half.y, half.z};
    const int s = (axis + 1) % 3, t = (axis + 2) % 3;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f}) {
            float p[3];
            p[axis] = side * h[axis];
            p[s] = a * h[s];
            p[t] = b * h[t];
            group.vertices.push_back(
                At(c + Vector(p[0], p[1], p[2]), (p[s] + h[s]) / tile, (p[t] + h[t]) / tile));
        }
    float n[3] = {0.0f, 0.0f, 0.0f};
    n[axis] = inward ? -side : side;
    const Vector facing(n[0], n[1], n[2]);
    Triangle(group, 0, 1, 3, facing);
    Triangle(group, 0, 3, 2, facing);
    return group;
}

// A ball of shared corners, so that its normals are smooth.
MeshGroupRecord Ball(float radius, std::uint32_t material) {
    constexpr int STACKS = 6, SLICES = 9;
    MeshGroupRecord group;
    group.materialIndex = material;
    group.vertices.push_back(At(Position(0.0f, radius, 0.0f)));
    for (int i = 1; i < STACKS; ++i)
        for (int j = 0; j < SLICES; ++j) {
            const float theta = 3.1415927f * static_cast<float>(i) / STACKS;
            const float phi = 6.2831855f * static_cast<float>(j) / SLICES;
            group.vertices.push_back(
                At(Position(radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                            radius * std::sin(theta) * std::sin(phi))));
        }
    group.vertices.push_back(At(Position(0.0f, -radius, 0.0f)));
    const auto ring = [](int i, int j) {
        return static_cast<std::uint32_t>(1 + (i - 1) * SLICES + (j % SLICES));
    };
    const std::uint32_t bottom = static_cast<std::uint32_t>(group.vertices.size() - 1);
    const auto out = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Position centre(
            (Of(group.vertices[a]) + Of(group.vertices[b]) + Of(group.vertices[c])) / 3.0f);
        Triangle(group, a, b, c, centre);
    };
    for (int j = 0; j < SLICES; ++j) {
        out(0, ring(1, j), ring(1, j + 1));
        out(bottom, ring(STACKS - 1, j), ring(STACKS - 1, j + 1));
        for (int i = 1; i + 1 < STACKS; ++i) {
            out(ring(i, j), ring(i + 1, j), ring(i + 1, j + 1));
            out(ring(i, j), ring(i + 1, j + 1), ring(i, j + 1));
        }
    }
    return group;
}

void WriteModel(const SimpleModel& model, std::vector<ModelMaterial> materials,
                std::vector<MeshGroupRecord> groups, float radius) {
    ModelFile file;
    file.materials = std::move(materials);
    file.meshes.push_back(std::make_unique<MeshRecord>());
    file.meshes[0]->groups = std::move(groups);
    file.radii = {radius};
    file.Write(model.DataPath(), BinaryFileStream::STORED);
}

using Palette = std::vector<std::array<std::uint8_t, 3>>;

// A square 8-bit picture; pixel (x, y) gives its palette index.
template <class Pixel>
void WriteImage(const RenderImage& image, int size, const Palette& palette, Pixel pixel) {
    BinaryFileOutStream out(image.DataPath(), BinaryFileStream::STORED);
    for (std::int32_t v : {size, size, 1, 1, 8, 0, size})
        out.WriteInt32(v);
    for (int i = 0; i < 4; ++i)
        out.WriteInt32(0);
    out.WriteInt32(static_cast<std::int32_t>(palette.size()));
    for (const auto& entry : palette) {
        const std::uint8_t bytes[4] = {entry[0], entry[1], entry[2], 0};
        out.Write(bytes, 4);
    }
    out.WriteInt32(1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.WriteInt8(static_cast<std::int8_t>(pixel(x, y)));
}

// Where a thing may start: the points of a grid of layers not too near a wall or a piece.
std::vector<Position> StartingPoints() {
    std::vector<Position> points;
    for (float y : {3.0f, 7.0f, 11.0f})
        for (float z = -16.5f; z <= 16.5f; z += 3.0f)
            for (float x = -16.5f; x <= 16.5f; x += 3.0f) {
                bool clear = true;
                for (const Piece& piece : FURNITURE) {
                    const Vector d = Position(x, y, z) - piece.centre;
                    clear = clear && (std::abs(d.x) > piece.half.x + 2.0f ||
                                      std::abs(d.y) > piece.half.y + 2.0f ||
                                      std::abs(d.z) > piece.half.z + 2.0f);
                }
                if (clear) points.emplace_back(x, y, z);
            }
    return points;
}

float Random(float low, float high) {
    return low + (high - low) * static_cast<float>(platform::Rand()) / platform::RAND_MAXIMUM;
}

// One motive that never ends: fly on at a cruising speed, and come back when the collision pass
// let it through a wall (it can, for a thing built touching a wall or grazing an edge).
const MotiveState FLY(0, 0.0f);

// What a bouncer says when it hits something: nothing, or a sound played at it once what it
// played before has ended, placed between the listener points or plain; and what it hits that
// makes it say so.
struct Voice {
    enum Hits { NOTHING, ROOM_AND_FURNITURE, BOUNCERS };
    Sound* sound = nullptr;
    bool placed = false;
    Hits hits = NOTHING;
};

class Bouncer : public Actor {
public:
    static const ClassID& ClassId() { return BOUNCER_ID; }

    Bouncer(Model& model, Proxy& proxy, const Position& where, const Vector& velocity,
            const Vector& spin, float cruise, float fall, const Voice& voice = {})
        : cruise(cruise), voice(voice) {
        UseBaseModelAndProxy(model, proxy);
        Place(where, Orientation());
        SetVelocity(velocity, spin);
        SetDrag(0.1f, 0.0f);
        SetFallAcceleration(fall);
        SetElasticity(0.9f);
        SetFriction(0.1f);
        SetItemClass(BOUNCER_ID, HandlerFlagsOf<Bouncer>());
        const bool told = voice.sound != nullptr;
        DeclareCollisionClass(BOUNCER_ID, 0, told && voice.hits == Voice::BOUNCERS);
        DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0,
                              told && voice.hits == Voice::ROOM_AND_FURNITURE);
        DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0,
                              told && voice.hits == Voice::ROOM_AND_FURNITURE);
        States()->NewMotive(FLY);
        EndConstruction();
    }

    void BumpHandler(CharacterStates&, const BumpInfo&) override {
        if (!voice.sound || IsSoundPlaying()) return;
        if (voice.placed)
            PlaySpacialSound(*voice.sound, false, 1.0f);
        else
            PlaySound(*voice.sound, false, 1.0f);
    }
    void MotiveTickHandler(Motive&) override {
        const Vector d = GetPosition() - ROOM_CENTRE;
        if (std::abs(d.x) < ROOM_HALF.x && std::abs(d.y) < ROOM_HALF.y &&
            std::abs(d.z) < ROOM_HALF.z)
            return;
        SetPlacement(ROOM_CENTRE, GetOrientation());
    }
    void MotiveForceHandler(Motive&) override {
        const float speed = Velocity().Length();
        if (speed > 0.0f) PushToSpeed(Direction(Velocity(), speed), cruise, 1.0f);
    }

private:
    float cruise;
    Voice voice;
};

class PlayRoom : public AllRooms {
public:
    PlayRoom(Model& model, Proxy& proxy) {
        UseBaseModelAndProxy(model, proxy);
        Place(Position(), Orientation());
        // Drawn as the room, before the scene: kept out of the scene frame.
        SetVisible(false);
        SetElasticity(0.9f);
        SetIconClass(PLAY_ROOM_ID);
        EndConstruction();
    }
};

class PlayFurniture : public AllFurniture {
public:
    PlayFurniture(Model& model, Proxy& proxy, const Position& where) {
        UseBaseModelAndProxy(model, proxy);
        Place(where, Orientation());
        SetIconClass(PLAY_FURNITURE_ID);
        EndConstruction();
    }
};

// The stand-in wave of a sound, made from its name.
void WriteSound(const Sound& sound) {
    const std::vector<std::uint8_t> bytes = MakeStandInWave(sound.Name());
    std::ofstream out(platform::NativePath(sound.DataPath()), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

PlayScene::PlayScene(Window& window, std::uint32_t seed) : window(window) {
    RegisterPlayClasses();
    platform::Srand(seed);
    for (int i = 0; i < 4; ++i)
        ballModels.push_back(std::make_unique<SimpleModel>(1, "Play", BALL_NAMES[i]));
    for (const Piece& piece : FURNITURE) {
        furnitureModels.push_back(std::make_unique<SimpleModel>(1, "Play", piece.name));
        auto proxy = std::make_unique<FixedProxy>(1, "Play", piece.name);
        proxy->tree = Box(Position(), piece.half);
        proxy->radius = piece.half.Length();
        proxies.push_back(std::move(proxy));
    }
    roomProxy.tree = Hollow(ROOM_CENTRE, ROOM_HALF);
    roomProxy.radius = (ROOM_CENTRE + ROOM_HALF).Length();

    InitSoundSystem();
    const tool::ScratchTree tree("tvek-play-");
    WriteAssets();
    LoadCameraParameters();
    for (Sound* sound :
         {static_cast<Sound*>(&ping), static_cast<Sound*>(&zing), static_cast<Sound*>(&whirr)})
        sound->Demand();
    StartFrameTiming();
    scene = std::make_unique<Scene>();
    Populate();
}

PlayScene::~PlayScene() {
    window.ReleaseViewport();
    scene.reset();
    ShutdownSoundSystem();
}

void PlayScene::Draw(int) {
    PerformSimulationTick();
}

void PlayScene::WriteAssets() {
    {
        // The view: 53 degrees across, from 1 to 101 units ahead.
        BinaryFileOutStream view("..\\Control\\viewport.con", BinaryFileStream::STORED);
        for (float v : {0.5f, 1.0f, 100.0f})
            view.Write(&v, sizeof v);
        BinaryFileOutStream camera("..\\Control\\camera.con", BinaryFileStream::STORED);
        camera.WriteInt32(0);
        camera.WriteInt32(0);
    }
    // A grey and white chequered floor, an orange crate banded in dark blue, a yellow star with a
    // red heart on black, which the sprites leave transparent.
    WriteImage(floorImage, 64, {{200, 200, 196}, {96, 96, 104}},
               [](int x, int y) { return (x / 16 + y / 16) % 2; });
    WriteImage(crateImage, 32, {{230, 120, 20}, {20, 40, 120}},
               [](int x, int y) { return x < 4 || x > 27 || y < 4 || y > 27 || x == y ? 1 : 0; });
    WriteImage(starImage, 16, {{0, 0, 0}, {255, 230, 40}, {230, 30, 60}}, [](int x, int y) {
        const int dx = 2 * x - 15, dy = 2 * y - 15, r2 = dx * dx + dy * dy;
        if (r2 < 5 * 5) return 2;
        return r2 < 14 * 14 && (std::abs(dx) < 3 || std::abs(dy) < 3 || std::abs(dx - dy) < 4 ||
                                std::abs(dx + dy) < 4)
                   ? 1
                   : 0;
    });

    // The room, seen from inside: the floor textured, the walls and the ceiling in plain colours,
    // all unlit.
    std::vector<ModelMaterial> roomMaterials = {
        Unlit(COLOR_WHITE), Unlit({0.55f, 0.35f, 0.35f, 1.0f}), // west and east walls
        Unlit({0.35f, 0.45f, 0.60f, 1.0f}),                     // north and south walls
        Unlit({0.80f, 0.80f, 0.72f, 1.0f}),                     // ceiling
    };
    roomMaterials[0].textureIndex = 0;
    std::vector<MeshGroupRecord> room;
    room.push_back(BoxFace(ROOM_CENTRE, ROOM_HALF, 1, -1.0f, true, 5.0f, 0));
    room.push_back(BoxFace(ROOM_CENTRE, ROOM_HALF, 1, 1.0f, true, 5.0f, 3));
    for (float side : {-1.0f, 1.0f}) {
        room.push_back(BoxFace(ROOM_CENTRE, ROOM_HALF, 0, side, true, 5.0f, 1));
        room.push_back(BoxFace(ROOM_CENTRE, ROOM_HALF, 2, side, true, 5.0f, 2));
    }
    WriteModel(roomModel, roomMaterials, std::move(room), ROOM_HALF.Length());

    for (std::size_t i = 0; i < std::size(FURNITURE); ++i) {
        const Piece& piece = FURNITURE[i];
        std::vector<MeshGroupRecord> faces;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f})
                faces.push_back(BoxFace(Position(), piece.half, axis, side, false, 1.0f, 0));
        WriteModel(*furnitureModels[i], {Flat(piece.colour, 136)}, std::move(faces),
                   piece.half.Length());
    }
    for (std::size_t i = 0; i < ballModels.size(); ++i)
        WriteModel(*ballModels[i], {Flat(BALL_COLOURS[i], 137)}, {Ball(BALL_RADIUS, 0)},
                   BALL_RADIUS);
    ModelMaterial crateSide = Unlit(COLOR_WHITE);
    crateSide.textureIndex = 0;
    std::vector<MeshGroupRecord> crate;
    const Vector crateHalf(CRATE_HALF, CRATE_HALF, CRATE_HALF);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
            crate.push_back(
                BoxFace(Position(), crateHalf, axis, side, false, 2.0f * CRATE_HALF, 0));
    WriteModel(crateModel, {crateSide}, std::move(crate), crateHalf.Length());
    for (const Sound* sound : {static_cast<const Sound*>(&ping), static_cast<const Sound*>(&zing),
                               static_cast<const Sound*>(&whirr)})
        WriteSound(*sound);
}

void PlayScene::Populate() {
    // The camera high above the near wall, looking down the room; two lights from above.
    const Position eye(0.0f, 12.0f, -18.5f);
    new Camera(eye, Orientation(Direction(Position(0.0f, 2.0f, 6.0f) - eye)));
    new Light(Position(), Orientation(Direction(0.4f, -1.0f, 0.6f)));
    new Light(Position(), Orientation(Direction(-0.8f, -0.5f, -0.3f)));

    new PlayRoom(roomModel, roomProxy);
    for (std::size_t i = 0; i < std::size(FURNITURE); ++i)
        new PlayFurniture(*furnitureModels[i], *proxies[i], FURNITURE[i].centre);

    proxies.push_back(std::make_unique<SphereProxy>(1, BALL_RADIUS));
    Proxy& ballProxy = *proxies.back();
    proxies.push_back(std::make_unique<SphereProxy>(1, SPRITE_RADIUS));
    Proxy& spriteProxy = *proxies.back();
    proxies.push_back(std::make_unique<SphereProxy>(1, CRATE_HALF));
    Proxy& crateProxy = *proxies.back();

    // The crate in the middle of the view, the sprites and the balls each at a point of the grid
    // taken at random.
    std::vector<Position> points = StartingPoints();
    const auto takeAt = [&](std::size_t i) {
        const Position p = points[i];
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        return p;
    };
    const auto take = [&] {
        return takeAt(static_cast<std::size_t>(platform::Rand()) % points.size());
    };
    const auto nearest = [&](const Position& where) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            if ((points[i] - where).SquaredLength() < (points[best] - where).SquaredLength())
                best = i;
        return takeAt(best);
    };
    const auto heading = [](float speed) {
        return Direction(Random(-1.0f, 1.0f), Random(-0.5f, 0.5f), Random(-1.0f, 1.0f)) * speed;
    };
    Bouncer* crate = new Bouncer(crateModel, crateProxy, nearest(Position(0.0f, 7.0f, 0.0f)),
                                 heading(6.0f), Vector(0.0f, 1.5f, 0.4f), 6.0f, 0.0f);
    crate->PlaySound(whirr, true, 1.0f);
    const Voice star{&zing, false, Voice::BOUNCERS};
    for (int i = 0; i < SPRITES; ++i)
        new Bouncer(starModel, spriteProxy, take(), heading(5.0f), NULLVECTOR, 5.0f, 0.0f, star);
    const Voice ball{&ping, true, Voice::ROOM_AND_FURNITURE};
    for (int i = 0; i < BALLS; ++i)
        new Bouncer(*ballModels[static_cast<std::size_t>(i) % ballModels.size()], ballProxy, take(),
                    heading(8.0f), NULLVECTOR, 8.0f, 9.0f, ball);
}
