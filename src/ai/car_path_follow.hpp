#pragma once
// A car's progress along the closed track route, and its path target: the object
// "P" n "_Target" that waits on the route just ahead of the car, facing along it. The
// progress creeps after the car, never backwards, and wraps once per route lap; the lap
// counter ranks the cars by it.
#include "platform/core/component.hpp"
#include "platform/core/route.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/waypoint_circuit.hpp"

namespace tarmac {

class LapCounter;

class CarPathFollow : public Component {
    TARMAC_COMPONENT(CarPathFollow)

    // How far ahead of the progress point the path target waits.
    static constexpr float kTargetLead = 1.45f;

    Ref<SceneObject> target;
    float progressDistance = 0;
    Ref<WaypointCircuit> Track;
    RoutePoint progressPoint;
    int iLapCounter = 1;
    bool pathExist = false;
    Ref<LapCounter> sLapCounter;
    Ref<CarPathFollow> carPathFollow;

    static void describe(FieldList<CarPathFollow>& f);
    static void describeMethods(MethodList<CarPathFollow>& m);

    void Start() override;
    void Update() override;

    // Looks the path target up again with the car's current number (online numbering).
    void MultiplayerUpdateCarFollowtarget();

protected:
    // Tells the lap counter that this car began a new route lap.
    virtual void tellLapCounter();

private:
    int carNumber() const;
};

}  // namespace tarmac
