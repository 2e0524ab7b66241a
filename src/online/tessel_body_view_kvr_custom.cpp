#include "online/tessel_body_view_kvr_custom.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "platform/net/state_stream.hpp"
#include "platform/physics/rigidbody.hpp"
#include "race/game_mode.hpp"

namespace tarmac {

namespace {

// Unsigned angle in degrees between two unit rotations.
float angleBetween(Quat a, Quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// Turns `from` towards `to` by at most `maxDegrees`, landing on it when within reach.
Quat turnTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

// The turn the wanted rotation is carried on by over the lag: the rotation by the Euler angles
// angular velocity x lag. The angular velocity is in radians per second and Euler angles are
// degrees, so this carries the rotation on by a 57th of the body's spin: the drive step turns
// a car by moving its rotation, which its angular velocity does not show (on a twisty track the
// streamed spin does not follow the heading at all), and carrying the rotation on by the full
// spin made the copies' rotation and position errors larger (bench/net).
Quat spinOver(Vec3 angularVelocity, float seconds) { return quatFromEuler(angularVelocity * seconds); }

bool isUnder(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

void place(const Ref<SceneObject>& marker, Vec3 position, Quat rotation) {
    if (marker) marker->transform().setPositionAndRotation(position, rotation);
}

}  // namespace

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

void TesselBodyView_KVR_Custom::Awake() {
    if (storedGameMode(engine()) != GameMode::OnlineMultiPlayer) {
        // Offline every car is simulated here: no view, no stream, no steering.
        object().destroy();
        return;
    }
    if (SceneObject* parent = object().parent()) m_Body = parent->get<Rigidbody>();
    m_TesselView = get<net::NetworkView>();
    m_NetworkPosition = Vec3{0, 0, 0};
    m_NetworkRotation = Quat{0, 0, 0, 0};
    if (!m_TesselView) return;
    // The view hands the writer to the service only while this client owns it, and the
    // reader only the streams of views it does not own.
    m_TesselView->setStreamWriter([this](net::StreamWriter& out) { writeState(out); });
    m_TesselView->setStreamReader([this](net::StreamReader& in, double sentTime) {
        const auto* session = engine().service<net::NetSession>();
        readState(in, session ? session->client().time() : sentTime, sentTime);
    });
}

void TesselBodyView_KVR_Custom::Start() {
    if (auto* session = engine().service<net::NetSession>()) {
        session->client().setSendRate(currentSendRate);
        session->client().setSerializationRate(currentSendRate);
    }
    // The markers show world poses: taken off the car, so they do not ride along with it.
    const SceneObject* car = object().parent();
    for (const Ref<SceneObject>* marker : {&Ghost, &CubeWantedPoos})
        if (*marker && car && isUnder(**marker, *car)) (*marker)->setParent(nullptr, true);
}

int TesselBodyView_KVR_Custom::serializationRate() const {
    const auto* session = engine().service<net::NetSession>();
    return session ? session->client().serializationRate() : currentSendRate;
}

bool TesselBodyView_KVR_Custom::returnIsMine() const { return m_TesselView && m_TesselView->isMine(); }

std::string TesselBodyView_KVR_Custom::returnOwnerNickName() const {
    const auto* session = engine().service<net::NetSession>();
    if (!session || !m_TesselView) return {};
    const net::Player* owner = session->client().player(m_TesselView->ownerActor());
    return owner ? owner->nickname : std::string{};
}

void TesselBodyView_KVR_Custom::writeState(net::StreamWriter& out) const {
    if (!m_Body) return;
    net::write(out, net::CarState{.position = m_Body->position(),
                                  .rotation = m_Body->rotation(),
                                  .velocity = m_Body->velocity(),
                                  .angularVelocity = m_Body->angularVelocity()});
}

void TesselBodyView_KVR_Custom::readState(net::StreamReader& in, double serviceTime, double sentTime) {
    if (returnIsMine()) return;  // the owner simulates the car: it never takes a state
    const net::CarState state = net::readCarState(in);
    // A short message or a rotation of zeros is no pose to steer to.
    const float rotationLength = glm::length(state.rotation);
    if (!in.ok() || !std::isfinite(rotationLength) || rotationLength < 1e-6f || !m_Body) return;
    const Quat rotation = state.rotation / rotationLength;
    Rigidbody& body = *m_Body;

    m_NetworkPosition = state.position;
    m_NetworkRotation = rotation;
    m_NetworkWantedPos = m_NetworkPosition;
    m_NetworkWantedRot = m_NetworkRotation;

    if (m_TeleportEnabled && glm::distance(body.position(), m_NetworkPosition) > m_TeleportIfDistanceGreaterThan)
        body.movePosition(m_NetworkPosition);

    const auto lag = static_cast<float>(std::abs(serviceTime - sentTime));

    body.setVelocity(state.velocity);
    m_NetworkPosition += state.velocity * lag;

    body.setAngularVelocity(state.angularVelocity);
    const Quat spin = spinOver(state.angularVelocity, lag);
    m_NetworkRotation = glm::normalize(spin * m_NetworkRotation);
    place(Ghost, m_NetworkPosition, m_NetworkRotation);

    m_NetworkWantedPos += state.velocity * lag;
    m_NetworkWantedPos += state.velocity * kPredictionSeconds;
    m_Distance = glm::distance(body.position(), m_NetworkWantedPos);

    m_NetworkWantedRot = glm::normalize(spin * m_NetworkWantedRot);
    m_Angle = angleBetween(body.rotation(), m_NetworkWantedRot);
    place(CubeWantedPoos, m_NetworkWantedPos, m_NetworkWantedRot);
    received_ = true;
}

void TesselBodyView_KVR_Custom::FixedUpdate() {
    // The owner simulates the car itself; a copy that has heard nothing yet has no pose to
    // go to (the wanted rotation is still all zeros).
    if (!m_Body || !received_ || returnIsMine()) return;
    const int rate = serializationRate();
    if (rate <= 0) return;
    Rigidbody& body = *m_Body;
    const float perRate = 1.0f / static_cast<float>(rate);
    body.movePosition(moveTowards(body.position(), m_NetworkWantedPos, m_Distance * speedTransition * perRate));
    body.moveRotation(turnTowards(body.rotation(), m_NetworkWantedRot, m_Angle * speedTransitionRotation * perRate));
}

}  // namespace tarmac
