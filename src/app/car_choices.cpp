#include "app/car_choices.hpp"

#include "app/whole_number.hpp"
#include "platform/data/template_library.hpp"
#include "race/inventory_car.hpp"

namespace tarmac::app {

std::vector<std::size_t> carsPerSlot(TemplateLibrary& templates) {
    std::vector<std::size_t> sizes;
    const SceneObject* data = templates.find("InventoryCar");
    const auto* inventory = data ? data->get<InventoryCar>() : nullptr;
    if (!inventory) return sizes;
    for (const ItemCar& slot : inventory->inventoryItem) sizes.push_back(slot.Cars.size());
    return sizes;
}

std::string carChoiceProblem(const std::vector<int>& choices, const std::vector<std::size_t>& carsPerSlot) {
    if (carsPerSlot.empty()) return {};
    if (choices.size() > carsPerSlot.size())
        return "--cars gives " + std::to_string(choices.size()) + " car indices, but the car data has car lists for " +
               std::to_string(carsPerSlot.size()) + " grid slots";
    for (std::size_t slot = 0; slot < choices.size(); ++slot) {
        if (carsPerSlot[slot] == 0)
            return "--cars: slot " + std::to_string(slot) + " has no car to choose from (its list in the car data is empty)";
        const std::string what = "--cars: the car index of slot " + std::to_string(slot);
        if (choices[slot] < 0 || static_cast<std::size_t>(choices[slot]) >= carsPerSlot[slot])
            return rangeMessage(what, 0, carsPerSlot[slot] - 1, std::to_string(choices[slot]));
    }
    return {};
}

}  // namespace tarmac::app
