/*
 * Joins the game's layers by assigning functions and captureless lambdas to the call tables that
 * lower layers hold. FillSeams runs the six part fillers, then sets the slots that belong to the
 * whole program. Installing the lambdas reads none of the shell's global objects: they look them
 * up at each call, so a replaced object is followed without filling again.
 */
#include "program/Seams.h"

#include "audio/movies/MovieManager.h"
#include "audio/music/MusicBox.h"
#include "characters/Camera.h"
#include "characters/HouseCharacters.h"
#include "characters/Mom.h"
#include "characters/Tolvek.h"
#include "effects/Food.h"
#include "hooks/ScriptedPlay.h"
#include "hooks/TestHooks.h"
#include "level/Director.h"
#include "level/LevelClasses.h"
#include "level/Match.h"
#include "level/Zones.h"
#include "program/ProgramState.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "shell/input/UserInput.h"
#include "shell/screens/Communicator.h"
#include "shell/settings/GameSettings.h"
#include "world/groups/CharacterClasses.h"
#include "world/groups/LevelClasses.h"
#include "world/tick/TickHooks.h"

void FillHeroSeams() {
    TheHeroSight() = TolvekSight();
    TheHeroCounters() = TolvekCounters;
}

void FillHouseSeams() {
    TheHouseCalls().newMom = NewMom;
}

void FillLevelSeams() {
    TheLevelCalls().newMatch = NewMatch;
    TheMomCalls() = LevelMomCalls();
}

void FillZoneSeams() {
    TheLevelCalls().newTransportGrubDadZone = NewTransportGrubDadZone;
}

void FillFoodSeams() {
    TheTickHooks().animateFoodTextures = &Food::AnimateTextures;
}

void FillDirectorSeams() {
    // A null display is accepted here, and the call then does nothing.
    TheDirectorCalls().showCounters = [](Communicator* hud) {
        if (hud) hud->ShowCounters();
    };
    TheDirectorCalls().giveAudioHint = [](Communicator* hud, std::int32_t hint) {
        if (hud) hud->GiveAudioHint(hint);
    };
}

void FillSeams() {
    FillHeroSeams();
    FillHouseSeams();
    FillLevelSeams();
    FillZoneSeams();
    FillFoodSeams();
    FillDirectorSeams();
    // Without a user input object the poll is skipped.
    TheTickHooks().pollButtons = [] {
        if (gUserInput) gUserInput->PollButtons();
    };
    Links().stopMovie = [] { StopMovie(*gGameSettings); };
    Links().exitGame = [](int code) { ExitGame(code); };
    Links().levelEnd = ReportLevelEnd;
    TheTestHookCalls() = ScriptedPlayCalls();
    // Unlike the button poll above, this lambda and the next follow gGameControl with no null
    // test, so it must be set before either is called.
    SetMovieAdvance([] { gGameControl->Advance(); });
    SetMusicLevelSource([] { return gGameControl->CurrentScene(); });
}
