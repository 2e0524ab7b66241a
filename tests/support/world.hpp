#pragma once
// The headless world every test builds on: an engine with a fixed frame duration and a seeded
// random source, and the services a test asks for (a settings store in memory or in a fresh
// directory, physics, silent sound, the input service with one scripted device, the interface
// system on a 1280x720 screen). It steps frames, runs for a time or until something holds, and
// lists the log's error lines.
//
//   #include "support/world.hpp"
//
//   TEST(Jump, TheBoxFallsOntoTheGround) {
//       test::World world({.seed = 3});          // every service, 50 frames a second
//       world.scene().create("Ground").add<BoxCollider>().setSize({20, 1, 20});
//       auto& box = world.scene().create("Box");
//       box.transform().setPosition({0, 5, 0});
//       box.add<BoxCollider>();
//       box.add<Rigidbody>();
//       world.seconds(2);
//       EXPECT_NEAR(box.transform().position().y, 1, 0.05f);
//       EXPECT_TRUE(world.errorLines().empty());
//   }
//
// A fixture for a family of tests derives from it next to ::testing::Test and adds its own
// builders (stand-in cars, track pieces, pages):
//
//   class PadTest : public ::testing::Test, public test::World {
//   protected:
//       // Only the input service, ten frames a second.
//       PadTest()
//           : World({.step = 0.1, .store = test::StoreIn::Nowhere, .physics = false, .audio = false, .ui = false}) {}
//   };
//
//   TEST_F(PadTest, AHeldButtonReadsAsHeldFromTheNextFrame) {
//       scripted().press(KeyCode::Joystick1Button16);
//       frames(1);
//       EXPECT_TRUE(input().held(KeyCode::Joystick1Button16));
//   }
//
// A game on the shipped content, with its component classes, is support/game_world.hpp: the
// same world around the engine the game's own set-up builds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/core.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/settings/temp_dir.hpp"
#include "platform/ui/ui.hpp"

namespace tarmac::test {

// Where the settings store lives.
enum class StoreIn {
    Nowhere,  // no store: components see none
    Memory,
    TempDir,  // "settings.db" in the world's fresh directory, as on a player's disk
};

// Which services the world installs; each one is on unless switched off.
struct WorldOptions {
    double step = 0.02;  // seconds a frame lasts (one physics step at 0.02)
    std::uint64_t seed = 1;
    StoreIn store = StoreIn::Memory;
    bool physics = true;
    bool audio = true;  // with the silent backend
    bool input = true;  // with one scripted device
    bool ui = true;     // a draw list of the screen's size and the interface system
    int screenWidth = 1280;
    int screenHeight = 720;
};

class World {
public:
    explicit World(const WorldOptions& options = {});
    // A world around an engine built elsewhere (the game's own set-up), which outlives it;
    // `scripted` may be null, `dir` is the directory the engine's store lives in.
    World(Engine& engine, ScriptedInput* scripted, const TempDir& dir);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    std::unique_ptr<TempDir> ownDir_;
    std::unique_ptr<Engine> ownEngine_;

public:
    Engine& engine;

    Scene& scene() const { return engine.scene(); }
    // A fresh directory, removed with everything in it when the world goes.
    const TempDir& dir() const { return *dir_; }

    // The services; asking for one the world was built without throws, and the test fails
    // with the service's name.
    SettingsStore& store() const;
    PhysicsWorld& physics() const;
    Audio& audio() const;
    Input& input() const;
    ScriptedInput& scripted() const;
    ui::DrawList& drawList() const;
    ui::UiSystem& uiSystem() const;

    // --- time ---------------------------------------------------------------------------
    double step() const { return engine.options().fixedFrameDuration; }
    // Frames of the fixed duration in `seconds`, to the nearest whole frame.
    int framesIn(double seconds) const;
    void frames(int count) { engine.runFrames(count); }
    void seconds(double s) { frames(framesIn(s)); }
    // Runs frames until `done()` holds (checked before each frame); false when `maxSeconds`
    // went by without it.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

    // --- the log ------------------------------------------------------------------------
    std::vector<std::string> errorLines() const;
    // The error lines, each followed by a line break; empty when there are none.
    std::string errors() const;

    // --- interface trees ----------------------------------------------------------------
    // A root canvas at one pixel per unit, so that expected rectangles read in screen pixels.
    SceneObject& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // An element whose anchors and pivot are the parent's top left corner: `topLeft` is its
    // top left corner in pixels from the parent's, y down.
    SceneObject& makeElement(SceneObject& parent, const std::string& name, Vec2 topLeft = {0, 0},
                             Vec2 size = {100, 40});
    ui::Button& makeButton(SceneObject& parent, const std::string& name, Vec2 topLeft = {0, 0}, Vec2 size = {100, 40});
    // "EventSystem" with the standalone input module.
    ui::EventSystem& makeEventSystem();
    // The interface counts from the top left, y down; the input service from the bottom left.
    Vec2 toInput(Vec2 screen) const { return {screen.x, static_cast<float>(screenHeight_) - screen.y}; }

private:
    void findServices();

    const TempDir* dir_ = nullptr;
    SettingsStore* store_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    Audio* audio_ = nullptr;
    Input* input_ = nullptr;
    ScriptedInput* scripted_ = nullptr;
    ui::DrawList* drawList_ = nullptr;
    ui::UiSystem* ui_ = nullptr;
    int screenHeight_ = 720;
};

}  // namespace tarmac::test
