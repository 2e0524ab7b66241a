/*
 * Turns track descriptions into scenes and checks what a race would find in them. A description,
 * read from JSON, goes through buildTrackScene, which returns scene data with named meshes; the
 * fixture's load() registers the meshes, reads the scene and hands its objects to the engine.
 * Tests then look objects up by name or tag, or cast rays at the loaded colliders, in each case
 * after running one engine frame. Some also compare the result with the centre line sampled from
 * the same description. The engine lasts for a whole test, so a test that loads several tracks
 * clears the scene between them.
 */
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
    // Exposes the lap count to the scene reader under this name, so the value in the built scene
    // can arrive in the component.
    static void describe(FieldList<LapCounter>& f) { f.field<&LapCounter::lapNumber>("lapNumber"); }
};

// Two straights 10 m apart, joined by a bend at each end, with sand and open sides on the stretch
// from point 2 to 4. Later checks depend on its numbers: 2 laps, 6 checkpoints, 20 trees and 2
// stands.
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
    // ASSERT cannot be used in a function that returns a value, so a failed read is recorded here
    // and an empty description goes back instead of dereferencing an empty optional.
    EXPECT_TRUE(track) << (log.lines().empty() ? "" : log.lines().front().text);
    return track.value_or(TrackDescription{});
}

// Gives each test its own engine, component registry and asset library, with quiet logging and a
// fixed frame of 0.02 s so that runs do not depend on the clock.
struct TrackScene : ::testing::Test {
    Engine engine{[] {
        EngineOptions o;
        o.logToStderr = false;
        o.fixedFrameDuration = 0.02;
        return o;
    }()};
    ComponentRegistry registry;
    AssetLibrary assets;

    // Component types and the shared shapes have to be known before load() reads a scene that
    // names them.
    void SetUp() override {
        registry.add<LapCounter>();
        registry.add<WaypointCircuit>();
        registry.add<BoxCollider>();
        registry.add<MeshCollider>();
        registry.add<render::MeshRenderer>();
        registry.add<render::Light>();
        registry.add<render::RenderSettings>();
        // One box mesh serves under all three names: the tests need the names to resolve, not the
        // shapes to look right.
        for (const char* name : {"Box", "Cylinder", "Cone"})
            assets.add<render::Mesh>(name, std::make_shared<render::Mesh>(render::makeBox()));
        // Tests fetch this world later with engine.service<PhysicsWorld>() and dereference the
        // result, so it must be installed first.
        PhysicsWorld::install(engine);
    }

    // Meshes go into the library before the scene is read, because the reader is given that
    // library to look names up in. Visible and collision meshes are stored under different types.
    // A failed ASSERT in here leaves only this function, not the test that called it.
    void load(const BuiltTrack& built) {
        for (auto& [name, mesh] : built.meshes) assets.add<render::Mesh>(name, mesh);
        for (auto& [name, mesh] : built.collisionMeshes) assets.add<TriangleMesh>(name, mesh);
        SceneReader reader(engine.log(), registry, &assets, nullptr);
        std::vector<std::unique_ptr<SceneObject>> roots;
        const auto result = reader.readScene(built.scene, "Test", roots);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.errors, 0) << (engine.log().lines().empty() ? "" : engine.log().lines().back().text);
        // Ownership of each root moves to the engine's scene; the local vector is left with empty
        // pointers.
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
    // The description has just 6 points, so more than 30 waypoints means the path follows the
    // sampled curve, not the corners.
    EXPECT_GT(path.get<WaypointCircuit>()->waypointCount(), 30u);
    // The circuit measures its own length along its waypoints, so it is allowed to differ from the
    // builder's figure by 2%.
    EXPECT_NEAR(path.get<WaypointCircuit>()->Length(), built.lapLength, built.lapLength * 0.02f);

    const auto checkpoints = s.findAllWithTag("Checkpoint");
    ASSERT_EQ(checkpoints.size(), 6u);
    // Checkpoints are named by plain numbers counted from 1, with no prefix or padding.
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
    // An exact count of direct children, 23 here, so a tree or stand left out of the scene fails
    // the test.
    EXPECT_EQ(s.find("Scenery")->children().size(), 20u + 2u + 1u);
}

TEST_F(TrackScene, AWiderGridIsLaidOutWhenTheRaceHasMoreCars) {
    const BuiltTrack built = buildTrackScene(hairpinTrack(), {.kitTemplate = "", .minGridSlots = 20});
    load(built);
    Scene& s = engine.scene();
    for (int slot = 1; slot <= 20; ++slot) {
        // The zero is a fixed part of the name, not padding: slot 20 is Start_Position_020.
        EXPECT_TRUE(s.find("Start_Position_0" + std::to_string(slot))) << slot;
        EXPECT_TRUE(s.find("P" + std::to_string(slot) + "_Target")) << slot;
    }
    // Asking for 20 slots gives 20 and no spare one.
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
    // The forward vector has length 1, so the dot product is the distance ahead in metres. A pole
    // turned the wrong way would give a negative number.
    EXPECT_GT(glm::dot(toLine, pole->transform().forward()), 0.8f);
    // The ray starts 2 m above the grid slot, so a hit at 2 m puts the slot at the height of the
    // road surface, within 5 cm.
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

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "track_fixture.hpp"
#include "track/track_geometry.hpp"
#include "track/track_meshes.hpp"

namespace tarmac::track {
namespace {

// A track that fails to read ends the whole test, so the tracks after it go unchecked until it is
// mended. The trace adds the file's name to failures inside the loop.
TEST_F(TrackScene, EveryShippedTrackBuildsAndLoads) {
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TARMAC_SOURCE_DIR) / "content/tracks")) {
        if (entry.path().extension() != ".json") continue;
        ++tracks;
        SCOPED_TRACE(entry.path().filename().string());
        const auto parsed = loadTrackFile(entry.path(), entry.path().filename().string(), engine.log());
        ASSERT_TRUE(parsed);
        const BuiltTrack built = buildTrackScene(*parsed, {.kitTemplate = ""});
        // Laps of 30 s to a minute and a half for a good driver at 3.5 to 4.5 m/s on average.
        EXPECT_GT(built.lapLength, 100.0f);
        // 30 s at 3.5 m/s is 105 m and 90 s at 4.5 m/s is 405 m, so both bounds leave a little
        // slack.
        EXPECT_LT(built.lapLength, 450.0f);
        load(built);
        EXPECT_EQ(engine.scene().findAllWithTag("Checkpoint").size(), static_cast<std::size_t>(parsed->checkpoints));
        // Leftover checkpoints would otherwise be counted with those of the next track.
        engine.scene().clear();
    }
    EXPECT_GE(tracks, 8);
}

// A figure of eight, 32 m end to end: the pass through the middle at the start of the list
// climbs `height` metres over the other one.
json figureOfEight(float height, bool raised) {
    json points = json::array();
    constexpr int kPoints = 16;
    for (int i = 0; i < kPoints; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / kPoints;
        // The atan2 folds t into the range from -pi to pi, so the hump is symmetric about point 0
        // across the end of the list. With a height of 1.8, point 0 is at 1.8 m, points 2 and 14
        // at about 0.7 m, and point 8, which shares the same spot on the map, at practically 0.
        const float y = height * std::exp(-std::pow(std::atan2(std::sin(t), std::cos(t)) / 0.8f, 2.0f));
        points.push_back({16.0f * std::sin(t), y, 16.0f * std::sin(t) * std::cos(t)});
    }
    json doc = {{"name", "Eight"}, {"defaultWidth", 1.5}, {"points", points}, {"scenery", {{"gantry", false}}}};
    // The range wraps past the end of the list, covering points 13 to 15 and 0 to 3, the part that
    // holds the hump.
    if (raised) doc["stretches"] = {{{"from", 13}, {"to", 4}, {"raised", true}}};
    return doc;
}

// A straight climb to 6 m and back, with a drop on the right of the top and a rock face on its
// left.
json hill(const char* left, const char* right) {
    // The outward leg runs along z = 0 and the way back along z = 30. The special sides apply
    // between points 2 and 3, from x = 40 to 60, which is why rays are later cast at x = 50.
    json doc = {{"name", "Hill"}, {"defaultWidth", 2},
                {"points", {{0, 0, 0}, {20, 3, 0}, {40, 6, 0}, {60, 6, 0}, {80, 3, 0}, {100, 0, 0},
                            {100, 0, 30}, {0, 0, 30}}},
                {"stretches", {{{"from", 2}, {"to", 3}, {"left", left}, {"right", right}}}}};
    return doc;
}

// At the middle the passes are 0, 0.6 and 1.8 m apart in the three cases. Marking the stretch as
// raised does not excuse too little height, as the second case shows.
TEST(TrackFeatures, ACrossingNeedsTheClearanceOfABridge) {
    struct Case {
        const char* name;
        json doc;
        bool builds;
    };
    const Case cases[] = {
        {"flat eight", figureOfEight(0, false), false},
        {"a hump too low to pass under", figureOfEight(0.6f, true), false},
        {"a bridge", figureOfEight(1.8f, true), true},
    };
    for (const auto& c : cases) {
        test::QuietLog quiet;
        EXPECT_EQ(quiet.read(c.doc).has_value(), c.builds) << c.name << "\n" << quiet.errors();
        if (!c.builds) {
            // A refusal for some other reason must not count as a pass.
            EXPECT_NE(quiet.errors().find("the road crosses itself"), std::string::npos) << c.name;
        }
    }
}

// The lower pass goes through the origin along the diagonal from (4, -4) to (-4, 4) in x and z.
// The ray at car height follows that line for 11.3 m, which is 8 times the square root of 2.
TEST_F(TrackScene, ABridgeCarriesOnePassOverTheOtherOnPillarsClearOfIt) {
    test::QuietLog quiet;
    const auto track = quiet.read(figureOfEight(1.8f, true));
    ASSERT_TRUE(track) << quiet.errors();
    const BuiltTrack built = buildTrackScene(*track, {.kitTemplate = ""});
    load(built);
    engine.frame();
    auto& physics = *engine.service<PhysicsWorld>();
    // Straight down through the middle: the deck first, then the road below it.
    const auto deck = physics.raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::all());
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->tag(), "Asphalt");
    EXPECT_NEAR(deck->point.y, 1.8f, 0.1f);
    // Starting at 1 m puts the ray under the deck at 1.8 m, so its first hit is the lower road.
    const auto below = physics.raycast({0, 1.0f, 0}, {0, -1, 0}, 5, LayerMask::all());
    ASSERT_TRUE(below);
    EXPECT_EQ(below->tag(), "Asphalt");
    EXPECT_NEAR(below->point.y, 0.0f, 0.1f);
    // A car on the lower pass drives under the bridge: nothing solid at car height.
    EXPECT_FALSE(physics.raycast({-4, 0.2f, 4}, glm::normalize(Vec3(1, 0, -1)), 11.3f, LayerMask::only(kWallLayer)));

    // The pillars reach the ground, and none of their feet stands on the lower pass.
    const auto supports = std::find_if(built.meshes.begin(), built.meshes.end(), [](const auto& m) { return m.first == "Eight/Supports"; });
    // Mesh names are the track's name, a slash and the part. The check comes before the iterator
    // is dereferenced below.
    ASSERT_NE(supports, built.meshes.end());
    const Centerline line = sampleCenterline(*track);
    int feet = 0;
    for (const auto& v : supports->second->vertices) {
        // Feet are the vertices within 1 cm of the lowest point of the mesh; the rest of each
        // pillar is skipped.
        if (v.position.y > supports->second->bounds().min.y + 0.01f) continue;
        ++feet;
        for (const auto& s : line.samples) {
            // Samples at 0.5 m or higher belong to the raised pass, which pillars are meant to
            // stand beneath. The low ends of its ramps still count as road to be kept clear.
            if (s.position.y >= 0.5f) continue;
            EXPECT_GT(glm::distance(Vec3(v.position.x, 0, v.position.z), Vec3(s.position.x, 0, s.position.z)), s.width * 0.5f)
                << "a pillar stands on the road at " << v.position.x << ", " << v.position.z;
        }
    }
    // Guards against a mesh in which no vertex passed the filter, leaving nothing compared.
    EXPECT_GT(feet, 0);
}

TEST_F(TrackScene, NoCheckpointLiesWhereABridgeCrossesTheRoad) {
    json doc = figureOfEight(1.8f, true);
    test::QuietLog quiet;
    auto track = quiet.read(doc);
    ASSERT_TRUE(track) << quiet.errors();
    // Aim the first of two checkpoints at the top of the bridge.
    const Centerline line = sampleCenterline(*track);
    // The highest sample marks the crest, which lies over the crossing at the origin.
    const auto top = std::max_element(line.samples.begin(), line.samples.end(),
                                      [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
    track->checkpoints = 2;
    // Counts on the first of two checkpoints being placed a quarter of a lap after the start. With
    // the crest at distance 0 on a 100 m lap, the offset would be -25, so negative values must be
    // accepted.
    track->startOffset = top->distance - line.length * 0.25f;
    load(buildTrackScene(*track, {.kitTemplate = ""}));
    auto checkpoint = engine.scene().find("1");
    ASSERT_TRUE(checkpoint);
    const Vec3 p = checkpoint->transform().position();
    // Height is dropped, since the crossing is at the origin on the map. The checkpoint must have
    // been pushed away by about the separation, with 10% allowed for sampling.
    EXPECT_GT(glm::length(Vec3(p.x, 0, p.z)), kPassSeparation * 0.9f) << p.x << ", " << p.z;
    // Still on the road: moved along it, not off it.
    float nearest = 1e9f;
    for (const auto& s : line.samples) nearest = std::min(nearest, glm::distance(s.position, p));
    // This distance includes height, so the checkpoint must also sit at the level of the road.
    EXPECT_LT(nearest, 0.3f);
}

TEST_F(TrackScene, ADropHasABarrierAndASlopeToTheGroundAndACliffARockFace) {
    struct Case {
        const char* side;
        float sign;  // -1 left, +1 right: the road runs along +x, so its right is -z
    };
    for (const Case& c : {Case{"drop", 1}, Case{"cliff", -1}}) {
        SCOPED_TRACE(c.side);
        // The second case reuses the engine, and the first hill would otherwise still be there for
        // its rays to hit.
        engine.scene().clear();
        test::QuietLog quiet;
        // Only the side under test gets the special edge; the other keeps a plain wall.
        const auto track = quiet.read(c.sign > 0 ? hill("wall", c.side) : hill(c.side, "wall"));
        ASSERT_TRUE(track) << quiet.errors();
        const BuiltTrack built = buildTrackScene(*track, {.kitTemplate = ""});
        load(built);
        engine.frame();
        auto& physics = *engine.service<PhysicsWorld>();
        // From the middle of the top, straight across the road at a car's height: the barrier
        // stops a car.
        const auto road = physics.raycast({50, 10, 0}, {0, -1, 0}, 10, LayerMask::all());
        ASSERT_TRUE(road);
        const Vec3 across = c.sign > 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1);
        // The road is 2 m wide, so its edge is 1 m from the middle and a 3 m ray reaches well past
        // it. The mask leaves out everything but walls.
        const auto barrier = physics.raycast(road->point + Vec3(0, 0.15f, 0), across, 3, LayerMask::only(kWallLayer));
        ASSERT_TRUE(barrier);
        EXPECT_EQ(barrier->tag(), "Wall");
        // No respawn fence stands there, as beside an open run-off.
        for (const auto& zone : engine.scene().findAllWithTag("RespawnZone"))
            EXPECT_GT(glm::distance(zone->transform().position(), Vec3(50, 6, 0)), 6.0f) << zone->name();
        const auto banks = std::find_if(built.meshes.begin(), built.meshes.end(), [](const auto& m) { return m.first == "Hill/Banks"; });
        ASSERT_NE(banks, built.meshes.end());
        const auto ground = std::find_if(built.meshes.begin(), built.meshes.end(), [](const auto& m) { return m.first == "Hill/Ground"; });
        ASSERT_NE(ground, built.meshes.end());
        // A drop's slope meets the ground; a cliff rises above the barrier's top.
        const auto& b = banks->second->bounds();
        // The bounds cover the whole mesh, which works because the hill has a single special
        // stretch. The cliff's top may fall short of its nominal height by up to 10%.
        if (c.sign > 0) EXPECT_NEAR(b.min.y, ground->second->bounds().min.y, 0.01f);
        else EXPECT_GT(b.max.y, road->point.y + kWallHeight + kCliffHeight * 0.9f);
    }
}

TEST_F(TrackScene, TheLookLightsTheSceneAndLampsLineTheRoad) {
    json doc = hill("wall", "wall");
    // No gantry is wanted here, and the lamp count is checked exactly at the end.
    doc["scenery"] = {{"lamps", 6}, {"gantry", false}};
    doc["look"] = {{"skyTop", "#1C2352"}, {"skyHorizon", "#E88850"}, {"sun", "#FF9C5C"}, {"ambient", "#3C3A58"},
                   {"sunDirection", {0.85, -0.22, 0.35}}, {"fogStart", 30}, {"fogEnd", 130}};
    test::QuietLog quiet;
    const auto track = quiet.read(doc);
    ASSERT_TRUE(track) << quiet.errors();
    load(buildTrackScene(*track, {.kitTemplate = ""}));
    auto sun = engine.scene().find("Sun");
    ASSERT_TRUE(sun);
    // Compares all four channels together; 0.01 is about two and a half steps of a 255-step
    // channel, enough for rounding.
    const auto near = [](Color a, Color b) { return glm::distance(a, b) < 0.01f; };
    const auto* light = sun->get<render::Light>();
    const auto* settings = sun->get<render::RenderSettings>();
    // Both components are expected on the one Sun object, and are checked before being read
    // through.
    ASSERT_TRUE(light && settings);
    EXPECT_TRUE(near(light->color, Color(1.0f, 0x9C / 255.0f, 0x5C / 255.0f, 1)));
    EXPECT_TRUE(near(light->ambientColor, Color(0x3C / 255.0f, 0x3A / 255.0f, 0x58 / 255.0f, 1)));
    EXPECT_TRUE(near(settings->skyTopColor, Color(0x1C / 255.0f, 0x23 / 255.0f, 0x52 / 255.0f, 1)));
    // The document gives no fog colour, so the fog has to take the horizon's and distant ground
    // blends into the sky.
    EXPECT_TRUE(near(settings->fogColor, settings->skyHorizonColor));
    EXPECT_FLOAT_EQ(settings->fogEndDistance, 130.0f);
    // The sun shines low, along its direction.
    EXPECT_GT(glm::dot(sun->transform().forward(), glm::normalize(Vec3(0.85f, -0.22f, 0.35f))), 0.999f);

    // Lamps stand off the road, their heads lit whatever the sun does.
    const auto scenery = engine.scene().find("Scenery");
    ASSERT_TRUE(scenery);
    int lamps = 0;
    const Centerline line = sampleCenterline(*track);
    for (const auto& child : scenery->children()) {
        // An rfind from position 0 matches just at the start of the name, so this skips scenery
        // that is not a lamp.
        if (child->name().rfind("Lamp_", 0) != 0) continue;
        ++lamps;
        const Vec3 foot = child->transform().position();
        // Measured from the lamp's foot to every sample of the lap, so a lamp cannot clear one leg
        // of the road and stand on the other.
        for (const auto& s : line.samples) EXPECT_GT(glm::distance(foot, s.position), s.width * 0.5f + kKerbWidth) << child->name();
        const SceneObject* head = child->findChild("Head");
        ASSERT_NE(head, nullptr);
        EXPECT_FALSE(head->get<render::MeshRenderer>()->materialValues.lit);
    }
    // Shows that all the lamps asked for found a place, and that the name filter above matched
    // something.
    EXPECT_EQ(lamps, 6);
}

}  // namespace
}  // namespace tarmac::track
