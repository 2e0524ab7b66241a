#include "championship/register_championship_components.hpp"

#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "championship/leaderboard_system.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

void registerChampionshipComponents(ComponentRegistry& registry) {
    registry.add<LeaderboardSystem>();
    registry.add<championshipM>();
    registry.add<championshipInventory>();
}

}  // namespace tarmac
