#pragma once
// A letter: a code, meaningful to the receiving class, and a payload from a sender, delivered
// by the receiver's Mail handler in the first frame whose clock is past its due time.
#include "framework/core/DoubleLink.h"
#include "framework/states/StateArgs.h"
#include "framework/time/Time.h"

#include <cstdint>

class MailInfo {
public:
    // Due the delay (seconds) after now; a negative delay is fatal "negative MailInfo delay
    // time:". The sender may be null.
    MailInfo(Thing* sender, std::int32_t code, const StateArgs& payload, float delay);
    MailInfo(const MailInfo&) = delete;
    MailInfo& operator=(const MailInfo&) = delete;

    Smart<Thing> sender;
    ClassID senderClass;
    std::int32_t code;
    StateArgs payload;
    Time sent;
    Time due;
    DoubleLink<MailInfo> link;
};
