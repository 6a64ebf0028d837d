#pragma once
// Every seam between the game's floors in one place: the call tables a lower floor calls and a
// higher one fills, what each is for, where it is declared and who fills it. FillSeams, at the
// program's start-up, fills every slot the game needs; nothing else in the game fills them. An
// empty slot does nothing (or what its table says), so a tool or a test that builds a world of
// its own fills what it needs, from the Fill parts below or with stand-ins of its own.
//
// TheTickHooks()       world/tick/TickHooks.h: what the simulation tick calls above the framework.
//   pollButtons          the player's buttons (the shell's UserInput::PollButtons)    FillSeams
//   animateFoodTextures  the food's pictures (effects, Food::AnimateTextures)         FillFoodSeams
//   observe              told of each step of the tick; tools and benchmarks only    (empty)
// TheHeroSight()       characters/Camera.h: the camera's sight of the hero.
//   newest, flightMode   TolvekSight (characters/Tolvek.h)                          FillHeroSeams
// TheHeroCounters()    shell/screens/Communicator.h: the head-up display's counters of the hero.
//                        TolvekCounters (characters/Tolvek.h)                       FillHeroSeams
// TheHouseCalls()      world/groups/CharacterClasses.h: what the house makes for the level.
//   newMom               Mom, called into the kitchen by the Director: NewMom
//                        (characters/HouseCharacters.h)                             FillHouseSeams
// TheLevelCalls()      world/groups/LevelClasses.h: what the level makes for the characters.
//   newMatch             the hero's match: NewMatch (level/Match.h)                 FillLevelSeams
//   newTransportGrubDadZone  the grubs' zone by Dad's armchair: NewTransportGrubDadZone
//                        (level/Zones.h)                                            FillZoneSeams
// TheMomCalls()        characters/Mom.h: Mom's trap, can and cupboard, made and found by the
//                        level: LevelMomCalls (level/LevelClasses.h)               FillLevelSeams
// TheDirectorCalls()   level/Director.h: what the Director tells above it.
//   showCounters, giveAudioHint  the head-up display (shell/screens/Communicator.h)
//                                                                              FillDirectorSeams
//   letterRead, waveStarted, levelCompleted  the level pilot while it flies (hooks/LevelPilot.h
//                        fills and empties them itself)
// Links()              shell/ShellGlobals.h: what the shell's dialogs, title screen and record
//                        call above the shell.
//   stopMovie            the movie manager with the game's settings                  FillSeams
//   exitGame             ExitGame (program/ProgramState.h)                           FillSeams
//   levelEnd             ReportLevelEnd (level/Director.h)                           FillSeams
//   restartCurrentLevel, gameNameBuffer, playTestSound  empty in the game (the shell then does
//                        the work itself); tests and tools stand in
// TheTestHookCalls()   hooks/TestHooks.h: the test script's steps `play`, `lose` and `cue`.
//                        ScriptedPlayCalls (hooks/ScriptedPlay.h)                   FillSeams
// SetMovieAdvance      audio/movies/MovieManager.h: a movie ended or skipped moves the game's
//                        GameControl on (GameControl::Advance)                      FillSeams
// SetMusicLevelSource  audio/music/MusicBox.h: the music's room is the GameControl's scene
//                                                                                    FillSeams
// SetGamePlayingQuery  render/window/WindowProc.h: whether the game plays, for the cursor; the
//                        game leaves it empty (never playing) and answers in its own procedure
//
// Seams that are interfaces rather than slots, installed by whoever makes the object behind
// them: TheSoundOutput() (framework/sound/SoundOutput.h, the sound system as it starts),
// TheMusicControl() (framework/sound/MusicControl.h, the music box), TheGameFlow() (shell/
// GameFlow.h, the game's GameControl, for the shell's rooms below it), CurrentGameNameBuffer
// (shell/ShellGlobals.h, the game record, for the dialogs), and the platform's own: the joystick
// and key state a stand-in replaces (platform/input/Input.h, hooks/InputTrack.h), the fatal box
// (platform::InstallErrorBox) and the exit hook of the fuzz targets (platform::SetExitHook).

// Fills every slot above that the game needs, once, at start-up after its global objects are
// made (the calls reach GameControl, the Communicator and the settings only when made).
void FillSeams();

// FillSeams' parts that the game's floors offer one another, for the worlds of tools and tests.
void FillHeroSeams();
void FillHouseSeams();
void FillLevelSeams();
void FillZoneSeams();
void FillFoodSeams();
void FillDirectorSeams();
