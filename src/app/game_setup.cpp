#include "app/game_setup.hpp"

#include "app/platform_components.hpp"
#include "frontend/display_settings.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/audio/openal/open_audio_backend.hpp"
#include "platform/data/data.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/input/sdl/sdl_input.hpp"
#include "platform/net/net_session.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/display.hpp"
#include "platform/render/default_quality.hpp"
#include "platform/render/frame_counter_switch.hpp"
#include "platform/render/gl/gl_install.hpp"
#include "platform/render/install.hpp"
#include "platform/render/renderer.hpp"
#include "platform/settings/data_dir.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/ui_system.hpp"
#include "track/track_generator.hpp"
#include "track/track_sprites.hpp"

namespace tarmac::app {
namespace {

// Lets blob shadows find the ground under a car through the physics world.
class PhysicsGroundProbe final : public render::GroundProbe {
public:
    explicit PhysicsGroundProbe(PhysicsWorld& physics) : physics_(physics) {}
    std::optional<render::GroundHit> probeDown(Vec3 from, float maxDistance) const override {
        const auto hit = physics_.raycast(from, {0, -1, 0}, maxDistance, kGround);
        if (!hit) return std::nullopt;
        return render::GroundHit{hit->point, hit->normal};
    }

private:
    // Everything but the cars' own layer (8) and the trigger volumes' (2).
    static constexpr LayerMask kGround{~((1u << 8) | (1u << 2))};
    PhysicsWorld& physics_;
};

}  // namespace

Game createGame(const GameSetupOptions& options, const RegisterGameComponents& registerGame) {
    Game game;
    EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.fixedFrameDuration = options.fixedFrameDuration;
    engineOptions.logToStderr = options.logToStderr;
    game.engine = std::make_unique<Engine>(engineOptions);
    Engine& engine = *game.engine;
    engine.log().setMinimumLevel(options.logFrom);

    const auto dataDir = resolveDataDir(options.dataDir);
    engine.provide(SettingsStore::open(settingsFile(dataDir), engine.log()));

    DataOptions dataOptions;
    dataOptions.contentDir = options.contentDir;
    DataServices data = installData(engine, dataOptions);
    registerPlatformComponents(data.components);
    if (registerGame) registerGame(data.components);
    track::installTrackGenerator(data.generators, data.assets);
    track::installTrackSprites(data.assets, data.scenes, engine.log());

    // Input first: the SDL device owns the event pump that the window relies on.
    auto& input = engine.provide(std::make_unique<Input>());
    game.scripted = &input.addDevice(std::make_unique<ScriptedInput>());
    if (!options.headless)
        if (auto sdl = SdlInput::create(engine.log())) input.addDevice(std::move(sdl));

    auto& physics = PhysicsWorld::install(engine);
    // Shadows are only placed when someone looks at them.
    const bool presenting = options.presentation || !options.headless;
    if (presenting)
        engine.provide<render::GroundProbe>(std::make_unique<PhysicsGroundProbe>(physics));

    auto backend = options.headless ? std::make_unique<NullAudioBackend>() : openAudioBackend(engine.log());
    // The built-in clips need their sound only where a device plays it.
    registerBuiltInAssets(data.assets, backend->usesSamples());
    engine.provide(std::make_unique<Audio>(std::move(backend)));

    // The interface fills the draw list before the renderer draws it.
    // The interface system always runs (buttons and selections need it); without presentation
    // there is no draw list for it to fill.
    if (presenting) engine.provide(std::make_unique<ui::DrawList>());
    engine.provide(std::make_unique<ui::UiSystem>());
    // The room service: polled at the start of each frame, before the components run.
    net::NetSession::install(engine);

    if (!options.headless) {
        render::gl::WindowOptions window;
        window.width = options.width;
        window.height = options.height;
        game.renderer = render::gl::installGlRenderer(engine, window);
        game.windowed = game.renderer != nullptr;
        if (!game.renderer) engine.log().warning("No window could be opened; running without a picture");
    }
    if (!game.renderer)
        game.renderer = &render::installNullRenderer(engine, {options.width, options.height}, presenting);

    // The player's display choices from the last run; a headless run keeps its given size.
    if (auto* display = engine.service<render::Display>())
        if (const auto* store = engine.service<SettingsStore>())
            applyStoredDisplaySettings(*store, *display, engine.log(), game.windowed);
    render::applyStartQualityLevel(engine, options.qualityLevel);
    render::applyStoredFrameCounter(engine, options.showFps);
    return game;
}

}  // namespace tarmac::app
