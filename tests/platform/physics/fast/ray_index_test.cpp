// Fast path "ray_index", with and without its triangle grid: ray casts against bumpy meshes,
// rotated and scaled meshes, and moving bodies' primitive shapes, checked against a plain
// reference (every triangle tried in double precision, and the closed forms of the shapes),
// and against Bullet's own rayTest on the same worlds.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

// The ray index alone, with or without the triangle grid.
PhysicsFastPaths rayIndexPaths(bool grid) {
    PhysicsFastPaths paths = PhysicsFastPaths::allOff();
    paths.rayIndex = true;
    paths.triangleGrid = grid;
    return paths;
}

class RayIndexTest : public ::testing::TestWithParam<bool>, public PhysicsScene {
protected:
    RayIndexTest() : PhysicsScene(rayIndexPaths(GetParam())) {}
    PhysicsFastPaths paths() const { return rayIndexPaths(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Grid, RayIndexTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithGrid" : "WithoutGrid"; });

// Uneven ground: a grid of `cells` squares of `size` with heights from a fixed pattern, so
// that rays meet slopes, folds and shared edges at every angle.
std::shared_ptr<const TriangleMesh> bumpyMesh(int cells, float size) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float half = cells * size * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->vertices.push_back({x * size - half, 0.6f * std::sin(0.7f * x) * std::cos(0.45f * z), z * size - half});
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    return mesh;
}

// The nearest crossing of the ray with any triangle of the mesh placed at `pose` and `scale`.
std::optional<double> referenceDistance(const TriangleMesh& mesh, const Transform& pose, Vec3 origin, Vec3 unit, double reach) {
    std::optional<double> best;
    const glm::dvec3 o(origin), d(unit);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::dvec3 a(pose.transformPoint(mesh.vertices[mesh.indices[i]]));
        const glm::dvec3 b(pose.transformPoint(mesh.vertices[mesh.indices[i + 1]]));
        const glm::dvec3 c(pose.transformPoint(mesh.vertices[mesh.indices[i + 2]]));
        const glm::dvec3 n = glm::cross(b - a, c - a);
        const double denom = glm::dot(n, d);
        if (std::abs(denom) < 1e-12) continue;
        const double t = glm::dot(n, a - o) / denom;
        if (t <= 0 || t > reach || (best && t >= *best)) continue;
        const glm::dvec3 p = o + d * t;
        // Inside when p is on the inner side of all three edges, or on one: a ray through a
        // shared edge meets both of its triangles.
        const double onEdge = -1e-9 * glm::dot(n, n);
        const double s0 = glm::dot(glm::cross(b - a, p - a), n);
        const double s1 = glm::dot(glm::cross(c - b, p - b), n);
        const double s2 = glm::dot(glm::cross(a - c, p - c), n);
        if (s0 >= onEdge && s1 >= onEdge && s2 >= onEdge) best = t;
    }
    return best;
}

TEST_P(RayIndexTest, RaysOverBumpyRotatedAndScaledMeshesMatchEveryTriangleTried) {
    struct Placement {
        const char* what;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
        int cells;
        float size;
    };
    const Placement placements[] = {
        {"fine mesh, level", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 30, 0.5f},
        {"coarse mesh, turned and tilted", {2, 1, -3}, {12, 37, 5}, {1, 1, 1}, 12, 2.0f},
        {"stretched unevenly", {-1, 0, 2}, {0, 20, 0}, {1.5f, 2.0f, 0.75f}, 16, 1.0f},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.what);
        Engine world{EngineOptions{.fixedFrameDuration = kStep, .seed = 3, .logToStderr = false}};
        PhysicsWorld& rays = PhysicsWorld::install(world, paths());
        SceneObject& ground = world.scene().create("Ground");
        ground.transform().setPosition(p.position);
        ground.transform().setEulerAngles(p.euler);
        ground.transform().setLocalScale(p.scale);
        const auto mesh = bumpyMesh(p.cells, p.size);
        ground.add<MeshCollider>().setMesh(mesh);
        world.frame();

        Random random(17);
        int hits = 0;
        for (int i = 0; i < 1500; ++i) {
            // Short rays straight down and along the ground, and long ones in any direction.
            const int kind = i % 3;
            const Vec3 origin{random.range(-12.0f, 12.0f), random.range(-1.5f, 3.0f), random.range(-12.0f, 12.0f)};
            Vec3 direction = kind == 0 ? Vec3(random.range(-0.05f, 0.05f), -1, random.range(-0.05f, 0.05f))
                             : kind == 1 ? Vec3(random.range(-1.0f, 1.0f), random.range(-0.2f, 0.2f), random.range(-1.0f, 1.0f))
                                         : Vec3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
            if (glm::length(direction) < 1e-3f) continue;
            direction = glm::normalize(direction);
            const float reach = kind == 2 ? 40.0f : random.range(0.3f, 4.0f);
            const auto expected = referenceDistance(*mesh, ground.transform(), origin, direction, reach);
            const auto hit = rays.raycast(origin, direction, reach);
            ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i << " from " << origin.x << "," << origin.y << "," << origin.z;
            if (!hit) continue;
            ++hits;
            EXPECT_NEAR(hit->distance, *expected, 1e-3) << "ray " << i;
            EXPECT_LT(glm::dot(hit->normal, direction), 0.0f) << "the normal faces the ray";
        }
        EXPECT_GT(hits, 150);
    }
}

TEST_P(RayIndexTest, RaysAlongColumnEdgesAndAcrossWholeMeshesFindTheGround) {
    // A flat one-unit grid: rays down exactly on vertex lines and edges, and a long level-ish
    // ray that crosses many columns before it comes down.
    meshGround("Ground", 20);
    frames(1);
    for (float x : {-3.0f, 0.0f, 0.5f, 2.0f})
        for (float z : {-1.0f, 0.0f, 4.0f}) {
            const auto hit = physics.raycast({x, 2, z}, {0, -1, 0}, 3);
            ASSERT_TRUE(hit) << x << "," << z;
            EXPECT_NEAR(hit->distance, 2.0f, 1e-4f);
        }
    const auto across = physics.raycast({-9.5f, 1, -9.5f}, {1, -0.1f, 0.9f}, 30);
    ASSERT_TRUE(across);
    EXPECT_NEAR(across->point.y, 0.0f, 1e-4f);
    EXPECT_FALSE(physics.raycast({-30, 1, 0}, {-1, -0.01f, 0}, 30)) << "outside the mesh and heading away";
    const auto inward = physics.raycast({-30, 1.5f, 0}, {1, -0.05f, 0}, 35);
    ASSERT_TRUE(inward) << "from outside the mesh, coming in";
    EXPECT_NEAR(inward->point.x, 0.0f, 1e-3f);
}

TEST_P(RayIndexTest, ShortRaysStartingOrEndingOnColumnEdgesMatchEveryTriangleTried) {
    // A bumpy mesh of one-unit squares from -6 to 6: whatever column size the grid picks, the
    // quarter-unit lattice puts ray ends exactly on column edges and on the mesh's own edge.
    // Short rays that start and end in one column take a short cut; the others walk.
    const auto mesh = bumpyMesh(12, 1.0f);
    SceneObject& ground = object("Ground", Vec3(0));
    ground.add<MeshCollider>().setMesh(mesh);
    frames(1);
    const Vec3 steps[] = {{0, -2, 0},     {0.25f, -2, 0}, {0, -1.5f, -0.25f}, {0.5f, -1, 0.5f},
                          {-1, -0.5f, 0}, {1, -1, -1},    {0, -1, 1.5f},      {-0.25f, -3, -0.25f}};
    int rays = 0;
    int hits = 0;
    for (float x = -7; x <= 7; x += 0.75f)
        for (float z = -7; z <= 7; z += 1.25f)
            for (const Vec3& step : steps) {
                const Vec3 origin{x, 1.05f, z};  // no end exactly on the surface
                const float reach = glm::length(step);
                const Vec3 unit = step / reach;
                const auto expected = referenceDistance(*mesh, ground.transform(), origin, unit, reach);
                const auto hit = physics.raycast(origin, unit, reach);
                ++rays;
                ASSERT_EQ(hit.has_value(), expected.has_value())
                    << "from " << x << "," << z << " by " << step.x << "," << step.y << "," << step.z;
                if (!hit) continue;
                ++hits;
                EXPECT_NEAR(hit->distance, *expected, 1e-3) << "from " << x << "," << z;
            }
    EXPECT_GT(hits, rays / 3) << "most rays reach the ground";
    EXPECT_LT(hits, rays) << "some end above it or outside the mesh";
}

TEST_P(RayIndexTest, NearlyLevelRaysJustAboveOrThroughTheGroundMatchEveryTriangleTried) {
    // Rays that skim a surface: the columns they pass keep the heights of their triangles,
    // and a ray that clears them by a hair, or dips into them by a hair, must come out as
    // trying every triangle says. A level floor is the closest case; a tilted bumpy one
    // mixes heights in every column.
    struct Surface {
        const char* what;
        std::shared_ptr<const TriangleMesh> mesh;
        Vec3 euler;
    };
    const Surface surfaces[] = {{"level floor", gridMesh(16), {0, 0, 0}}, {"tilted bumps", bumpyMesh(16, 1.0f), {6, 0, 0}}};
    for (const Surface& f : surfaces) {
        SCOPED_TRACE(f.what);
        Engine world{EngineOptions{.fixedFrameDuration = kStep, .seed = 3, .logToStderr = false}};
        PhysicsWorld& rays = PhysicsWorld::install(world, paths());
        SceneObject& ground = world.scene().create("Ground");
        ground.transform().setEulerAngles(f.euler);
        ground.add<MeshCollider>().setMesh(f.mesh);
        world.frame();
        // The reference's surface under a point, by a vertical reference ray.
        auto surface = [&](Vec3 p) {
            const auto down = referenceDistance(*f.mesh, ground.transform(), {p.x, 5, p.z}, {0, -1, 0}, 20);
            return down ? std::optional<float>(5 - static_cast<float>(*down)) : std::nullopt;
        };
        Random random(23);
        int hits = 0;
        int misses = 0;
        for (int i = 0; i < 1500; ++i) {
            const Vec3 start{random.range(-7.0f, 7.0f), 0, random.range(-7.0f, 7.0f)};
            const Vec3 end = start + Vec3(random.range(-2.0f, 2.0f), 0, random.range(-2.0f, 2.0f));
            const auto y0 = surface(start);
            const auto y1 = surface(end);
            if (!y0 || !y1) continue;
            // From just above the surface to a hair above or below it at the far end.
            const Vec3 origin{start.x, *y0 + random.range(0.0005f, 0.01f), start.z};
            const Vec3 target{end.x, *y1 + random.range(-0.002f, 0.002f), end.z};
            const float reach = glm::distance(origin, target);
            if (reach < 0.1f) continue;
            const Vec3 unit = (target - origin) / reach;
            const auto expected = referenceDistance(*f.mesh, ground.transform(), origin, unit, reach);
            const auto hit = rays.raycast(origin, unit, reach);
            // Within a hair of the far end the two may round differently.
            if (expected && *expected > reach - 1e-3) continue;
            if (!expected && hit && hit->distance > reach - 1e-3f) continue;
            ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
            if (!hit) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_NEAR(hit->distance, *expected, 2e-3) << "ray " << i;
        }
        EXPECT_GT(hits, 100);
        EXPECT_GT(misses, 100);
    }
}

// Upright wall panels, 2 long and 0.5 high, scattered over open ground in every direction.
std::shared_ptr<const TriangleMesh> scatteredWalls(int count, float area, std::uint64_t seed) {
    auto mesh = std::make_shared<TriangleMesh>();
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const Vec3 a{random.range(-area, area), 0, random.range(-area, area)};
        const float heading = random.range(0.0f, 6.283f);
        const Vec3 b = a + 2.0f * Vec3(std::cos(heading), 0, std::sin(heading));
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {a, b, a + Vec3(0, 0.5f, 0), b + Vec3(0, 0.5f, 0)});
        mesh->indices.insert(mesh->indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    }
    return mesh;
}

TEST_P(RayIndexTest, LevelRaysAmongScatteredWallsMatchEveryTriangleTried) {
    // Rays of a few metres at wall height, as a driver looks ahead: most cross only open
    // ground, where blocks of empty columns end them early; the rest meet a panel at either
    // end, in the middle or not at all.
    const auto mesh = scatteredWalls(60, 20, 41);
    SceneObject& walls = object("Walls", Vec3(0));
    walls.add<MeshCollider>().setMesh(mesh);
    frames(1);
    Random random(5);
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vec3 origin{random.range(-22.0f, 22.0f), random.range(-0.2f, 0.7f), random.range(-22.0f, 22.0f)};
        const float heading = random.range(0.0f, 6.283f);
        const Vec3 unit = glm::normalize(Vec3(std::cos(heading), random.range(-0.05f, 0.05f), std::sin(heading)));
        const float reach = random.range(0.5f, 6.0f);
        const auto expected = referenceDistance(*mesh, walls.transform(), origin, unit, reach);
        const auto hit = physics.raycast(origin, unit, reach);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
        if (!hit) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit->distance, *expected, 1e-3) << "ray " << i;
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 1000);
}

// Upright panels 0.5 high and a unit long on whole-unit lines, far apart, each of five narrow
// strips as a track's walls are: the strips make for small columns, and most of the ground
// between the panels is open, so that whole blocks of columns are empty, with a panel just past
// the edge of some. The panels' ends lie off the quarter-unit lattice, so that no ray of the
// test runs along an end.
std::shared_ptr<const TriangleMesh> sparsePanels() {
    auto mesh = std::make_shared<TriangleMesh>();
    auto panel = [&](Vec3 from, Vec3 step) {
        for (int k = 0; k < 5; ++k) {
            const Vec3 a = from + static_cast<float>(k) * step;
            const Vec3 b = a + step;
            const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
            mesh->vertices.insert(mesh->vertices.end(), {a, b, a + Vec3(0, 0.5f, 0), b + Vec3(0, 0.5f, 0)});
            mesh->indices.insert(mesh->indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
        }
    };
    for (int i = -3; i <= 3; ++i) {
        const auto at = static_cast<float>(5 * i);
        const float along = 2.0f * static_cast<float>(i) + 0.13f;
        panel({at, 0, along}, {0, 0, 0.2f});  // across x
        panel({along, 0, at}, {0.2f, 0, 0});  // across z
    }
    return mesh;
}

TEST_P(RayIndexTest, LevelRaysOverEmptyColumnsBesidePanelsMatchEveryTriangleTried) {
    // Short level rays at panel height from a quarter-unit lattice: they end a little short of
    // a panel, on it or just past it, on column edges, or cross only open ground; the ones
    // over open ground are done without a walk when no triangle lies near.
    const auto mesh = sparsePanels();
    SceneObject& panels = object("Panels", Vec3(0));
    panels.add<MeshCollider>().setMesh(mesh);
    frames(1);
    const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 1}, {-1, 0.05f, 1}, {1, -0.05f, -1}, {0.2f, 0, -1}};
    const float reaches[] = {0.6f, 1.0f, 1.75f, 3.0f};
    int rays = 0;
    int hits = 0;
    for (float x = -16; x <= 16; x += 0.75f)
        for (float z = -16; z <= 16; z += 1.25f)
            for (const Vec3& direction : directions)
                for (const float reach : reaches) {
                    const Vec3 origin{x, 0.25f, z};
                    const Vec3 unit = glm::normalize(direction);
                    const auto expected = referenceDistance(*mesh, panels.transform(), origin, unit, reach);
                    const auto hit = physics.raycast(origin, unit, reach);
                    ++rays;
                    // A panel within a hair of the ray's end may round either way.
                    if (expected && *expected > reach - 1e-4) continue;
                    ASSERT_EQ(hit.has_value(), expected.has_value())
                        << "from " << x << "," << z << " along " << direction.x << "," << direction.z << " for " << reach;
                    if (!hit) continue;
                    ++hits;
                    EXPECT_NEAR(hit->distance, *expected, 1e-3) << "from " << x << "," << z;
                }
    EXPECT_GT(hits, 200);
    EXPECT_LT(hits, rays / 4) << "most rays cross open ground";
}

TEST_P(RayIndexTest, StaticShapesAreMetOnlyByRaysOfTheirLayersFewOrMany) {
    // Static boxes in a row along x, on layers 3 and 4 in turn: first few of them (tried one
    // after the other), then many (in a tree).
    for (const int count : {4, 24}) {
        SCOPED_TRACE(count);
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < count; ++i)
            boxes.push_back(&box("Box" + std::to_string(i), {2.0f * i, 0.5f, 0}, Vec3(1), false, nullptr, 3 + i % 2));
        frames(1);
        struct Case {
            const char* what;
            Vec3 origin;
            Vec3 direction;
            LayerMask mask;
            int box;  // -1: no hit
            float distance;
        };
        const float last = 2.0f * (count - 1);
        const Case cases[] = {
            {"down onto the first, its layer", {0, 3, 0}, {0, -1, 0}, LayerMask::only(3), 0, 2},
            {"down onto the first, another layer", {0, 3, 0}, {0, -1, 0}, LayerMask::only(4), -1, 0},
            {"down onto the second, every layer", {2, 3, 0}, {0, -1, 0}, LayerMask::all(), 1, 2},
            {"along the row, the odd layer first met", {-5, 0.5f, 0}, {1, 0, 0}, LayerMask::only(4), 1, 6.5f},
            {"back along the row, every layer", {last + 5, 0.5f, 0}, {-1, 0, 0}, LayerMask::all(), count - 1, 4.5f},
            {"beside the row", {-5, 0.5f, 3}, {1, 0, 0}, LayerMask::all(), -1, 0},
            {"onto the last, its layer", {last, 3, 0}, {0, -1, 0}, LayerMask::only(3 + (count - 1) % 2), count - 1, 2},
            {"a layer none is on", {2, 3, 0}, {0, -1, 0}, LayerMask::only(5), -1, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const auto hit = physics.raycast(c.origin, c.direction, 100, c.mask);
            if (c.box < 0) {
                EXPECT_FALSE(hit);
                continue;
            }
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object, boxes[static_cast<std::size_t>(c.box)]);
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        }
        for (SceneObject* b : boxes) b->setActive(false);
    }
}

TEST_P(RayIndexTest, AFewStaticShapesAreMetAsTheSameShapesAmongMany) {
    // Six boxes and balls over a patch of ground, alone (tried one by one) and among twenty
    // more far away (in a tree): rays about the six see the same in both.
    auto build = [](Engine& world, bool crowd) {
        Scene& scene = world.scene();
        Random place(13);
        for (int i = 0; i < 6; ++i) {
            SceneObject& o = scene.create("Shape" + std::to_string(i));
            o.transform().setPosition({place.range(-6.0f, 6.0f), place.range(0.0f, 1.0f), place.range(-6.0f, 6.0f)});
            o.transform().setEulerAngles({0, place.range(0.0f, 90.0f), 0});
            if (i % 2 == 0) o.add<BoxCollider>().setSize({place.range(0.3f, 3.0f), place.range(0.3f, 1.5f), place.range(0.3f, 3.0f)});
            else o.add<SphereCollider>().setRadius(place.range(0.2f, 1.0f));
        }
        for (int i = 0; crowd && i < 20; ++i) {
            SceneObject& o = scene.create("Far" + std::to_string(i));
            o.transform().setPosition({100.0f + 3.0f * static_cast<float>(i), 0, 100});
            o.add<BoxCollider>().setSize(Vec3(1));
        }
        world.frame();
    };
    const EngineOptions options{.fixedFrameDuration = kStep, .seed = 3, .logToStderr = false};
    Engine few{options};
    Engine many{options};
    PhysicsWorld& fewRays = PhysicsWorld::install(few, paths());
    PhysicsWorld& manyRays = PhysicsWorld::install(many, paths());
    build(few, false);
    build(many, true);
    Random random(31);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec3 origin{random.range(-9.0f, 9.0f), random.range(-1.0f, 2.5f), random.range(-9.0f, 9.0f)};
        // Towards somewhere about one of the six, ending short of it or beyond.
        const Vec3 aim = few.scene().find("Shape" + std::to_string(i % 6))->transform().position() +
                         Vec3(random.range(-1.5f, 1.5f), random.range(-0.8f, 0.8f), random.range(-1.5f, 1.5f));
        const Vec3 direction = aim - origin;
        if (glm::length(direction) < 1e-2f) continue;
        const float reach = glm::length(direction) * random.range(0.5f, 1.5f);
        const auto expected = manyRays.raycast(origin, direction, reach);
        const auto hit = fewRays.raycast(origin, direction, reach);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(hit->object->name(), expected->object->name()) << "ray " << i;
        EXPECT_NEAR(hit->distance, expected->distance, 1e-4f) << "ray " << i;
    }
    EXPECT_GT(hits, 1000);
    EXPECT_LT(hits, 3500);
}

TEST_P(RayIndexTest, HugeTrianglesAmongSmallOnesAreFoundAtEveryHeight) {
    // A field of two triangles 400 m across, tilted into a slope, under a fine patch of road:
    // the field is too big to file with the patch, and must still be found wherever a ray
    // meets it.
    auto field = std::make_shared<TriangleMesh>();
    field->vertices = {{-200, -10, -200}, {200, 10, -200}, {-200, -10, 200}, {200, 10, 200}};
    field->indices = {0, 2, 1, 1, 2, 3};
    object("Field", Vec3(0)).add<MeshCollider>().setMesh(field);
    object("Patch", {0, 0.5f, 0}).add<MeshCollider>().setMesh(gridMesh(8));
    frames(1);
    struct Case {
        Vec3 origin;
        float reach;
        const char* object;
        float distance;  // 0: no hit
    };
    const Case cases[] = {
        {{1.2f, 3, 0.4f}, 10, "Patch", 2.5f},
        {{150, 20, 30}, 20, "Field", 20 - 7.5f},
        {{-150, 20, 30}, 40, "Field", 20 + 7.5f},
        {{-150, 20, 30}, 27, nullptr, 0},  // ends above the slope there
        {{-100, -20, 5}, 30, "Field", 15},  // from below
    };
    for (const Case& c : cases) {
        const auto hit = physics.raycast(c.origin, {0, c.origin.y < -10 ? 1.0f : -1.0f, 0}, c.reach);
        if (!c.object) {
            EXPECT_FALSE(hit) << c.origin.x;
            continue;
        }
        ASSERT_TRUE(hit) << c.origin.x;
        EXPECT_EQ(hit->object->name(), c.object);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
}

TEST_P(RayIndexTest, RaysMeetTheShapesOfMovingBodiesWhereTheBodiesAre) {
    // A body of a box and two capsules, turned and lifted; the rays come from all sides.
    SceneObject& car = object("Car", {1, 2, -1});
    box("Hull", {0, 0.1f, 0}, {0.5f, 0.2f, 1.0f}, false, &car);
    SceneObject& nose = object("Nose", {0, 0, 0.4f}, &car);
    auto& capsule = nose.add<CapsuleCollider>();
    capsule.setRadius(0.1f);
    capsule.setHeight(0.6f);
    capsule.setDirection(0);
    SceneObject& ball = object("Ball", {0, 0.3f, -0.3f}, &car);
    ball.add<SphereCollider>().setRadius(0.15f);
    car.transform().setEulerAngles({0, 90, 0});
    body(car, 1, false);
    frames(1);

    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 direction;
        const char* object;
        float distance;
        Vec3 normal;
    };
    // Turned a quarter about y: the car's forward (+z) is world +x, its right (+x) is world -z.
    const Vec3 c = car.transform().position();
    const Case cases[] = {
        {"hull top", c + Vec3(0.1f, 2, 0), {0, -1, 0}, "Hull", 2 - 0.2f, {0, 1, 0}},
        {"capsule from the front", c + Vec3(3, 0, 0), {-1, 0, 0}, "Nose", 3 - 0.5f, {1, 0, 0}},
        {"capsule's rounded end from the side", c + Vec3(0.4f, 0, -3), {0, 0, 1}, "Nose", 3 - 0.3f, {0, 0, -1}},
        {"sphere from above the tail", c + Vec3(-0.3f, 3, 0), {0, -1, 0}, "Ball", 3 - 0.45f, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto hit = physics.raycast(k.origin, k.direction, 10);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), k.object);
        EXPECT_NEAR(hit->distance, k.distance, 2e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, k.normal), 0, 2e-3f);
        EXPECT_EQ(hit->rigidbody, car.get<Rigidbody>());
    }
    EXPECT_FALSE(physics.raycast(c + Vec3(0.4f, 0, 0), {1, 0, 0}, 5)) << "starting inside the capsule";

    // Moved by the solver: the rays follow at once, without waiting for another step.
    car.get<Rigidbody>()->setVelocity({0, 0, 5});
    frames(10);
    const Vec3 moved = car.transform().position();
    EXPECT_GT(moved.z - c.z, 0.9f);
    const auto hit = physics.raycast(moved + Vec3(0.1f, 2, 0), {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Hull");
    EXPECT_FALSE(physics.raycast(c + Vec3(0.1f, 2, 0), {0, -1, 0}, 10)) << "nothing is left where it was";
    std::vector<Collider*> found;
    EXPECT_EQ(physics.overlapBox(moved, Vec3(0.05f), Quat(1, 0, 0, 0), LayerMask::all(), found), 1u) << "nor for a box query";
    EXPECT_EQ(physics.overlapBox(c, Vec3(0.05f), Quat(1, 0, 0, 0), LayerMask::all(), found), 0u);
}

TEST_P(RayIndexTest, RaysNearABodyMeetItsMembersAsTheSameShapesStandingStill) {
    // A long thin bar with a ball and a capsule at its ends, as a body with its centre of mass
    // off to one side and turned, and the same three shapes as static colliders in another
    // world: every ray must see the same in both. Rays from all around pass the body's sphere
    // often and its members' boxes rarely.
    auto build = [](Engine& world, bool asBody) {
        Scene& scene = world.scene();
        SceneObject& root = scene.create("Bar");
        root.transform().setPosition({0.3f, 1.2f, -0.4f});
        root.transform().setEulerAngles({10, 35, -5});
        root.add<BoxCollider>().setSize({2.0f, 0.1f, 0.12f});
        SceneObject& ball = scene.create("Ball", &root);
        ball.transform().setLocalPosition({1.0f, 0.1f, 0});
        ball.add<SphereCollider>().setRadius(0.15f);
        SceneObject& knob = scene.create("Knob", &root);
        knob.transform().setLocalPosition({-1.0f, 0, 0.1f});
        auto& capsule = knob.add<CapsuleCollider>();
        capsule.setRadius(0.05f);
        capsule.setHeight(0.4f);
        capsule.setDirection(2);
        if (asBody) {
            auto& rb = root.add<Rigidbody>();
            rb.setUseGravity(false);
            rb.setCenterOfMass({0.6f, -0.05f, 0.02f});
        }
        world.frame();
    };
    const EngineOptions options{.fixedFrameDuration = kStep, .seed = 3, .logToStderr = false};
    Engine moving{options};
    Engine still{options};
    PhysicsWorld& bodyRays = PhysicsWorld::install(moving, paths());
    PhysicsWorld& staticRays = PhysicsWorld::install(still, paths());
    build(moving, true);
    build(still, false);
    ASSERT_TRUE(moving.scene().find("Bar")->get<Rigidbody>());

    Random random(29);
    auto compare = [&](const char* stage) {
        SCOPED_TRACE(stage);
        const Transform& bar = still.scene().find("Bar")->transform();
        int hits = 0;
        for (int i = 0; i < 3000; ++i) {
            const Vec3 origin =
                bar.position() + Vec3(random.range(-1.6f, 1.6f), random.range(-0.6f, 0.6f), random.range(-1.6f, 1.6f));
            // Towards a point about the bar, ending short of it or beyond.
            const Vec3 target =
                bar.transformPoint({random.range(-1.3f, 1.3f), random.range(-0.3f, 0.3f), random.range(-0.2f, 0.2f)});
            const Vec3 direction = target - origin;
            if (glm::length(direction) < 1e-2f) continue;
            const float reach = glm::length(direction) * random.range(0.7f, 1.4f);
            const auto expected = staticRays.raycast(origin, direction, reach);
            const auto hit = bodyRays.raycast(origin, direction, reach);
            ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
            if (!hit) continue;
            ++hits;
            EXPECT_EQ(hit->object->name(), expected->object->name()) << "ray " << i;
            EXPECT_NEAR(hit->distance, expected->distance, 1e-3f) << "ray " << i;
        }
        EXPECT_GT(hits, 400);
        EXPECT_LT(hits, 2600);
    };
    compare("as built");
    // The body's frame moves under its members, which stay where they are (by less than a
    // sort of the bodies waits for).
    moving.scene().find("Bar")->get<Rigidbody>()->setCenterOfMass({0.3f, 0, 0.02f});
    moving.frame();
    compare("centre of mass moved");
    // A new member sticking up from the middle, in both worlds.
    for (Engine* world : {&moving, &still}) {
        SceneObject& fin = world->scene().create("Fin", world->scene().find("Bar").get());
        fin.transform().setLocalPosition({0, 0.2f, 0});
        fin.add<BoxCollider>().setSize({0.3f, 0.3f, 0.02f});
        world->frame();
    }
    compare("member added");
}

TEST_P(RayIndexTest, RaysLookAtBodiesOnlyOnTheLayersTheyAskForAsTheBodiesChangeLayers) {
    // A body on layer 8 above mesh ground on layer 0, with a trigger of its own on layer 9.
    meshGround("Ground", 10);
    SceneObject& car = box("Hull", {0, 1, 0}, Vec3(0.5f), false, nullptr, 8);
    box("Roof", {0, 0.5f, 0}, Vec3(0.3f), true, &car, 9);
    body(car, 1, false);
    frames(1);

    struct Case {
        const char* what;
        LayerMask mask;
        bool hitTriggers;
        const char* object;  // nullptr: no hit
    };
    auto check = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        const auto hit = physics.raycast({0.1f, 3, 0.1f}, {0, -1, 0}, 5, c.mask, c.hitTriggers);
        if (!c.object) {
            EXPECT_FALSE(hit);
            return;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), c.object);
    };
    for (const Case& c : {Case{"ground only: through the body", LayerMask::only(0), false, "Ground"},
                          Case{"the body's layer", LayerMask::only(8), false, "Hull"},
                          Case{"every layer", LayerMask::all(), false, "Hull"},
                          Case{"the trigger's layer, triggers wanted", LayerMask::only(9), true, "Roof"},
                          Case{"the trigger's layer, triggers not wanted", LayerMask::only(9), false, nullptr},
                          Case{"a layer nothing is on", LayerMask::only(3), false, nullptr}})
        check(c);

    // A body joins on a layer no body had, and the first moves to another: the next rays see
    // both where they now are, before and after a step.
    SceneObject& crate = box("Crate", {0.1f, 2, 0.1f}, Vec3(0.2f), false, nullptr, 3);
    body(crate, 1, false);
    car.setLayer(5);
    car.get<BoxCollider>()->refresh();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before the step" : "after the step");
        for (const Case& c : {Case{"the new body's layer", LayerMask::only(3), false, "Crate"},
                              Case{"the old layer, now empty", LayerMask::only(8), false, nullptr},
                              Case{"the first body's new layer", LayerMask::only(5), false, "Hull"},
                              Case{"ground and the first body", LayerMask{(1u << 0) | (1u << 5)}, false, "Hull"}})
            check(c);
        frames(1);
    }
}

TEST_P(RayIndexTest, StaticCollidersAddedOrRemovedBetweenStepsAreSeenByTheNextRay) {
    meshGround("Ground", 10);
    frames(1);
    SceneObject& crate = box("Crate", {0, 1, 0}, Vec3(1));
    auto hit = physics.raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Crate");
    SceneObject& deck = object("Deck", {0, 3, 0});
    deck.add<MeshCollider>().setMesh(gridMesh(2));
    EXPECT_EQ(physics.raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10)->object->name(), "Deck");
    deck.setActive(false);
    crate.setActive(false);
    EXPECT_EQ(physics.raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10)->object->name(), "Ground");
}


// The same scene in a world on stock Bullet: its rayTest must find what the ray index finds.
// Bullet meets a mesh's triangles with its own triangle test, to float rounding; boxes, balls
// and capsules with an iterative convex cast that stops once it is near the surface (some
// centimetres out on a far box) and may find a ray that passes a shape by a few millimetres to
// hit it. Those are compared by what they hit and roughly where, and the few rays that graze a
// shape may go either way.
TEST_P(RayIndexTest, RaysFindWhatBulletsRayTestFinds) {
    auto build = [](PhysicsScene& w) {
        SceneObject& ground = w.object("Ground", {0.5f, -0.2f, -0.3f});
        ground.transform().setEulerAngles({4, 23, -3});
        ground.add<MeshCollider>().setMesh(bumpyMesh(24, 1.0f));
        SceneObject& deck = w.object("Deck", {3, 1.5f, 2});
        deck.transform().setLocalScale(Vec3(1.5f));
        deck.add<MeshCollider>().setMesh(gridMesh(4));
        SceneObject& crate = w.object("Crate", {-4, 0.8f, 3}, nullptr, 2);
        crate.transform().setEulerAngles({0, 30, 0});
        crate.add<BoxCollider>().setSize({1.2f, 0.8f, 2});
        w.sphere("Ball", {-2, 1, -5}, 0.7f);
        w.box("Gate", {5, 1, -4}, {1, 2, 3}, true);
        SceneObject& car = w.object("Car", {1, 1.2f, -1}, nullptr, 8);
        w.box("Hull", {0, 0.1f, 0}, {0.5f, 0.2f, 1.0f}, false, &car, 8);
        SceneObject& nose = w.object("Nose", {0, 0, 0.4f}, &car, 8);
        auto& capsule = nose.add<CapsuleCollider>();
        capsule.setRadius(0.1f);
        capsule.setHeight(0.6f);
        capsule.setDirection(0);
        car.transform().setEulerAngles({0, 60, 0});
        w.body(car, 1, false);
        w.frames(1);
    };
    build(*this);
    PhysicsScene bullet(PhysicsFastPaths::allOff());
    build(bullet);
    const char* meshes[] = {"Ground", "Deck"};
    Random random(37);
    int meshHits = 0;
    int shapeHits = 0;
    int grazing = 0;
    std::vector<Collider*> around;
    for (int i = 0; i < 4000; ++i) {
        const Vec3 origin{random.range(-7.0f, 7.0f), random.range(0.0f, 3.5f), random.range(-7.0f, 7.0f)};
        const Vec3 target{random.range(-7.0f, 7.0f), random.range(-1.0f, 2.5f), random.range(-7.0f, 7.0f)};
        if (glm::distance(origin, target) < 0.1f) continue;
        const Vec3 unit = glm::normalize(target - origin);
        const float reach = glm::distance(origin, target) * random.range(0.5f, 1.5f);
        const bool triggers = i % 4 == 0;
        const LayerMask mask = i % 5 == 0 ? LayerMask::only(8) : LayerMask::all();
        const auto ours = physics.raycast(origin, unit, reach, mask, triggers);
        const auto theirs = bullet.physics.raycast(origin, unit, reach, mask, triggers);
        SCOPED_TRACE(testing::Message() << "ray " << i);
        // Within a hair of the ray's end, or from inside a shape, the two may differ.
        const auto nearEnd = [reach](const std::optional<RaycastHit>& h) { return h && h->distance > reach - 0.01f; };
        if (nearEnd(ours) || nearEnd(theirs)) continue;
        if (bullet.physics.overlapBox(origin, Vec3(1e-3f), Quat(1, 0, 0, 0), mask, around, triggers) > 0) continue;
        const auto isMesh = [&meshes](const std::optional<RaycastHit>& h) {
            return h && (h->object->name() == meshes[0] || h->object->name() == meshes[1]);
        };
        const auto seen = [](const std::optional<RaycastHit>& h) {
            return h ? h->object->name() + " at " + std::to_string(h->distance) : std::string("nothing");
        };
        if (ours.has_value() != theirs.has_value() || (ours && ours->object->name() != theirs->object->name())) {
            // Only a shape's rim may tell them apart, never a mesh's face.
            const bool shapeInvolved = (ours && !isMesh(ours)) || (theirs && !isMesh(theirs));
            ASSERT_TRUE(shapeInvolved) << seen(ours) << " against Bullet's " << seen(theirs);
            ++grazing;
            continue;
        }
        if (!ours) continue;
        const bool mesh = isMesh(ours);
        (mesh ? meshHits : shapeHits) += 1;
        if (mesh) {
            EXPECT_NEAR(ours->distance, theirs->distance, 1e-4f);
            EXPECT_GT(glm::dot(ours->normal, theirs->normal), 0.9999f);
        } else if (std::abs(ours->distance - theirs->distance) > 0.03f) {
            // Near an edge the convex cast may take the ray in through a face it passes by.
            ++grazing;
        }
    }
    EXPECT_GT(meshHits, 1000);
    EXPECT_GT(shapeHits, 100);
    EXPECT_LE(grazing, shapeHits / 10) << "more than a few rays graze a shape, of " << shapeHits;
}

}  // namespace
}  // namespace tarmac::physics_test
