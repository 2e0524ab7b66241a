/*
 * Formats the live state of one car as text and puts it into a UI element each frame. Update gets
 * the car from findCar and passes it to tuningReadoutText, which only reads the car and builds its
 * lines through the helper line. The helpers at and surfaceName cover short lists and a missing
 * surface table, so a car that is not fully set up can still be shown.
 */
#include "vehicle/tuning_readout.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/text.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/grip_datas.hpp"

namespace tarmac {

void TuningReadout::describe(FieldList<TuningReadout>& f) {
    f.field<&TuningReadout::car>("car");
    f.field<&TuningReadout::text>("text");
}

namespace {

// Appends one printf-formatted line.
[[gnu::format(printf, 2, 3)]] void line(std::string& out, const char* format, ...) {
    char buffer[160];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text at 159 characters and terminates it, so a long object name cannot
    // overrun the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
    out += '\n';
}

// A missing entry reads as 0, which lets the caller ask for four wheels whatever the length of the
// list.
float at(const std::vector<float>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0f; }

// The tag of the surface last applied, or "-" without a surface table.
const char* surfaceName(const CarController& car) {
    if (!car.gripSurface) return "-";
    const auto& list = car.gripSurface->listOfSurface;
    // A negative LastSuface becomes a huge index here, but the sign is tested first below, so the
    // result is "?".
    const auto i = static_cast<std::size_t>(car.LastSuface);
    return car.LastSuface >= 0 && i < list.size() ? list[i]._Tag.c_str() : "?";
}

}  // namespace

std::string tuningReadoutText(const CarController& car) {
    const Rigidbody* body = car.rb.get();
    const Vec3 v = body ? body->velocity() : Vec3(0);
    // In the car's own axes z is forward, x sideways and y up, whatever way the car is facing.
    const Vec3 local = car.transform().inverseTransformDirection(v);
    const float top = car.MaxSpeed + car.randomSpeedOffset + car.offsetSpeedDifficultyManager + car.offsetSpeedForMobile;
    const Vec3 up = car.transform().up();

    std::string out;
    // Reserving up front spares the string repeated growth while the lines are appended.
    out.reserve(640);
    line(out, "%s", car.object().name().c_str());
    // The top speed is scaled so that 5 m/s shows as KMH 220; a top of 4 m/s shows as 176.
    line(out, "Speed %.2f m/s  KMH %.0f  top %.2f m/s (KMH %.0f)", glm::length(v), car.KVR_KMH(), top,
         top / 5.0f * 220.0f);
    line(out, "Forward %.2f  Side %.2f  Up %.2f m/s", local.z, local.x, local.y);
    line(out, "Throttle %.2f  multi %.2f  build-up %.2f  Dir %.2f", car.Input_Acceleration, car.tmpmulti,
         car.ReachMaxRotationAcc, car.DirBackward_);
    line(out, "Steer %.2f  build-up %.2f  turn %.0f deg/s  authority %.2f", car.btn_Rotation, car.ReachMaxRotation,
         car.eulerAngleVelocity.y, car.tmprotate);
    line(out, "Wheels on ground %d", car.NumberOfWheelThatTouchGround);
    line(out, "Springs %.3f %.3f %.3f %.3f", at(car.current_Length2, 0), at(car.current_Length2, 1),
         at(car.current_Length2, 2), at(car.current_Length2, 3));
    // Each figure is the spring force plus the damper force of one wheel.
    line(out, "Forces %.0f %.0f %.0f %.0f N", at(car.springforce2, 0) + at(car.damperForce2, 0),
         at(car.springforce2, 1) + at(car.damperForce2, 1), at(car.springforce2, 2) + at(car.damperForce2, 2),
         at(car.springforce2, 3) + at(car.damperForce2, 3));
    line(out, "CoeffZ %.2f  (%.2f .. %.2f, slow %.1f)  Coeff %.2f  BrakeForce %.1f", car.CoeffZ, car.refCoeffZ_Min,
         car.refCoeffZ_Max, car.CoeffZWhenCarIsSlow, car.Coeff, car.BrakeForce);
    // Rounding can push up.y slightly past 1, where acos would return NaN, hence the clamp. An
    // upright car gives acos(1) = 0 degrees, one lying on its side acos(0) = 90.
    line(out, "Drift %.0f  lean %.1f  tilt %.1f deg", at(car.tmpAngle, 0), car.tmpFakeBodyRotation,
         glm::degrees(std::acos(glm::clamp(up.y, -1.0f, 1.0f))));
    line(out, "Suspension up %.2f  world %.2f", car.Slide_01, car.Slide_02);
    line(out, "Surface %s  stuck %.1f s%s", surfaceName(car), car.timerBeforeRespawn,
         car.b_CarIsRespawning ? "  respawning" : "");
    return out;
}

void TuningReadout::Start() {
    if (!text) text = get<ui::Text>();
    findCar();
}

CarController* TuningReadout::findCar() {
    // A car that is already set is kept. Otherwise tagged objects without a CarController are
    // passed over and the first match is stored, so the search ends once a car exists.
    if (!car)
        for (const auto& candidate : scene().findAllWithTag("Car"))
            if (auto* controller = candidate ? candidate->get<CarController>() : nullptr) {
                car = controller;
                break;
            }
    return car.get();
}

void TuningReadout::Update() {
    CarController* shown = findCar();
    if (!shown || !text) return;
    text->text = tuningReadoutText(*shown);
}

void registerTuningReadout(ComponentRegistry& registry) { registry.add<TuningReadout>(); }

}  // namespace tarmac
