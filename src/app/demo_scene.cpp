/*
 * Builds four cars that circle the origin and reports where they are. Orbit derives each pose from
 * the current time alone, so no state builds up between frames. The "Car" tag links the two
 * functions: describeDemo lists whatever carries it.
 */
#include "app/demo_scene.hpp"

#include <cstdio>

#include "platform/core/core.hpp"

namespace tarmac::app {
namespace {

// Drives its object round a circle, as a car would lap an oval.
class Orbit : public Component {
    TARMAC_COMPONENT(Orbit)
    float radius = 10;
    float lapSeconds = 6;
    void Update() override {
        // A quarter of the way through a lap, the car is at (radius, 0, 0) with a yaw of 180
        // degrees.
        const float angle = time().time / lapSeconds * 2.0f * 3.14159265f;
        transform().setPosition({radius * std::sin(angle), 0, radius * std::cos(angle)});
        transform().setEulerAngles({0, glm::degrees(angle) + 90.0f, 0});
    }
};

}  // namespace

void buildDemoScene(Scene& scene) {
    for (int i = 0; i < 4; ++i) {
        auto& car = scene.create("Car_" + std::to_string(i + 1)).add<Orbit>();
        car.object().setTag("Car");
        car.radius = 10.0f + 3.0f * i;
        car.lapSeconds = 6.0f + i;
    }
}

std::string describeDemo(const Scene& scene) {
    std::string out;
    for (const auto& ref : scene.findAllWithTag("Car")) {
        const Vec3 p = ref->transform().position();
        char line[128];
        std::snprintf(line, sizeof line, "%-6s at (%6.2f, %5.2f, %6.2f)\n", ref->name().c_str(), p.x, p.y, p.z);
        out += line;
    }
    return out;
}

}  // namespace tarmac::app
