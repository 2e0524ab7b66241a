#include "ai/lap_counter_seam.hpp"

#include "platform/core/scene_object.hpp"

// SEAM: live as soon as the race's lap counter is in the source tree.
#if __has_include("race/lap_counter.hpp")
#include "race/lap_counter.hpp"
#define TARMAC_AI_HAS_LAP_COUNTER 1
#else
#define TARMAC_AI_HAS_LAP_COUNTER 0
#endif

namespace tarmac::ai_seam {

#if TARMAC_AI_HAS_LAP_COUNTER

Ref<LapCounter> lapCounterOn(const SceneObject& object) { return object.get<LapCounter>(); }

void displayLap(LapCounter& counter, CarPathFollow& follower) { counter.displayLap(follower); }

#else

Ref<LapCounter> lapCounterOn(const SceneObject& /*object*/) { return {}; }

void displayLap(LapCounter& /*counter*/, CarPathFollow& /*follower*/) {}

#endif

}  // namespace tarmac::ai_seam
