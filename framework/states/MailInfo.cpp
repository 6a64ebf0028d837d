/*
 * Stamps a letter with its sending time and its due time on the game clock.
 */
#include "framework/states/MailInfo.h"

#include "framework/core/FatalError.h"
#include "framework/time/FrameTiming.h"

MailInfo::MailInfo(Thing* sender, std::int32_t code, const StateArgs& payload, float delay)
    : sender(sender), code(code), payload(payload), sent(gameClock) {
    if (delay < 0.0f) FatalErrorWithValue("negative MailInfo delay time:", delay);
    // Without a sender, senderClass keeps its default value.
    if (sender) senderClass = sender->ItemClass();
    due = sent + Duration(delay);
}
