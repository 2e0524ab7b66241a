#include "frontend/car_name_label.hpp"

#include "platform/ui/text.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void CarNameLabel::describe(FieldList<CarNameLabel>& f) { f.field<&CarNameLabel::displayPoint>("displayPoint"); }

std::string CarNameLabel::carOn(const SceneObject& displayPoint) {
    // A car replaced this frame is still there until the frame ends: the new one counts.
    for (auto* car : displayPoint.getAllInChildren<CarController>(true))
        if (!car->object().destroyPending() && !(car->object().parent() && car->object().parent()->destroyPending()))
            return car->object().name();
    return "";
}

void CarNameLabel::Update() {
    auto* label = get<ui::Text>();
    if (!label) return;
    std::string name = displayPoint ? carOn(*displayPoint) : std::string();
    if (label->text != name) label->text = std::move(name);
}

}  // namespace tarmac
