#pragma once
// The tuning zone's live read-out: the values a designer tunes a car by (speed, commands,
// springs, grip, drift, surface), written once per frame into a text element, so that a
// change to a car template can be judged while driving it.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class CarController;
class ComponentRegistry;

namespace ui {
class Text;
}

class TuningReadout : public Component {
    TARMAC_COMPONENT(TuningReadout)

    // The car shown; when empty, the first car of the scene (looked for again while none).
    Ref<CarController> car;
    // Where the values go; when empty, the text element on this object.
    Ref<ui::Text> text;

    static void describe(FieldList<TuningReadout>& f);

    void Start() override;
    void Update() override;

private:
    CarController* findCar();
};

// The read-out of `car`, one value group per line.
std::string tuningReadoutText(const CarController& car);

// Offers TuningReadout to the data loader.
void registerTuningReadout(ComponentRegistry& registry);

}  // namespace tarmac
