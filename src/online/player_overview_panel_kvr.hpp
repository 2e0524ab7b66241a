#pragma once
// A list of the room's players, one text line each, coloured by the player's service player
// number; a line shows the nickname, the score and the lives once that player's properties
// change.
#include <map>

#include "platform/core/component.hpp"
#include "platform/net/net_events.hpp"

namespace tarmac {

class PlayerOverviewPanel_KVR : public Component {
    TARMAC_COMPONENT(PlayerOverviewPanel_KVR)

    Ref<SceneObject> PlayerOverviewEntryTemplate;  // a template holding one text
    std::map<int, Ref<SceneObject>> playerListEntries;  // actor number -> line

    static void describe(FieldList<PlayerOverviewPanel_KVR>& f);

    void Awake() override;

private:
    void onEvent(const net::NetEvent& event);
};

}  // namespace tarmac
