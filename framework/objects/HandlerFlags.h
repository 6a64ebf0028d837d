/*
 * Turns the set of handlers a class overrides into a constant bit mask. HandlerFlagsOf compares
 * each handler's member-pointer type with Thing's own and ORs together the flags of those that
 * differ. The group masks then pick out the bits for one pass or one kind of state. A new handler
 * needs a flag, a line in HandlerFlagsOf and a place in the matching group masks, or its bit is
 * missed.
 */
#pragma once
// The handler-flag word of a character class: one bit per state-machine handler the class
// defines. The dispatcher calls only the handlers whose bit is set, so a class pays nothing for
// the handlers it leaves to Thing.
//
// The word is worked out from the class declaration when the program is compiled: a handler
// counts as defined when the class (or a base between it and Thing) declares its own override.
// Overrides must therefore be public. The concrete constructor passes HandlerFlagsOf<Class>() to
// SetItemClass. The definition macros below give every handler its usual parameter names.
#include "framework/objects/Thing.h"

#include <cstdint>
#include <type_traits>

// Each flag is a single bit of its own, since the masks below and HandlerFlagsOf combine them with
// OR. The three global handlers take the lowest bits.
inline constexpr std::uint32_t BUMP_HANDLER_FLAG = 0x1;
inline constexpr std::uint32_t MAIL_HANDLER_FLAG = 0x2;
inline constexpr std::uint32_t GLOBAL_SPAWN_HANDLER_FLAG = 0x4;
// Motive bits run begin, tick, spawn, force, draw from 0x10 to 0x100. The intent bits repeat that
// order eight places higher, so 0x20 for a motive tick becomes 0x2000 for an intent tick.
inline constexpr std::uint32_t MOTIVE_BEGIN_HANDLER_FLAG = 0x10;
inline constexpr std::uint32_t MOTIVE_TICK_HANDLER_FLAG = 0x20;
inline constexpr std::uint32_t MOTIVE_SPAWN_HANDLER_FLAG = 0x40;
inline constexpr std::uint32_t MOTIVE_FORCE_HANDLER_FLAG = 0x80;
inline constexpr std::uint32_t MOTIVE_DRAW_HANDLER_FLAG = 0x100;
inline constexpr std::uint32_t INTENT_BEGIN_HANDLER_FLAG = 0x1000;
inline constexpr std::uint32_t INTENT_TICK_HANDLER_FLAG = 0x2000;
inline constexpr std::uint32_t INTENT_SPAWN_HANDLER_FLAG = 0x4000;
inline constexpr std::uint32_t INTENT_FORCE_HANDLER_FLAG = 0x8000;
inline constexpr std::uint32_t INTENT_DRAW_HANDLER_FLAG = 0x10000;
// Actions and effects have no spawn handler, so each needs four bits: begin, tick, force, draw.
// The effect bits are the action bits moved up four places.
inline constexpr std::uint32_t ACTION_BEGIN_HANDLER_FLAG = 0x100000;
inline constexpr std::uint32_t ACTION_TICK_HANDLER_FLAG = 0x200000;
inline constexpr std::uint32_t ACTION_FORCE_HANDLER_FLAG = 0x400000;
inline constexpr std::uint32_t ACTION_DRAW_HANDLER_FLAG = 0x800000;
inline constexpr std::uint32_t EFFECT_BEGIN_HANDLER_FLAG = 0x1000000;
inline constexpr std::uint32_t EFFECT_TICK_HANDLER_FLAG = 0x2000000;
inline constexpr std::uint32_t EFFECT_FORCE_HANDLER_FLAG = 0x4000000;
inline constexpr std::uint32_t EFFECT_DRAW_HANDLER_FLAG = 0x8000000;

// The handlers of each pass, and the contexts the state operations accept.
inline constexpr std::uint32_t DISPATCH_HANDLERS = 0x3307077;
// The dispatch, force and draw masks share no bit and together cover every flag above: 0x3307077 |
// 0x4408080 | 0x8810100 = 0xFF1F1F7. A handler therefore belongs to exactly one pass.
inline constexpr std::uint32_t FORCE_HANDLERS = 0x4408080;
inline constexpr std::uint32_t DRAW_HANDLERS = 0x8810100;
// This mask and the four state masks after it split DISPATCH_HANDLERS by context: 0x7 | 0x70 |
// 0x7000 | 0x300000 | 0x3000000 = 0x3307077. Force and draw bits are in none of them, so changing
// a begin, tick or spawn flag means changing both the dispatch mask and one of these.
inline constexpr std::uint32_t GLOBAL_HANDLERS = 0x7;
inline constexpr std::uint32_t MOTIVE_STATE_HANDLERS = 0x70;
inline constexpr std::uint32_t INTENT_STATE_HANDLERS = 0x7000;
inline constexpr std::uint32_t ACTION_STATE_HANDLERS = 0x300000;
inline constexpr std::uint32_t EFFECT_STATE_HANDLERS = 0x3000000;

// Naming an inherited member through a derived class still yields a pointer to a member of the
// class that declares it. Without an override both types are therefore the same and the result is
// 0; with one, the first type names the overriding class and the flag results. The handler name
// must not be overloaded, or decltype cannot choose one.
#define TVEK_HANDLER_BIT(Class, Handler, flag)                                                     \
    (std::is_same_v<decltype(&Class::Handler), decltype(&Thing::Handler)> ? 0u : (flag))

// Evaluated from types alone: no object is needed and no handler is called. A class that overrides
// just BumpHandler and MotiveTickHandler yields 0x1 | 0x20 = 0x21, and Thing itself yields 0.
template <class T>
constexpr std::uint32_t HandlerFlagsOf() {
    // An unrelated class with handlers of the same names would otherwise compile and have their
    // bits set, because its member types differ from Thing's.
    static_assert(std::is_base_of_v<Thing, T>);
    return TVEK_HANDLER_BIT(T, BumpHandler, BUMP_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, MailHandler, MAIL_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, GlobalSpawnHandler, GLOBAL_SPAWN_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, MotiveBeginHandler, MOTIVE_BEGIN_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, MotiveTickHandler, MOTIVE_TICK_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, MotiveSpawnHandler, MOTIVE_SPAWN_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, MotiveForceHandler, MOTIVE_FORCE_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, MotiveDrawHandler, MOTIVE_DRAW_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, IntentBeginHandler, INTENT_BEGIN_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, IntentTickHandler, INTENT_TICK_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, IntentSpawnHandler, INTENT_SPAWN_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, IntentForceHandler, INTENT_FORCE_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, IntentDrawHandler, INTENT_DRAW_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, ActionBeginHandler, ACTION_BEGIN_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, ActionTickHandler, ACTION_TICK_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, ActionForceHandler, ACTION_FORCE_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, ActionDrawHandler, ACTION_DRAW_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, EffectBeginHandler, EFFECT_BEGIN_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, EffectTickHandler, EFFECT_TICK_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, EffectForceHandler, EFFECT_FORCE_HANDLER_FLAG) |
           TVEK_HANDLER_BIT(T, EffectDrawHandler, EFFECT_DRAW_HANDLER_FLAG);
}

#undef TVEK_HANDLER_BIT

// Handler definitions outside the class body.
#define BUMP_HANDLER(Class) void Class::BumpHandler(CharacterStates& states, const BumpInfo& bump)
// These macros supply only the signature; a body in braces follows each use. The parameter names
// are part of the contract, as bodies refer to states, letter, motive, intent, action, effect or
// parent without declaring them.
#define MAIL_HANDLER(Class) void Class::MailHandler(CharacterStates& states, const MailInfo& letter)
#define GLOBAL_SPAWN_HANDLER(Class) void Class::GlobalSpawnHandler(CharacterStates& states)
#define MOTIVE_BEGIN_HANDLER(Class) void Class::MotiveBeginHandler(Motive& motive)
#define MOTIVE_TICK_HANDLER(Class) void Class::MotiveTickHandler(Motive& motive)
#define MOTIVE_SPAWN_HANDLER(Class) void Class::MotiveSpawnHandler(Motive& motive)
#define MOTIVE_FORCE_HANDLER(Class) void Class::MotiveForceHandler(Motive& motive)
#define MOTIVE_DRAW_HANDLER(Class) void Class::MotiveDrawHandler(Motive& motive)
// From here on the handlers also get the enclosing state as a const parent, which they can read
// but not change through that reference.
#define INTENT_BEGIN_HANDLER(Class)                                                                \
    void Class::IntentBeginHandler(Intent& intent, const Motive& parent)
#define INTENT_TICK_HANDLER(Class)                                                                 \
    void Class::IntentTickHandler(Intent& intent, const Motive& parent)
#define INTENT_SPAWN_HANDLER(Class)                                                                \
    void Class::IntentSpawnHandler(Intent& intent, const Motive& parent)
#define INTENT_FORCE_HANDLER(Class)                                                                \
    void Class::IntentForceHandler(Intent& intent, const Motive& parent)
#define INTENT_DRAW_HANDLER(Class)                                                                 \
    void Class::IntentDrawHandler(Intent& intent, const Motive& parent)
#define ACTION_BEGIN_HANDLER(Class)                                                                \
    void Class::ActionBeginHandler(Action& action, const Intent& parent)
#define ACTION_TICK_HANDLER(Class)                                                                 \
    void Class::ActionTickHandler(Action& action, const Intent& parent)
#define ACTION_FORCE_HANDLER(Class)                                                                \
    void Class::ActionForceHandler(Action& action, const Intent& parent)
#define ACTION_DRAW_HANDLER(Class)                                                                 \
    void Class::ActionDrawHandler(Action& action, const Intent& parent)
// An effect's parent is the intent, as for an action, not the action itself.
#define EFFECT_BEGIN_HANDLER(Class)                                                                \
    void Class::EffectBeginHandler(Effect& effect, const Intent& parent)
#define EFFECT_TICK_HANDLER(Class)                                                                 \
    void Class::EffectTickHandler(Effect& effect, const Intent& parent)
#define EFFECT_FORCE_HANDLER(Class)                                                                \
    void Class::EffectForceHandler(Effect& effect, const Intent& parent)
#define EFFECT_DRAW_HANDLER(Class)                                                                 \
    void Class::EffectDrawHandler(Effect& effect, const Intent& parent)
