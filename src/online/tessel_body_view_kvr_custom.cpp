#include "online/tessel_body_view_kvr_custom.hpp"

#include "platform/physics/rigidbody.hpp"

namespace tarmac {

void TesselBodyView_KVR_Custom::describe(FieldList<TesselBodyView_KVR_Custom>& f) {
    f.field<&TesselBodyView_KVR_Custom::m_Distance>("m_Distance");
    f.field<&TesselBodyView_KVR_Custom::m_Angle>("m_Angle");
    f.field<&TesselBodyView_KVR_Custom::m_Body>("m_Body");
    f.field<&TesselBodyView_KVR_Custom::m_NetworkPosition>("m_NetworkPosition");
    f.field<&TesselBodyView_KVR_Custom::m_NetworkRotation>("m_NetworkRotation");
    f.field<&TesselBodyView_KVR_Custom::m_TeleportEnabled>("m_TeleportEnabled");
    f.field<&TesselBodyView_KVR_Custom::m_TeleportIfDistanceGreaterThan>("m_TeleportIfDistanceGreaterThan");
    f.field<&TesselBodyView_KVR_Custom::speedTransition>("speedTransition");
    f.field<&TesselBodyView_KVR_Custom::speedTransitionRotation>("speedTransitionRotation");
    f.field<&TesselBodyView_KVR_Custom::currentSendRate>("currentSendRate");
    f.field<&TesselBodyView_KVR_Custom::m_NetworkWantedPos>("m_NetworkWantedPos");
    f.field<&TesselBodyView_KVR_Custom::m_NetworkWantedRot>("m_NetworkWantedRot");
    f.field<&TesselBodyView_KVR_Custom::Ghost>("Ghost");
    f.field<&TesselBodyView_KVR_Custom::CubeWantedPoos>("CubeWantedPoos");
}

}  // namespace tarmac
