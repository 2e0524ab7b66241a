#pragma once
// The text of a result board as the golden record keeps it: one line a car, every time in
// milliseconds, so that a race that moves shows as a readable diff.
#include <string>

#include "app/race_run.hpp"

namespace tarmac::golden_test {

std::string boardRecord(const std::string& title, const app::RaceResult& result);

}  // namespace tarmac::golden_test
