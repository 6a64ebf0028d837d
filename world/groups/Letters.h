#pragma once
// The letters of the house, by name. A letter's number means something only to the family that
// reads it, so each receiving family declares its own here, low enough for every sender to name
// them; a sender writes DIRECTOR_FOOD_EATEN, never 2, and a reader follows a letter from its
// senders to the handler's case with grep.
//
// Some letters go to every member of a group, whose class the sender does not look at (the
// hero's zap, a pesticide cloud's gas, a cheat that clears the villains): the group declares
// those, and each family of the group decides in its own handler what they do to it. A family's
// own letters share the numbers with its group's, never the meaning, so a family's enum names
// only the letters that are its own and says which of its groups' it takes.
//
// The numbers are the game's: the level scripts wait for the Director's letters by number and the
// traces print them.
#include <cstdint>

// --- letters to a group -------------------------------------------------------------------------

// Every villain (AllVillians: the robot bugs, the evil bugs, the humans).
enum VillainLetter : std::int32_t {
    VILLAIN_ZAPPED = 0,       // the hero's zap
    VILLAIN_PUNCHED = 1,      // the hero's punch
    VILLAIN_ALERTED = 3,      // a villain near it raised the alarm (AlertVillainsInRange)
    VILLAIN_GIVE_UP = 4,      // the Director, once the stinkulator is lit
    VILLAIN_CHEAT_KILL = 5,   // the cheat commands that eliminate villains
    VILLAIN_MENU_DESTROY = 6, // the menu's "Détruire tous les ennemis"
};

// Every robot bug (AllRoboBugs), besides the villains' letters.
enum RoboBugLetter : std::int32_t {
    ROBO_BUG_CAUGHT_IN_ZAP = 7, // a zapper's discharge within its reach
};

// Every good bug (AllGoodBugs: the hero, Nid, the transport grubs).
enum GoodBugLetter : std::int32_t {
    GOOD_BUG_GASSED = 0, // a pesticide cloud or Mom's spray; the payload's class names which
};

// Every bug fixed in place (AllFixedBugs: Vudade, Voziriza).
enum FixedBugLetter : std::int32_t {
    FIXED_BUG_PUNCHED = 1, // the hero's punch
    FIXED_BUG_GASSED = 3,  // a pesticide cloud
};

// Every fixed prop the hero can reach (AllFixedProps).
enum FixedPropLetter : std::int32_t {
    FIXED_PROP_PUNCHED = 0, // the hero's punch
};

// --- the level flow -----------------------------------------------------------------------------

// The Director (level/Director.cpp). A value or class rides in the payload where it is named.
enum DirectorLetter : std::int32_t {
    DIRECTOR_SHOW_COUNTERS = 0,     // a counter changed; the window's activation
    DIRECTOR_HERO_DIED = 1,         // the hero lost its last life
    DIRECTOR_FOOD_EATEN = 2,        // the hero ate a food
    DIRECTOR_LOST_TO_VOZIRIZA = 3,  // Voziriza gave up
    DIRECTOR_LOST_TO_VUDADE = 4,    // Vudade died
    DIRECTOR_ZAPPER_DESTROYED = 5,  // a zapper blew up
    DIRECTOR_VEZIVO_DEFEATED = 6,   // a Vezivo was destroyed
    DIRECTOR_RORIRO_DEFEATED = 7,   // Roriro is beaten
    DIRECTOR_ROBO_BUG_DEFEATED = 8, // a robot bug was defeated
    DIRECTOR_EARWAX_DELIVERED = 9,  // the nid's door took an earwax
    DIRECTOR_PASSAGE_ENTERED = 10,  // the hero flew into the door's open passage
    DIRECTOR_MATCH_DELIVERED = 11,  // the nid's door took a match
    DIRECTOR_CHEESE_DELIVERED = 12, // the nid's door took a cheese
    DIRECTOR_LAST_MATCH_TAKEN = 13, // the hallway's door gave its last match
    DIRECTOR_GRUB_DIED = 14,        // a transport grub died
    DIRECTOR_GRUB_LOADED = 15,      // a transport grub took up its earwax
    DIRECTOR_VUDADE_FREED = 16,     // Vudade crawled free
    DIRECTOR_STINKULATOR_LIT = 17,  // the hero lit the stinkulator; the value is its delay
    DIRECTOR_MATCH_WENT_OUT = 18,   // the hero's lit match burned down
    WAVE_IS_LOST = 19,              // the Director's own: the level is lost; the class is why
    WAVE_IS_WON = 20,               // the Director's own: the level is won
    DIRECTOR_AUDIO_HINT = 21,       // the Director's own: the value is the hint, 0 the garage's
};

// The nid's door (level/NidDoor.cpp). Codes above 13 are ignored.
enum NidDoorLetter : std::int32_t {
    NID_DOOR_GARAGE_GOAL = 0,   // the Director: the garage's food is eaten
    NID_DOOR_OPEN = 1,          // the Director: the level's goal is reached
    NID_DOOR_MATCH_GIVEN = 2,   // the hero hands in a match
    NID_DOOR_CHEESE_GIVEN = 3,  // the hero hands in a cheese
    NID_DOOR_MATCH_TAKEN = 4,   // the hero takes a match
    NID_DOOR_HERO_IN_ZONE = 5,  // the door's zone: the hero is in it
    NID_DOOR_GRUB_IN_ZONE = 7,  // the door's zone: the payload's grub is in it
    NID_DOOR_MAKE_GRUBS = 8,    // the door's own: new grubs when the room has none
    NID_DOOR_GRUB_DIED = 9,     // a dying transport grub
    NID_DOOR_GRUB_LOADED = 10,  // a transport grub took up its earwax; the door ignores it
    NID_DOOR_CHEAT_MATCH = 11,  // the cheat "Placer allumette à l'entrée"
    NID_DOOR_CHEAT_CHEESE = 12, // the cheat "Placer fromage à l'entrée"
    NID_DOOR_CHEAT_EARWAX = 13, // the cheat "Placer cire à l'entrée"
};

// The robot doors (level/RoboDoor.cpp): no object of the game mails them; the letters are their
// interface for a change while the level runs. The value rides in the payload as a float.
enum RoboDoorLetter : std::int32_t {
    ROBO_DOOR_LARGEST_DEFICIT = 0,      // policy: the kind furthest below its quota
    ROBO_DOOR_LAST_SHORT = 1,           // policy: the last kind below its quota
    ROBO_DOOR_FIRST_SHORT = 2,          // policy: the first kind below its quota
    ROBO_DOOR_EASY_BUCKY_BUG_QUOTA = 3, // the quotas, in the door's field order, to the value
    ROBO_DOOR_INTERMEDIATE_BUCKY_BUG_QUOTA = 4,
    ROBO_DOOR_HARD_BUCKY_BUG_QUOTA = 5,
    ROBO_DOOR_EASY_ATTACK_SPITTER_QUOTA = 6,
    ROBO_DOOR_INTERMEDIATE_ATTACK_SPITTER_QUOTA = 7,
    ROBO_DOOR_HARD_ATTACK_SPITTER_QUOTA = 8,
    ROBO_DOOR_INTERVAL = 9, // the time between decisions, the next one after it from now
};

// The matchbox takes FIXED_PROP_PUNCHED alone; a match has no letters.

// The mouse trap (level/MouseTrap.cpp); any other letter is fatal.
enum MouseTrapLetter : std::int32_t {
    MOUSE_TRAP_CHEESE_TAKEN = 1, // the hero, or the nid's door's cheese cheat
};

// Mom's cupboard in the kitchen (level/MomCupboard.cpp).
enum MomCupboardLetter : std::int32_t {
    MOM_CUPBOARD_OPEN = 0, // Mom
};

// The bug-shield button (level/ShieldButton.cpp); FIXED_PROP_PUNCHED presses it.
enum ShieldButtonLetter : std::int32_t {
    SHIELD_BUTTON_ARM = 1, // Dad made a shield
};

// The stinkulator (level/Stinkulator.cpp).
enum StinkulatorLetter : std::int32_t {
    STINKULATOR_NEXT_LINE = 0, // its own: the next line of its brewing or lit voice
};

// --- the characters -----------------------------------------------------------------------------

// The hero (characters/TolvekWeapons.cpp), besides GOOD_BUG_GASSED. Menu commands add one,
// cheat commands one or a hundred.
enum TolvekLetter : std::int32_t {
    HERO_ZAPPED = 1,             // a zapper's zap
    HERO_OFFERED_CHEESE = 2,     // a mouse trap offers its cheese
    HERO_TRAP_SNAPPED = 3,       // a mouse trap snapped at it
    HERO_PING = 4,               // its own, in Davur's room: the next ping
    HERO_MENU_LIFE = 5,          // "1 vie"
    HERO_MENU_ZING = 6,          // "1 bouclier"
    HERO_MENU_ZAP = 7,           // "1 bombe"
    HERO_MENU_SALT_SPIT = 8,     // "1 crachat salé"
    HERO_CHEAT_LIFE = 9,         // "Ajouter 1 vie"
    HERO_CHEAT_ZING = 10,        // "Ajouter 1 bouclier"
    HERO_CHEAT_ZAP = 11,         // "Ajouter 1 bombe"
    HERO_CHEAT_LIVES = 12,       // "Ajouter 100 vies"
    HERO_CHEAT_ZINGS = 13,       // "Ajouter 100 boucliers"
    HERO_CHEAT_ZAPS = 14,        // "Ajouter 100 bombes"
    HERO_CHEAT_SALT_SPITS = 15,  // "Ajouter 100 crachats salés"
    HERO_CHEAT_DEATH = 16,       // "Mort"
    HERO_CHEAT_MATCH = 17,       // "Donner allumette à Tolvek"
    HERO_CHEAT_LIGHT_MATCH = 18, // "Craquer allumette"
};

// Davur (characters/Davur.cpp), besides VILLAIN_ZAPPED, which makes him cry.
enum DavurLetter : std::int32_t {
    // His own, 0.6 s after a gun pose began: a volley from that pose's muzzle. Each shares its
    // number with its pose's action, Gun05 (straight up) to Gun01.
    DAVUR_VOLLEY_GUN05 = 7,
    DAVUR_VOLLEY_GUN04 = 8,
    DAVUR_VOLLEY_GUN03 = 9,
    DAVUR_VOLLEY_GUN02 = 10,
    DAVUR_VOLLEY_GUN01 = 11,
    DAVUR_THROW = 12,          // his own, 0.6 s after the throw began: the pending throw
    DAVUR_PINGED = 13,         // a ping touched him; the value is its angle in radians
    DAVUR_DISTRACTED = 14,     // the Director, when the hero flies out of his room
    DAVUR_CHEAT_DISTRACT = 15, // the cheat "Distraire Davur"
};

// Vudade (characters/Vudade.cpp), besides FIXED_BUG_PUNCHED and FIXED_BUG_GASSED.
enum VudadeLetter : std::int32_t {
    VUDADE_CHEAT_KILL = 4, // the cheat "Eliminer Vudade"
    VUDADE_CHEAT_FREE = 5, // the cheat "Libérer Vudade"
};

// Nid (characters/Nid.cpp): both its own.
enum NidLetter : std::int32_t {
    NID_ADVICE = 2,    // the advice of the spot the value names
    NID_FOLLOW_UP = 3, // the line after an advice
};

// Voziriza (characters/Voziriza.cpp); she takes the hero's punch (FIXED_BUG_PUNCHED) and a gas
// without a word.
enum VozirizaLetter : std::int32_t {
    VOZIRIZA_DISTRESS = 0,       // a struggle and a cry of distress
    VOZIRIZA_KISSED = 2,         // the hero's kiss; the value is 1 when it refilled the hero
    VOZIRIZA_ZAPPED = 4,         // a zapper's zap: she is lost
    TELL_TOLVEK_TO_USE_SALT = 5, // the Director, or she herself again: the salt reminder
    VOZIRIZA_CHEAT_KILL = 6,     // the cheat "Eliminer Voziriza"
};

// Mom (characters/Mom.cpp).
enum MomLetter : std::int32_t {
    MOM_KISSED = 2,         // the hero's kiss
    MOM_CHEAT_DISTRACT = 7, // the cheat "Distraire maman"
};

// Dad (characters/Dad.cpp): both from the Director, by the earwax that can still reach the door.
enum DadLetter : std::int32_t {
    DAD_WAKE_UP = 0,
    DAD_BACK_TO_SLEEP = 1,
};

// Roriro (characters/Roriro.cpp), besides VILLAIN_CHEAT_KILL and VILLAIN_MENU_DESTROY.
enum RoriroLetter : std::int32_t {
    RORIRO_VEZIVO_DESTROYED = 7, // a Vezivo
    RORIRO_ZAPPER_DESTROYED = 8, // a zapper
};

// A Vezivo (characters/Vezivo.cpp), besides the villains' zap, punch and cheats.
enum VezivoLetter : std::int32_t {
    VEZIVO_ATTACK = 7, // Roriro's order
};

// --- the robot bugs -----------------------------------------------------------------------------

// The attack spitters and the stat spitters take the villains' letters and ROBO_BUG_CAUGHT_IN_ZAP
// alone.

// The bucky bugs (robobugs/BuckyBug.cpp), besides the villains' and ROBO_BUG_CAUGHT_IN_ZAP.
enum BuckyBugLetter : std::int32_t {
    BUCKY_BUG_DETONATE = 8,     // nobody sends it: the Easy bug's cloud, the others' burst
    BUCKY_BUG_CHOOSE_AGAIN = 9, // Dad's switch to the Easy bugs, a trap to its guard
};

// A stat spitter's base (robobugs/StatSpitter.cpp).
enum StatSpitterBaseLetter : std::int32_t {
    STAT_SPITTER_BASE_REGROW = 0, // its spitter, when it is zapped
};

// A transport grub (robobugs/TransportGrub.cpp), besides GOOD_BUG_GASSED.
enum TransportGrubLetter : std::int32_t {
    TRANSPORT_GRUB_HIT = 2,        // nobody sends it: a hit, as the gas
    TRANSPORT_GRUB_CHEAT_KILL = 3, // the cheat "Eliminer moucheron sherpa"
};

// A zapper (robobugs/Zapper.cpp), besides VILLAIN_CHEAT_KILL and VILLAIN_MENU_DESTROY.
enum ZapperLetter : std::int32_t {
    ZAPPER_CHOOSE_TASK = 8,   // the Director: an idle zapper goes to work
    ZAPPER_SHORT_CIRCUIT = 9, // an arming zapper beside it; the payload names it
    ZAPPER_ZAP_DONE = 10,     // its own, after it zapped the hero
};

// --- the effects --------------------------------------------------------------------------------

// The bug shield (effects/BugShield.cpp); any other letter is fatal.
enum BugShieldLetter : std::int32_t {
    BUG_SHIELD_GONE = 0,       // its own, once its power-down sound is over
    BUG_SHIELD_POWER_DOWN = 1, // the shield button
};

// The spits, the hero's and the robot bugs': their own, once they have flown their range.
enum SpitLetter : std::int32_t {
    SPIT_OUT_OF_RANGE = 0,
};
