// Every car the grid slots may pick, as the data layer builds it from content/: complete, with
// every part the car, its drivers, the race session and the effects look up by name.
#include <algorithm>
#include <string>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "ai/check_other_car_collision.hpp"
#include "content_world.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/trail_renderer.hpp"
#include "race/check_car_on_his_back.hpp"
#include "vehicle/impact.hpp"
#include "vehicle/kvr_skid.hpp"
#include "vehicle/slow_down_car.hpp"

namespace tarmac::content_test {
namespace {

// Lines of the log at warning level or above about one of the car files.
std::vector<std::string> carFileProblems(const Log& log) {
    // These are matched as plain substrings of a log line: "cars/" covers every file in a folder
    // of that name, while the other entries each cover one template that the cars share.
    static const char* const kFiles[] = {"cars/", "templates/CarChassis.json", "templates/InventoryCar.json",
                                         "templates/SkidTrail.json", "templates/RespawnCloud.json"};
    std::vector<std::string> out;
    // A line is added once for each fragment it contains, so a message naming two of the files
    // appears twice. That does no harm, as the caller only compares the result with an empty list.
    for (const LogLine& l : log.lines())
        for (const char* file : kFiles)
            if (l.level >= LogLevel::Warning && l.text.find(file) != std::string::npos) out.push_back(l.text);
    return out;
}

class CarDataTest : public ContentWorld {};

TEST_F(CarDataTest, EverySlotOffersAtLeastFourCarsAndTheTemplatesLoadCleanly) {
    // Loading comes first because the log check at the end can only report files that have been
    // read by then.
    templates().loadAll();
    const SceneObject* data = templates().find("InventoryCar");
    ASSERT_NE(data, nullptr);
    const InventoryCar* inventory = data->get<InventoryCar>();
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->inventoryItem.size(), 4u) << "one car list per grid slot of a four-car race";
    for (std::size_t slot = 0; slot < inventory->inventoryItem.size(); ++slot) {
        const auto& cars = inventory->inventoryItem[slot].Cars;
        EXPECT_GE(cars.size(), 4u) << "slot " << slot;
        // An empty entry has to fail here, because shippedCarNames() skips empty entries and the
        // name comparison below would not notice one.
        for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_TRUE(cars[i]) << "slot " << slot << " entry " << i;
    }
    EXPECT_TRUE(inventory->b_Countdown);
    // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
    // offending log lines.
    EXPECT_EQ(carFileProblems(engine.log()), std::vector<std::string>{});
    // Order counts: names are gathered slot by slot and kept at their first appearance. A car
    // added to the content but not to kShippedCars fails here, which keeps the parameterised tests
    // running over every car.
    EXPECT_EQ(shippedCarNames(templates()), kShippedCars);
}

// ---- One car ---------------------------------------------------------------------------------

class CarTemplateTest : public ContentWorld, public ::testing::WithParamInterface<std::string> {
protected:
    // The template itself, not a spawned copy, so the tests see the authored state, such as lists
    // that are still empty and a driver that is still off. Const keeps a test from changing it.
    const SceneObject* car = nullptr;
    const CarController* controller = nullptr;

    // A fatal failure in SetUp makes the framework skip the test body, so the tests use both
    // pointers without checking them again.
    void SetUp() override {
        car = templates().find(GetParam());
        ASSERT_NE(car, nullptr) << GetParam();
        controller = car->get<CarController>();
        ASSERT_NE(controller, nullptr);
    }

    // True when `part` lies in this car's tree.
    bool inCar(const SceneObject* part) const {
        // The walk starts at the part itself, so the root counts as being in the car, and a null
        // part gives false. A reference that leads into another template ends at a different root
        // and also gives false.
        for (const SceneObject* o = part; o; o = o->parent())
            if (o == car) return true;
        return false;
    }
    // Gives the first match with parents visited before their children, or nullptr when nothing
    // has that name. The visit does not stop early, so the test on `found` is what keeps a later
    // namesake from replacing the first.
    const SceneObject* named(std::string_view name) const {
        const SceneObject* found = nullptr;
        visit(*car, [&](const SceneObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    // The callable is handed down as an lvalue, so a single object with its captured state serves
    // the whole tree.
    template <class F>
    static void visit(const SceneObject& o, F&& f) {
        f(o);
        for (const auto& c : o.children()) visit(*c, f);
    }
    // Position of a part in the car's own axes (the template's root stands at the origin).
    static Vec3 local(const SceneObject& part) {
        // Sums the offsets from the part up to, but not including, the root: a wheel at x 0.05
        // under a group at x 0.2 gives 0.25. Rotation and scale are not applied, so the result
        // holds for parts whose parent groups have neither.
        Vec3 p(0);
        for (const SceneObject* o = &part; o && o->parent(); o = o->parent()) p += o->transform().localPosition();
        return p;
    }
};

TEST_P(CarTemplateTest, IsATaggedCarWithABodyAndTheDriversOfEveryKindOfCar) {
    EXPECT_EQ(car->tag(), "Car");
    EXPECT_NE(car->get<Rigidbody>(), nullptr);
    EXPECT_GT(car->get<Rigidbody>()->mass(), 0);
    EXPECT_NE(car->get<CarAI>(), nullptr);
    EXPECT_FALSE(car->get<CarAI>()->enabled()) << "the race set-up decides who drives";
    EXPECT_NE(car->get<CarPathFollow>(), nullptr);
    const auto* handOff = car->get<CheckOtherCarCollision>();
    ASSERT_NE(handOff, nullptr);
    // The reference must lead to the driver on this same car, not merely to some driver.
    EXPECT_EQ(handOff->car.get(), car->get<CarAI>());
    EXPECT_NE(car->get<impact>(), nullptr);
    EXPECT_NE(car->get<KVR_Skid>(), nullptr);
}

TEST_P(CarTemplateTest, HasFourRayCastWheelsFrontRightFrontLeftThenTheRear) {
    ASSERT_EQ(controller->RayCastWheels.size(), 4u);
    std::array<Vec3, 4> at{};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(controller->RayCastWheels[i]) << "wheel " << i;
        EXPECT_TRUE(inCar(controller->RayCastWheels[i].get()));
        at[i] = local(*controller->RayCastWheels[i]);
    }
    EXPECT_GT(at[0].x, 0) << "entry 0 is the front right wheel";
    EXPECT_LT(at[1].x, 0) << "entry 1 is the front left wheel";
    // One comparison orders all four front and rear pairs: with fronts at 0.30 and 0.31 and rears
    // at -0.29 and -0.30, the rearmost front 0.30 is compared with the foremost rear -0.29. Which
    // of entries 2 and 3 is the left one is not fixed here.
    EXPECT_GT(std::min(at[0].z, at[1].z), std::max(at[2].z, at[3].z)) << "entries 0 and 1 are the front wheels";
    EXPECT_FLOAT_EQ(at[0].z, at[1].z);
    EXPECT_GT(controller->dis, controller->restLength) << "the rays reach beyond the rest length";
    EXPECT_GT(controller->springConstant, 0);
    EXPECT_GT(controller->damperConstant, 0);
}

TEST_P(CarTemplateTest, EveryWheelIsVisibleAndEveryPerWheelListHasFourEntries) {
    ASSERT_EQ(controller->Wheel_X_Rotate.size(), 4u);
    ASSERT_EQ(controller->Wheel_Z_Rotate.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(controller->Wheel_X_Rotate[i]) << i;
        ASSERT_TRUE(controller->Wheel_Z_Rotate[i]) << i;
        EXPECT_EQ(controller->Wheel_Z_Rotate[i]->parent(), controller->Wheel_X_Rotate[i].get())
            << "the spinning wheel rides on its steering and travel object";
        EXPECT_NE(controller->Wheel_X_Rotate[i]->parent(), car) << "skid marks hang under the wheel's group";
        EXPECT_NE(controller->Wheel_Z_Rotate[i]->getInChildren<render::MeshRenderer>(true), nullptr) << i;
        EXPECT_LT(controller->Wheel_X_Rotate[i]->transform().localPosition().y, 0)
            << "authored at its lowest place, below its group";
    }
    EXPECT_TRUE(controller->Wheel_X_RefLocalPosition.empty()) << "filled when the car is created";
    // These lists run parallel to RayCastWheels, one entry per wheel, so their length has to be
    // right in the template already.
    for (const auto* list : {&controller->springforce2, &controller->damperForce2, &controller->previous_Length2,
                             &controller->current_Length2, &controller->springVelocity2})
        EXPECT_EQ(list->size(), 4u);
    EXPECT_GE(controller->tmpAngle.size(), 2u);
}

TEST_P(CarTemplateTest, CurvesBodyGroupDrivePointAndSoundsAreSet) {
    EXPECT_FALSE(controller->curveRotation.empty());
    EXPECT_FALSE(controller->curveAcceleration.empty());
    EXPECT_FALSE(controller->curve_01.empty());
    // A curve whose keys are all zero is not empty and would pass the check above, so its middle
    // is sampled as well.
    EXPECT_GT(controller->curve_01.evaluate(0.5f), 0) << "the suspension blend must move";
    EXPECT_GT(controller->curveAcceleration.evaluate(0), 0) << "throttle pulls from the first step";
    ASSERT_TRUE(controller->Grp_BodyPlusBlobShadow);
    EXPECT_NE(controller->Grp_BodyPlusBlobShadow->get<render::BlobShadow>(), nullptr);
    EXPECT_NE(controller->Grp_BodyPlusBlobShadow->getInChildren<render::MeshRenderer>(), nullptr);
    EXPECT_TRUE(controller->t_ApplyForce && inCar(controller->t_ApplyForce.get()));
    ASSERT_TRUE(controller->audio_);
    EXPECT_TRUE(controller->audio_->loop);
    EXPECT_TRUE(controller->audio_->mute) << "silent in a menu preview; a race unmutes it";
    EXPECT_NE(controller->audio_->clip, nullptr);
    ASSERT_TRUE(controller->objSkid_Sound);
    // The name is checked besides the reference, since renaming the object in the template would
    // leave the reference valid but break a lookup by name.
    EXPECT_EQ(controller->objSkid_Sound->object().name(), "a_Skid") << "the skid marks follow the same sound";
    EXPECT_TRUE(controller->objSkid_Sound->mute);
    EXPECT_NE(controller->objSkid_Sound->clip, nullptr);
    ASSERT_TRUE(controller->obj_CarImpact_Sound);
    EXPECT_EQ(&controller->obj_CarImpact_Sound->object(), car) << "the impact reaction plays the root's source";
    // A lookup by type on the root must find the very source the controller holds; a second source
    // on the root could make the two differ.
    EXPECT_EQ(car->get<AudioSource>(), controller->obj_CarImpact_Sound.get());
    EXPECT_NE(controller->obj_CarImpact_Sound->clip, nullptr);
    EXPECT_FALSE(controller->obj_CarImpact_Sound->playOnAwake);
}

TEST_P(CarTemplateTest, CollidersAndTheRoofSensorAreInPlace) {
    // The loop holds pointers to the controller's references, so `*part` is the reference and
    // `(*part)->` reaches the object. A missing part ends the test before anything is read from
    // it.
    for (const auto* part : {&controller->BodyCollider, &controller->Capsule_Front, &controller->Capsule_Rear}) {
        ASSERT_TRUE(*part);
        const Collider* collider = (*part)->get<Collider>();
        ASSERT_NE(collider, nullptr) << (*part)->name();
        EXPECT_FALSE(collider->isTrigger());
        // The CPU drivers' side rays and the respawn check read the tag of the part hit.
        EXPECT_EQ((*part)->tag(), "Car") << (*part)->name();
        // If one of these were the root, switching it off would take the whole car with it.
        EXPECT_NE((*part).get(), car) << "switched off on their own during a respawn";
    }
    // The loop above accepts a collider of any shape; the two ends must be capsules in particular.
    EXPECT_NE(controller->Capsule_Front->get<CapsuleCollider>(), nullptr);
    EXPECT_NE(controller->Capsule_Rear->get<CapsuleCollider>(), nullptr);
    ASSERT_TRUE(controller->ColliderCarOnBack);
    // As a trigger the roof sensor reports an overlap without holding the car up, unlike the three
    // solid parts above.
    EXPECT_TRUE(controller->ColliderCarOnBack->isTrigger());
    const auto* roof = controller->ColliderCarOnBack->object().get<CheckCarOnHisBack>();
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->carController.get(), controller);
    // Being higher than the body in the car's own axes puts the sensor underneath once the car
    // lies on its back.
    EXPECT_GT(local(controller->ColliderCarOnBack->object()).y, local(*controller->BodyCollider).y);
}

TEST_P(CarTemplateTest, TheNamedPointsOfTheCameraDriversAndSensorsExist) {
    EXPECT_TRUE(controller->camTarget && inCar(controller->camTarget.get()));
    EXPECT_TRUE(controller->pivotCarSelection && inCar(controller->pivotCarSelection.get()));
    ASSERT_TRUE(controller->frontCapsuleCollider);
    // Comparing with the right front wheel is enough, as the wheel test requires both front wheels
    // to share the same z.
    EXPECT_GT(local(*controller->frontCapsuleCollider).z, local(*controller->RayCastWheels[0]).z) << "at the nose";

    const auto* driver = car->get<CarAI>();
    ASSERT_TRUE(driver->obj_pivotCheckCarCollisionFrontRight);
    ASSERT_TRUE(driver->obj_pivotCheckCarCollisionRearRight);
    const Vec3 front = local(*driver->obj_pivotCheckCarCollisionFrontRight);
    const Vec3 rear = local(*driver->obj_pivotCheckCarCollisionRearRight);
    // Both points lie on the right flank with the front one ahead, so a mirrored or swapped pair
    // fails here.
    EXPECT_GT(front.x, 0);
    EXPECT_GT(rear.x, 0);
    EXPECT_GT(front.z, rear.z);
    EXPECT_FALSE(driver->curveOvaidObstacle.empty());
    // An empty mask would pass the next check while seeing nothing at all, so it is ruled out
    // first.
    EXPECT_NE(driver->myLayerMask.value, 0u);
    // Each layer is one bit of the mask: for a car on layer 8 the tested bit is 1 << 8 = 256, and
    // the result is zero only when the mask leaves that layer out.
    EXPECT_EQ(driver->myLayerMask.value & (1u << car->layer()), 0u) << "obstacle rays do not see cars' own parts";
    // With the car layer in the mask, a wheel ray could take the car's own colliders for the
    // ground.
    EXPECT_EQ(controller->myLayerMask.value & (1u << car->layer()), 0u) << "wheel rays do not see the car layer";

    const SceneObject* sensor = named("Front_Ray_SlowCar");
    ASSERT_NE(sensor, nullptr);
    // Climbs two levels and the next line climbs the third, giving root, group, group, sensor. A
    // sensor placed too high yields a null pointer on the way, which fails the comparison instead
    // of being dereferenced.
    const SceneObject* third = sensor->parent() ? sensor->parent()->parent() : nullptr;
    EXPECT_EQ(third ? third->parent() : nullptr, car) << "the slow-down sensor sits three levels below the root";
    const auto* slow = sensor->get<SlowDownCar>();
    ASSERT_NE(slow, nullptr);
    EXPECT_TRUE(slow->refObj);
    EXPECT_GT(slow->rayDistance, 0);
    // The 0.1 is a margin on top of the sensor's height: a sensor 0.2 above the root's origin
    // needs a SpringHeight greater than 0.3.
    EXPECT_LT(local(*sensor).y + 0.1f, controller->SpringHeight) << "its down ray must reach the ground at rest";
}

TEST_P(CarTemplateTest, SkidMarksAndTheRespawnCloudComeFromTemplates) {
    const auto* skid = car->get<KVR_Skid>();
    // The trail is looked up on the object that the skid component refers to, not among the car's
    // children.
    ASSERT_TRUE(skid->ObjTrail);
    const auto* trail = skid->ObjTrail->get<render::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->alignment, render::TrailAlignment::Flat);
    ASSERT_TRUE(controller->RespawnCloud);
    EXPECT_NE(controller->RespawnCloud->get<render::ParticleSystem>(), nullptr);
    EXPECT_EQ(controller->RespawnCloud->tag(), "ParticleSystem") << "frozen by the pause";
}

// The car's name becomes the suffix of each test's name, so a failure shows which car it concerns.
// The framework accepts only letters, digits and underscores there and needs each name to be
// unique, which limits what a new car may be called.
INSTANTIATE_TEST_SUITE_P(ShippedCars, CarTemplateTest, ::testing::ValuesIn(kShippedCars),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarmac::content_test
