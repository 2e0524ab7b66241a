#include "ai/car_path_follow.hpp"

#include <cmath>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "race/lap_counter.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void CarPathFollow::describe(FieldList<CarPathFollow>& f) {
    f.field<&CarPathFollow::target>("target");
    f.field<&CarPathFollow::progressDistance>("progressDistance");
    f.field<&CarPathFollow::Track>("Track");
    f.field<&CarPathFollow::iLapCounter>("iLapCounter");
    f.field<&CarPathFollow::pathExist>("pathExist");
}

void CarPathFollow::describeMethods(MethodList<CarPathFollow>& m) {
    m.method<&CarPathFollow::MultiplayerUpdateCarFollowtarget>("MultiplayerUpdateCarFollowtarget");
}

int CarPathFollow::carNumber() const {
    const auto* controller = get<CarController>();
    return controller ? controller->playerNumber : 0;
}

void CarPathFollow::Start() {
    if (auto found = scene().find("P" + std::to_string(carNumber()) + "_Target")) target = found;
    if (auto path = scene().find("Track_Path")) Track = path->get<WaypointCircuit>();
    // The route counts its waypoints from the list, or from the object's children when the
    // list is empty.
    if (Track && (!Track->waypoints.empty() || Track->waypointCount() > 0)) pathExist = true;
    if (auto line = scene().find("StartLine_lapCounter")) sLapCounter = line->get<LapCounter>();
    carPathFollow = this;
}

void CarPathFollow::MultiplayerUpdateCarFollowtarget() {
    if (auto found = scene().find("P" + std::to_string(carNumber()) + "_Target")) target = found;
}

void CarPathFollow::Update() {
    const WaypointCircuit* route = Track.get();
    if (!route) return;

    if (SceneObject* aim = target.get(); aim && pathExist) {
        Transform& t = aim->transform();
        t.setPosition(route->GetRoutePoint(progressDistance + kTargetLead).position);
        // The same point serves for the target's heading and for the progress point.
        progressPoint = route->GetRoutePoint(progressDistance);
        if (progressPoint.direction != Vec3(0)) t.setRotation(lookRotation(progressPoint.direction, kUp));

        // Only a car ahead of its progress point pulls it on, by half the gap per frame.
        const Vec3 gap = progressPoint.position - transform().position();
        if (glm::dot(gap, progressPoint.direction) < 0) progressDistance += glm::length(gap) * 0.5f;
    }

    const float length = route->Length();
    if (length > 0 && progressDistance / length > 1) {
        iLapCounter += 1;
        if (sLapCounter) tellLapCounter();
        progressDistance = std::fmod(progressDistance, length);
    }
}

void CarPathFollow::tellLapCounter() {
    if (sLapCounter) sLapCounter->displayLap(carPathFollow ? *carPathFollow : *this);
}

}  // namespace tarmac
