#pragma once
// Global preferences data: only the first entry is read. Test mode runs a scene with the
// cars it was authored with and shows the test overlay.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

struct ItemGlobalPrefs {
    bool b_TestMode = false;
    Ref<SceneObject> Canvas_TestMode;  // template of the test-mode overlay

    static void describe(FieldList<ItemGlobalPrefs>& f) {
        f.field<&ItemGlobalPrefs::b_TestMode>("b_TestMode");
        f.field<&ItemGlobalPrefs::Canvas_TestMode>("Canvas_TestMode");
    }
};

class InventoryGlobalPrefs : public Component {
    TARMAC_COMPONENT(InventoryGlobalPrefs)
    std::vector<ItemGlobalPrefs> inventoryItem;

    static void describe(FieldList<InventoryGlobalPrefs>& f) {
        f.field<&InventoryGlobalPrefs::inventoryItem>("inventoryItem");
    }

    // The first entry's test switch; false when the list is empty.
    bool testMode() const { return !inventoryItem.empty() && inventoryItem.front().b_TestMode; }
};

}  // namespace tarmac
