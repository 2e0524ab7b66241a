// The respawn queue on "RespawnOrderList" and the roof sensor that asks for a respawn.
#include "race/check_car_on_his_back.hpp"
#include "race_world.hpp"

namespace tarmac::test {
namespace {

// Checks who may take a respawn place and when, and what makes a car ask for one. Three tagged
// cars join a queue for numbered checkpoints: the first on a checkpoint may go, and the next ones
// wait until it leaves or is destroyed. A derived fixture gives the same cars box colliders and
// asks whether another car's body fills the spot. The roof sensor has its own fixture, where
// trigger events are sent by hand and frames are run to let its two-second timer advance, pause or
// be cancelled.
class RespawnQueue : public RaceWorld {
protected:
    respawnOrder* queue = nullptr;
    std::vector<CarController*> cars;

    void SetUp() override {
        queue = &engine.scene().create("RespawnOrderList").add<respawnOrder>();
        for (int i = 0; i < 3; ++i) {
            auto& car = engine.scene().create("Car_" + std::to_string(i + 1));
            car.setTag("Car");
            cars.push_back(&car.add<CarController>());
        }
    }
    SceneObject& checkpoint(const std::string& name) {
        auto& c = engine.scene().create(name);
        c.setTag("Checkpoint");
        return c;
    }
    // Answers come in the order of `cars`, so one comparison shows both who may go and who still
    // waits.
    std::vector<bool> mayGo() {
        std::vector<bool> out;
        for (auto* car : cars) out.push_back(queue->carCanGoToRespawnPosition(*car));
        return out;
    }
};

TEST_F(RespawnQueue, ThreeCarsOnOneCheckpointGoOneAfterTheOther) {
    SceneObject& five = checkpoint("5");
    for (auto* car : cars) queue->KVR_AddCarToRespawnList(*car, &five);
    EXPECT_EQ(mayGo(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(queue->listNumber, std::vector<int>{5}) << "a checkpoint is reserved once";

    EXPECT_TRUE(queue->UpdateCarToRespawn(*cars[0]));
    // Leaving passes the permission to the next car in joining order, and the car that left loses
    // its own.
    EXPECT_EQ(mayGo(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(queue->carList.size(), 2u);

    EXPECT_TRUE(queue->UpdateCarToRespawn(*cars[1]));
    EXPECT_EQ(mayGo(), (std::vector<bool>{false, false, true}));

    EXPECT_TRUE(queue->UpdateCarToRespawn(*cars[2]));
    // All four lists must be empty once the last car leaves; an entry left in one of them would
    // put it out of step with the others for the next car.
    EXPECT_TRUE(queue->carList.empty());
    EXPECT_TRUE(queue->listNumber.empty());
    EXPECT_TRUE(queue->checkPointNumber.empty());
    EXPECT_TRUE(queue->canMove.empty());
}

TEST_F(RespawnQueue, CarsOnDifferentCheckpointsNeverWaitForEachOther) {
    queue->KVR_AddCarToRespawnList(*cars[0], &checkpoint("1"));
    queue->KVR_AddCarToRespawnList(*cars[1], &checkpoint("2"));
    // "12" contains the digits of the other two names, so this also shows that the whole number is
    // compared and not a part of the name.
    queue->KVR_AddCarToRespawnList(*cars[2], &checkpoint("12"));
    EXPECT_EQ(mayGo(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(queue->listNumber, (std::vector<int>{1, 2, 12}));
    // Leaving one checkpoint hands nothing to the cars of the others.
    queue->UpdateCarToRespawn(*cars[1]);
    EXPECT_EQ(queue->listNumber, (std::vector<int>{1, 12}));
    // The second car is now out of the queue, which is why it may no longer go, while the other
    // two keep their permission.
    EXPECT_EQ(mayGo(), (std::vector<bool>{true, false, true}));
}

TEST_F(RespawnQueue, ACarNotInTheQueueMayNotGoAndLeavingItChangesNothing) {
    SceneObject& five = checkpoint("5");
    queue->KVR_AddCarToRespawnList(*cars[0], &five);
    EXPECT_FALSE(queue->carCanGoToRespawnPosition(*cars[1]));
    // The call returns true even for a car that never joined, and it must not release the place
    // the first car holds.
    EXPECT_TRUE(queue->UpdateCarToRespawn(*cars[1]));
    EXPECT_EQ(mayGo(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(queue->listNumber, std::vector<int>{5});
}

TEST_F(RespawnQueue, ACarThatVanishesHandsItsCheckpointOn) {
    SceneObject& five = checkpoint("5");
    queue->KVR_AddCarToRespawnList(*cars[0], &five);
    queue->KVR_AddCarToRespawnList(*cars[1], &five);
    // `cars` keeps its raw pointer to the destroyed car, so from here on the test asks about the
    // second car directly and does not call mayGo(), which dereferences every entry.
    cars[0]->object().destroy();
    engine.frame();
    EXPECT_TRUE(queue->carCanGoToRespawnPosition(*cars[1]));
    EXPECT_EQ(queue->carList.size(), 1u);
}

TEST_F(RespawnQueue, ACheckpointWithoutANumberIsReportedAndBlocksNobody) {
    SceneObject& odd = checkpoint("Checkpoint_A");
    queue->KVR_AddCarToRespawnList(*cars[0], &odd);
    queue->KVR_AddCarToRespawnList(*cars[1], &odd);
    // A null checkpoint is treated like one without a number: the car may go at once and no number
    // is reserved.
    queue->KVR_AddCarToRespawnList(*cars[2], nullptr);
    EXPECT_TRUE(engine.log().contains("KVR Creator : checkpoints must be named by their number (\"Checkpoint_A\")"));
    EXPECT_EQ(mayGo(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(queue->listNumber.empty());
}

class RespawnSpot : public RespawnQueue {
protected:
    // A car body: a box collider of 0.2 m on a side on an object tagged "Car".
    SceneObject& bodyAt(SceneObject& car, Vec3 position) {
        car.transform().setPosition(position);
        // The first call for a car adds its collider. Later calls only move the car, so they
        // refresh the existing box instead of adding a second one.
        if (auto* box = car.get<BoxCollider>()) {
            box->refresh();
        } else {
            car.add<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
        }
        return car;
    }
};

TEST_F(RespawnSpot, AnotherCarInsideTheBoxKeepsTheCarWaiting) {
    SceneObject& me = cars[0]->object();
    bodyAt(me, {0, 0, 0});
    SceneObject& other = cars[1]->object();

    struct Case {
        Vec3 at;
        bool occupied;
    };
    // The box reaches 0.1 sideways, 0.5 up and 0.5 lengthwise; the other body is 0.1 wide.
    const Case cases[] = {{{0.15f, 0, 0}, true}, {{0.4f, 0, 0}, false}, {{0, 0, 0.55f}, true},
                          {{0, 0, 0.8f}, false}, {{0, 0.55f, 0}, true}, {{0, 0.8f, 0}, false}};
    // Along x, a body at 0.15 spans 0.05 to 0.25 and overlaps the reach of 0.1, while at 0.4 it
    // starts at 0.3 and is clear. Lengthwise, 0.55 starts at 0.45, inside the reach of 0.5, and
    // 0.8 starts at 0.7, outside it.
    for (const Case& c : cases) {
        bodyAt(other, c.at);
        engine.frame();
        // A true result from carCanRespawn means that the spot is occupied and the car has to
        // wait.
        EXPECT_EQ(queue->carCanRespawn(*cars[0]), c.occupied) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
}

TEST_F(RespawnSpot, TheBoxTurnsWithTheCar) {
    SceneObject& me = cars[0]->object();
    me.transform().setEulerAngles({0, 90, 0});
    bodyAt(me, {0, 0, 0});
    SceneObject& other = cars[1]->object();
    // Turned a quarter: the long side of the box now lies along x.
    bodyAt(other, {0.55f, 0, 0});
    engine.frame();
    EXPECT_TRUE(queue->carCanRespawn(*cars[0]));
    // At 0.4 along z the body starts at 0.3. An unturned box would reach it with its 0.5, the
    // turned one has only 0.1 on that side.
    bodyAt(other, {0, 0, 0.4f});
    engine.frame();
    EXPECT_FALSE(queue->carCanRespawn(*cars[0]));
}

TEST_F(RespawnSpot, TheCarsOwnBodyAndOtherObjectsDoNotCount) {
    SceneObject& me = cars[0]->object();
    bodyAt(me, {0, 0, 0});
    // The wheel sits within the car's own box but carries no "Car" tag, and the wall overlaps the
    // spot under another tag; neither may block the car.
    auto& wheel = me.addChild("Wheel");
    wheel.add<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
    auto& wall = engine.scene().create("Wall");
    wall.setTag("Wall");
    wall.add<BoxCollider>();
    engine.frame();
    EXPECT_FALSE(queue->carCanRespawn(*cars[0]));
}

class RoofSensor : public RaceWorld {
protected:
    CarController* car = nullptr;
    CheckCarOnHisBack* sensor = nullptr;
    BoxCollider* ground = nullptr;

    void SetUp() override {
        auto& carObject = engine.scene().create("Car_1");
        carObject.setTag("Car");
        car = &carObject.add<CarController>();
        auto& roof = carObject.addChild("ColliderCarOnBack");
        auto& box = roof.add<BoxCollider>();
        box.setTrigger(true);
        sensor = &roof.add<CheckCarOnHisBack>();
        sensor->carController = car;
        auto& floor = engine.scene().create("Ground");
        ground = &floor.add<BoxCollider>();
        engine.frame();
    }
    // Events are sent straight to the sensor's object, so the tests decide the moment of contact
    // without moving any body.
    void touch(Collider& other) { sensor->object().sendTriggerEnter(other); }
    void leave(Collider& other) { sensor->object().sendTriggerExit(other); }
    bool respawnAsked() const { return car->b_CarIsRespawning; }
};

TEST_F(RoofSensor, TwoSecondsOnTheRoofAskForARespawn) {
    touch(*ground);
    // 99 frames of 0.02 s are 1.98 s and two more make 2.02 s, so the test does not depend on
    // rounding at exactly two seconds.
    engine.runFrames(99);
    EXPECT_FALSE(respawnAsked());
    engine.runFrames(2);
    EXPECT_TRUE(respawnAsked());
    EXPECT_TRUE(engine.log().contains("Car Respawn"));
}

TEST_F(RoofSensor, LeavingTheGroundBeforeTwoSecondsCausesNoRespawn) {
    touch(*ground);
    engine.runFrames(95);  // 1.9 s
    leave(*ground);
    // A timer that had kept running would stand at 3.9 s here, well past the limit.
    engine.runFrames(100);
    EXPECT_FALSE(respawnAsked());
}

TEST_F(RoofSensor, TheStartLineAndTheAiVolumesNeverStartTheTimer) {
    for (const char* tag : {"TriggerStart", "TriggerAI"}) {
        auto& volume = engine.scene().create(tag);
        volume.setTag(tag);
        auto& box = volume.add<BoxCollider>();
        box.setTrigger(true);
        touch(box);
    }
    engine.runFrames(150);
    EXPECT_FALSE(respawnAsked());
}

TEST_F(RoofSensor, PausedTimeDoesNotCount) {
    touch(*ground);
    engine.runFrames(50);
    sensor->Pause();
    engine.runFrames(200);
    EXPECT_FALSE(respawnAsked());
    // The sensor is resumed through its flag. One second had counted before the pause and 52
    // frames add 1.04 s, which passes two seconds only if the earlier second was kept.
    sensor->b_Pause = false;
    engine.runFrames(52);
    EXPECT_TRUE(respawnAsked());
}

TEST_F(RoofSensor, ADisabledRoofVolumeStartsNothing) {
    // The event below is still delivered, so it is the sensor that has to notice that its own
    // volume is disabled.
    sensor->boxCollider->setEnabled(false);
    touch(*ground);
    engine.runFrames(150);
    EXPECT_FALSE(respawnAsked());
}

}  // namespace
}  // namespace tarmac::test
