// Stepping an in-process game session until something happens.
#pragma once

#include "app/GameApp.h"

namespace apptest {

/// Steps `session` until `done()` holds; false when the session ended first.
template <class Done>
bool StepUntil(stackrun::GameSession& session, Done done) {
    while (!done())
        if (!session.Step()) return false;
    return true;
}

} // namespace apptest
