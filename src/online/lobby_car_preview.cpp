// The lobby's car previews: each slot's chosen car on the display point "Pivot_Car" + n, seen
// by the camera "Cam_Car_" + n whose picture the slot's player line shows.
#include "online/car_list_qxn_kvr.hpp"
#include "online/lobby_main_panel_kvr_custom.hpp"
#include "online/lobby_names.hpp"
#include "frontend/display_car.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "platform/physics/collider.hpp"
#include "race/inventory_car.hpp"

namespace tarmac {

namespace {

// Out of sight at once (hidden and lifted well above the scene), gone at the end of the frame.
void discardPreview(SceneObject& car) {
    car.setActive(false);
    Vec3 p = car.transform().position();
    p.y += p.y + 1000.0f;
    car.transform().setPosition(p);
    car.setParent(nullptr, true);
    car.destroy();
}

const SceneObject* carTemplate(const carListQXN_KVR& roster, int slot, int car) {
    if (!roster.inventoryCar || slot < 0 || car < 0) return nullptr;
    const auto& lists = roster.inventoryCar->inventoryItem;
    if (slot >= static_cast<int>(lists.size())) return nullptr;
    const auto& cars = lists[static_cast<std::size_t>(slot)].Cars;
    return car < static_cast<int>(cars.size()) ? cars[static_cast<std::size_t>(car)].get() : nullptr;
}

// A preview is a picture only: no collider, and none of the car's networked parts (the
// objects holding a network view, with the local-player marker beside it), so that it
// neither touches anything nor takes part in the room.
void freezeForPreview(SceneObject& car) {
    for (auto* collider : car.getAllInChildren<Collider>(true)) collider->setEnabled(false);
    for (auto* networked : car.getAllInChildren<net::NetworkView>(true)) {
        if (&networked->object() == &car) networked->setEnabled(false);
        else networked->object().setActive(false);
    }
}

}  // namespace

void LobbyMainPanel_KVR_Custom::callRPCLoadNewCar(int playerNumber, int selectedCar) {
    if (net::NetworkView* v = view()) v->rpc("RPCLoadNewCar", net::CallTarget::All, {playerNumber, selectedCar});
}

void LobbyMainPanel_KVR_Custom::_instantiateNewCar(int playerNumber, int selectedCar) {
    const Ref<SceneObject> pivot = scene().find(lobby::pivotName(playerNumber));
    if (!pivot) return;
    while (!pivot->children().empty()) discardPreview(*pivot->children().front());
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    const SceneObject* source = roster ? carTemplate(*roster, playerNumber, selectedCar) : nullptr;
    if (!source) return;
    DisplayCar copy = frozenDisplayCopy(*source);
    freezeForPreview(*copy.car);
    SceneObject& car = hangOnDisplay(*pivot, std::move(copy));
    if (playerNumber < static_cast<int>(playerInstantiatedCarList.size()))
        playerInstantiatedCarList[static_cast<std::size_t>(playerNumber)] = &car;
}

// The car hangs from its selection pivot on the display point: what goes is the display
// point's child that holds it.
void LobbyMainPanel_KVR_Custom::removePreviewCars() {
    for (Ref<SceneObject>& car : playerInstantiatedCarList) {
        if (!car) continue;
        SceneObject* holder = car.get();
        SceneObject* up = holder->parent();
        for (; up && up->name().rfind("Pivot_Car", 0) != 0; up = up->parent()) holder = up;
        discardPreview(up ? *holder : *car);
        car = {};
    }
}

}  // namespace tarmac
