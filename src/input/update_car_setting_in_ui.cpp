/*
 * Looks the cars up by tag at every call, so no list of them is kept here; empty references and
 * cars without a controller are passed over.
 */
#include "input/update_car_setting_in_ui.hpp"

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void UpdateCarSettingInUI::describeMethods(MethodList<UpdateCarSettingInUI>& m) {
    m.method<&UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu>("updateAllCarInputsWhenExitInputMenu");
}

void UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu() {
    for (const auto& car : scene().findAllWithTag("Car"))
        if (car)
            if (auto* controller = car->get<CarController>()) controller->UpdateCarInputs();
}

}  // namespace tarmac
