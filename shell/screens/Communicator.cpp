/*
 * Draws the hero's counters and plays the spoken hints from one set of pictures and sounds, which
 * is built on the first call of Assets() and kept until the program exits. The counter values come
 * through a function pointer, so nothing here depends on the hero's class beyond a Thing. Values,
 * icons and surfaces share one order (lives, zings, zaps), and each icon and its digit go to the
 * same surface.
 */
#include "shell/screens/Communicator.h"

#include "audio/sound/MonoSound.h"
#include "framework/core/FatalError.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Smart.h"
#include "framework/sound/SoundOutput.h"
#include "render/display/GlobalInterfaces.h"
#include "render/images/WindowImage.h"
#include "render/window/Window.h"
#include "world/groups/CharacterClasses.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

Communicator* gCommunicator = nullptr;

namespace {

constexpr int DIGIT_WIDTH = 28, DIGIT_HEIGHT = 26;
constexpr int ICON_WIDTH = 36, ICON_HEIGHT = 31;
// As large as a digit picture (31 - 3 = 28 wide, 57 - 31 = 26 high), so digits are not stretched;
// its top, 31, is the icon's height, so the digit sits right below the icon.
const Rect DIGIT_RECT(3, 31, 31, 57);

struct DisplayAssets {
    DisplayAssets() {
        // The names are complete before an image is given a c_str(): growing the vector moves its
        // strings, and the characters of a short string move with it, so earlier pointers would
        // dangle.
        for (int i = 0; i < 10; ++i) {
            digitNames.push_back("ic_" + std::to_string(i));
        }
        for (const std::string& name : digitNames)
            digits.push_back(std::make_unique<WindowImage>(9, "icons", name.c_str(), DIGIT_WIDTH,
                                                           DIGIT_HEIGHT, 8, 0));
    }
    std::vector<std::string> digitNames;
    std::vector<std::unique_ptr<WindowImage>> digits;
    WindowImage lives{9, "icons", "ic_lives", ICON_WIDTH, ICON_HEIGHT, 8, 0};
    WindowImage zing{9, "icons", "ic_zing", ICON_WIDTH, ICON_HEIGHT, 8, 0};
    WindowImage buzz{9, "icons", "ic_buzz", ICON_WIDTH, ICON_HEIGHT, 8, 0};
    MonoSound hints[Communicator::HINTS] = {
        {10, "communicator", "QVG_HNGR01", VolumeSlot{7}},
        {10, "communicator", "QVG_HNGR06", VolumeSlot{7}},
        {10, "communicator", "QVG_HNGR07", VolumeSlot{7}},
        {10, "communicator", "QVG_HNGR08", VolumeSlot{7}},
        {10, "communicator", "QVG_HNGR11", VolumeSlot{7}},
    };
};

DisplayAssets& Assets() {
    static DisplayAssets assets;
    return assets;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (Assets(), true);

// The newest hero of the current scene; null without a scene or a hero.
Thing* Hero() {
    if (!Scene::Current()) return nullptr;
    const Smart<Thing> hero(NewestTolvek());
    return hero.IsValid() ? hero.Get() : nullptr;
}

} // namespace

// A static inside a function exists from its first use, so start-up code in another source file
// can fill it whatever the order of initialisation.
HeroCountersCall& TheHeroCounters() {
    static HeroCountersCall call = nullptr;
    return call;
}

WindowImage& Communicator::Digit(int digit) {
    return *Assets().digits.at(static_cast<std::size_t>(digit));
}

WindowImage& Communicator::Icon(int counter) {
    DisplayAssets& assets = Assets();
    WindowImage* icons[3] = {&assets.lives, &assets.zing, &assets.buzz};
    return *icons[counter];
}

void Communicator::ShowCounters() {
    Window* window = Globals().window;
    if (!window) return;
    Thing* hero = Hero();
    if (!hero) {
        for (int n = LIVES_SURFACE; n < LIVES_SURFACE + 3; ++n)
            window->ClearSurface(n);
        return;
    }
    const HeroCounters counts = TheHeroCounters() ? TheHeroCounters()(*hero) : HeroCounters{};
    const std::int32_t values[3] = {counts.lives, counts.zings, counts.zaps};
    const Rect iconRect(0, 0, ICON_WIDTH, ICON_HEIGHT);
    for (int i = 0; i < 3; ++i)
        window->Blit(LIVES_SURFACE + i, iconRect, Icon(i), iconRect);
    // One digit per counter: 12 shows as 9, -1 as 0.
    for (int i = 0; i < 3; ++i)
        window->Blit(LIVES_SURFACE + i, DIGIT_RECT, Digit(std::clamp(values[i], 0, 9)),
                     Rect(0, 0, DIGIT_WIDTH, DIGIT_HEIGHT));
}

void Communicator::GiveAudioHint(std::int32_t gameScene) {
    if (gameScene < 0 || gameScene > 7)
        FatalError("Invalid gameScenes value passed to Communicator::GiveAudioHint()");
    if (gameScene != 0) return;
    if (!TheSoundOutput().IsPlaying(hintHandle))
        hintHandle = TheSoundOutput().PlayAtTick(Assets().hints[hintIndex], 0, 1.0f);
    hintIndex = hintIndex == HINTS - 1 ? 0 : hintIndex + 1;
}
