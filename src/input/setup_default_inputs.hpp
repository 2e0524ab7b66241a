#pragma once
// Holds a scene's reference to the default-bindings asset; no behaviour of its own.
#include "input/default_inputs_values.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class SetupDefaultInputs : public Component {
    TARMAC_COMPONENT(SetupDefaultInputs)

    bool SeeInspector = false;  // an editor display switch
    Ref<DefaultInputsValues> defaultInputsValues;

    static void describe(FieldList<SetupDefaultInputs>& f) {
        f.field<&SetupDefaultInputs::SeeInspector>("SeeInspector");
        f.field<&SetupDefaultInputs::defaultInputsValues>("defaultInputsValues");
    }
};

}  // namespace tarmac
