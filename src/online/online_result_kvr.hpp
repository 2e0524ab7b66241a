#pragma once
// One row of the online result page: rank, driver, time and points, as texts.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

namespace ui {
class Text;
}

class OnlineResult_KVR : public Component {
    TARMAC_COMPONENT(OnlineResult_KVR)

    Ref<ui::Text> txtPos;
    Ref<ui::Text> txtName;
    Ref<ui::Text> txtTime;
    Ref<ui::Text> txtPoints;

    static void describe(FieldList<OnlineResult_KVR>& f);

    // Writes the four texts (a missing text is skipped).
    void show(int rank, const std::string& name, const std::string& time, const std::string& points);
};

}  // namespace tarmac
