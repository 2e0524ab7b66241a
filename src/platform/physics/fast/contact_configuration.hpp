#pragma once
// The collision set-up of the physics world: Bullet's default one, with the fast paths' contact
// algorithms registered for the pairs they serve where the world's settings have them on.
// Private to the physics layer.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/physics/fast_paths.hpp"

namespace tarmac::physics_detail {

// Bullet's default configuration with, where `paths` has them:
//  - triangle_contacts: capsule-triangle and box-triangle algorithms (both argument orders, for
//    contacts and for closest-point queries; triangle_contacts.hpp);
//  - compound_mesh: a compound against a mesh in one pass over the triangles (contacts only;
//    compound_mesh.hpp).
// The cases they do not settle are handed to the create function Bullet would have used.
class ContactConfiguration final : public btDefaultCollisionConfiguration {
public:
    explicit ContactConfiguration(const PhysicsFastPaths& paths = PhysicsFastPaths::allOn());
    ~ContactConfiguration() override;

    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;
    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleTriangle_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleCapsule_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleTriangleClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleCapsuleClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxTriangle_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxTriangleClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> triangleBoxClosest_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> compoundMesh_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> meshCompound_;
};

// The world's configuration: Bullet's own default one when no contact path is on.
std::unique_ptr<btCollisionConfiguration> makeCollisionConfiguration(const PhysicsFastPaths& paths);

}  // namespace tarmac::physics_detail
