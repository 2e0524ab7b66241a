#pragma once
// A quiet engine for the rendering tests.
#include "platform/core/engine.hpp"

namespace tarmac::render::test {

inline EngineOptions quietEngine() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
}

}  // namespace tarmac::render::test
