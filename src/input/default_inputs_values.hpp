#pragma once
// The default-bindings data asset: one record per player, in player order, authored as a
// template object carrying this component and referenced from the scenes. When a scene
// assigns one, the default bindings come from it instead of the factory table.
#include <vector>

#include "input/binding_model.hpp"
#include "platform/core/component.hpp"

namespace tarmac {

class DefaultInputsValues : public Component {
    TARMAC_COMPONENT(DefaultInputsValues)

    using _ListOfInputs = BindingLists;
    // Record 0 is player 1, record 1 player 2.
    std::vector<_ListOfInputs> ListOfInputs;

    static void describe(FieldList<DefaultInputsValues>& f) {
        f.field<&DefaultInputsValues::ListOfInputs>("ListOfInputs");
    }
};

}  // namespace tarmac
