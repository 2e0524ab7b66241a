/*
 * Chooses which create function Bullet uses for a pair of shape types, putting the fast paths
 * ahead of Bullet's own. The constructor fills one slot per ordered pair for each path that is
 * switched on and leaves the others null. The two lookups, one for contacts and one for
 * closest-point queries, return the matching slot, or ask the base class when it is null or the
 * pair has none. Bullet's dispatcher copies the answers as raw pointers when it is built, so the
 * configuration must outlive it.
 */
#include "platform/physics/fast/contact_configuration.hpp"

#include "platform/physics/fast/compound_mesh.hpp"
#include "platform/physics/fast/triangle_contacts.hpp"

namespace tarmac::physics_detail {
namespace {

// A registered function, or null to fall through to Bullet's.
btCollisionAlgorithmCreateFunc* registered(const std::unique_ptr<btCollisionAlgorithmCreateFunc>& f) { return f.get(); }

}  // namespace

ContactConfiguration::ContactConfiguration(const PhysicsFastPaths& paths) {
    using Base = btDefaultCollisionConfiguration;
    using Convex = TriangleConvex;
    if (paths.triangleContacts) {
        const auto make = [this](Convex convex, int convexType, bool closest, bool swapped) {
            // The fallback is looked up in the same order as the pair it will serve: a swapped
            // capsule asks for (triangle, capsule), so it can take over with the bodies as they
            // come.
            const int first = swapped ? TRIANGLE_SHAPE_PROXYTYPE : convexType;
            const int second = swapped ? convexType : TRIANGLE_SHAPE_PROXYTYPE;
            // The lookups are qualified with Base to bypass this class's overrides, which would
            // look in the slots being filled here.
            btCollisionAlgorithmCreateFunc* fallback = closest ? Base::getClosestPointsAlgorithmCreateFunc(first, second)
                                                               : Base::getCollisionAlgorithmCreateFunc(first, second);
            return makeTriangleContactCreateFunc(convex, swapped, fallback);
        };
        capsuleTriangle_ = make(Convex::Capsule, CAPSULE_SHAPE_PROXYTYPE, false, false);
        triangleCapsule_ = make(Convex::Capsule, CAPSULE_SHAPE_PROXYTYPE, false, true);
        capsuleTriangleClosest_ = make(Convex::Capsule, CAPSULE_SHAPE_PROXYTYPE, true, false);
        triangleCapsuleClosest_ = make(Convex::Capsule, CAPSULE_SHAPE_PROXYTYPE, true, true);
        boxTriangle_ = make(Convex::Box, BOX_SHAPE_PROXYTYPE, false, false);
        triangleBox_ = make(Convex::Box, BOX_SHAPE_PROXYTYPE, false, true);
        boxTriangleClosest_ = make(Convex::Box, BOX_SHAPE_PROXYTYPE, true, false);
        triangleBoxClosest_ = make(Convex::Box, BOX_SHAPE_PROXYTYPE, true, true);
    }
    // Compounds' members against meshes: the per-triangle general solver, with the member first,
    // as Bullet's convex-concave algorithm runs it.
    btCollisionAlgorithmCreateFunc* capsuleGeneral =
        Base::getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE);
    // Qualified for the same reason: with the triangle path on, boxTriangle_ is already set, and
    // the override would return it in place of Bullet's general solver.
    btCollisionAlgorithmCreateFunc* boxGeneral =
        Base::getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE);
    // Independent of the switch above: with triangleContacts off, the compound path is still
    // registered, but its members skip the exact tests.
    if (paths.compoundMesh) {
        compoundMesh_ = makeCompoundMeshCreateFunc(
            false, Base::getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE),
            boxGeneral, capsuleGeneral, paths.triangleContacts);
        // Only the outer pair is reversed here; the two per-triangle solvers stay member first.
        meshCompound_ = makeCompoundMeshCreateFunc(
            true, Base::getCollisionAlgorithmCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE),
            boxGeneral, capsuleGeneral, paths.triangleContacts);
    }
}

// Members are destroyed before the base class, so the Bullet functions they hold as fallbacks
// outlive them.
ContactConfiguration::~ContactConfiguration() = default;

btCollisionAlgorithmCreateFunc* ContactConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) {
    btCollisionAlgorithmCreateFunc* f = nullptr;
    if (proxyType0 == CAPSULE_SHAPE_PROXYTYPE && proxyType1 == TRIANGLE_SHAPE_PROXYTYPE) f = registered(capsuleTriangle_);
    else if (proxyType0 == TRIANGLE_SHAPE_PROXYTYPE && proxyType1 == CAPSULE_SHAPE_PROXYTYPE) f = registered(triangleCapsule_);
    else if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == TRIANGLE_SHAPE_PROXYTYPE) f = registered(boxTriangle_);
    else if (proxyType0 == TRIANGLE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE) f = registered(triangleBox_);
    else if (proxyType0 == COMPOUND_SHAPE_PROXYTYPE && proxyType1 == TRIANGLE_MESH_SHAPE_PROXYTYPE) f = registered(compoundMesh_);
    else if (proxyType0 == TRIANGLE_MESH_SHAPE_PROXYTYPE && proxyType1 == COMPOUND_SHAPE_PROXYTYPE) f = registered(meshCompound_);
    // The qualified call is essential, as an unqualified one would call this override again
    // without end.
    return f ? f : btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

btCollisionAlgorithmCreateFunc* ContactConfiguration::getClosestPointsAlgorithmCreateFunc(int proxyType0,
                                                                                          int proxyType1) {
    // Compound and mesh pairs have no slot here, so their closest-point queries go to Bullet.
    btCollisionAlgorithmCreateFunc* f = nullptr;
    if (proxyType0 == CAPSULE_SHAPE_PROXYTYPE && proxyType1 == TRIANGLE_SHAPE_PROXYTYPE) f = registered(capsuleTriangleClosest_);
    else if (proxyType0 == TRIANGLE_SHAPE_PROXYTYPE && proxyType1 == CAPSULE_SHAPE_PROXYTYPE) f = registered(triangleCapsuleClosest_);
    else if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == TRIANGLE_SHAPE_PROXYTYPE) f = registered(boxTriangleClosest_);
    else if (proxyType0 == TRIANGLE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE) f = registered(triangleBoxClosest_);
    return f ? f : btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(proxyType0, proxyType1);
}

std::unique_ptr<btCollisionConfiguration> makeCollisionConfiguration(const PhysicsFastPaths& paths) {
    // Either switch alone is enough to need the custom class, whose unused slots then stay null.
    if (!paths.triangleContacts && !paths.compoundMesh)
        return std::make_unique<btDefaultCollisionConfiguration>();
    return std::make_unique<ContactConfiguration>(paths);
}

}  // namespace tarmac::physics_detail
