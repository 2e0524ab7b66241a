// The tuning zone scene and its read-out: the scene loads cleanly, its one car is driven by
// player 1's keys at once, the camera follows it, the read-out shows its live values, and a
// respawn puts it back on the test loop.
#include "content_world.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/scene_reader.hpp"
#include "platform/ui/text.hpp"
#include "race/cam_follow.hpp"
#include "race/game_manager.hpp"
#include "ai/car_ai.hpp"

namespace tarmac::content_test {
namespace {

class TuningZoneTest : public ContentWorld {
protected:
    // Loads the scene file through SceneReader and leaves manager and car set. A failed ASSERT
    // here makes gtest skip the test body, so the tests use both pointers without checking them.
    void SetUp() override {
        const auto document = readJsonFile(contentDir() / "scenes/TuningZone.json", "scenes/TuningZone.json", engine.log());
        ASSERT_TRUE(document.has_value());
        std::vector<std::unique_ptr<SceneObject>> roots;
        SceneReader reader(engine.log(), *engine.service<ComponentRegistry>(), engine.service<AssetLibrary>(), &templates());
        const auto result = reader.readScene(*document, "scenes/TuningZone.json", roots);
        ASSERT_TRUE(result.ok);
        // Not fatal, unlike the check above: a scene that loads with errors is reported, and the
        // test still runs on it.
        EXPECT_EQ(result.errors, 0);
        // The scene takes ownership of the roots, and the two frames after it run before anything
        // is looked up, so the tests begin on a scene that is already running.
        scene().adoptAll(std::move(roots));
        frames(2);
        manager = scene().findComponent<Game_Manager>();
        ASSERT_NE(manager, nullptr);
        const auto cars = scene().findComponents<CarController>();
        ASSERT_EQ(cars.size(), 1u) << "one car on the test area";
        car = cars[0];
    }

    // A missing panel or text gives a placeholder instead of a null access, so a failed search
    // prints the reason.
    std::string readout() const {
        auto panel = scene().find("Canvas_Tuning/Panel_Readout/Txt_Readout");
        const auto* text = panel ? panel->get<ui::Text>() : nullptr;
        return text ? text->text : std::string("(no read-out)");
    }

    Game_Manager* manager = nullptr;
    CarController* car = nullptr;
};

TEST_F(TuningZoneTest, TheSceneIsATuningZoneWhoseCarIsPlayerOneReadyToDrive) {
    EXPECT_TRUE(manager->b_TuningZone);
    EXPECT_TRUE(manager->b_initDone);
    ASSERT_FALSE(manager->list_Cars.empty());
    EXPECT_EQ(manager->list_Cars[0].get(), car);
    EXPECT_EQ(car->playerNumber, 1);
    EXPECT_FALSE(car->b_CountdownActivate) << "no countdown in the tuning zone";
    // The car does carry a CarAI, but it has to be off, or it would compete with the player's
    // keys.
    EXPECT_FALSE(car->get<CarAI>()->enabled());
    EXPECT_NE(car->gripSurface, nullptr) << "the grip table is on Surface_Manager";
    EXPECT_TRUE(car->respawnManager);
    const auto route = scene().find("Track_Path");
    ASSERT_TRUE(route);
    EXPECT_GT(route->get<WaypointCircuit>()->Length(), 100.0f);
    EXPECT_EQ(scene().findAllWithTag("Checkpoint").size(), 4u);
}

TEST_F(TuningZoneTest, TheArrowKeysDriveTheCarAndTheCameraFollowsIt) {
    // The car settles on its springs first, so the start position is that of a car at rest.
    seconds(1);
    const Vec3 start = car->transform().position();
    EXPECT_EQ(car->NumberOfWheelThatTouchGround, 4) << "standing on the test area";
    // The key is not released in this test, which is why the read-out is still expected to show
    // full throttle at the end.
    scripted().press(KeyCode::UpArrow);
    seconds(3);
    EXPECT_GT(glm::length(car->rb->velocity()), 3.5f);
    EXPECT_GT(car->transform().position().z - start.z, 6.0f) << "drives forwards along the loop";

    const auto camera = scene().find("Cam_P1");
    ASSERT_TRUE(camera);
    const auto* follow = camera->get<Cam_Follow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), car->camTarget.get());
    // Runs from the camera to the car, so its dot product with the car's forward is positive when
    // the camera is behind. A camera 3 m straight back gives 3, one 3 m ahead gives -3.
    const Vec3 behind = car->transform().position() - camera->transform().position();
    EXPECT_LT(glm::length(behind), 4.0f);
    EXPECT_GT(glm::dot(behind, car->transform().forward()), 1.0f) << "the camera trails the car";

    const auto kmh = scene().find("Canvas_Tuning/Panel_Speed/Txt_KMH");
    ASSERT_TRUE(kmh);
    // The cast cuts off the fraction, so 16.8 has to read as 16. No frame runs between the drive
    // and this check, so the car still has the speed of the last frame.
    EXPECT_EQ(kmh->get<ui::Text>()->text, "KMH: " + std::to_string(static_cast<int>(car->KVR_KMH())));
    const std::string text = readout();
    EXPECT_NE(text.find("Falcon"), std::string::npos) << text;
    EXPECT_NE(text.find("Wheels on ground 4"), std::string::npos) << text;
    EXPECT_NE(text.find("Throttle 1.00"), std::string::npos) << text;
    EXPECT_NE(text.find("Surface Asphalt"), std::string::npos) << text;
}

TEST_F(TuningZoneTest, RespawnPutsTheCarBackOnACheckpointOfTheLoop) {
    seconds(1);
    scripted().press(KeyCode::H);
    // The key is held for two frames so that the press is seen, then released well before the wait
    // for the respawn to end.
    frames(2);
    scripted().release(KeyCode::H);
    EXPECT_TRUE(car->b_CarIsRespawning);
    seconds(4);
    EXPECT_FALSE(car->b_CarIsRespawning);
    // Stays huge if there is no checkpoint at all, so the check below fails in that case too.
    float nearest = 1e9f;
    for (const auto& checkpoint : scene().findAllWithTag("Checkpoint")) {
        Vec3 d = checkpoint->transform().position() - car->transform().position();
        // Height is left out, as only the place on the ground matters here.
        d.y = 0;
        nearest = std::min(nearest, glm::length(d));
    }
    EXPECT_LT(nearest, 0.5f);
    seconds(1);
    EXPECT_EQ(car->NumberOfWheelThatTouchGround, 4) << "lands on its wheels";
}

// ---- The read-out on its own ------------------------------------------------------------

class TuningReadoutTest : public ContentWorld {};

TEST_F(TuningReadoutTest, ShowsTheCarsCommandsSpringsAndGrip) {
    ground();
    CarController* shown = spawnCar("Hornet");
    ASSERT_NE(shown, nullptr);
    seconds(1);
    // Set after the simulated second, with no frame before the text is built, so the read-out has
    // to show exactly these values.
    shown->Input_Acceleration = 0.5f;
    shown->btn_Rotation = -0.25f;
    shown->CoeffZ = 0.7f;
    shown->current_Length2 = {0.01f, 0.02f, 0.03f, 0.04f};
    const std::string text = tuningReadoutText(*shown);
    // The numbers also fix the rounding: two decimals for the commands and CoeffZ, three for the
    // springs, so 0.01 reads 0.010. This test places no grip table, and a dash is expected for the
    // surface.
    for (const char* expected : {"Hornet", "KMH 0", "Throttle 0.50", "Steer -0.25", "Wheels on ground 4",
                                 "Springs 0.010 0.020 0.030 0.040", "CoeffZ 0.70", "Surface -"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

}  // namespace
}  // namespace tarmac::content_test
