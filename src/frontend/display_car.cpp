/*
 * Turns a car template into a still model and places it on a display point. frozenDisplayCopy
 * builds the copy while it is still outside any scene; hangOnDisplay then takes it over and gives
 * its ownership to the display object.
 */
#include "frontend/display_car.hpp"

#include <string_view>

#include "ai/car_ai.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

// Only the first match goes, wherever it stands: "Car(Clone)(Clone)" becomes "Car(Clone)".
std::string withoutCloneSuffix(std::string name) {
    constexpr std::string_view kCloneSuffix = "(Clone)";
    if (const auto at = name.find(kCloneSuffix); at != std::string::npos) name.erase(at, kCloneSuffix.size());
    return name;
}

DisplayCar frozenDisplayCopy(const SceneObject& source) {
    DisplayCar copy{source.cloneTree(), nullptr};
    SceneObject& car = *copy.car;
    car.setName(withoutCloneSuffix(car.name()));
    if (auto* body = car.get<Rigidbody>()) body->setKinematic(true);
    if (auto* controller = car.get<CarController>()) {
        controller->setEnabled(false);
        copy.pivot = controller->pivotCarSelection.get();
    }
    if (auto* ai = car.get<CarAI>()) ai->setEnabled(false);
    for (auto* sound : car.getAllInChildren<AudioSource>(true)) sound->mute = true;
    return copy;
}

SceneObject& hangOnDisplay(SceneObject& display, DisplayCar copy) {
    SceneObject* pivot = copy.pivot;
    SceneObject& car = display.addChild(std::move(copy.car));
    car.transform().setLocalPosition({0, 0, 0});
    car.transform().setLocalRotation(Quat{1, 0, 0, 0});
    // The pivot starts inside the car, so it must move out to the display first; hanging the car
    // under its own descendant would make a loop.
    if (pivot && pivot != &car) {
        pivot->setParent(&display, true);
        car.setParent(pivot, true);
        pivot->transform().setLocalPosition({0, 0, 0});
        pivot->transform().setLocalRotation(Quat{1, 0, 0, 0});
    }
    return car;
}

}  // namespace tarmac
