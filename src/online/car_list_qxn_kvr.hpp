#pragma once
// The online roster: one object for the whole run of the program (a second one met in a
// later scene destroys itself) that carries what the online mode keeps across scenes: the
// local nickname and car choice, the room limits, the points table and the players' totals.
//
// The lobby, the online race and the results fill it; the car controller reads the local
// nickname to find this computer's car.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class InventoryCar;
class inventoryOnlineTracks;

class carListQXN_KVR : public Component {
    TARMAC_COMPONENT(carListQXN_KVR)

    // The live roster.
    static inline Ref<carListQXN_KVR> instance;

    // One player's accumulated online points.
    struct _PlayerList {
        std::string _NickName;
        int _Score = 0;
        static void describe(FieldList<_PlayerList>& f);
    };

    bool SeeInspector = false;  // editor only
    bool SeeCarList = true;     // editor only
    bool SeeTrackList = true;   // editor only
    std::vector<_PlayerList> _Players;  // in order of first score
    Ref<InventoryCar> inventoryCar;     // entry i: the cars offered to the player in slot i
    Ref<tarmac::inventoryOnlineTracks> inventoryOnlineTracks;  // the tracks a room may race
    std::vector<int> scoreTable;        // points of the 1st, 2nd, ... finish announced
    int selectedCar = 0;
    std::string playerNameThisComputer;  // the local nickname given at login
    int maxPlayerByRoom = 4;
    int maxCPU = 4;
    int HowManyCarsInCurrentRace = 0;

    static void describe(FieldList<carListQXN_KVR>& f);

    void Awake() override;

    // Next and previous car of car list `_playerID` (the per-slot list of inventoryCar),
    // wrapping at both ends; nothing changes when that list is missing or empty.
    void changeSelectedCar(int _playerID);
    void changeSelectedCarPrevious(int _playerID);
    // Forgets every total (a new login).
    void KVR_ResetPlayersScores();
    // Adds points to the first entry of that nickname, or appends one for a new nickname.
    void KVR_AddToPlayerScore(const std::string& _NickName, int _Points);

    // Number of cars in car list k (0 when there is none).
    int carCount(int k) const;
};

}  // namespace tarmac
