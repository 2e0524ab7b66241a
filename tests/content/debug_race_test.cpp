/*
 * Runs a headless race for 200 simulated seconds and prints, whenever one of the first four cars
 * starts to respawn, the state that car had one frame earlier. The settings are stored before the
 * scene is loaded. Each pass then steps the engine, compares the cars' respawn flags with those
 * kept from the pass before, reports a change to true and stores the new values. The single
 * assertion is that the scene loads, so the result is the printed text.
 */
#include "content_world.hpp"
#include "app/game_components.hpp"
#include "ai/car_ai.hpp"
#include "race/check_car_on_his_back.hpp"
#include "race/game_manager.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"
namespace tarmac::content_test {
TEST(DebugRace, Respawns) {
    test::TempDir dir;
    app::GameSetupOptions options;
    options.headless = true; options.dataDir = dir.path().string(); options.contentDir = contentDir();
    options.seed = 3; options.fixedFrameDuration = kStep; options.logToStderr = false;
    auto game = app::createGame(options, [](ComponentRegistry& r) { app::registerGameComponents(r); registerContentComponents(r); });
    Engine& e = *game.engine;
    auto* store = e.service<SettingsStore>();
    store->setString(keys::WhichGameMode, keys::mode::Arcade);
    store->setInt(keys::HowManyPlayers, 1);
    // DIFF and TRACK pick the level and the track from the environment; without them the race runs
    // at level 2 on Speedway.
    store->setInt(keys::DifficultyChoise, getenv("DIFF") ? atoi(getenv("DIFF")) : 2);
    const char* track = getenv("TRACK") ? getenv("TRACK") : "Speedway";
    ASSERT_TRUE(e.loadSceneNow(track));
    std::vector<bool> was(4, false); std::vector<bool> roof(4, false);
    std::vector<Vec3> lastPos(4); std::vector<float> lastSpeed(4); std::vector<int> lastWheels(4); std::vector<float> lastUp(4), lastTimer(4);
    for (int f = 0; f < 50 * 200; ++f) {
        auto* gm = Game_Manager::instance.get();
        if (gm && gm->b_initDone && f == 5) for (auto& c : gm->list_Cars) if (c) c->get<CarAI>()->setEnabled(true);
        e.frame();
        if (!gm) continue;
        // The history vectors hold four entries, so cars from index 4 on are left out.
        for (std::size_t i = 0; i < gm->list_Cars.size() && i < 4; ++i) {
            CarController* c = gm->list_Cars[i].get();
            if (!c) continue;
            if (c->b_CarIsRespawning && !was[i]) {
                // Walks back from the newest log line and puts each line in front, so the text
                // reads oldest first. It stops at 300 characters or more; the last line added may
                // go past that.
                std::string lastLog;
                for (auto it = e.log().lines().rbegin(); it != e.log().lines().rend() && lastLog.size() < 300; ++it) lastLog = it->text + " | " + lastLog;
                printf("t=%.2f car %zu respawn at (%.2f %.2f %.2f) speed %.2f wheels %d up %.2f stuckTimer %.2f roofTimer %d cantMove %d\n   log: %s\n",
                    f * 0.02, i, lastPos[i].x, lastPos[i].y, lastPos[i].z, lastSpeed[i], lastWheels[i], lastUp[i], lastTimer[i], (int)roof[i],
                    c->get<CarAI>()->HowManyTimeCarCantMove, lastLog.c_str());
                auto* ph = PhysicsWorld::of(e);
                auto hit = ph->raycast(lastPos[i] + Vec3(0, 5, 0), Vec3(0, -1, 0), 20);
                if (hit) printf("   ground below: %s at y %.3f\n", hit->object->name().c_str(), hit->point.y);
                std::vector<Collider*> over;
                ph->overlapBox(lastPos[i], Vec3(0.3f), Quat(1,0,0,0), LayerMask::all(), over, true);
                for (auto* col : over) printf("   overlaps %s (%s)\n", col->object().name().c_str(), col->object().tag().c_str());
            }
            // Stored after the report, which needs the values from before the respawn moved the
            // car.
            was[i] = c->b_CarIsRespawning;
            lastPos[i] = c->transform().position(); lastSpeed[i] = glm::length(c->rb->velocity()); lastWheels[i] = c->NumberOfWheelThatTouchGround;
            lastUp[i] = c->transform().up().y; lastTimer[i] = c->timerBeforeRespawn;
            auto* r = c->object().getInChildren<CheckCarOnHisBack>(true);
            roof[i] = r && r->isSequenceRunning("CarOnBackTimer");
        }
        // Limits the next report to lines logged since this pass.
        e.log().clear();
    }
}
}
