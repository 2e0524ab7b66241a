#pragma once
// Offers the championship and leaderboard component classes to the data files.
namespace tarmac {

class ComponentRegistry;

void registerChampionshipComponents(ComponentRegistry& registry);

}  // namespace tarmac
