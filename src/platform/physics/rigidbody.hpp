#pragma once
// A rigid body: gives its object mass and lets the physics world move it. Its shape is made
// of the solid colliders on its object and on descendants that have no Rigidbody of their
// own. After each step the body writes its pose to the object's transform; when game code
// moves the transform between steps (a teleport), the body follows.
//
// The body's own frame is its centre of mass; positions and rotations read and written here
// are those of the object (its transform origin), as game code sees it.
#include <cstdint>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

namespace physics_detail {
struct BodyState;
class WorldImpl;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, over the step
    Acceleration,    // ignores mass, over the step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // ignores mass, at once
};

// World axes along which the solver may not move or turn a body (combine with |).
struct RigidbodyConstraints {
    static constexpr std::uint8_t None = 0;
    static constexpr std::uint8_t FreezePositionX = 1 << 0;
    static constexpr std::uint8_t FreezePositionY = 1 << 1;
    static constexpr std::uint8_t FreezePositionZ = 1 << 2;
    static constexpr std::uint8_t FreezeRotationX = 1 << 3;
    static constexpr std::uint8_t FreezeRotationY = 1 << 4;
    static constexpr std::uint8_t FreezeRotationZ = 1 << 5;
    static constexpr std::uint8_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr std::uint8_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
};

class Rigidbody : public Component {
    TARMAC_COMPONENT(Rigidbody)

    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    static void describe(FieldList<Rigidbody>& f) {
        f.field<&Rigidbody::mass_>("mass");
        f.field<&Rigidbody::drag_>("drag");
        f.field<&Rigidbody::angularDrag_>("angularDrag");
        f.field<&Rigidbody::useGravity_>("useGravity");
        f.field<&Rigidbody::isKinematic_>("isKinematic");
    }

    float mass() const { return mass_; }
    void setMass(float mass);
    // Velocity damping per second (0: none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body is moved only by game code (movePosition, or its transform) and
    // pushes dynamic bodies without being pushed.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    std::uint8_t constraints() const { return constraints_; }
    void setConstraints(std::uint8_t constraints);

    // World velocity of the centre of mass, and angular velocity in radians per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    // Velocity of the body at a world point.
    Vec3 getPointVelocity(Vec3 worldPoint) const;

    // The object's pose as the body has it.
    Vec3 position() const;
    Quat rotation() const;
    // Dynamic bodies are placed at once, keeping their velocity; kinematic bodies move there
    // during the next step, pushing what is in the way.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    // Centre of mass in the object's local axes; by default the middle of the colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    // Bodies never fall asleep by themselves; sleep() parks one until it is woken or hit.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // True while the body is part of the physics world.
    bool inWorld() const { return state_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::WorldImpl;
    friend struct physics_detail::BodyState;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::uint8_t constraints_ = RigidbodyConstraints::None;
    // Centre of mass in local axes: set by game code, or else the middle of the colliders.
    Vec3 centerOfMass_{0};
    bool customCenterOfMass_ = false;
    // Runtime state in the physics world; never copied with the component.
    std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace tarmac
