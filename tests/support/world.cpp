/*
 * Builds the engine and installs the services the options ask for, or wraps an engine built
 * elsewhere. Both constructors end in one lookup that caches a pointer to each service, and the
 * accessors turn a null pointer into an exception. Times in seconds become whole frames before the
 * engine runs them, and the builders at the end put interface objects into the engine's current
 * scene.
 */
#include "support/world.hpp"

#include <cmath>
#include <stdexcept>

namespace tarmac::test {
namespace {

template <class S>
S& need(S* service, const char* name) {
    // Throwing here makes the test fail with the service's name instead of dereferencing null.
    if (!service) throw std::logic_error(std::string("the test world was built without ") + name);
    return *service;
}

}  // namespace

// Members are initialised in declaration order, so `ownEngine_` exists before the `engine`
// reference binds to it.
World::World(const WorldOptions& options)
    : ownDir_(std::make_unique<TempDir>()),
      ownEngine_(std::make_unique<Engine>(
          EngineOptions{.fixedFrameDuration = options.step, .seed = options.seed, .logToStderr = false})),
      engine(*ownEngine_),
      dir_(ownDir_.get()),
      screenHeight_(options.screenHeight) {
    // In the game's order: settings, input, physics, sound, interface.
    if (options.store == StoreIn::Memory) engine.provide(SettingsStore::openInMemory(engine.log()));
    if (options.store == StoreIn::TempDir) engine.provide(SettingsStore::open(*dir_ / "settings.db", engine.log()));
    // The device pointer is kept here because findServices() looks up the input service but not
    // its devices.
    if (options.input)
        scripted_ = &engine.provide(std::make_unique<Input>()).addDevice(std::make_unique<ScriptedInput>());
    if (options.physics) PhysicsWorld::install(engine);
    if (options.audio) engine.provide(std::make_unique<Audio>());
    if (options.ui) {
        auto& list = engine.provide(std::make_unique<ui::DrawList>());
        list.screenWidth = options.screenWidth;
        list.screenHeight = options.screenHeight;
        engine.provide(std::make_unique<ui::UiSystem>());
    }
    // Must follow the last provide(): the pointers are cached once, so a service added later stays
    // null to the accessors.
    findServices();
}

World::World(Engine& adopted, ScriptedInput* scripted, const TempDir& dir)
    : engine(adopted), dir_(&dir), scripted_(scripted) {
    findServices();
    // No options give the screen size here, so toInput() takes its height from the interface
    // system; without one the default of 720 stays.
    if (ui_) screenHeight_ = static_cast<int>(ui_->screenSize(engine).y);
}

// Members go in reverse order, so an owned engine is destroyed before the directory that may hold
// its settings file.
World::~World() = default;

void World::findServices() {
    store_ = engine.service<SettingsStore>();
    physics_ = engine.service<PhysicsWorld>();
    audio_ = engine.service<Audio>();
    input_ = engine.service<Input>();
    drawList_ = engine.service<ui::DrawList>();
    ui_ = engine.service<ui::UiSystem>();
}

SettingsStore& World::store() const { return need(store_, "a settings store"); }
PhysicsWorld& World::physics() const { return need(physics_, "physics"); }
Audio& World::audio() const { return need(audio_, "sound"); }
Input& World::input() const { return need(input_, "the input service"); }
ScriptedInput& World::scripted() const { return need(scripted_, "a scripted input device"); }
ui::DrawList& World::drawList() const { return need(drawList_, "a draw list"); }
ui::UiSystem& World::uiSystem() const { return need(ui_, "the interface system"); }

// Rounds because division can fall just short: 0.3 / 0.1 gives slightly under 3, which a plain
// cast would cut to 2. Less than half a step gives no frames.
int World::framesIn(double seconds) const { return static_cast<int>(std::lround(seconds / step())); }

bool World::runUntil(const std::function<bool()>& done, double maxSeconds) {
    return engine.runUntil(done, framesIn(maxSeconds));
}

std::vector<std::string> World::errorLines() const {
    std::vector<std::string> out;
    for (const auto& line : engine.log().lines())
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

std::string World::errors() const {
    std::string out;
    for (const auto& line : errorLines()) out += line + "\n";
    return out;
}

SceneObject& World::makeCanvas(const std::string& name, int sortingOrder) {
    SceneObject& o = scene().create(name);
    auto& canvas = o.add<ui::Canvas>();
    canvas.uiScaleMode = ui::ScaleMode::ConstantPixelSize;
    canvas.sortingOrder = sortingOrder;
    o.add<ui::RectTransform>();
    return o;
}

SceneObject& World::makeElement(SceneObject& parent, const std::string& name, Vec2 topLeft, Vec2 size) {
    SceneObject& o = parent.addChild(name);
    auto& rt = o.add<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0, 1};
    // The y offset is negated because anchored positions count upwards: a `topLeft` of {10, 20}
    // becomes {10, -20}.
    rt.anchoredPosition = {topLeft.x, -topLeft.y};
    rt.sizeDelta = size;
    return o;
}

ui::Button& World::makeButton(SceneObject& parent, const std::string& name, Vec2 topLeft, Vec2 size) {
    SceneObject& o = makeElement(parent, name, topLeft, size);
    o.add<ui::Image>();
    return o.add<ui::Button>();
}

ui::EventSystem& World::makeEventSystem() {
    SceneObject& o = scene().create("EventSystem");
    auto& events = o.add<ui::EventSystem>();
    o.add<ui::StandaloneInputModule>();
    return events;
}

}  // namespace tarmac::test
