#pragma once
// SEAM: the path followers' calls into the race's lap counter. Only this file pair names
// LapCounter's members, so the path targets build whether or not the race part is present;
// without it the lookup finds no lap counter (laps are still counted, nobody is told).
#include "platform/core/ref.hpp"

namespace tarmac {

class CarPathFollow;
class LapCounter;
class SceneObject;

namespace ai_seam {

// The LapCounter on `object` ("StartLine_lapCounter"), or empty.
Ref<LapCounter> lapCounterOn(const SceneObject& object);
// LapCounter.displayLap(follower).
void displayLap(LapCounter& counter, CarPathFollow& follower);

}  // namespace ai_seam
}  // namespace tarmac
