/*
 * Adds the championship component classes to the registry it is given, one line for each class. A
 * new component here needs both its header and its own add line before the registry can know it.
 */
#include "championship/register_championship_components.hpp"

#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "championship/leaderboard_system.hpp"
#include "championship/menu_transition.hpp"
#include "championship/update_sprite_scale.hpp"
#include "championship/v2_championship.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

void registerChampionshipComponents(ComponentRegistry& registry) {
    registry.add<LeaderboardSystem>();
    registry.add<championshipM>();
    registry.add<championshipInventory>();
    registry.add<UpdateSpriteScale>();
    registry.add<v2_Championship>();
    registry.add<MenuTransition>();
}

}  // namespace tarmac
