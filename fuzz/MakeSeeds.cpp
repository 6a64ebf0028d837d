// tvek-fuzz-seeds DIR: writes a small seed corpus for every fuzz target into DIR/<target>, each
// file made by the game's own writers (containers, models, key sets, converters, the registry,
// the stand-in sounds, the launcher's pictures, the installer, the settings, saved games and high
// scores), by lib3ds for the artists' scenes, by the content's Smacker writer for the movies (some
// with a sound track), or, for the hand-written control files, the content tables and the artists'
// bitmaps, typed as a person would.
#include "content/movies/StandInMovie.h"
#include "content/movies/Storyboard.h"
#include "content/scenes/Scene3DS.h"
#include "content/sounds/StandInWave.h"
#include "data/collision/BSPBuilder.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/InstallPaths.h"
#include "data/files/ParameterBlocks.h"
#include "framework/math/Matrix4D.h"
#include "fuzz/OptionsMachine.h"
#include "launcher/Launcher.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "render/images/RenderImage.h"
#include "render/images/WindowImage.h"
#include "render/models/KeySet.h"
#include "render/models/ModelFile.h"
#include "shell/records/GameInfo.h"
#include "shell/records/HighScores.h"
#include "tests/data/BspFile.h"
#include "tests/render/ImageFiles.h"
#include "tests/render/ModelFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

fs::path out;

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Seed(const char* target, const std::string& name, const Bytes& prefix, const Bytes& bytes) {
    fs::create_directories(out / target);
    std::ofstream file(out / target / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(prefix.data()),
               static_cast<std::streamsize>(prefix.size()));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Moves a file the game wrote (from Exe) into the corpus.
void SeedFile(const char* target, const std::string& name, const std::string& gamePath,
              const Bytes& prefix = {}) {
    const fs::path path = platform::ResolvePath(gamePath);
    Seed(target, name, prefix, ReadBytes(path));
    fs::remove(path);
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void Containers() {
    Bytes repetitive;
    const std::string line = "Position ( 12.5 , 0 , -3.25 ) NORTHEAST // a level line\n";
    while (repetitive.size() < 20000)
        repetitive.insert(repetitive.end(), line.begin(), line.end());
    Bytes mixed(5000);
    std::uint32_t x = 12345;
    for (auto& b : mixed)
        b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    const struct {
        const char* name;
        Bytes payload;
    } payloads[] = {{"ten", Bytes(10, 'a')}, {"lines", repetitive}, {"mixed", mixed}};
    for (const auto& p : payloads)
        for (int method : {BinaryFileStream::STORED, BinaryFileStream::LZ}) {
            {
                BinaryFileOutStream stream("any.bin", method);
                stream.Write(p.payload.data(), p.payload.size());
            }
            SeedFile("container", std::string(p.name) + "-" + std::to_string(method), "any.bin");
        }
}

void ParameterBlocks() {
    for (const ParameterBlock& block : PARAMETER_BLOCKS) {
        if (block.size != 368 && block.size != 2 && block.size != 960) continue;
        Bytes record(block.size);
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<std::uint8_t>(i % 7 == 0 ? i : 0);
        {
            BinaryFileOutStream stream("block.con", BinaryFileStream::SMALLEST);
            stream.Write(record.data(), record.size());
        }
        SeedFile("parameter-block", block.name, "block.con");
    }
}

void ControlFiles() {
    Seed("control-file", "scene", {},
         Text("// the garage\n"
              "room garage Position ( 0 , 0.5 , -12.25 ) NORTH\n"
              "desk 3 Position ( 1.5e1 , -2 , 0.75f ) SOUTHWEST TRUE\n"
              "door 0x1F 017 -42 FALSE\r\n"
              "lamp , ( ) true false 2.5 UP NORTHEASTUP\n"));
    Seed("control-file", "numbers", {}, Text("1 2.5 -3 -4.25e-2 +5 0x10 007 1e38 2147483647\n"));
    // Robot-door wave plans: waves of door plans (delay, interval, six quotas).
    Seed("wave-plan", "two-waves", {},
         Text("// the garage's waves\n"
              "2\n"
              "1\n"
              "5.0 10.0   0 0 0 0 0 3\n"
              "2\n"
              "3.0f 8.0   0 0 1 1 1 3   0.5 4 0 0 0 0 0 2\r\n"));
    Seed("wave-plan", "empty-waves", {}, Text("3 0 -1 0\n"));
    Seed("wave-plan", "huge-count", {}, Text("2147483647 1 0 0 0 0 0 0 0 0\n"));
    // Level layouts, the level in the first byte: the pipes with every group empty, the garage
    // with a piece of furniture, a spitter, a nid's door and a robot door, and a huge count.
    const std::string tail = "NORTH Position(0, 130, -290)\n"
                             "NORTH Position(0, 100, -200)\n";
    Seed("layout", "pipes", {1},
         Text("// the pipes\n0 90 Position(0, 300, 0)\n0.5 0.5 NORTH Position(0, 0, 0)\n"
              "NORTH Position(0, 50, 0)\n" +
              tail + "0 0 0  0 0 0  0 0 0  0 0 0  0  0  0\n"));
    Seed("layout", "garage", {0},
         Text("90 0 Position(0,300,0)\n0.25 0.75f NORTH Position(0,0,0)\n"
              "2 0.1 0.9 SOUTH Position(-150,0,310) 0.2 0.8 EAST Position(-150,0,200)\n"
              "-3 0 0 0 0 0 0 0 0 0 0 0 0 0\n" +
              tail +
              "1 12.5 SOUTH Position(1,2,3) 0 -1  1 SOUTH Position(0,0,0) 0 0\n"
              "1 UP NORTH Position(-300,0,0) 0 0  0 0 0  0\n"
              "1 FALSE 1 0 TRUE 0 180 Position(0,30,-340)\n"
              "1 2.0 10.0 0 0 0 0 0 3 NORTH Position(-390,40,100)\n"
              "never read\n"));
    Seed("layout", "huge-count", {7},
         Text("0 0 Position(0,0,0) 0 0 NORTH Position(0,0,0)\n"
              "2147483647 0 0 NORTH Position(0,0,0)\n"));
    // Level scripts: every command and event once.
    Seed("level-script", "every-step", {},
         Text("# the garage\n"
              "fly 10 -20.5 3e2 4\n"
              "fly Food1\n"
              "face 0 50 -1\n"
              "face NidDoor\n"
              "tap 1\r\n"
              "hold 2 1.5\n"
              "wait 0.25\n"
              "attack StatSpitter 3 90\n"
              "until letter 17\n"
              "until wave 1 120\n"
              "until outcome\n"
              "until gone Food2 30\n"
              "until some Buzz 30\n"
              "shoot Roriro 4 300 22\n"
              "cue\n"
              "while some Vezivo 400\n"
              "while some Buzz\n"
              "fly Buzz 5\n"
              "end\n"
              "end\n"));
    Seed("level-script", "unended-while", {},
         Text("while some Vezivo\nwait 1\nend\nwhile some Buzz\n"));
}

// The content generator's tables, typed as the project's own are.
void ContentTables() {
    Seed("parameter-table", "villain", {},
         Text("# villain: how it moves\n"
              "type waypoint = pos u8 pad1 i16 i16 i16   # a spot and three links\n"
              "turnSpeed    f32  2.5        # radians a second\n"
              "-            pad2\n"
              "homeSpot     pos  120 180 -40\n"
              "count        u16  44\n"
              "pushes       i32  -7\r\n"
              "nodes[0]     waypoint  0 180 0  1  1 43 22\n"
              "flags        u8   255\n"
              "range        u32  4294967295\n"));
    Seed("parameter-table", "volume", {},
         Text("Alv_voices  f32 0.9\nunused22  f32 0.0  # no sound reads it\n"
              "zgs_rlse04  f32 1e-3\nsmall i16 -32768\n"));
    Seed("words", "help", {},
         Text("# The help's words.\n[heading.mission]\nMission - Que faire ?\n\n"
              "[garage.mission]\r\nMangez cinq noix, puis entrez dans la porte du nid.\r\n"
              "\n[garage.hints]\nSix noix :\n\n\tsur l'\xC3\xA9tabli ; \xC2\xAB ici \xC2\xBB\n"
              "# inside a block\n[attic.title]   \nLe grenier\n"));
    Seed("words", "outside-the-code-page", {},
         Text("\xEF\xBB\xBF[map.north]\nNord \xE2\x86\x91\n[x]\n\xE2\x80\x99 \xC5\x93\n"));
    Seed("recipe-table", "house", {},
         Text("# SOURCE  BUILDER  OPTIONS\n"
              "testhero\\th_model.3ds  figure  size=5 colour=olive legs=6 upright=no\n"
              "testroom\\tr_room.3ds  room  size=900,280,700 colour=#c0b090 furnish=6 seed=7\n"
              "Primitives/tsparkle.mbm  spark  colours=yellow,orange,white\n"
              "screens\\tt_title.bmp  title  lines=\"Tolvek Bug|Des insectes partout\"\n"
              "icons\\ti_9.bmp  icon  lines=9 colours=navy,skyblue,white\r\n"
              "ControlFiles\\sc_test.txt  copy  file=files/sc_test.txt\n"
              "testhero\\th_buzz.wav  sound\n"
              "crate.3ds  furniture  style=crate size=20,6,12 colour=120,80,40 variants=3\n"));
}

void Models() {
    for (int method : {BinaryFileStream::STORED, BinaryFileStream::LZ}) {
        const std::string name = "model-" + std::to_string(method);
        modelfiles::SmallModel(ModelFile::SIMPLE).Write("any.sim", method);
        SeedFile("simple-model", name, "any.sim");
        modelfiles::SmallModel(ModelFile::FULL).Write("any.ful", method);
        SeedFile("full-model", name, "any.ful");
    }
    KeySet keys(2, 3);
    for (std::uint8_t step = 0; step < 3; ++step) {
        keys.SetTransform(0, step, Matrix4D::Identity);
        keys.SetTransform(1, step, TranslationMatrix(Vector(0.0f, 0.5f * step, 0.0f)));
        keys.SetMeshIndex(1, step, step);
        keys.SetVisibility(1, step, step != 1);
    }
    for (int method : {BinaryFileStream::STORED, BinaryFileStream::LZ}) {
        WriteKeyframeFile("any.anm", keys, method);
        SeedFile("keyframes", "walk-" + std::to_string(method), "any.anm");
    }
}

void Bsp() {
    // A box: two nodes with faces, the second behind the first.
    auto root = std::make_unique<BSPTree>(PlaneFaces(Plane(UP, Position(0, 1, 0))));
    root->faces.frontFaces.emplace_back(Position(-1, 1, -1), Position(-1, 1, 1), Position(1, 1, 1));
    root->faces.frontFaces.back().AddVertex(Position(1, 1, -1));
    root->back = std::make_unique<BSPTree>(PlaneFaces(Plane(DOWN, Position(0, -1, 0))));
    root->back->faces.frontFaces.emplace_back(Position(-1, -1, -1), Position(1, -1, -1),
                                              Position(1, -1, 1));
    root->back->front = std::make_unique<BSPTree>(PlaneFaces(Plane(EAST, Position(1, 0, 0))));
    WriteBsp("any.bsp", 1.8f, *root);
    SeedFile("bsp", "box", "any.bsp");

    // Chains of nodes each in front of the one before: as deep as the reader allows, and one
    // deeper.
    for (int depth : {MAXIMUM_TREE_DEPTH, MAXIMUM_TREE_DEPTH + 1}) {
        auto chain = std::make_unique<BSPTree>(PlaneFaces(Plane(UP, Position(0, 0, 0))));
        BSPTree* last = chain.get();
        for (int n = 1; n < depth; ++n) {
            last->front = std::make_unique<BSPTree>(
                PlaneFaces(Plane(UP, Position(0, static_cast<float>(n), 0))));
            last = last->front.get();
        }
        WriteBsp("any.bsp", static_cast<float>(depth), *chain);
        SeedFile("bsp", "chain-" + std::to_string(depth), "any.bsp");
        // Taken apart from the leaf up: a chain this long is too deep for the destructors' calls.
        std::vector<std::unique_ptr<BSPTree>> nodes;
        for (std::unique_ptr<BSPTree> node = std::move(chain); node;) {
            std::unique_ptr<BSPTree> next = std::move(node->front);
            nodes.push_back(std::move(node));
            node = std::move(next);
        }
    }
}

// 3D Studio scenes, and the tree the game's builder makes of one.
void StudioScenes() {
    {
        Scene3DS scene;
        scene.Material("wood", 2, 0.5f, "", {0.6f, 0.4f, 0.2f});
        scene.Mesh("box", CubeCorners(), CubeFaces(), "wood");
        scene.Node("box");
        scene.Save("cube.3ds");
    }
    {
        Scene3DS scene;
        scene.Material("skin", 1);
        scene.Material("eyes", 2, 0.0f, "eyes.bmp");
        scene.Mesh("body", CubeCorners(1.0f), CubeFaces(), "skin",
                   std::vector<std::array<float, 2>>(8, {0.5f, 0.5f}));
        scene.FaceMaterial("body", 0, "eyes");
        scene.Mesh("head", CubeCorners(0.5f, {0, 0, 2}), CubeFaces(), "skin");
        const std::uint16_t body = scene.Node("body");
        const std::uint16_t head = scene.Node("head", body, "", {0, 0, 1.5f});
        scene.PositionKey(head, 0, {0, 0, 2});
        scene.RotationKey(head, 10, 0.5f, {0, 0, 1});
        scene.ScaleKey(body, 5, {1, 1, 2});
        scene.HideKey(head, 20);
        scene.Save("actor.3ds");
    }
    ConvertBSP("cube.3ds", "cube.bsp");
    SeedFile("bsp", "cube", "cube.bsp");
    SeedFile("studio-scene", "cube", "cube.3ds");
    SeedFile("studio-scene", "actor", "actor.3ds");
}

Bytes Little(std::initializer_list<unsigned> words) {
    Bytes b;
    for (unsigned w : words) {
        b.push_back(static_cast<std::uint8_t>(w));
        b.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return b;
}

void Images() {
    using imagefiles::Bmp;
    using imagefiles::Encode;
    const Bmp pictures[] = {
        Bmp{.width = 8, .height = 8},
        Bmp{.width = 6, .height = -5},
        Bmp{.width = 3, .height = 2, .bits = 24},
        Bmp{.width = 4, .height = 4, .bits = 16},
        Bmp{.width = 2, .height = 3, .bits = 32, .fileHeader = false},
        Bmp{.width = 4, .height = 4, .colorsUsed = 16},
    };
    int n = 0;
    for (const Bmp& b : pictures)
        Seed("bitmap", "picture-" + std::to_string(n++), {}, Encode(b));

    // Window images through their converter, from an 8-bit bitmap.
    // The last is as large as the game's images come: a whole screen.
    for (const Bmp& b : {Bmp{.width = 6, .height = 5}, Bmp{.width = 16, .height = -3},
                         Bmp{.width = 640, .height = 480}}) {
        const int height = b.height < 0 ? -b.height : b.height;
        const Bytes bmp = Encode(b);
        fs::create_directories("../Assets/fuzz");
        std::ofstream("../Assets/fuzz/img.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()),
                   static_cast<std::streamsize>(bmp.size()));
        WindowImage image(9, "fuzz", "img", b.width, height, 8, 0);
        image.Convert();
        // Width, height, then an 8-bit screen (transparent) and a 16-bit one.
        for (unsigned screen : {2u, 1u}) {
            Bytes prefix =
                Little({static_cast<unsigned>(b.width - 1), static_cast<unsigned>(height - 1)});
            prefix.push_back(static_cast<std::uint8_t>(screen));
            Seed("window-image", "image-" + std::to_string(b.width) + "-" + std::to_string(screen),
                 prefix, ReadBytes(platform::ResolvePath(image.DataPath())));
        }
        fs::remove(platform::ResolvePath(image.DataPath()));
    }

    // Render images through their converter, from an ".mbm" of several bitmaps.
    // 8-bit pictures kept as they are; 24-bit ones for a 16-bit declaration, converted to the
    // screen's 5-6-5 or 5-5-5 when loaded.
    const struct {
        Bmp picture;
        int count;
        int declared;
        unsigned screen; // index into the target's screen formats
    } renders[] = {{Bmp{.width = 8, .height = 8}, 2, 8, 0},
                   {Bmp{.width = 4, .height = 4, .bits = 24}, 3, 16, 1},
                   {Bmp{.width = 2, .height = 2, .bits = 24}, 1, 16, 2},
                   {Bmp{.width = 4, .height = 2, .bits = 24}, 1, 24, 1}};
    for (const auto& r : renders) {
        Bytes mbm;
        for (int i = 0; i < r.count; ++i) {
            const Bytes one = Encode(r.picture);
            mbm.insert(mbm.end(), one.begin(), one.end());
        }
        std::ofstream("../Assets/fuzz/img.mbm", std::ios::binary)
            .write(reinterpret_cast<const char*>(mbm.data()),
                   static_cast<std::streamsize>(mbm.size()));
        RenderImage image(3, "fuzz", "img", r.picture.width, r.picture.height, r.declared, r.count);
        image.Convert();
        Bytes prefix = Little({static_cast<unsigned>(r.picture.width - 1),
                               static_cast<unsigned>(r.picture.height - 1)});
        prefix.push_back(static_cast<std::uint8_t>((r.declared / 8 - 1) | r.screen << 2));
        prefix.push_back(static_cast<std::uint8_t>(r.count - 1));
        SeedFile("render-image",
                 "image-" + std::to_string(r.declared) + "-" + std::to_string(r.count) + "-" +
                     std::to_string(r.screen),
                 image.DataPath(), prefix);
    }
}

void Registry() {
    ::setenv("TVEK_REGISTRY", "registry", 1);
    platform::RegistryWriteValue(INSTALL_KEY, "Exe", "/opt/tolvek/Exe");
    platform::RegistryWriteValue(INSTALL_OPTIONS_KEY, "1", "1");
    platform::RegistryWriteValue(INSTALL_OPTIONS_KEY, "2", "0");
    platform::RegistryCreateKey("SOFTWARE\\Corvane, Inc.\\Other");
    SeedFile("registry", "installed", "registry");
}

// A saved game just named, one well on its way, and a finished one; the high scores of a few wins.
void GameRecords() {
    GameInfo fresh;
    std::strcpy(fresh.NameBuffer(), "abc.sav");
    Seed("saved-game", "new", {}, fresh.Write());
    GameInfo playing;
    std::strcpy(playing.NameBuffer(), "ma partie.sav");
    playing.currentLevel = 4;
    playing.lastLevelAchieved = 5;
    for (int level = 0; level < 5; ++level) {
        playing.numberOfCurrentLives[level] = 3;
        playing.numberOfLivesLost[level] = level;
        playing.timeOfLevelCompletion[level] = 60.5f * static_cast<float>(level + 1);
        playing.numberOfRobobugsDefeated[level] = 10 * level;
    }
    Seed("saved-game", "playing", {}, playing.Write());
    playing.lastLevelAchieved = 8;
    playing.gameFinished = 1;
    playing.currentLevel = 0;
    Seed("saved-game", "finished", {}, playing.Write());

    HighScoreBoard board;
    board.LoadBytes({});
    Seed("high-scores", "empty", {}, board.Bytes());
    for (int win = 0; win < 11; ++win) {
        playing.currentLevel = win % 8;
        for (HighScores* table : {board.Table(win % 8), board.Table(CUMULATIVE_TABLE)}) {
            Score* score = table == board.Table(CUMULATIVE_TABLE)
                               ? CalculateScore(&playing, win % 8)
                               : CalculateLevelScore(&playing, win % 8);
            score->completionTime += static_cast<float>(win);
            if (table->IsAHighScore(score)) {
                table->AddToList(score);
            } else {
                delete score;
            }
        }
    }
    Seed("high-scores", "wins", {}, board.Bytes());
}

// Runs one of the project's programs to its end, its output hidden; the seeds cannot be made
// without it.
void RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    int id = 0, error = 0, status = -1;
    std::fflush(stdout);
    const int output = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDOUT_FILENO);
    const bool started = platform::StartProgram(program, arguments, "", id, error);
    ::dup2(output, STDOUT_FILENO);
    ::close(output);
    ::close(nowhere);
    if (!started || !platform::WaitForProgram(id, -1, status) || status != 0) {
        std::fprintf(stderr, "tvek-fuzz-seeds: %s failed (error %d, status %d)\n", program.c_str(),
                     error, status);
        std::exit(1);
    }
}

// Wave files as the stand-in sounds are made (one of each kind the names give), a stereo one,
// and the first byte that chooses the buffer they load into: 0 one channel, 1 two, 2 a pair.
void Waves() {
    for (const char* name : {"tick", "buzz", "door", "whirr"})
        Seed("wave-file", std::string("mono-") + name, {0}, MakeStandInWave(name));
    Seed("wave-file", "pair-tick", {2}, MakeStandInWave("tick"));
    Bytes stereo;
    for (int i = 0; i < 600; ++i)
        stereo.push_back(static_cast<std::uint8_t>(128 + (i % 2 ? 40 : -40) * ((i / 20) % 2)));
    Seed("wave-file", "stereo", {1}, WaveFileBytes(stereo, 2));
}

// The launcher's pictures as the disc has them, and small ones of the same form read bottom-up
// and top-down.
void LauncherPictures() {
    fs::create_directories("pictures");
    RunProgram(TVEK_LAUNCHER_PICTURES, {"--seed", "1", "pictures"});
    SeedFile("launcher-picture", "main", "pictures/main.bmp");
    using imagefiles::Bmp;
    for (const Bmp& b : {Bmp{.width = 5, .height = 3}, Bmp{.width = 7, .height = -2}})
        Seed("launcher-picture", "small-" + std::to_string(b.width), {}, imagefiles::Encode(b));
}

// The uninstall command line the installer registers, and lines typed by hand.
void CommandLines() {
    ::setenv("TVEK_REGISTRY", "setup-registry", 1);
    fs::create_directories("Tolvek Bug/install");
    fs::copy_file(TVEK_SETUP_PROGRAM, "Tolvek Bug/install/setup");
    RunProgram("./Tolvek Bug/install/setup", {});
    std::string line;
    if (!platform::RegistryReadValue(UNINSTALL_KEY, "UninstallString", line)) std::exit(1);
    Seed("command-line", "setup", {}, Text(line));
    Seed("command-line", "typed", {}, Text("  run\t-x \"a b\"c \"\" $HOME;ls  "));
    Seed("command-line", "unclosed", {}, Text("\"/opt/Tolvek Bug/setup --uninstall"));
}

// "options" as the settings save it when they end: the defaults of three machines, and settings
// changed as a player would, each behind the byte of the machine it was saved on.
void Options() {
    const struct {
        const char* name;
        unsigned machine;
        void (*change)(GameSettings&);
    } states[] = {
        {"default-16", 0, [](GameSettings&) {}},
        {"default-8-joystick", 1 | 4, [](GameSettings&) {}},
        {"default-32-few-modes", 2 | 8, [](GameSettings&) {}},
        {"joystick-letterbox", 4,
         [](GameSettings& s) {
             s.SetTexturesSome();
             s.SetControlJoystick();
             s.SetFireButton(9);
             s.SetPlaneButton(14);
             s.SetSystemMemoryOn();
             s.SetShadingLow();
             s.SetMusicVolume(25);
             s.SetFullScreen(false);
             s.SetWindowSmall(false);
             s.SetWindowLetterbox(true);
             s.SetWindowHighRes(false);
             s.SetLevelsAvailable(8);
             s.SetHandicapMedium();
         }},
        {"window-low-easy", 0,
         [](GameSettings& s) {
             s.SetTexturesNone();
             s.SetAcceleratorOn();
             s.SetFullScreen(false);
             s.SetWindowSmall(false);
             s.SetWindowLowRes(true);
             s.SetElevatorButton(6);
             s.SetMusicVolume(15);
             s.SetHandicapEasy();
         }},
    };
    for (const auto& state : states) {
        fuzz::SetMachine(state.machine);
        {
            const fuzz::Start start;
            state.change(*start.settings);
        }
        fuzz::EndMachine();
        SeedFile("options", state.name, OPTIONS_FILE, {static_cast<std::uint8_t>(state.machine)});
    }
}

} // namespace

// Movies by the content's Smacker writer: a stand-in, and a short one of every kind of block.
void Movies() {
    Seed("movie", "m_logo", {}, MakeStandInMovie("m_logo"));
    std::vector<SmackerFrame> frames(3);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (int i = 0; i < 256; ++i)
            frames[f].palette[static_cast<std::size_t>(i)] = {
                static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>((i + f) % 64), 7};
        frames[f].pixels.assign(320 * 240, 20);
        for (std::size_t at = 0; at < 320 * 80; ++at)
            frames[f].pixels[at] = static_cast<std::uint8_t>(at * 7 + f); // many colours a block
        for (std::size_t at = 320 * 80; at < 320 * 160; ++at)
            frames[f].pixels[at] = at % 3 ? 30 : 31; // two colours a block
    }
    Seed("movie", "blocks", {}, WriteSmacker(320, 240, 100, frames));
    // With a sound track: a ramp of samples, and a storyboard scene with its narration.
    std::vector<std::uint8_t> sound(3 * 2205);
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<std::uint8_t>(i * 3);
    Seed("movie", "sound", {}, WriteSmacker(320, 240, 100, frames, sound));
    Seed("movie", "story", {}, MakeStoryboardMovie({{"fallen", "Aïe !"}}, Speaker("narrator")));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tvek-fuzz-seeds DIR\n");
        return 2;
    }
    out = fs::absolute(argv[1]);
    const fs::path work = out / ".work";
    fs::remove_all(work);
    for (const char* dir : {"Exe", "Data", "Control", "Assets/ControlFiles"})
        fs::create_directories(work / dir);
    fs::current_path(work / "Exe");
    RenderImage::SetImageFormat(platform::FORMAT_RGB565);
    Containers();
    ParameterBlocks();
    ControlFiles();
    ContentTables();
    Models();
    Bsp();
    StudioScenes();
    Images();
    Registry();
    Waves();
    LauncherPictures();
    CommandLines();
    GameRecords();
    Movies();
    Options();
    fs::current_path(out);
    fs::remove_all(work);
    return 0;
}
