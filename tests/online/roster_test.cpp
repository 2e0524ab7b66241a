// The online roster's car browsing and players' totals.
#include <gtest/gtest.h>

#include "online/car_list_qxn_kvr.hpp"
#include "platform/core/core.hpp"
#include "race/inventory_car.hpp"

namespace tarmac::test {
namespace {

class Roster : public ::testing::Test {
protected:
    // Car list 0 holds 6 cars, car list 1 holds 3.
    Roster() {
        // The roster only points at this inventory. The object that owns it is declared before the
        // roster, so it is built first and destroyed last, and the pointer holds for the whole
        // test.
        auto& cars = inventoryObject.add<InventoryCar>();
        cars.inventoryItem.resize(2);
        cars.inventoryItem[0].Cars.resize(6);
        cars.inventoryItem[1].Cars.resize(3);
        roster.inventoryCar = &cars;
    }
    SceneObject inventoryObject{"InventoryCar"};
    carListQXN_KVR roster;
};

TEST_F(Roster, BrowsingWrapsAtBothEndsOfTheNamedCarList) {
    struct Case {
        const char* what;
        int list, from;
        bool next;
        int expected;
    };
    const Case cases[] = {
        {"next in the middle", 0, 2, true, 3},
        {"next on the last of 6", 0, 5, true, 0},
        {"previous on 0 of 6", 0, 0, false, 5},
        {"previous in the middle", 0, 4, false, 3},
        {"next on the last of list 1 (3 cars)", 1, 2, true, 0},
        {"previous on 0 of list 1 (3 cars)", 1, 0, false, 2},
        {"a missing list changes nothing", 7, 4, true, 4},
        {"a missing list changes nothing (previous)", -1, 0, false, 0},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, so none depends on where the one before ended. On list 0,
        // next from 5 would give 6 and wraps to 0, and previous from 0 wraps to 5. Lists 7 and -1
        // lie outside on either side, so both bounds have to be checked before the list is read.
        roster.selectedCar = c.from;
        if (c.next) roster.changeSelectedCar(c.list);
        else roster.changeSelectedCarPrevious(c.list);
        EXPECT_EQ(roster.selectedCar, c.expected) << c.what;
    }
}

TEST_F(Roster, TotalsAddUpByNicknameInOrderOfFirstScore) {
    roster.scoreTable = {10, 6};
    // Race 1: A wins, B second; race 2 the same; then C scores for the first time.
    roster.KVR_AddToPlayerScore("A", 10);
    roster.KVR_AddToPlayerScore("B", 6);
    roster.KVR_AddToPlayerScore("A", 10);
    roster.KVR_AddToPlayerScore("B", 6);
    // A score of 0 still creates an entry, so a player without points is listed too.
    roster.KVR_AddToPlayerScore("C", 0);
    ASSERT_EQ(roster._Players.size(), 3u);
    EXPECT_EQ(roster._Players[0]._NickName, "A");
    EXPECT_EQ(roster._Players[0]._Score, 20);
    EXPECT_EQ(roster._Players[1]._NickName, "B");
    EXPECT_EQ(roster._Players[1]._Score, 12);
    EXPECT_EQ(roster._Players[2]._NickName, "C") << "a new nickname goes after the existing entries";

    roster.KVR_ResetPlayersScores();
    EXPECT_TRUE(roster._Players.empty());
    // B had 12 before the reset; an old entry left behind would give 20 here instead of 8.
    roster.KVR_AddToPlayerScore("B", 8);
    ASSERT_EQ(roster._Players.size(), 1u);
    EXPECT_EQ(roster._Players[0]._Score, 8) << "a reset forgets the old total";
}

}  // namespace
}  // namespace tarmac::test
