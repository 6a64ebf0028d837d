#pragma once
// A level script: what a scripted player does in one level, for the tests that play the game
// headless (`tvek-sim play --level L --script FILE`, the game's TVEK_SCRIPT step `play FILE`).
// The script only moves the stand-in joystick, as a person's hand would: it never mails a
// letter, uses a cheat or moves a thing. Each frame the pilot (hooks/LevelPilot.h) looks at
// the hero, the scene and the Director's letters and sets the stick and the buttons.
//
// The form: one command a line, run in order; '#' starts a comment that runs to the end of the
// line; blank lines are skipped. Words are separated by spaces or tabs. Points are in world units
// (y up, the room's floor at its own height), times in seconds of game time, radii in units.
// A CLASS is a class's registered name (EasyBuckyBug, Food1, Matchbox, RoboDoor...); a thing is
// "of the class" when it is of that class or of a class below it.
//
//   fly X Y Z [R]        fly the hero to the point until its centre is within R of it (default
//                        20, at least 1); the script fails when it is not there within 60 s
//   fly CLASS [R]        the same towards the thing of the class nearest when the step begins,
//                        followed as it moves (aimed where its velocity takes it in 0.7 s); the
//                        step also ends when that thing is gone (eaten, killed, taken) or when
//                        the class has none
//   face X Y Z           turn the hero on the spot, about the vertical, until the point (or the
//   face CLASS           nearest thing of the class, as fly chooses it) lies straight ahead
//                        (within about 6 degrees); fails after 20 s
//   tap B                button B pressed for one frame, then released (0 fire, 1 plane,
//                        2 elevator): a tap of 0 is an attack (spit, punch, zap or kiss, the hero
//                        chooses by what is ahead), a tap of 1 a flap
//   hold B S             button B held S seconds, the stick steering towards the target of the
//                        last fly or face as that flight mode allows (centred without one)
//   wait S               S seconds with the stick centred and no button down
//   attack CLASS [N] [S] N times (default 1): fly within 12 of the nearest thing of the class,
//                        face it and tap 0; stops early when none is left, fails after S s
//                        (default 60) in all
//   shoot CLASS [N] [S] [D]
//                        N spits (default 1) at the nearest thing of the class, each fired from
//                        about D (default 40, at least 5) away on the level, at the thing's
//                        height: the hero closes to that distance, then turns and rises or sinks
//                        in the elevator until a spit would pass within 3 of the thing's centre
//                        where the spit meets it (a moving thing is led), and taps 0 with button 2
//                        still down. Stops early when none is left; fails after S s (default 60)
//                        in all. A thing with a doable sphere round the hero is punched, zapped or
//                        kissed instead, as a tap of 0 chooses: shoot from outside it.
//   while some CLASS [S] the steps up to the matching `end` are run again and again, each pass
//   ...                  starting while a thing of the class is in the scene; once none is, the
//   end                  script goes on after `end`. Fails when the loop has run S s (default
//                        600). Loops may nest; each `while` needs its `end`.
//   until EVENT [S]      stick centred until EVENT; the script fails after S s (default 60):
//     letter N           the Director is mailed letter N (the k-th `until letter N` of a script
//                        waits for the k-th such letter counted from the script's start, so a
//                        letter that came during an earlier step is not missed)
//     wave N             wave N of the level's wave plan has been started
//     outcome            the level has ended, won or lost
//     gone CLASS         no thing of the class is left in the scene
//     some CLASS         a thing of the class is in the scene
//   cue                  nothing for the hero: the pilot counts it as passed and goes straight
//                        on to the next step in the same frame (the game's TVEK_SCRIPT step
//                        `cue N` waits for the N-th, to take a picture of a moment of the level)
//
// The script starts once the hero's intro is over (the hero takes no input before). After its
// last line the stick stays centred. A number is a decimal, optionally signed, with a fraction
// and an exponent (e.g. -12.5); a step's seconds are from 0 to 3600.
//
// How the pilot flies: `fly` climbs first and descends last, so that a path over furniture
// clears it: in the elevator mode (button 2 held: the stick's X turns, its Y sinks or lifts) it
// rises to the point's height while turning towards it, strafes across (button 0 held: Y
// forwards, X sideways; about 48 units a second at full stick), slowing as it nears, and sinks
// once above the point. A strafe that makes no way for a second climbs 40 and goes on. It flies
// straight otherwise: a path round furniture, or under it, is a chain of `fly` points. `face` turns while hovering (no button). A spit flies along the hero's
// forward, level after `face`: fly to the target's height first (`attack` does). A robot bug's
// shots, bumps and being goobed push the hero about: `fly` simply steers on.
//
// Tips: `TVEK_TRACE=1 tvek-sim play ...` prints the hero's place, heading, flight mode, intent,
// lives, zings, zaps and salt spits every second with the line of the step in force. The level's
// things are the layout's (content/recipes/files/sc_*.txt); `fly CLASS` with the food, a door or
// a prop's class spares their coordinates. Touching a pick-up takes it: fly to it with a radius
// of 3 to 5.
//
// Faults in a script file are reported as "FILE:LINE: what is wrong" (an unknown command, a
// missing or extra word, a number out of range, an unknown event, a `while` or `end` unmatched).
// A step that fails while it runs reports "FILE:LINE: `STEP` not done after S s".
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A fault in a script file, "FILE:LINE: what".
class LevelScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LevelStep {
    enum Kind { FLY, FACE, TAP, HOLD, WAIT, ATTACK, SHOOT, UNTIL, WHILE, END, CUE };
    enum Event { LETTER, WAVE, OUTCOME, GONE, SOME };

    Kind kind = WAIT;
    // The line in the file, from 1, and its text without the comment.
    int line = 0;
    std::string text;
    // fly, face, attack and shoot: a point, or a class when className is not empty.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::string className;
    // fly: the radius; shoot: the distance it fires from.
    float radius = 20.0f;
    // tap and hold: the button; attack and shoot: the count; until: the letter or wave.
    int number = 0;
    // hold, wait: how long; until, attack, shoot, while: the time allowed.
    float seconds = 0.0f;
    Event event = OUTCOME;
    // while: the index of its end in the script's steps; end: of its while; else -1.
    int jump = -1;
};

struct LevelScript {
    // The name the faults give, usually the file's path.
    std::string name;
    std::vector<LevelStep> steps;
};

// Reads a script from its text; a fault throws LevelScriptError naming `name` and the line.
LevelScript ParseLevelScript(std::string_view text, const std::string& name);
// Reads the file; one that cannot be read throws LevelScriptError "FILE: cannot read".
LevelScript ReadLevelScript(const std::string& path);
