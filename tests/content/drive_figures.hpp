#pragma once
// Drives every shipped car on a flat asphalt ground, side by side in lanes far apart, the way
// a player tries a car: rest on the springs, full throttle from standstill to top speed, then
// full right lock at top speed. Reports what a player feels: top speed, 0-100 time, the
// circle it turns at full lock and how upright it stays.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content_world.hpp"

namespace tarmac::content_test {

struct DriveFigures {
    std::string car;
    float maxSpeed = 0;          // the template's top speed, m/s
    // Resting on the springs, after settling.
    float restHeight = 0;        // of the root above the ground
    float restBounce = 0;        // spread of that height over a second
    float restSpeed = 0;         // largest speed over that second
    int restWheelsMin = 0;
    // Full throttle from standstill.
    float zeroTo100 = -1;        // seconds until the read-out shows 100; -1: never
    float topSpeed = 0;          // fastest over the last second of the run, m/s
    int topKmh = 0;              // the read-out at that moment
    float straightDrift = 0;     // sideways offset at the end of the run
    // Full right lock from top speed: the first right angle of the path, then the steady
    // circle over the last two seconds.
    float quarterTurnTime = -1;  // seconds until the path has turned 90 degrees; -1: never
    float quarterTurnSpeed = 0;  // speed at that moment, m/s
    float cornerSpeed = 0;       // mean speed, m/s
    float yawRate = 0;           // mean heading change, degrees per second
    float radius = 0;            // of the circle the car's path runs on
    float lateralG = 0;          // speed times path turn rate, in g
    // Over the whole run.
    float maxTilt = 0;           // largest angle between the car's up and world up, degrees
    int driveWheelsMin = 4;      // fewest wheels on the ground in any step while driving
};

class DriveBench : public ContentWorld {
public:
    static constexpr float kLaneSpacing = 40;
    static constexpr float kSettle = 2;
    static constexpr float kThrottle = 8;
    static constexpr float kCorner = 5;

    std::vector<DriveFigures> measure(const std::vector<std::string>& cars) {
        ground("Asphalt", Vec3(0, 0, 60), 600);
        struct Run {
            CarController* car;
            Rigidbody* body;
            DriveFigures f;
            float lastHeading = 0, headingTurned = 0;
            Vec3 lastDirection{0}, entryDirection{0};
            float pathTurned = 0, speedSum = 0;
            int cornerSamples = 0;
        };
        std::vector<Run> runs;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            CarController* car = spawnCar(cars[i], Vec3(kLaneSpacing * static_cast<float>(i), 0.15f, 0));
            if (!car) {
                ADD_FAILURE() << "no car " << cars[i];
                return {};
            }
            Run r{car, nullptr, {}};
            r.f.car = cars[i];
            r.f.maxSpeed = car->MaxSpeed;
            runs.push_back(r);
        }
        frames(1);
        for (Run& r : runs) r.body = r.car->rb.get();

        seconds(kSettle - 1);
        for (Run& r : runs) {
            r.f.restWheelsMin = 4;
            r.f.restHeight = r.car->transform().position().y;
        }
        std::vector<float> low, high;
        for (const Run& r : runs) {
            low.push_back(r.f.restHeight);
            high.push_back(r.f.restHeight);
        }
        for (int step = 0; step < kFramesPerSecond; ++step) {
            frames(1);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                Run& r = runs[i];
                const float y = r.car->transform().position().y;
                low[i] = std::min(low[i], y);
                high[i] = std::max(high[i], y);
                r.f.restSpeed = std::max(r.f.restSpeed, glm::length(r.body->velocity()));
                r.f.restWheelsMin = std::min(r.f.restWheelsMin, r.car->NumberOfWheelThatTouchGround);
            }
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            runs[i].f.restHeight = 0.5f * (low[i] + high[i]);
            runs[i].f.restBounce = high[i] - low[i];
        }

        for (Run& r : runs) r.car->Btn_AccelerationActivate();
        const int throttleSteps = static_cast<int>(kThrottle * kFramesPerSecond);
        for (int step = 1; step <= throttleSteps; ++step) {
            frames(1);
            for (Run& r : runs) {
                track(r.f, *r.car);
                if (r.f.zeroTo100 < 0 && r.car->KVR_KMH() >= 100) r.f.zeroTo100 = static_cast<float>(step) * kStep;
                if (step > throttleSteps - kFramesPerSecond) {
                    const float s = glm::length(r.body->velocity());
                    if (s > r.f.topSpeed) {
                        r.f.topSpeed = s;
                        r.f.topKmh = static_cast<int>(r.car->KVR_KMH());
                    }
                }
            }
        }
        for (Run& r : runs) {
            Vec3 v = r.body->velocity();
            v.y = 0;
            r.entryDirection = glm::normalize(v);
            r.f.straightDrift = std::fabs(r.car->transform().position().x -
                                          kLaneSpacing * static_cast<float>(&r - runs.data()));
            r.car->Btn_RightActivate();
        }

        const int cornerSteps = static_cast<int>(kCorner * kFramesPerSecond);
        const int measureFrom = cornerSteps - 2 * kFramesPerSecond;
        for (int step = 1; step <= cornerSteps; ++step) {
            frames(1);
            for (Run& r : runs) {
                track(r.f, *r.car);
                const float heading = r.car->transform().eulerAngles().y;
                Vec3 v = r.body->velocity();
                v.y = 0;
                const Vec3 direction = glm::length(v) > 1e-3f ? glm::normalize(v) : Vec3(0);
                if (r.f.quarterTurnTime < 0 && glm::dot(direction, r.entryDirection) <= 0) {
                    r.f.quarterTurnTime = static_cast<float>(step) * kStep;
                    r.f.quarterTurnSpeed = glm::length(r.body->velocity());
                }
                if (step > measureFrom) {
                    r.headingTurned += wrapped(heading - r.lastHeading);
                    const float c = glm::clamp(glm::dot(direction, r.lastDirection), -1.0f, 1.0f);
                    r.pathTurned += std::acos(c);
                    r.speedSum += glm::length(r.body->velocity());
                    ++r.cornerSamples;
                }
                r.lastHeading = heading;
                r.lastDirection = direction;
            }
        }
        std::vector<DriveFigures> out;
        for (Run& r : runs) {
            const float time = static_cast<float>(r.cornerSamples) * kStep;
            r.f.cornerSpeed = r.speedSum / static_cast<float>(std::max(r.cornerSamples, 1));
            r.f.yawRate = r.headingTurned / time;
            const float pathRate = r.pathTurned / time;  // radians per second
            r.f.radius = pathRate > 1e-4f ? r.f.cornerSpeed / pathRate : 1e9f;
            r.f.lateralG = r.f.cornerSpeed * pathRate / 9.81f;
            out.push_back(r.f);
        }
        return out;
    }

    static void print(const std::vector<DriveFigures>& figures) {
        std::printf("%-8s %5s %4s %6s %5s | %6s %6s | %6s %5s %6s %5s | %5s %3s\n", "car", "top", "KMH", "0-100",
                    "rest", "90deg", "exit", "speed", "yaw", "radius", "lat.g", "tilt", "whl");
        for (const DriveFigures& f : figures)
            std::printf("%-8s %5.2f %4d %5.2fs %5.3f | %5.2fs %6.2f | %6.2f %5.0f %6.2f %5.2f | %5.1f %3d\n",
                        f.car.c_str(), f.topSpeed, f.topKmh, f.zeroTo100, f.restHeight, f.quarterTurnTime,
                        f.quarterTurnSpeed, f.cornerSpeed, f.yawRate, f.radius, f.lateralG, f.maxTilt, f.driveWheelsMin);
    }

private:
    static float wrapped(float degrees) { return std::fmod(degrees + 540.0f, 360.0f) - 180.0f; }

    static void track(DriveFigures& f, const CarController& car) {
        const float up = glm::clamp(car.transform().up().y, -1.0f, 1.0f);
        f.maxTilt = std::max(f.maxTilt, glm::degrees(std::acos(up)));
        f.driveWheelsMin = std::min(f.driveWheelsMin, car.NumberOfWheelThatTouchGround);
    }
};

}  // namespace tarmac::content_test
