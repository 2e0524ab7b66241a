#pragma once
// One line of the lobby's room list: the room's name, "current / maximum" players, and a
// button that joins it (leaving the lobby's room list first).
#include <string>

#include "platform/core/component.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

class RoomListEntry_KVR_Custom : public Component {
    TARMAC_COMPONENT(RoomListEntry_KVR_Custom)

    Ref<ui::Text> RoomNameText;
    Ref<ui::Text> RoomPlayersText;
    Ref<ui::Button> JoinRoomButton;
    std::string roomName;
    Ref<ui::EventSystem> eventSystem;  // looked up on "EventSystem"

    static void describe(FieldList<RoomListEntry_KVR_Custom>& f);
    static void describeMethods(MethodList<RoomListEntry_KVR_Custom>& m);

    void Start() override;

    void Initialize(const std::string& name, int currentPlayers, int maxPlayers);
    // What the join button does.
    void JoinRoom();
    void SetSelectedObject_btn_JoinRoomButton();
};

}  // namespace tarmac
