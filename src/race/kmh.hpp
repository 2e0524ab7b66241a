#pragma once
// The speed read-outs of the race view: player 1's car always, player 2's car only while
// player 2's camera is on (a split screen).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class Game_Manager;

namespace ui {
class Text;
}

class KMH : public Component {
    TARMAC_COMPONENT(KMH)

    Ref<Game_Manager> gManager;
    Ref<ui::Text> txtP1;
    Ref<ui::Text> txtP2;

    static void describe(FieldList<KMH>& f);

    void Update() override;
};

}  // namespace tarmac
