#pragma once
// The race clock as the HUD and the result board write it: below one minute "SS:mmm"
// (07:250), from one minute on "M:SS:mmm" with the minutes unpadded (1:05:250). Every part
// is floored; the arithmetic is done in float, as the clock itself counts.
#include <string>

namespace tarmac {

// A negative or non-finite time reads as 0 (00:000); absurdly long times are capped.
std::string raceClockText(float seconds);

}  // namespace tarmac
