#pragma once
// `--cars`: the stored car choice of a grid slot is an index into that slot's car list, and
// the race trusts it, so the command line refuses an index outside the list before storing it.
#include <string>
#include <vector>

namespace tarmac {
class TemplateLibrary;
}

namespace tarmac::app {

// The names of the cars in each grid slot's list, from the car data (the "InventoryCar"
// template the tracks use); empty when there is no car data.
std::vector<std::vector<std::string>> carsPerSlot(TemplateLibrary& templates);

// Empty when every choice names a car of its slot's list; otherwise the message, with the
// range and the slot's cars by index. Without car data there is nothing to check (the race
// reports the missing data).
std::string carChoiceProblem(const std::vector<int>& choices, const std::vector<std::vector<std::string>>& carsPerSlot);

}  // namespace tarmac::app
