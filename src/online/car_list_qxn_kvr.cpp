/*
 * Keeps a single roster alive across scene loads through a shared reference, steps one car index
 * through the per-slot lists and adds up points by nickname. Both stepping methods take their list
 * length from carCount, whose zero for a missing list makes them leave the index alone.
 */
#include "online/car_list_qxn_kvr.hpp"

#include "online/inventory_online_tracks.hpp"
#include "platform/core/scene_object.hpp"
#include "race/inventory_car.hpp"

namespace tarmac {

void carListQXN_KVR::_PlayerList::describe(FieldList<_PlayerList>& f) {
    f.field<&_PlayerList::_NickName>("_NickName");
    f.field<&_PlayerList::_Score>("_Score");
}

void carListQXN_KVR::describe(FieldList<carListQXN_KVR>& f) {
    f.field<&carListQXN_KVR::SeeInspector>("SeeInspector");
    f.field<&carListQXN_KVR::SeeCarList>("SeeCarList");
    f.field<&carListQXN_KVR::SeeTrackList>("SeeTrackList");
    f.field<&carListQXN_KVR::_Players>("_Players");
    f.field<&carListQXN_KVR::inventoryCar>("inventoryCar");
    f.field<&carListQXN_KVR::inventoryOnlineTracks>("inventoryOnlineTracks");
    f.field<&carListQXN_KVR::scoreTable>("scoreTable");
    f.field<&carListQXN_KVR::selectedCar>("selectedCar");
    f.field<&carListQXN_KVR::playerNameThisComputer>("playerNameThisComputer");
    f.field<&carListQXN_KVR::maxPlayerByRoom>("maxPlayerByRoom");
    f.field<&carListQXN_KVR::maxCPU>("maxCPU");
    f.field<&carListQXN_KVR::HowManyCarsInCurrentRace>("HowManyCarsInCurrentRace");
}

void carListQXN_KVR::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        // The return matters: a surplus roster must not go on to dontDestroyOnLoad below.
        object().destroy();
        return;
    }
    object().dontDestroyOnLoad();
}

int carListQXN_KVR::carCount(int k) const {
    if (!inventoryCar || k < 0 || k >= static_cast<int>(inventoryCar->inventoryItem.size())) return 0;
    return static_cast<int>(inventoryCar->inventoryItem[static_cast<std::size_t>(k)].Cars.size());
}

void carListQXN_KVR::changeSelectedCar(int _playerID) {
    const int n = carCount(_playerID);
    // With 4 cars, index 3 becomes (3 + 1) % 4 = 0. The test on n also keeps the remainder from
    // dividing by zero.
    if (n > 0) selectedCar = (selectedCar + 1) % n;
}

void carListQXN_KVR::changeSelectedCarPrevious(int _playerID) {
    const int n = carCount(_playerID);
    if (n <= 0) return;
    selectedCar -= 1;
    // From index 0 the step gives -1, which becomes 3 in a list of 4.
    if (selectedCar < 0) selectedCar = n - 1;
}

void carListQXN_KVR::KVR_ResetPlayersScores() { _Players.clear(); }

// The nickname is the only key, so players who share one also share a total.
void carListQXN_KVR::KVR_AddToPlayerScore(const std::string& _NickName, int _Points) {
    for (auto& entry : _Players) {
        if (entry._NickName == _NickName) {
            entry._Score += _Points;
            return;
        }
    }
    _Players.push_back(_PlayerList{_NickName, _Points});
}

}  // namespace tarmac
