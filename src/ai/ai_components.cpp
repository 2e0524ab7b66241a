/*
 * Registers the driver, path, trigger, collision and difficulty components in a registry the
 * caller owns; a further component type needs its own include and add call here.
 */
#include "ai/ai_components.hpp"

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "ai/check_other_car_collision.hpp"
#include "ai/difficulty_manager.hpp"
#include "ai/path_circuit.hpp"
#include "ai/triggers_ai.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

void registerAiComponents(ComponentRegistry& registry) {
    registry.add<CarPathFollow>();
    registry.add<TriggersAI>();
    registry.add<CheckOtherCarCollision>();
    registry.add<PathCircuit>();
    registry.add<CarAI>();
    registry.add<DifficultyManager>();
}

}  // namespace tarmac
