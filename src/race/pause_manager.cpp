/*
 * Finds the race's components by object name or tag and tells each one to toggle itself. No pause
 * flag is kept here: the state lives in the components, so a second call is what resumes the race.
 * Objects or components that are absent are skipped.
 */
#include "race/pause_manager.hpp"

#include "ai/car_ai.hpp"
#include "platform/core/core.hpp"
#include "platform/render/particle_system.hpp"
#include "race/cam_follow.hpp"
#include "race/countdown.hpp"
#include "race/game_manager.hpp"
#include "race/lap_counter.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void PauseManager::PauseGame() {
    if (auto manager = scene().find("Game_Manager")) {
        if (auto* count = manager->get<Countdown>()) count->Pause();
        if (auto* session = manager->get<Game_Manager>()) session->Pause();
    }
    for (const auto& car : scene().findAllWithTag("Car")) {
        if (!car) continue;
        if (auto* controller = car->get<CarController>()) controller->Pause();
        if (auto* driver = car->get<CarAI>()) driver->Pause();
    }
    for (const auto& camera : scene().findAllWithTag("CarCamera"))
        if (auto* follow = camera ? camera->get<Cam_Follow>() : nullptr) follow->Pause();
    for (const auto& effect : scene().findAllWithTag("ParticleSystem")) {
        auto* particles = effect ? effect->get<render::ParticleSystem>() : nullptr;
        if (!particles) continue;
        // The effect's own playing state chooses the call, since nothing here remembers which
        // effects an earlier call paused.
        if (particles->isPlaying()) particles->Pause();
        else particles->Play();
    }
    if (auto line = scene().find("StartLine_lapCounter"))
        if (auto* counter = line->get<LapCounter>()) counter->Pause();
}

}  // namespace tarmac
