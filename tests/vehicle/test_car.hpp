#pragma once
// The vehicle tests' fixture and world (physics, the scripted input device, a settings store and silent
// sound, at 50 frames a second), flat static grounds, and a compact test car built in code:
// a body with a Rigidbody and a BoxCollider, four ray-cast wheel origins, the drive point,
// the nose point, visible wheels and the three sounds.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::vehicle_test {

inline constexpr float kStep = 0.02f;
inline constexpr int kCarLayer = 8;
inline constexpr int kFramesPerSecond = 50;

// A second of silence at a low rate: enough for sources to play.
inline std::shared_ptr<const AudioClip> silentClip() {
    return std::make_shared<const AudioClip>("silence", 1, 8000, std::vector<float>(8000, 0.0f));
}

struct TestCar {
    SceneObject* root = nullptr;
    CarController* car = nullptr;
    Rigidbody* body = nullptr;
    AudioSource* engineSound = nullptr;
    AudioSource* skidSound = nullptr;
    AudioSource* impactSound = nullptr;
    std::array<SceneObject*, 4> rays{};
    std::array<SceneObject*, 4> wheelGroups{};  // parents of the visible wheels

    Vec3 position() const { return root->transform().position(); }
    Vec3 velocity() const { return body->velocity(); }
    float speed() const { return glm::length(body->velocity()); }
    // Forward speed in the car's own axes.
    float forwardSpeed() const { return root->transform().inverseTransformDirection(body->velocity()).z; }
    float heading() const { return root->transform().eulerAngles().y; }
};

// What the test car template may vary.
struct CarOptions {
    Vec3 position{0, 0.16f, 0};
    Quat rotation{1, 0, 0, 0};
    bool cpu = false;
    bool initInputs = false;  // read bindings from the store at start
    int playerNumber = 1;
    std::string tag = "Car";
};

class TestWorld : public test::World {
public:
    explicit TestWorld(test::StoreIn store = test::StoreIn::Memory)
        : World({.step = kStep, .seed = 7, .store = store, .ui = false}) {}

    std::shared_ptr<const AudioClip> clip = silentClip();

    // A flat static triangle grid in the y = height plane, cells of one unit.
    SceneObject& meshGround(std::string name = "Ground", int cellsPerSide = 200, float height = 0,
                            std::string tag = "Untagged") {
        auto mesh = std::make_shared<TriangleMesh>();
        const float half = cellsPerSide * 0.5f;
        for (int z = 0; z <= cellsPerSide; ++z)
            for (int x = 0; x <= cellsPerSide; ++x) mesh->vertices.push_back({x - half, height, z - half});
        const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cellsPerSide + 1) + x); };
        for (int z = 0; z < cellsPerSide; ++z)
            for (int x = 0; x < cellsPerSide; ++x) {
                mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
                mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
            }
        SceneObject& o = scene().create(std::move(name));
        o.setTag(std::move(tag));
        o.add<MeshCollider>().setMesh(mesh);
        return o;
    }

    // A static box centred on `centre` (its top face at centre.y + size.y / 2).
    SceneObject& box(std::string name, Vec3 centre, Vec3 size,
                        std::string tag = "Untagged") {
        SceneObject& o = scene().create(std::move(name));
        o.setTag(std::move(tag));
        o.transform().setPosition(centre);
        o.add<BoxCollider>().setSize(size);
        return o;
    }

    static SceneObject& child(SceneObject& parent, std::string name, Vec3 local) {
        SceneObject& o = parent.addChild(std::move(name));
        o.transform().setLocalPosition(local);
        o.setLayer(kCarLayer);
        return o;
    }

    AudioSource& sound(SceneObject& o, bool mute) {
        auto& s = o.add<AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.mute = mute;
        s.playOnAwake = false;
        return s;
    }

    // Builds the car outside the scene, sets every reference, then brings it to life.
    TestCar spawnCar(const CarOptions& options = {}) {
        auto root = std::make_unique<SceneObject>("Car");
        root->setTag(options.tag);
        root->setLayer(kCarLayer);
        root->transform().setPosition(options.position);
        root->transform().setRotation(options.rotation);
        TestCar t;
        t.root = root.get();

        t.body = &root->add<Rigidbody>();
        t.body->setMass(10);
        t.impactSound = &sound(*root, false);

        SceneObject& body = child(*root, "Body", Vec3(0, 0.14f, 0));
        body.add<BoxCollider>().setSize(Vec3(0.6f, 0.12f, 1.2f));
        SceneObject& group = child(*root, "Grp_BodyPlusBlobShadow", Vec3(0));
        SceneObject& drivePoint = child(*root, "t_ApplyForce", Vec3(0));
        SceneObject& nose = child(*root, "Front", Vec3(0, 0.1f, 0.65f));
        SceneObject& engineObject = child(*root, "a_Engine", Vec3(0));
        t.engineSound = &sound(engineObject, true);
        SceneObject& skidObject = child(*root, "a_Skid", Vec3(0));
        t.skidSound = &sound(skidObject, true);

        auto& car = root->add<CarController>();
        const std::array<Vec3, 4> corners{Vec3(0.3f, 0, 0.45f), Vec3(-0.3f, 0, 0.45f), Vec3(0.3f, 0, -0.45f),
                                          Vec3(-0.3f, 0, -0.45f)};
        const std::array<const char*, 4> names{"FR", "FL", "RR", "RL"};
        car.RayCastWheels.clear();
        for (std::size_t i = 0; i < 4; ++i) {
            t.rays[i] = &child(*root, std::string("Ray_") + names[i], corners[i]);
            car.RayCastWheels.emplace_back(t.rays[i]);
            // The wheel group sits low enough for the skid rays to reach the ground.
            t.wheelGroups[i] = &child(*root, std::string("Grp_Wheel_") + names[i], corners[i] + Vec3(0, -0.05f, 0));
            SceneObject& steer = child(*t.wheelGroups[i], std::string("Wheel_X_") + names[i], Vec3(0));
            SceneObject& spin = child(steer, std::string("Wheel_Z_") + names[i], Vec3(0));
            car.Wheel_X_Rotate[i] = &steer;
            car.Wheel_Z_Rotate[i] = &spin;
        }

        LayerMask everythingButCars = LayerMask::all();
        everythingButCars.value &= ~(1u << kCarLayer);
        car.myLayerMask = everythingButCars;
        car.curveRotation = Curve::constant(1);
        car.curveAcceleration = Curve::linear(0, 0.3f, 1, 1);
        car.curve_01 = Curve::constant(1);
        car.playerNumber = options.playerNumber;
        car.springConstant = 1000;
        car.damperConstant = 30;
        car.restLength = 0.15f;
        car.dis = 0.2f;
        car.offsetWheelFront = 0.05f;
        car.offsetWheelRear = 0.05f;
        car.eulerAngleVelocity = Vec3(0, 90, 0);
        car.t_ApplyForce = &drivePoint;
        car.frontCapsuleCollider = &nose;
        car.audio_ = t.engineSound;
        car.objSkid_Sound = t.skidSound;
        car.obj_CarImpact_Sound = t.impactSound;
        car.BodyCollider = &body;
        car.Grp_BodyPlusBlobShadow = &group;
        car.b_AutoAcceleration = options.cpu;
        car.b_InitInputWhenGameStart = options.initInputs;
        t.car = &car;

        scene().adopt(std::move(root));
        return t;
    }

    // Player 1's factory bindings: keyboard arrows and H, pad axis 1 shared for steering,
    // separate throttle (6) and brake (5) axes.
    void storeFactoryBindings(int player = 1) {
        using namespace keys;
        SettingsStore& store = this->store();
        store.setString(binding(player, device::Desktop, action::Left), "LeftArrow");
        store.setString(binding(player, device::Desktop, action::Right), "RightArrow");
        store.setString(binding(player, device::Desktop, action::Acceleration), "UpArrow");
        store.setString(binding(player, device::Desktop, action::Break), "DownArrow");
        store.setString(binding(player, device::Desktop, action::Respawn), "H");
        store.setString(binding(player, device::Pad, action::Left), "Joystick1Axis1");
        store.setString(binding(player, device::Pad, action::Right), "Joystick1Axis1");
        store.setString(binding(player, device::Pad, action::Acceleration), "Joystick1Axis6");
        store.setString(binding(player, device::Pad, action::Break), "Joystick1Axis5");
        store.setString(binding(player, device::Pad, action::Respawn), "Joystick1Button19");
    }
};

// The vehicle tests' fixture: the store in a fresh directory, as on a player's disk.
class CarTest : public ::testing::Test, public TestWorld {
protected:
    CarTest() : TestWorld(test::StoreIn::TempDir) {}
};

}  // namespace tarmac::vehicle_test
