#pragma once
// One player's line inside a lobby room: the nickname, the live picture of his car (the slot
// camera's render texture), the car arrows and the ready button. Only the local player's line
// is interactive: on the others the arrows are off and the ready button hidden, while the
// ready tick follows that player's "IsPlayerReady".
#include "platform/core/component.hpp"
#include "platform/net/net_value.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

namespace net {
class NetSession;
}

class PlayerListEntry_KVR_Custom : public Component {
    TARMAC_COMPONENT(PlayerListEntry_KVR_Custom)

    static constexpr const char* kReadyText = "Ready!";
    static constexpr const char* kNotReadyText = "Ready?";

    Ref<ui::Text> PlayerNameText;
    Ref<ui::Image> PlayerColorImage;  // not read
    Ref<ui::Button> PlayerReadyButton;  // its child text shows "Ready?" or "Ready!"
    Ref<ui::Image> PlayerReadyImage;    // the tick, shown while ready
    int ownerId = 0;                    // actor number of the line's player
    bool isPlayerReady = false;         // meaningful on the local player's line
    Ref<ui::Button> btn_NextCar;
    Ref<ui::Button> btn_PreviousCar;
    Ref<ui::RawImage> rImage;           // shows the slot camera's render texture
    Ref<ui::EventSystem> eventSystem;   // looked up on "EventSystem"
    net::Properties hashSelectedCar;    // scratch set to publish "SelectedCar"

    static void describe(FieldList<PlayerListEntry_KVR_Custom>& f);
    static void describeMethods(MethodList<PlayerListEntry_KVR_Custom>& m);

    void Start() override;

    void Initialize(int playerId, const std::string& playerName);
    void SetPlayerReady(bool playerReady);
    void NextCar();
    void PreviousCar();
    void LoadNewCar(int playerNumber, int _ActorNumber);
    void SetSelectedObject_btn_NextCar();
    void SetSelectedObject_btn_PreviousCar();
    void SetSelectedObject_btn_PlayerReady();
    void initRendererTexture();

    // The line belongs to this client's player.
    bool isLocal() const;

private:
    net::NetSession* session() const;
    // Slot (0-based) of ownerId in the room's player list, or -1.
    int ownerSlot() const;
    void toggleReady();
    void browse(bool next);
    void select(const Ref<ui::Button>& button) const;
};

}  // namespace tarmac
