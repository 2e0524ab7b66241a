/*
 * Turns the car data into plain lists of car names, one per grid slot, and checks chosen indices
 * against those lists. The check needs only the names, so it runs without the template library,
 * and it reports the first slot whose choice does not fit.
 */
#include "app/car_choices.hpp"

#include "app/whole_number.hpp"
#include "platform/data/template_library.hpp"
#include "race/inventory_car.hpp"

namespace tarmac::app {

std::vector<std::vector<std::string>> carsPerSlot(TemplateLibrary& templates) {
    std::vector<std::vector<std::string>> slots;
    const SceneObject* data = templates.find("InventoryCar");
    const auto* inventory = data ? data->get<InventoryCar>() : nullptr;
    if (!inventory) return slots;
    for (const ItemCar& slot : inventory->inventoryItem) {
        auto& names = slots.emplace_back();
        // A null entry still takes a place, so a name's position stays equal to the car index.
        for (const auto& car : slot.Cars) names.push_back(car ? car->name() : "(none)");
    }
    return slots;
}

std::string carChoiceProblem(const std::vector<int>& choices, const std::vector<std::vector<std::string>>& carsPerSlot) {
    if (carsPerSlot.empty()) return {};
    if (choices.size() > carsPerSlot.size())
        return "--cars gives " + std::to_string(choices.size()) + " car indices, but the car data has car lists for " +
               std::to_string(carsPerSlot.size()) + " grid slots";
    for (std::size_t slot = 0; slot < choices.size(); ++slot) {
        const auto& cars = carsPerSlot[slot];
        if (cars.empty())
            return "--cars: slot " + std::to_string(slot) + " has no car to choose from (its list in the car data is empty)";
        // With three cars, 0 to 2 pass; -1 and 3 go on to the message, which lists the slot's cars
        // as "0 name, 1 name".
        if (choices[slot] >= 0 && static_cast<std::size_t>(choices[slot]) < cars.size()) continue;
        std::string list;
        for (std::size_t i = 0; i < cars.size(); ++i) list += (i ? ", " : "") + std::to_string(i) + " " + cars[i];
        return rangeMessage("--cars: the car index of slot " + std::to_string(slot), 0, cars.size() - 1,
                            std::to_string(choices[slot])) +
               "; slot " + std::to_string(slot) + "'s cars are " + list;
    }
    return {};
}

}  // namespace tarmac::app
