#pragma once
// The lobby's status line: the client's connection state, rewritten every frame.
#include <string>

#include "platform/core/component.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

class LobbyTopPanel_KVR_Custom : public Component {
    TARMAC_COMPONENT(LobbyTopPanel_KVR_Custom)

    std::string connectionStatusMessage = "    Connection Status: ";
    Ref<ui::Text> ConnectionStatusText;

    static void describe(FieldList<LobbyTopPanel_KVR_Custom>& f);

    void Update() override;
};

}  // namespace tarmac
