/*
 * Hands out one function-local static NullProxy, constructed exactly once.
 */
#include "data/collision/NullProxy.h"

NullProxy& NullProxy::Shared() {
    static NullProxy shared(0);
    return shared;
}
