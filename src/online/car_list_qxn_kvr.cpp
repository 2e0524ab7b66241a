#include "online/car_list_qxn_kvr.hpp"

#include "platform/core/scene_object.hpp"
#include "race/inventory_car.hpp"

namespace tarmac {

void carListQXN_KVR::_PlayerList::describe(FieldList<_PlayerList>& f) {
    f.field<&_PlayerList::_NickName>("_NickName");
    f.field<&_PlayerList::_Score>("_Score");
}

void carListQXN_KVR::describe(FieldList<carListQXN_KVR>& f) {
    f.field<&carListQXN_KVR::_Players>("_Players");
    f.field<&carListQXN_KVR::inventoryCar>("inventoryCar");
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
        object().destroy();
        return;
    }
    object().dontDestroyOnLoad();
}

}  // namespace tarmac
