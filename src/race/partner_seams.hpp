#pragma once
// SEAM: calls to partners whose classes are not in the build yet (the time-trial
// leaderboard). They go through the operations those components describe for the data
// loader, by name, so a scene reference to the partner's object works the same before and
// after a typed reference replaces it.
#include <string_view>

#include "platform/core/method.hpp"

namespace tarmac {

class SceneObject;

namespace race_seam {

// Calls the described operation `method` on the first component of `object` that offers it
// with an argument of the kind given; false when none does (or object is null).
bool invoke(const SceneObject* object, std::string_view method, MethodArgKind kind = MethodArgKind::None,
            const MethodArg& arg = {});

}  // namespace race_seam
}  // namespace tarmac
