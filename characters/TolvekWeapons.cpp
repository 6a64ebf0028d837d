// What the hero does to others and what it carries, and how the world reaches it: the target
// ahead of it, the spit, punch, zap and kiss a tap of button 0 becomes, the items of its
// intents, its contacts and its letters.
#include "characters/Tolvek.h"

#include "audio/sound/MonoSound.h"
#include "effects/Buzz.h"
#include "effects/Cheese.h"
#include "effects/Food.h"
#include "effects/Glob.h"
#include "effects/LaserBeam.h"
#include "effects/Mortar.h"
#include "effects/PesticideCloud.h"
#include "effects/Ping.h"
#include "effects/RoboSpit.h"
#include "effects/SaltPile.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "effects/Zing.h"
#include "framework/core/FatalError.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/sound/SoundOutput.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/IntentState.h"
#include "framework/states/MailInfo.h"
#include "framework/time/FrameTiming.h"
#include "robobugs/Zap.h"
#include "world/groups/Letters.h"
#include "world/groups/LevelClasses.h"
#include "world/groups/ObjectGroups.h"

#include <algorithm>
#include <bit>

namespace {

constexpr float SPIT_SPEED = 80.0f;
constexpr float SPIT_RANGE = 280.0f;
constexpr float KNOCK_BACK = 1000.0f;
constexpr float ZAP_TIME = 0.3f;
constexpr float GASSING_PAUSE = 2.0f;
constexpr float PING_PAUSE = 0.5f;
constexpr std::int32_t CHEAT_METER = 100;

// Tests one exact class, so a group id such as ALL_VILLIANS_CLASS_ID belongs with In, which asks
// the thing itself through IsA.
bool Is(const Thing& thing, const ClassID& id) {
    return thing.ItemClass() == id;
}

bool In(Thing& thing, const ClassID& id) {
    return thing.IsA(id);
}

// A light bump is heard, but is not the hero's own sound.
void PlayBumpSound(MonoSound& sound) {
    TheSoundOutput().PlayAtTick(sound, 0, 1.0f);
}

} // namespace

// The +k rule: points above the maximum, left by a cheat, fall back to it.
static void Raise(Pool& pool, std::int32_t k) {
    // With a maximum of 10, for example, 9 + 3 gives 10, but a cheat's 100 + 1 gives 10 too, so a
    // gift can lower the meter. Callers that must not lower it test for room first, as BumpHandler
    // does.
    pool.SetPoints(std::min(pool.points + k, pool.maximum));
}

// Sets the target that ChooseAttack and the attacks read. The search can come back empty and the
// thing found can vanish later, so those methods test IsValid again.
void Tolvek::FindTarget(std::int32_t intent) {
    if (intent == INTRO) {
        target = nullptr;
        return;
    }
    target = FindDoable(GetPosition(), GetOrientation().forward, HALF_PI);
}

// The order of the tests is the priority: the kissable classes come before the villains, and PUNCH
// takes whatever is left. With one zap in the meter a villain gives ZAP; at 0 the same villain
// gives PUNCH.
std::int32_t Tolvek::ChooseAttack() {
    if (!target.IsValid()) return SPIT;
    Thing& t = *target.Get();
    if (Is(t, VOZIRIZA_CLASS_ID) || Is(t, MOM_CLASS_ID)) return KISS;
    if (In(t, ALL_VILLIANS_CLASS_ID) && zaps.points > 0) return ZAP;
    return PUNCH;
}

void Tolvek::FireSpit() {
    const Position mouth = RelativePosition(1.5f, 0.4f, 0.0f);
    // The spit inherits the motion of the mouth: the hero's velocity plus the turn's share, the
    // cross product of the spin with the arm from position to mouth. Flying straight ahead at 20
    // without turning, the hero spits at 80 + 20 = 100.
    const Vector velocity = GetOrientation().forward * SPIT_SPEED + Velocity() +
                            Cross(RotationalVelocity(), mouth - GetPosition());
    // Salt spits go first, one a shot. The plain spit has no count, so an empty meter doesn't stop
    // the hero firing.
    if (saltSpits.points > 0) {
        new SaltSpit(mouth, GetOrientation(), velocity, SPIT_RANGE);
        PlaySound(TolvekSound("QVS_WEAP02"), false, 1.0f);
        saltSpits.SetPoints(saltSpits.points - 1);
    } else {
        new TolvekSpit(mouth, GetOrientation(), velocity, SPIT_RANGE);
        PlaySound(TolvekSound("QVS_WEAP01"), false, 1.0f);
    }
}

// The first group that matches decides the letter, and the target's own handler decides what the
// punch does to it. A target in none of the groups gets the sound alone.
void Tolvek::Punch() {
    if (!target.IsValid()) return;
    Thing& t = *target.Get();
    if (In(t, ALL_VILLIANS_CLASS_ID)) {
        t.SendMail(this, VILLAIN_PUNCHED, StateArgs(), 0.0f);
        const Vector line = t.GetPosition() - GetPosition();
        // The cast picks out things that have an impulse to add to, and two equal positions would
        // give no direction to push along.
        if (auto* mover = dynamic_cast<MovingThing*>(&t); mover && line != NULLVECTOR)
            mover->impulse += Direction(line) * KNOCK_BACK;
    } else if (In(t, ALL_FIXED_PROPS_CLASS_ID)) {
        t.SendMail(this, FIXED_PROP_PUNCHED, StateArgs(), 0.0f);
    } else if (In(t, ALL_FIXED_BUGS_CLASS_ID)) {
        t.SendMail(this, FIXED_BUG_PUNCHED, StateArgs(), 0.0f);
    }
    PlaySound(TolvekSound("QVS_PUNCH02"), false, 1.0f);
}

// Leaves the meter alone when the target has gone or is no villain. The count isn't tested here,
// since ChooseAttack picks ZAP while points remain; the max keeps a call at 0 from going negative.
void Tolvek::ZapTarget() {
    if (!target.IsValid() || !In(*target.Get(), ALL_VILLIANS_CLASS_ID)) return;
    new Zap(Smart<Thing>(this), target, ZAP_TIME, NULLVECTOR);
    target->SendMail(this, VILLAIN_ZAPPED, StateArgs(), 0.0f);
    zaps.SetPoints(std::max(zaps.points - 1, 0));
    MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
    PlaySound(TolvekSound("QVS_WEAP03"), false, 1.0f);
}

void Tolvek::Kiss() {
    PlaySound(TolvekSound("QVS_KISS01"), false, 1.0f);
    if (!target.IsValid()) return;
    Thing& t = *target.Get();
    if (Is(t, MOM_CLASS_ID)) {
        t.SendMail(this, MOM_KISSED, StateArgs(), 0.0f);
    } else if (Is(t, VOZIRIZA_CLASS_ID)) {
        StateArgs gift;
        // The letter's value is an integer, so the float travels as its bits. It tells whether the
        // hero had room for zings, and so must be worked out before the refill changes the count.
        gift.value = std::bit_cast<std::int32_t>(zings.points < zings.maximum ? 1.0f : 0.0f);
        t.SendMail(this, VOZIRIZA_KISSED, gift, 0.0f);
        if (zings.points < POOL_MAXIMUM) {
            // Counted before the pool is overwritten: were POOL_MAXIMUM 10, a hero with 7 zings
            // would gain 3.
            zingsGained = static_cast<std::int16_t>(zingsGained + POOL_MAXIMUM - zings.points);
            zings.SetPoints(POOL_MAXIMUM);
            ShowZings(true);
            MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        }
    }
}

// Makes a trade when the door's intent and the hero's fit together; other pairs change nothing.
// Both intents are read once and the branches exclude each other, so a match just given at intent
// 1 can't be taken back in the same call.
void Tolvek::DeliverToNidDoor() {
    const std::int32_t intent = HeroIntent();
    if (intent == RECOVERING) return;
    Thing* door = NewestNidDoor();
    if (!door || !door->HasStates()) return;
    const std::int32_t doorIntent = door->States()->PreviousIntent().type;
    if (doorIntent == 1 && intent == CARRYING_MATCH) {
        door->SendMail(this, NID_DOOR_MATCH_GIVEN, StateArgs(), 0.0f);
        ReplaceIntent(FLYING);
    } else if (doorIntent == 2 && intent == CARRYING_CHEESE) {
        door->SendMail(this, NID_DOOR_CHEESE_GIVEN, StateArgs(), 0.0f);
        ReplaceIntent(FLYING);
    } else if (doorIntent == 5 && intent == FLYING) {
        door->SendMail(this, NID_DOOR_MATCH_TAKEN, StateArgs(), 0.0f);
        ReplaceIntent(CARRYING_MATCH);
    }
}

// With zings left, TakeHit deals with the spit, which isn't deleted here. Without them the first
// spit goobs the hero and a second one while goobed costs a life. Where the spit is deleted the
// reference is dead, so the caller must not touch it afterwards.
void Tolvek::HitBySpit(Thing& spit) {
    switch (HeroIntent()) {
    case INTRO:
    case RECOVERING:
        PlayBumpSound(TolvekSound("QVS_LITEBUMP01"));
        return;
    case FLYING:
    case CARRYING_CHEESE:
    case CARRYING_MATCH:
    case CARRYING_LIT_MATCH:
        if (zings.points > 0) {
            PlayBumpSound(TolvekSound("QVS_LITEBUMP01"));
            TakeHit(ROBO_SPIT_CLASS_ID);
        } else {
            DropCarriedItem();
            delete &spit;
            ReplaceIntent(GOOBED);
        }
        return;
    case GOOBED:
        delete &spit;
        LoseLife(ROBO_SPIT_CLASS_ID);
        return;
    default:
        FatalErrorWithValue("Unknown intent", static_cast<float>(HeroIntent()));
    }
}

INTENT_BEGIN_HANDLER(Tolvek) {
    (void)parent;
    switch (intent.type) {
    case INTRO:
    case FLYING:
    case RECOVERING:
        ShowCarriedItem(ITEM_NONE);
        break;
    case GOOBED:
        ShowCarriedItem(ITEM_GOOB);
        PlaySound(TolvekSound("QV_SPITSPLAT"), false, 1.0f);
        ReplaceAction(GOOBED_ACTION);
        break;
    case CARRYING_CHEESE:
        ShowCarriedItem(ITEM_CHEESE);
        PlaySound(TolvekSound("QVS_STEAL01"), false, 1.0f);
        break;
    case CARRYING_MATCH:
        ShowCarriedItem(ITEM_MATCH);
        PlaySound(TolvekSound("QVS_STEAL01"), false, 1.0f);
        break;
    case CARRYING_LIT_MATCH:
        ShowCarriedItem(ITEM_LIT_MATCH);
        PlaySound(TolvekSound("QVS_MATCHLIGHT01"), false, 1.0f);
        break;
    default:
        FatalErrorWithValue("Unhandled intent in Tolvek's INTENT_BEGIN_HANDLER",
                            static_cast<float>(intent.type));
    }
}

MAIL_HANDLER(Tolvek) {
    (void)states;
    const std::int32_t intent = HeroIntent();
    // The recovery test below compares codes as a range, so it depends on the numeric order of the
    // letters: a code placed between HERO_PING and HERO_CHEAT_SALT_SPITS gets through as well.
    const std::int32_t code = letter.code;
    // While it recovers it heeds only its pings and the gifts of the menu and the cheats.
    if (intent == RECOVERING && (code < HERO_PING || code > HERO_CHEAT_SALT_SPITS)) return;
    switch (code) {
    case GOOD_BUG_GASSED:
        if (letter.payload.classId == MOM_SPRAY_CLASS_ID) {
            LoseLife(MOM_SPRAY_CLASS_ID);
        } else if (letter.payload.classId == PESTICIDE_CLOUD_CLASS_ID) {
            const float now = gameClock.Seconds();
            // The time is stored on a hit alone, so ignored letters don't lengthen the pause.
            // After a hit at 10.0, gas at 11.5 does nothing and gas at 12.5 hits again.
            if (now - lastGassedTime > GASSING_PAUSE) {
                TakeHit(PESTICIDE_CLOUD_CLASS_ID);
                lastGassedTime = now;
            }
        } else {
            FatalError("Unknown tolvek gasser");
        }
        break;
    case HERO_ZAPPED:
        LoseLife(ZAPPER_CLASS_ID);
        break;
    case HERO_OFFERED_CHEESE:
        // Only a trap still there can hand over its cheese: one that snapped has gone.
        if (intent == FLYING && letter.sender.IsValid() &&
            Is(*letter.sender.Get(), MOUSE_TRAP_CLASS_ID)) {
            letter.sender->SendMail(this, MOUSE_TRAP_CHEESE_TAKEN, StateArgs(), 0.0f);
            ReplaceIntent(CARRYING_CHEESE);
        }
        break;
    case HERO_TRAP_SNAPPED:
        TakeHit(MOUSE_TRAP_CLASS_ID);
        break;
    case HERO_PING:
        new Ping(GetPosition(), GetOrientation(), tolvekParameters.pingSpeed,
                 std::bit_cast<std::int32_t>(tolvekParameters.pingAngle));
        // The hero mails itself the next ping, so one letter keeps the chain going and one dropped
        // letter would end it. Recovery therefore has to let HERO_PING through.
        SendMail(nullptr, HERO_PING, StateArgs(), PING_PAUSE);
        break;
    case HERO_MENU_LIFE:
    case HERO_CHEAT_LIFE:
        Raise(lives, 1);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        break;
    case HERO_MENU_ZING:
    case HERO_CHEAT_ZING:
        Raise(zings, 1);
        ShowZings(zings.points > 0);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        break;
    case HERO_MENU_ZAP:
    case HERO_CHEAT_ZAP:
        Raise(zaps, 1);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        break;
    case HERO_MENU_SALT_SPIT:
        Raise(saltSpits, 1);
        break;
    case HERO_CHEAT_LIVES:
        lives.SetPoints(CHEAT_METER);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        break;
    case HERO_CHEAT_ZINGS:
        zings.SetPoints(CHEAT_METER);
        ShowZings(true);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        break;
    case HERO_CHEAT_ZAPS:
        zaps.SetPoints(CHEAT_METER);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        break;
    case HERO_CHEAT_SALT_SPITS:
        saltSpits.SetPoints(CHEAT_METER);
        break;
    case HERO_CHEAT_DEATH:
        // Emptied first, so that LoseLife runs with no lives left. The default ClassID stands
        // where other callers name what hit the hero.
        lives.SetPoints(0);
        MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
        LoseLife(ClassID());
        break;
    case HERO_CHEAT_MATCH:
        if (intent == FLYING) ReplaceIntent(CARRYING_MATCH);
        break;
    case HERO_CHEAT_LIGHT_MATCH:
        if (intent == CARRYING_MATCH) ReplaceIntent(CARRYING_LIT_MATCH);
        break;
    default:
        FatalError("unrecognized tolvek message");
    }
}

// A branch that takes the contact returns, so the impulse test at the end gets the rest, among
// them a match or cheese touched while the hero isn't FLYING. Where the other thing is deleted,
// nothing after that may use it.
BUMP_HANDLER(Tolvek) {
    (void)states;
    const std::int32_t intent = HeroIntent();
    if (intent == INTRO || !bump.other.IsValid()) return;
    Thing& other = *bump.other.Get();
    const ClassID kind = bump.otherClass;
    if (kind == SALT_PILE_CLASS_ID) {
        if (saltSpits.points < saltSpits.maximum) {
            PlaySound(TolvekSound("QVS_EAT08"), false, 1.0f);
            saltSpits.SetPoints(SALT_SPIT_MAXIMUM);
        }
        return;
    }
    if (kind == ZING_CLASS_ID) {
        // A full meter leaves the zing in place for later. The test also keeps Raise from cutting
        // down a meter that a cheat put above the maximum.
        if (zings.points < zings.maximum) {
            PlaySound(TolvekSound("QVS_PWR01"), false, 1.0f);
            Raise(zings, 1);
            ShowZings(zings.points > 0);
            MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
            ++zingsGained;
            delete &other;
        }
        return;
    }
    if (kind == BUZZ_CLASS_ID) {
        if (zaps.points < zaps.maximum) {
            PlaySound(TolvekSound("QVS_PWR02"), false, 1.0f);
            Raise(zaps, 1);
            MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
            ++zapsGained;
            delete &other;
        }
        return;
    }
    if (In(other, ALL_FOOD_CLASS_ID)) {
        // Food is worth 1, 3 or 5 lives, up to the maximum: if that were 10, FOOD3 at 8 lives
        // would give 10. With lives full the food stays and the director hears nothing.
        if (lives.points < lives.maximum) {
            if (kind == FOOD1_CLASS_ID) {
                PlaySound(TolvekSound("QVS_EAT01"), false, 1.0f);
                Raise(lives, 1);
            } else if (kind == FOOD2_CLASS_ID) {
                PlaySound(TolvekSound("QVS_EAT02"), false, 1.0f);
                Raise(lives, 3);
            } else if (kind == FOOD3_CLASS_ID) {
                PlaySound(TolvekSound("QVS_EAT03"), false, 1.0f);
                Raise(lives, 5);
            } else {
                FatalError("tolvek bumped unrecognized food");
            }
            MailDirector(DIRECTOR_SHOW_COUNTERS, 0.0f);
            delete &other;
            if (Thing* director = NewestDirector())
                director->SendMail(this, DIRECTOR_FOOD_EATEN, StateArgs(), 0.0f);
        }
        return;
    }
    if (kind == ROBO_SPIT_CLASS_ID) {
        HitBySpit(other);
        return;
    }
    if (kind == LASER_BEAM_CLASS_ID || kind == MORTAR_CLASS_ID) {
        if (intent != RECOVERING) LoseLife(kind);
        return;
    }
    if (kind == GLOB_CLASS_ID) {
        // A glob knocks a match away, lit or not, while carried cheese stays with the hero.
        if (intent == CARRYING_MATCH) {
            PlayBumpSound(TolvekSound("QVS_LITEBUMP01"));
            DropCarriedItem();
            ReplaceIntent(FLYING);
        } else if (intent == CARRYING_LIT_MATCH) {
            DropCarriedItem();
            ReplaceIntent(FLYING);
        } else {
            PlayBumpSound(TolvekSound("QVS_LITEBUMP01"));
        }
        return;
    }
    if (In(other, FLAME_ZONE_CLASS_ID)) {
        if (intent == CARRYING_MATCH) ReplaceIntent(CARRYING_LIT_MATCH);
        return;
    }
    if (In(other, NID_DOOR_ZONE_CLASS_ID)) {
        DeliverToNidDoor();
        return;
    }
    if (kind == MATCH_CLASS_ID && intent == FLYING) {
        ReplaceIntent(CARRYING_MATCH);
        delete &other;
        return;
    }
    if (kind == CHEESE_CLASS_ID && intent == FLYING) {
        ReplaceIntent(CARRYING_CHEESE);
        delete &other;
        return;
    }
    if (bump.kind == 0) {
        // An impulse of 100 starts BUMPED, 50 gives the light sound and 10 does nothing. The
        // limits are exclusive, so exactly 80 is still a light bump.
        if (bump.impulse > 80.0f)
            ReplaceAction(BUMPED);
        else if (bump.impulse > 20.0f)
            PlayBumpSound(TolvekSound("QVS_LITEBUMP01"));
    }
}
