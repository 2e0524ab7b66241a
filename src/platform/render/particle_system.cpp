/*
 * Emits particles and moves them in world space. Play opens a cycle with a burst, and each Update
 * passes the frame time to simulate, which ages and moves the particles, drops the expired ones
 * and then emits new ones. The emitting flag covers the emission alone, while playing lasts until
 * the final particles of a cycle that does not loop are gone. Pausing halts all of this without
 * losing the cycle's position.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tarmac::render {

std::span<const EnumName> enumNames(EmitterShape) {
    static constexpr std::array<EnumName, 2> names{{
        {"Sphere", static_cast<int>(EmitterShape::Sphere)},
        {"Cone", static_cast<int>(EmitterShape::Cone)},
    }};
    return names;
}

// Lists the settings only; the particles, the cycle state and the random source are left out.
void ParticleSystem::describe(FieldList<ParticleSystem>& f) {
    f.field<&ParticleSystem::duration>("duration");
    f.field<&ParticleSystem::looping>("looping");
    f.field<&ParticleSystem::playOnAwake>("playOnAwake");
    f.field<&ParticleSystem::startLifetime>("startLifetime");
    f.field<&ParticleSystem::startSpeed>("startSpeed");
    f.field<&ParticleSystem::startSize>("startSize");
    f.field<&ParticleSystem::endSizeScale>("endSizeScale");
    f.field<&ParticleSystem::startColor>("startColor");
    f.field<&ParticleSystem::endColor>("endColor");
    f.field<&ParticleSystem::gravity>("gravity");
    f.field<&ParticleSystem::drag>("drag");
    f.field<&ParticleSystem::burstCount>("burstCount");
    f.field<&ParticleSystem::rateOverTime>("rateOverTime");
    f.field<&ParticleSystem::maxParticles>("maxParticles");
    f.field<&ParticleSystem::shape>("shape");
    f.field<&ParticleSystem::shapeRadius>("shapeRadius");
    f.field<&ParticleSystem::coneAngle>("coneAngle");
    f.field<&ParticleSystem::materialValues>("materialValues");
}

// After a pause this only unfreezes, without a new burst. Otherwise it restarts the cycle, even
// one that is running, and leaves the particles already out in place.
void ParticleSystem::Play() {
    State& s = state_.value;
    if (s.paused) {
        s.paused = false;
        return;
    }
    s.playing = true;
    s.emitting = true;
    s.cycleTime = 0;
    s.emitCarry = 0;
    Emit(burstCount);
}

void ParticleSystem::Pause() {
    // A stopped system can still be paused while particles are left; an idle, empty one cannot.
    if (state_.value.playing || !particles_.value.empty()) state_.value.paused = true;
}

void ParticleSystem::Stop() {
    State& s = state_.value;
    s.playing = false;
    // Lifting the pause lets frozen particles age again and expire.
    s.paused = false;
    s.emitting = false;
}

void ParticleSystem::Clear() { particles_.value.clear(); }

bool ParticleSystem::isEmitting() const { return state_.value.emitting && !state_.value.paused; }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

// Accepts the two ends in either order.
float ParticleSystem::rangeValue(Vec2 range) {
    const float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
    return random_.value.range(lo, hi);
}

void ParticleSystem::emitOne() {
    auto& list = particles_.value;
    // At the limit a new particle is dropped, not queued, and a negative limit counts as zero.
    if (static_cast<int>(list.size()) >= std::max(maxParticles, 0)) return;
    auto unit = [&] { return random_.value.value(); };
    // A random direction: uniform on the sphere, or within the cone about the local up.
    Vec3 dir;
    Vec3 offset;
    if (shape == EmitterShape::Sphere) {
        // An even spread of height between -1 and 1 gives an even spread over the sphere; picking
        // an even latitude would crowd the poles.
        const float z = unit() * 2 - 1, a = unit() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(a), z, r * std::sin(a)};
        // The cube root fills the ball evenly, since volume grows with the cube of the radius: a
        // draw of 0.125 lands at half the radius.
        offset = dir * (shapeRadius * std::cbrt(unit()));
    } else {
        const float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f));
        // Draws the cosine evenly, not the angle, so directions do not bunch around the axis. With
        // a 60 degree cone, a draw of 0.5 gives a cosine of 0.75, about 41 degrees.
        const float cosT = 1 - unit() * (1 - std::cos(maxAngle)), a = unit() * glm::two_pi<float>();
        const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        dir = {sinT * std::cos(a), cosT, sinT * std::sin(a)};
        // The square root fills the disc evenly: a draw of 0.25 lands at half the radius.
        const float rr = shapeRadius * std::sqrt(unit()), b = unit() * glm::two_pi<float>();
        offset = {rr * std::cos(b), 0, rr * std::sin(b)};
    }
    const Transform& t = transform();
    Particle p;
    // Placed in world space once, so a particle does not follow the object afterwards. The
    // object's scale is not applied.
    p.position = t.position() + t.rotation() * offset;
    p.velocity = t.rotation() * dir * rangeValue(startSpeed);
    p.lifetime = std::max(rangeValue(startLifetime), 1e-3f);
    p.size = rangeValue(startSize);
    list.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    State& s = state_.value;
    if (s.paused || dt <= 0) return;
    auto& list = particles_.value;
    // Held at zero so that strong drag over a long step stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : list) {
        p.age += dt;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
               list.end());

    if (s.emitting) {
        s.cycleTime += dt;
        s.emitCarry += rateOverTime * dt;
        // Whole particles are emitted and the rest carried over: at 30 per second and steps of
        // 0.02 s the carry goes 0.6, then 1.2, which emits one and keeps 0.2.
        const int steady = static_cast<int>(s.emitCarry);
        s.emitCarry -= static_cast<float>(steady);
        Emit(steady);
        if (s.cycleTime >= duration) {
            if (looping) {
                // Keeps the overshoot so that cycles do not drift: 1.03 s of a 1 s cycle continues
                // at 0.03. The lower bound avoids a zero divisor.
                s.cycleTime = std::fmod(s.cycleTime, std::max(duration, 1e-3f));
                Emit(burstCount);
            } else {
                s.emitting = false;
            }
        }
    }
    // A cycle that does not loop plays on until its last particle is gone.
    if (s.playing && !s.emitting && list.empty()) s.playing = false;
}

void ParticleSystem::Awake() {
    // Seeded from the object's name, so the same name repeats the same effect; the set low bit
    // keeps the seed from being zero.
    random_.value.reseed(std::hash<std::string>{}(object().name()) | 1u);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { simulate(this->Component::time().deltaTime); }

}  // namespace tarmac::render
