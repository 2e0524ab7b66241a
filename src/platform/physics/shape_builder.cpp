// Bullet shapes from the colliders' own descriptions, scaled by the object's lossy scale.
// Triangle meshes get one search tree per mesh, shared by every collider that uses it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/detail/bullet_world.hpp"

namespace tarmac::physics_detail {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "mesh vertices are handed to Bullet as packed floats");

// Floor for scaled sizes, so that an object with zero scale on an axis still gets a shape with
// some thickness.
constexpr float kMinimumSize = 1e-4f;
constexpr float kPi = std::numbers::pi_v<float>;

float largest(Vec3 v) { return std::max({v.x, v.y, v.z}); }
float smallest(Vec3 v) { return std::min({v.x, v.y, v.z}); }

// Must pass before the mesh goes to Bullet, which follows the indices without checking them. Seven
// indices are refused, and so is index 4 in a mesh of 4 vertices.
bool validMesh(const TriangleMesh& mesh, const std::string& owner, Log& log) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        log.error("MeshCollider on " + owner + ": the mesh needs three indices per triangle and at least one triangle");
        return false;
    }
    const std::size_t n = mesh.vertices.size();
    if (std::any_of(mesh.indices.begin(), mesh.indices.end(), [n](std::uint32_t i) { return i >= n; })) {
        log.error("MeshCollider on " + owner + ": a triangle index points past the " + std::to_string(n) + " vertices");
        return false;
    }
    return true;
}

}  // namespace

// Meshes are matched by pointer, not by content, so two equal meshes get two trees. The cache
// holds weak references: a tree lives as long as some collider link uses it, and expired entries
// are dropped at the next miss.
std::shared_ptr<MeshData> WorldImpl::meshData(const std::shared_ptr<const TriangleMesh>& mesh) {
    for (const auto& weak : meshes_)
        if (auto data = weak.lock(); data && data->source == mesh) return data;
    std::erase_if(meshes_, [](const std::weak_ptr<MeshData>& w) { return w.expired(); });

    auto data = std::make_shared<MeshData>();
    // Bullet keeps raw pointers into the mesh's index and vertex buffers and copies neither, so
    // this reference must hold the mesh for as long as the shape exists.
    data->source = mesh;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->triangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array = std::make_unique<btTriangleIndexVertexArray>();
    data->array->addIndexedMesh(part, PHY_INTEGER);
    // The two flags ask for quantized bounds and for the tree to be built at once.
    data->shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
    meshes_.push_back(data);
    return data;
}

void WorldImpl::buildShape(ColliderLink& l) {
    const Collider& c = *l.collider;
    const ColliderShape s = c.shape();
    const Vec3 scale = glm::abs(c.transform().lossyScale());
    // The old shape goes before the mesh reference, since a scaled mesh shape points into the
    // shared one. From here l.shape is null, and stays so if the mesh is missing or invalid.
    l.ownShape.reset();
    l.mesh.reset();
    l.shape = nullptr;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Half extents of 0.5 at scale (2, 1, 0) give (1, 0.5, 0.0001). The margin is a fifth
            // of the smallest one, capped at 0.04, which is reached at 0.2.
            const Vec3 half = glm::max(glm::abs(s.halfExtents) * scale, Vec3(kMinimumSize));
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps the margin inside the box; a thin box needs a thin margin.
            box->setMargin(std::min(0.04f, 0.2f * smallest(half)));
            l.volume = 8.0f * half.x * half.y * half.z;
            l.ownShape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            const float r = std::max(std::abs(s.radius) * largest(scale), kMinimumSize);
            l.ownShape = std::make_unique<btSphereShape>(r);
            l.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.axis, 0, 2);
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            // The radius follows the larger scale across the axis, the height the scale along it.
            // For axis 1, radius 0.5, height 2 and scale (1, 2, 3), r is 1.5 and the straight part
            // 4 - 3 = 1. At scale (1, 1, 3) it would be negative, so it becomes 0 and leaves a
            // sphere.
            const float r = std::max(std::abs(s.radius) * std::max(scale[u], scale[v]), kMinimumSize);
            // Bullet counts the straight part only; the total height includes both caps.
            const float straight = std::max(0.0f, std::abs(s.height) * scale[axis] - 2.0f * r);
            if (axis == 0) l.ownShape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (axis == 1) l.ownShape = std::make_unique<btCapsuleShape>(r, straight);
            else l.ownShape = std::make_unique<btCapsuleShapeZ>(r, straight);
            // A cylinder plus two half spheres, which make one whole sphere.
            l.volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ColliderShape::Kind::Mesh: {
            // Set ahead of the early returns, so a failed rebuild does not keep the volume of an
            // earlier shape.
            l.volume = 0;
            if (!s.mesh) {
                log.warning("MeshCollider on " + c.object().name() + " has no mesh");
                return;
            }
            if (!validMesh(*s.mesh, c.object().name(), log)) return;
            l.mesh = meshData(s.mesh);
            // At unit scale the shared shape serves directly, without a wrapper. The return
            // matters: the last line would overwrite l.shape with the empty ownShape.
            if (scale == Vec3(1)) {
                l.shape = l.mesh->shape.get();
                return;
            }
            // The wrapper adds only the scale and reads the shared tree through a raw pointer, so
            // l.mesh has to outlive it.
            l.ownShape = std::make_unique<btScaledBvhTriangleMeshShape>(l.mesh->shape.get(), toBt(glm::max(scale, Vec3(kMinimumSize))));
            break;
        }
    }
    l.shape = l.ownShape.get();
}

}  // namespace tarmac::physics_detail
