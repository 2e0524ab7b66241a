// The car with its partners of an online race and of a championship: the replication on its
// "Tessel" child, the online race manager's car lists, the online roster's local nickname and
// the championship manager's skid-mark switch.
#include "ai/car_ai.hpp"
#include "test_car.hpp"
#include "championship/championship_m.hpp"
#include "input/init_mobile_inputs.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/net/network_view.hpp"
#include "support/session_room.hpp"
#include "vehicle/impact.hpp"
#include "vehicle/kvr_skid.hpp"

namespace tarmac::vehicle_test {
namespace {

// Checks how a race car works with the objects around it in an online race and in a championship.
// The first fixture stores the online mode and opens a room before a test spawns a car, then hands
// each car a network view that belongs either to this session or to Bob. A car counts as the local
// one by ownership, login name and driver together, and the tests vary these one at a time. The
// second fixture needs no room: it checks whether a newly started car keeps its skid marks,
// depending on the championship manager's switch.
class OnlinePartnersTest : public CarTest {
protected:
    void SetUp() override {
        meshGround();
        store().setString(keys::WhichGameMode, keys::mode::OnlineMultiPlayer);
        // This computer's session plays Ann; Bob plays on another client of the room.
        room = std::make_unique<test::SessionInRoom>(*this, "Ann", std::vector<std::string>{"Bob"});
    }

    void loginAs(const std::string& nickName) {
        // The nickname is matched by text against the owner's nickname, so it has to be spelled as
        // in the room. A new list object is made per call, so call this at most once in a test.
        scene().create("carListQXN_KVR").add<carListQXN_KVR>().playerNameThisComputer = nickName;
    }
    // A car as the online race creates it: its networked child "Tessel" with the car's network
    // view, owned by Bob when `owner` is "Bob" and else by this computer's session (Ann).
    TestCar onlineCar(Vec3 position, const std::string& owner, bool cpu = false) {
        TestCar t = spawnCar({.position = position});
        // The driver component is on human cars too; whether it is enabled is what tells a CPU car
        // from a human one.
        t.root->add<CarAI>().setEnabled(cpu);
        SceneObject& tessel = t.root->addChild("Tessel");
        auto& view = tessel.add<net::NetworkView>();
        tessel.add<TesselBodyView_KVR_Custom>();
        // Any owner other than "Bob", the empty string included, gives a view owned by this
        // session.
        view.assign(owner == "Bob" ? room->viewOwnedBy(room->other("Bob")) : room->viewOwnedHere());
        return t;
    }

    // Filled in SetUp and dereferenced by onlineCar, so cars can be made from a test body but not
    // before SetUp has run.
    std::unique_ptr<test::SessionInRoom> room;
};

TEST_F(OnlinePartnersTest, TheCarTakesItsReplicationFromItsChildNamedTessel) {
    TestCar ann = onlineCar(Vec3(-3, 0.16f, 0), "Ann");
    TestCar bob = onlineCar(Vec3(3, 0.16f, 0), "Bob");
    frames(1);
    ASSERT_TRUE(ann.car->objTesselManager);
    ASSERT_TRUE(bob.car->objTesselManager);
    EXPECT_EQ(ann.car->objTesselManager->returnOwnerNickName(), "Ann");
    EXPECT_TRUE(ann.car->objTesselManager->returnIsMine()) << "this computer's player created it";
    EXPECT_EQ(bob.car->objTesselManager->returnOwnerNickName(), "Bob");
    EXPECT_FALSE(bob.car->objTesselManager->returnIsMine());
}

TEST_F(OnlinePartnersTest, OnlyTheHumanCarThisComputersPlayerOwnsSoundsAsTheLocalCar) {
    loginAs("Ann");
    struct Case {
        const char* name;
        std::string owner;
        bool cpu;
        bool local;
    };
    // The first and third cars have the same owner and differ in the driver alone, while the first
    // two differ in the owner alone, so a failure shows which condition was lost.
    const Case cases[] = {
        {"Ann's car", "Ann", false, true},
        {"another player's car", "Bob", false, false},
        {"a CPU car this computer simulates", "Ann", true, false},
    };
    std::vector<TestCar> cars;
    float x = 0;
    // The cars stand at x = 4, 8 and 12, far enough apart not to touch and set off sounds of their
    // own.
    for (const Case& c : cases) cars.push_back(onlineCar(Vec3(x += 4, 0.16f, 0), c.owner, c.cpu));
    frames(1);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FLOAT_EQ(cars[i].engineSound->spatialBlend, cases[i].local ? 0.25f : 1.0f);
        EXPECT_FLOAT_EQ(cars[i].skidSound->spatialBlend, cases[i].local ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(cars[i].impactSound->spatialBlend, cases[i].local ? 0.25f : 1.0f);
    }
}

// The empty owner makes this session the owner, so the car is ours by network view. With no login
// there is no nickname to match, and the engine keeps the fully positional blend of 1 instead of
// 0.25.
TEST_F(OnlinePartnersTest, WithoutALoginNoCarIsTheLocalOne) {
    TestCar t = onlineCar(Vec3(0, 0.16f, 0), "");
    frames(1);
    EXPECT_FLOAT_EQ(t.engineSound->spatialBlend, 1.0f);
}

TEST_F(OnlinePartnersTest, TheTouchControlsDriveTheRaceCarOfThisComputersPlayer) {
    auto& touch = scene().create("Canvas_MobileButtons").add<InitMobileInputs>();
    TestCar bob = onlineCar(Vec3(-3, 0.16f, 0), "Bob");
    TestCar ann = onlineCar(Vec3(3, 0.16f, 0), "Ann");
    auto& race = scene().create("GM_Tessel").add<GameManager_KVR_Tessel>();
    // The two lists belong together by index: "Ann" at index 1 stands for ann.car at index 1. Ann
    // is deliberately not first, so picking the first entry would fail the test.
    race.tmpCarList = {bob.car, ann.car};
    race.tmpCarNickNameList = {"Bob", "Ann"};

    // UpdateCarInputs is called directly, without running a frame, so the binding seen is the work
    // of this one call.
    bob.car->UpdateCarInputs();
    EXPECT_FALSE(touch.carController) << "nobody has logged in on this computer";

    loginAs("Ann");
    bob.car->UpdateCarInputs();  // any car binds the local player's
    EXPECT_EQ(touch.carController.get(), ann.car);
}

class SkidSwitchTest : public CarTest {
protected:
    void SetUp() override { meshGround(); }

    KVR_Skid& skiddingCar() {
        TestCar t = spawnCar();
        auto& skid = t.root->add<KVR_Skid>();
        t.root->add<impact>();
        // Both components are added before this frame, so the caller sees enabled() as it stands
        // after start-up.
        frames(1);
        return skid;
    }
};

TEST_F(SkidSwitchTest, TheChampionshipsSwitchOffTakesTheSkidMarksAway) {
    auto& championship = scene().create("championshipManager").add<championshipM>();
    EXPECT_TRUE(skiddingCar().enabled()) << "the switch is on from the manager's creation";
    // The switch is cleared before the second car is spawned. The first car is not looked at
    // again, so the test covers cars that start with the switch off, not cars already running.
    championship.b_GlobalSkidMark = false;
    EXPECT_FALSE(skiddingCar().enabled());
}

// A missing manager has to count as switched on, or cars outside a championship would leave no
// marks.
TEST_F(SkidSwitchTest, WithoutAChampionshipManagerEveryCarKeepsItsSkidMarks) { EXPECT_TRUE(skiddingCar().enabled()); }

}  // namespace
}  // namespace tarmac::vehicle_test
