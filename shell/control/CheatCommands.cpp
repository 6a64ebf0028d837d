#include "shell/control/CheatCommands.h"

#include "data/files/GameData.h"
#include "framework/core/FatalError.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/states/StateArgs.h"
#include "platform/rm/DirectionalLight.h"
#include "platform/rm/Frame.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/TextureMap.h"
#include "render/display/GlobalInterfaces.h"
#include "render/models/Animation.h"
#include "render/window/Window.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/settings/GameSettingItem.h"
#include "shell/settings/GameSettings.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/CharacterGroups.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"
#include "world/things/MovingThing.h"
#include "world/things/PhysicalThing.h"
#include "world/things/VisibleThing.h"

#include <set>
#include <sstream>
#include <type_traits>

namespace {

// A cheat's letter: from nobody, with nothing in it, due at once.
void Mail(const Smart<Thing>& receiver, std::int32_t letter) {
    receiver->SendMail(nullptr, letter, StateArgs{}, 0.0f);
}

// The newest live thing of the class in the current scene; null without a scene, or while the
// class is not in the game (never registered) or has no live member.
Thing* NewestOf(const ClassID& id) {
    if (!Scene::Current() || id.Index() < 0) return nullptr;
    Thing* newest = nullptr;
    for (Thing* thing = Thing::Instances().HeadInScene(); thing;
         thing = Thing::InstanceList::Next(thing))
        if (thing->ItemClass() == id) newest = thing;
    return newest;
}

// What the finder gives in the current scene; null without one.
template <class Find>
Thing* InScene(Find find) {
    return Scene::Current() ? find() : nullptr;
}

// The letter to the receiver when it is there; a receiver that is missing makes it nothing.
void MailNewest(Thing* receiver, std::int32_t letter) {
    if (!Scene::Current()) return;
    Smart<Thing> handle(receiver);
    if (!handle.IsValid()) return;
    Mail(handle, letter);
}

// The same, to the receiver's villain part (fatal when it has none).
void MailNewestVillain(Thing* receiver, std::int32_t letter) {
    if (!Scene::Current()) return;
    Smart<Thing> handle(receiver);
    if (!handle.IsValid()) return;
    Mail(Smart<AllVillians>(handle), letter);
}

Thing* NewestTransportGrub() {
    if (!Scene::Current()) return nullptr;
    auto* member = TransportGrubMember::Instances().TailIn(CurrentSceneIndex());
    return member ? TransportGrubMember::Of(member) : nullptr;
}

// Every member of the list, walked by a scan of the list's own: scans nest, three at most, and
// stay right while members come and go.
template <class List, class Visit>
void ScanAll(List& list, Visit visit) {
    list.BeginScan();
    while (auto* member = list.NextScan())
        visit(member);
    list.EndScan();
}

// The letter to every villain of the current scene.
void MailEveryVillain(std::int32_t letter) {
    if (!Scene::Current()) return;
    ScanAll(AllVillians::Instances(), [&](auto* member) {
        Smart<AllVillians> villain(AllVillians::Of(member));
        Mail(villain, letter);
    });
}

// The letter to every member of a class's list, each reached through its villain part.
template <class List>
void MailEveryVillainOf(List& list, std::int32_t letter) {
    if (!Scene::Current()) return;
    ScanAll(list, [&](auto* member) {
        Smart<Thing> thing(std::remove_pointer_t<decltype(member)>::Of(member));
        Mail(Smart<AllVillians>(thing), letter);
    });
}

// A trace: every handle of the list tested; nothing is written.
template <class List>
void Trace(List& list) {
    if (!Scene::Current()) return;
    ScanAll(list, [](auto* member) {
        Smart<Thing> thing(static_cast<Thing*>(member));
        (void)thing.Get();
    });
}

// "Ouvrir tous les niveaux": the back menu's levels and the ending's items enabled.
void OpenAllLevels() {
    if (!gGameSettings) return;
    for (int id : {40102, 40103, 40104, 40106, 40107, 40108, 40111, 40170, 40109})
        gGameSettings->FindGameSettingItem(id)->SetState(0, false);
}

// "Textures": the texture level of the loaded assets goes 0, 1, 2 and round again. The data layer
// hears of it with the window's own depth and shading, so that under an 8-bit display nothing is
// converted to another depth; the window keeps its mode (the next mode change brings its level
// back).
void CycleTextureLevel() {
    const Window* window = Globals().window;
    if (!window || !window->ScreenSettings()) return;
    const ScreenMode& mode = *window->ScreenSettings();
    const int level = (CurrentDataScreenMode().textureLevel + 1) % 3;
    ChangeDataScreenMode({mode.bitDepth, level, static_cast<std::uint8_t>(mode.shading)});
}

} // namespace

bool RunPlayerCheat(std::uint32_t id) {
    switch (id) {
    case 40188: // "1 vie"
        MailNewest(NewestTolvek(), HERO_MENU_LIFE);
        return true;
    case 40189: // "1 bombe"
        MailNewest(NewestTolvek(), HERO_MENU_ZAP);
        return true;
    case 40190: // "1 bouclier"
        MailNewest(NewestTolvek(), HERO_MENU_ZING);
        return true;
    case 40191: // "1 crachat salé"
        MailNewest(NewestTolvek(), HERO_MENU_SALT_SPIT);
        return true;
    case 40192: // "Détruire tous les ennemis"
        MailEveryVillain(VILLAIN_MENU_DESTROY);
        return true;
    case 40193: // "Ouvrir tous les niveaux"
        OpenAllLevels();
        return true;
    default:
        return false;
    }
}

void ProcessCheatKey(std::uint32_t id) {
    switch (id) {
    case 40064: // "Ajouter 1 vie"
        MailNewest(NewestTolvek(), HERO_CHEAT_LIFE);
        break;
    case 40065: // "Ajouter 1 bombe"
        MailNewest(NewestTolvek(), HERO_CHEAT_ZAP);
        break;
    case 40066: // "Ajouter 1 bouclier"
        MailNewest(NewestTolvek(), HERO_CHEAT_ZING);
        break;
    case 40067: // "Ajouter 100 vies"
        MailNewest(NewestTolvek(), HERO_CHEAT_LIVES);
        break;
    case 40124: // "Ajouter 100 bombes"
        MailNewest(NewestTolvek(), HERO_CHEAT_ZAPS);
        break;
    case 40125: // "Ajouter 100 boucliers"
        MailNewest(NewestTolvek(), HERO_CHEAT_ZINGS);
        break;
    case 40140: // "Ajouter 100 crachats salés"
        MailNewest(NewestTolvek(), HERO_CHEAT_SALT_SPITS);
        break;
    case 40197: // "Mort"
        MailNewest(NewestTolvek(), HERO_CHEAT_DEATH);
        break;
    case 40085: // "Donner allumette à Tolvek"
        MailNewest(NewestTolvek(), HERO_CHEAT_MATCH);
        break;
    case 40086: // "Craquer allumette"
        MailNewest(NewestTolvek(), HERO_CHEAT_LIGHT_MATCH);
        break;
    case 40068: // "Détruire tous les ennemis"
        MailEveryVillain(VILLAIN_CHEAT_KILL);
        break;
    case 40082: // "Eliminer les bombardeurs"
    case 40087: // "Eliminer les tueurs"
        MailEveryVillainOf(ZapperMember::Instances(), VILLAIN_CHEAT_KILL);
        break;
    case 40088: // "Eliminer Vezivo'"
        MailEveryVillainOf(VezivoMember::Instances(), VILLAIN_CHEAT_KILL);
        break;
    case 40089: // "Eliminer Roriro", as a villain
        MailNewestVillain(NewestRoriro(), VILLAIN_CHEAT_KILL);
        break;
    case 40090: // "Eliminer Voziriza"
        MailNewest(NewestVoziriza(), VOZIRIZA_CHEAT_KILL);
        break;
    case 40076: // "Placer allumette à l'entrée"
        MailNewest(InScene(NewestNidDoor), NID_DOOR_CHEAT_MATCH);
        break;
    case 40083: // "Placer fromage à l'entrée "
        MailNewest(InScene(NewestNidDoor), NID_DOOR_CHEAT_CHEESE);
        break;
    case 40077: // "Placer cire à l'entrée"
        MailNewest(InScene(NewestNidDoor), NID_DOOR_CHEAT_EARWAX);
        break;
    case 40078: // "Libérer Vudade"
        MailNewest(InScene(NewestVudade), VUDADE_CHEAT_FREE);
        break;
    case 40079: // "Eliminer Vudade"
        MailNewest(InScene(NewestVudade), VUDADE_CHEAT_KILL);
        break;
    case 40080: // "Distraire Davur"
        MailNewest(InScene(NewestDavur), DAVUR_CHEAT_DISTRACT);
        break;
    case 40084: // "Distraire maman"
        MailNewest(NewestOf(MOM_CLASS_ID), MOM_CHEAT_DISTRACT);
        break;
    case 40081: // "Eliminer moucheron sherpa"
        MailNewest(NewestTransportGrub(), TRANSPORT_GRUB_CHEAT_KILL);
        break;
    case 40123: // "Incrémenter le script"
        if (gGameControl) gGameControl->NextStep();
        break;
    case 40126: // "Tous les niveaux ouverts"
        OpenAllLevels();
        break;
    case 40134: // "Textures Activé/Désactivé"
        CycleTextureLevel();
        break;
    case 40136: // "Séquences d'images clés Activé/Désactivé"
        KeyframeAnimationEnabled = !KeyframeAnimationEnabled;
        break;
    case 40137: // "Séquences de texture Activé/Désactivé "
        TextureAnimationEnabled = !TextureAnimationEnabled;
        break;
    case 40138: // "Collisions Activé/Désactivé "
        collisionsEnabled = collisionsEnabled ? 0 : 1;
        break;
    case 40172: // "Trace All"
        Trace(Thing::Instances());
        break;
    case 40173: // "Trace Visible"
        Trace(VisibleThing::Instances());
        break;
    case 40174: // "Trace Physical"
        Trace(PhysicalThing::Instances());
        break;
    case 40175: // "Trace Moving"
        Trace(MovingThing::Instances());
        break;
    case 40176: // "Option 1"
    case 40178: // "Option3"
        break;
    case 40177: // "Option 2": counted, not shown
        (void)CountRetainedModeObjects();
        break;
    default:
        FatalError("unrecognized cheatkey in ProcessCheatKey");
    }
}

void ShowHeroPosition() {
    if (!Scene::Current()) return;
    Smart<Thing> hero(NewestTolvek());
    if (!hero.IsValid()) return;
    if (Window* window = Globals().window) window->FlipToGDI();
    std::ostringstream text;
    text << "TOLVEK IS AT:" << ' ' << hero->GetPosition();
    ReportFatalError(MESSAGE_TITLE, text);
}

RetainedModeCounts CountRetainedModeObjects() {
    RetainedModeCounts counts;
    std::set<const void*> meshes, materials, textures, lights;
    for (const platform::Frame* frame : platform::Frame::LiveFrames()) {
        ++counts.frames;
        for (const platform::Visual* visual : frame->Visuals()) {
            if (visual->Kind() == platform::VisualKind::Decal) {
                textures.insert(visual);
            } else if (visual->Kind() == platform::VisualKind::Mesh) {
                const auto* mesh = static_cast<const platform::Mesh*>(visual);
                meshes.insert(mesh);
                for (unsigned g = 0; g < mesh->GroupCount(); ++g) {
                    const platform::MeshGroup* group = mesh->Group(g);
                    if (group->material) materials.insert(group->material.get());
                    if (group->texture) textures.insert(group->texture);
                }
            }
        }
        for (const platform::DirectionalLight* light : frame->Lights())
            lights.insert(light);
    }
    counts.meshes = static_cast<int>(meshes.size());
    counts.materials = static_cast<int>(materials.size());
    counts.textures = static_cast<int>(textures.size());
    counts.others = static_cast<int>(lights.size());
    if (Window* window = Globals().window; window && window->GetDevice()) counts.devices = 1;
    return counts;
}
