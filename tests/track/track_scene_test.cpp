#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/core.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/data.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/render_settings.hpp"
#include "track/track_reader.hpp"
#include "track/track_scene.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;

// Stands in for the race's lap counter, which lives in another library.
struct LapCounter : Component {
    TARMAC_COMPONENT(LapCounter)
    int lapNumber = 0;
    static void describe(FieldList<LapCounter>& f) { f.field<&LapCounter::lapNumber>("lapNumber"); }
};

TrackDescription hairpinTrack() {
    json doc = {{"name", "Test"},
                {"laps", 2},
                {"checkpoints", 6},
                {"defaultWidth", 1.5},
                {"scenery", {{"trees", 20}, {"stands", 2}}},
                {"stretches", {{{"from", 2}, {"to", 4}, {"surface", "Sand"}, {"left", "open"}, {"right", "open"}}}},
                {"points", {{0, 0, 0}, {15, 0, 0}, {20, 0, 5}, {15, 0, 10}, {0, 0, 10}, {-5, 0, 5}}}};
    Log log{64, false};
    auto track = readTrack(doc, "test.json", log);
    EXPECT_TRUE(track) << (log.lines().empty() ? "" : log.lines().front().text);
    return track.value_or(TrackDescription{});
}

struct TrackScene : ::testing::Test {
    Engine engine{[] {
        EngineOptions o;
        o.logToStderr = false;
        o.fixedFrameDuration = 0.02;
        return o;
    }()};
    ComponentRegistry registry;
    AssetLibrary assets;

    void SetUp() override {
        registry.add<LapCounter>();
        registry.add<WaypointCircuit>();
        registry.add<BoxCollider>();
        registry.add<MeshCollider>();
        registry.add<render::MeshRenderer>();
        registry.add<render::Light>();
        registry.add<render::RenderSettings>();
        for (const char* name : {"Box", "Cylinder", "Cone"})
            assets.add<render::Mesh>(name, std::make_shared<render::Mesh>(render::makeBox()));
        PhysicsWorld::install(engine);
    }

    void load(const BuiltTrack& built) {
        for (auto& [name, mesh] : built.meshes) assets.add<render::Mesh>(name, mesh);
        for (auto& [name, mesh] : built.collisionMeshes) assets.add<TriangleMesh>(name, mesh);
        SceneReader reader(engine.log(), registry, &assets, nullptr);
        std::vector<std::unique_ptr<SceneObject>> roots;
        const auto result = reader.readScene(built.scene, "Test", roots);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.errors, 0) << (engine.log().lines().empty() ? "" : engine.log().lines().back().text);
        for (auto& r : roots) engine.scene().adopt(std::move(r));
    }
};

TEST_F(TrackScene, HoldsEveryObjectTheRaceLooksUp) {
    const BuiltTrack built = buildTrackScene(hairpinTrack(), {.kitTemplate = ""});
    load(built);
    Scene& s = engine.scene();
    auto lap = s.find("StartLine_lapCounter");
    ASSERT_TRUE(lap);
    EXPECT_EQ(lap.get<LapCounter>()->lapNumber, 2);
    EXPECT_TRUE(lap.get<BoxCollider>()->isTrigger());
    auto path = s.find("Track_Path");
    ASSERT_TRUE(path);
    EXPECT_GT(path.get<WaypointCircuit>()->waypointCount(), 30u);
    EXPECT_NEAR(path.get<WaypointCircuit>()->Length(), built.lapLength, built.lapLength * 0.02f);

    const auto checkpoints = s.findAllWithTag("Checkpoint");
    ASSERT_EQ(checkpoints.size(), 6u);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(s.find(std::to_string(i))) << i;
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_TRUE(s.find("Start_Position_0" + std::to_string(slot))) << slot;
        EXPECT_TRUE(s.find("P" + std::to_string(slot) + "_Target/P" + std::to_string(slot) + "_Target_Part2")) << slot;
    }
    auto walls = s.find("Walls");
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->tag(), "Wall");
    EXPECT_EQ(walls->layer(), kWallLayer);
    EXPECT_GT(s.findAllWithTag("RespawnZone").size(), 1u);  // below the world and beyond the open stretch
    EXPECT_TRUE(s.findWithTag("Sand"));
    EXPECT_EQ(s.find("Scenery")->children().size(), 20u + 2u + 1u);
}

TEST_F(TrackScene, AWiderGridIsLaidOutWhenTheRaceHasMoreCars) {
    const BuiltTrack built = buildTrackScene(hairpinTrack(), {.kitTemplate = "", .minGridSlots = 20});
    load(built);
    Scene& s = engine.scene();
    for (int slot = 1; slot <= 20; ++slot) {
        EXPECT_TRUE(s.find("Start_Position_0" + std::to_string(slot))) << slot;
        EXPECT_TRUE(s.find("P" + std::to_string(slot) + "_Target")) << slot;
    }
    EXPECT_FALSE(s.find("Start_Position_021"));
}

TEST_F(TrackScene, GridFacesTheRaceAndTheRoadCarriesACar) {
    const BuiltTrack built = buildTrackScene(hairpinTrack(), {.kitTemplate = ""});
    load(built);
    engine.frame();
    auto& physics = *engine.service<PhysicsWorld>();
    auto pole = engine.scene().find("Start_Position_01");
    auto line = engine.scene().find("StartLine_lapCounter");
    ASSERT_TRUE(pole && line);
    // The pole sits behind the line, facing it, and above asphalt.
    const Vec3 toLine = line->transform().position() - pole->transform().position();
    EXPECT_GT(glm::dot(toLine, pole->transform().forward()), 0.8f);
    const auto hit = physics.raycast(pole->transform().position() + Vec3(0, 2, 0), {0, -1, 0}, 5.0f, LayerMask::all());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->tag(), "Asphalt");
    EXPECT_NEAR(hit->distance, 2.0f, 0.05f);
    // Nothing of the track stands in the way of the first metres of the race.
    EXPECT_FALSE(physics.raycast(pole->transform().position() + Vec3(0, 0.1f, 0), pole->transform().forward(), 3.0f,
                                 LayerMask::only(kWallLayer)));
}

}  // namespace
}  // namespace tarmac::track

#include <filesystem>

namespace tarmac::track {
namespace {

TEST_F(TrackScene, EveryShippedTrackBuildsAndLoads) {
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TARMAC_SOURCE_DIR) / "content/tracks")) {
        if (entry.path().extension() != ".json") continue;
        ++tracks;
        SCOPED_TRACE(entry.path().filename().string());
        const auto parsed = loadTrackFile(entry.path(), entry.path().filename().string(), engine.log());
        ASSERT_TRUE(parsed);
        const BuiltTrack built = buildTrackScene(*parsed, {.kitTemplate = ""});
        // Laps of 30 to 60 s for a good driver at 3.5 to 4.5 m/s on average.
        EXPECT_GT(built.lapLength, 100.0f);
        EXPECT_LT(built.lapLength, 280.0f);
        load(built);
        EXPECT_EQ(engine.scene().findAllWithTag("Checkpoint").size(), static_cast<std::size_t>(parsed->checkpoints));
        engine.scene().clear();
    }
    EXPECT_GE(tracks, 4);
}

}  // namespace
}  // namespace tarmac::track
