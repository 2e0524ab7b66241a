#pragma once
// The CPU difficulty data on "Game_Manager": one record per level ("DifficultyChoise" 0 Easy,
// 1 Medium, 2 Expert), each with one entry per CPU car (entry playerNumber - 2).
#include <vector>

#include "platform/core/component.hpp"

namespace tarmac {

struct _difficulties {
    std::vector<float> addGlobalSpeedOffset;
    std::vector<int> waypointSuccesRate;
    std::vector<float> waypointMinTarget;
    std::vector<float> waypointMaxTarget;
    std::vector<int> speedSuccesRate;
    std::vector<float> speedOffset;
    std::vector<int> rotationSuccesRate;
    std::vector<float> rotationOffset;

    static void describe(FieldList<_difficulties>& f);
};

class DifficultyManager : public Component {
    TARMAC_COMPONENT(DifficultyManager)

    // The levels a track starts with until its scene data gives its own.
    static constexpr int kDefaultCpuCars = 19;
    static std::vector<_difficulties> defaultDifficulties(int cpuCars = kDefaultCpuCars);

    std::vector<_difficulties> difficulties = defaultDifficulties();

    static void describe(FieldList<DifficultyManager>& f);
};

}  // namespace tarmac
