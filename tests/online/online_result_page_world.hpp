#pragma once
// A track scene loaded for an online race with its result page (page 14, driven from
// "ResultMultiObjRef"), the online race manager on "GM_Tessel" and the roster with the local
// nickname; the rows the page lists read back as their four texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/online_result_rows.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "platform/ui/button.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::online_results_test {

using race_kit_test::RaceKitWorld;

inline constexpr std::string_view kBoard = "RaceKit/Canvas_MainMenu/Page14/Result_Online";
inline constexpr std::string_view kLocalNickname = "Ana";

class OnlineResultPageWorld : public RaceKitWorld {
public:
    explicit OnlineResultPageWorld(bool headless = true) : RaceKitWorld(headless) {}

    // Loads the track for an online race and shows the result page; false (with the errors)
    // when it does not load.
    ::testing::AssertionResult start(std::string_view track = "Speedway") {
        if (!load(track, {.mode = keys::mode::OnlineMultiPlayer, .players = 1}))
            return ::testing::AssertionFailure() << errors();
        frames(2);
        if (!carListQXN_KVR::instance) scene().create("carListQXN_KVR").add<carListQXN_KVR>();
        frames(1);
        carListQXN_KVR::instance->playerNameThisComputer = std::string(kLocalNickname);
        // As the manager does at the local player's finish.
        if (pages()) pages()->GoToOtherPageWithHisNumber(14);
        if (!page() || !onlineManager()) return ::testing::AssertionFailure() << "no result page or manager";
        return ::testing::AssertionSuccess();
    }

    ResultPageOnlineMulti_KVR* page() const {
        return component<ResultPageOnlineMulti_KVR>("RaceKit/ResultMultiObjRef");
    }
    GameManager_KVR_Tessel* onlineManager() const {
        auto found = scene().find("GM_Tessel");
        return found ? found->get<GameManager_KVR_Tessel>() : nullptr;
    }
    // An element of the board by its path below "Result_Online".
    bool boardShows(std::string_view below) const { return shown(std::string(kBoard) + "/" + std::string(below)); }
    ui::Button* button(std::string_view below) const {
        return component<ui::Button>(std::string(kBoard) + "/" + std::string(below));
    }

    std::vector<Row> rows() const { return page() ? rowsOf(*page()) : std::vector<Row>{}; }

    // The race is set up with these human cars (their finishes announced or not) on the master.
    void humanCars(const std::vector<std::string>& nicknames, const std::vector<bool>& finished, bool master = true) {
        auto& m = *onlineManager();
        m.b_IsMasterClient = master;
        m.tmpCarNickNameList = nicknames;
        m.tmpCarRaceEndedList = finished;
        m.tmpCarList.assign(nicknames.size(), Ref<CarController>{});
        m.tmpTesselManagerList.assign(nicknames.size(), Ref<SceneObject>{});
        manager()->b_initDone = true;
    }
    // As the manager does when a player leaves: his entries go from the human-car lists.
    void playerLeaves(const std::string& nickname) {
        auto& m = *onlineManager();
        for (std::size_t i = m.tmpCarNickNameList.size(); i-- > 0;)
            if (m.tmpCarNickNameList[i] == nickname) {
                const auto at = static_cast<std::ptrdiff_t>(i);
                m.tmpCarNickNameList.erase(m.tmpCarNickNameList.begin() + at);
                m.tmpCarRaceEndedList.erase(m.tmpCarRaceEndedList.begin() + at);
                m.tmpCarList.erase(m.tmpCarList.begin() + at);
                m.tmpTesselManagerList.erase(m.tmpTesselManagerList.begin() + at);
            }
    }
};

}  // namespace tarmac::online_results_test
