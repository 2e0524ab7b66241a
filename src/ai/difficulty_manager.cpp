#include "ai/difficulty_manager.hpp"

namespace tarmac {

void _difficulties::describe(FieldList<_difficulties>& f) {
    f.field<&_difficulties::addGlobalSpeedOffset>("addGlobalSpeedOffset");
    f.field<&_difficulties::waypointSuccesRate>("waypointSuccesRate");
    f.field<&_difficulties::waypointMinTarget>("waypointMinTarget");
    f.field<&_difficulties::waypointMaxTarget>("waypointMaxTarget");
    f.field<&_difficulties::speedSuccesRate>("speedSuccesRate");
    f.field<&_difficulties::speedOffset>("speedOffset");
    f.field<&_difficulties::rotationSuccesRate>("rotationSuccesRate");
    f.field<&_difficulties::rotationOffset>("rotationOffset");
}

void DifficultyManager::describe(FieldList<DifficultyManager>& f) {
    f.field<&DifficultyManager::difficulties>("difficulties");
}

namespace {

// One level's values for its first CPU car; later cars lose a little top speed each, in a
// cycle of four, so that a field of equal cars spreads out.
struct LevelShape {
    float globalSpeed;
    float speedStagger;
    int aimRate;
    float aimRange;
    int speedRate;
    float speedOffset;
    int rotationRate;
    float rotationOffset;
};

// The driver's own defaults are the Expert level: best values always (rates of 100), full
// speed. Easier levels draw worse offsets more often and drive slower.
constexpr LevelShape kLevels[] = {
    {-0.45f, 0.05f, 40, 0.15f, 40, -0.3f, 40, -15.0f},   // Easy
    {-0.2f, 0.04f, 70, 0.15f, 70, -0.2f, 70, -10.0f},    // Medium
    {0.0f, 0.03f, 100, 0.15f, 100, -0.15f, 100, -10.0f}, // Expert
};

}  // namespace

std::vector<_difficulties> DifficultyManager::defaultDifficulties(int cpuCars) {
    std::vector<_difficulties> levels;
    const auto n = static_cast<std::size_t>(cpuCars > 0 ? cpuCars : 0);
    for (const LevelShape& shape : kLevels) {
        _difficulties& level = levels.emplace_back();
        for (std::size_t car = 0; car < n; ++car) {
            level.addGlobalSpeedOffset.push_back(shape.globalSpeed - shape.speedStagger * static_cast<float>(car % 4));
            level.waypointSuccesRate.push_back(shape.aimRate);
            level.waypointMinTarget.push_back(-shape.aimRange);
            level.waypointMaxTarget.push_back(shape.aimRange);
            level.speedSuccesRate.push_back(shape.speedRate);
            level.speedOffset.push_back(shape.speedOffset);
            level.rotationSuccesRate.push_back(shape.rotationRate);
            level.rotationOffset.push_back(shape.rotationOffset);
        }
    }
    return levels;
}

}  // namespace tarmac
