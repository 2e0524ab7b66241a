/*
 * Shows one coloured text line for each player who is in the room when the panel wakes. Awake
 * creates the lines and files them by actor number, then subscribes to network events. From then
 * on a property change rewrites that player's line, and a departure destroys it. The nickname,
 * score and lives are first written when such a change arrives.
 */
#include "online/player_overview_panel_kvr.hpp"

#include <string>

#include "online/tessel_player_info.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

namespace {

// A missing or empty property gives an empty text, a string is returned as it is, and other values
// are read as an integer, so 3 becomes "3".
std::string propertyText(const net::Properties& properties, const char* key) {
    const auto it = properties.find(key);
    if (it == properties.end() || it->second.empty()) return {};
    if (const auto* text = it->second.get<std::string>()) return *text;
    return std::to_string(it->second.asInt());
}

}  // namespace

void PlayerOverviewPanel_KVR::describe(FieldList<PlayerOverviewPanel_KVR>& f) {
    f.field<&PlayerOverviewPanel_KVR::PlayerOverviewEntryTemplate>("PlayerOverviewEntryTemplate");
}

void PlayerOverviewPanel_KVR::Awake() {
    net::NetSession* session = engine().service<net::NetSession>();
    // Without a session there are neither lines nor a subscription, so onEvent can count on the
    // service having been there.
    if (!session) return;
    if (PlayerOverviewEntryTemplate) {
        for (const net::Player& player : session->client().players()) {
            SceneObject& line = scene().instantiate(*PlayerOverviewEntryTemplate, &object());
            line.transform().setLocalScale({1, 1, 1});
            if (auto* text = line.getInChildren<ui::Text>(true))
                text->color = TesselPlayerInfo::GetColor(session->client().playerNumber(player.actor));
            // Keyed by actor number, which is what the events carry; the player number is used
            // just for the colour.
            playerListEntries[player.actor] = &line;
        }
    }
    session->subscribe(*this, [this](const net::NetEvent& e) { onEvent(e); });
}

void PlayerOverviewPanel_KVR::onEvent(const net::NetEvent& event) {
    if (const auto* left = std::get_if<net::event::PlayerLeft>(&event)) {
        if (const auto it = playerListEntries.find(left->actor); it != playerListEntries.end()) {
            if (it->second) it->second->destroy();
            // The entry goes with its object, so a later event for that actor finds no line and is
            // ignored.
            playerListEntries.erase(it);
        }
        return;
    }
    const auto* changed = std::get_if<net::event::PlayerPropertiesChanged>(&event);
    if (!changed) return;
    const auto it = playerListEntries.find(changed->actor);
    const net::Player* player = engine().service<net::NetSession>()->client().player(changed->actor);
    if (it == playerListEntries.end() || !it->second || !player) return;
    // Rewrites the whole text, whichever property changed: a score of 3 and 2 lives give the
    // nickname, "Score: 3" and "Lives: 2" on three rows.
    if (auto* text = it->second->getInChildren<ui::Text>(true))
        text->text = player->nickname + "\nScore: " + propertyText(player->properties, net::kScoreKey) +
                     "\nLives: " + propertyText(player->properties, TesselPlayerInfo::PLAYER_LIVES);
}

}  // namespace tarmac
