#pragma once
// A simple emitter of camera-facing particles, simulated once per frame in world space: a
// burst and a steady rate per cycle of `duration` seconds, random speed, size and lifetime
// within ranges, colour and size blended from start to end over each particle's life. Good
// for a respawn cloud, dust and sparks.
#include <span>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/random.hpp"
#include "platform/render/material.hpp"
#include "platform/render/not_copied.hpp"

namespace tarmac::render {

enum class EmitterShape {
    Sphere,  // from a ball of `shapeRadius`, outwards in every direction
    Cone,    // from a disc of `shapeRadius`, within `coneAngle` of the object's up
};
std::span<const EnumName> enumNames(EmitterShape);

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
};

class ParticleSystem : public Component {
    TARMAC_COMPONENT(ParticleSystem)

    float duration = 1;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = false;  // plays each time the object becomes active
    Vec2 startLifetime{0.8f, 1.2f};  // ranges: (min, max)
    Vec2 startSpeed{1, 3};
    Vec2 startSize{0.4f, 0.8f};
    float endSizeScale = 2;  // size at the end of life, times the start size
    Color startColor{1, 1, 1, 0.8f};
    Color endColor{1, 1, 1, 0};
    Vec3 gravity{0, 0, 0};  // acceleration, m/s^2
    float drag = 1;         // share of the speed lost per second
    int burstCount = 20;    // at the start of each cycle
    float rateOverTime = 0;  // particles per second during a cycle
    int maxParticles = 200;
    EmitterShape shape = EmitterShape::Sphere;
    float shapeRadius = 0.5f;
    float coneAngle = 25;  // degrees
    Material materialValues = Material::unlit(BlendMode::Transparent);

    // Starts a cycle (or resumes after Pause).
    void Play();
    // Freezes the particles where they are; Play resumes.
    void Pause();
    // Stops emitting; the particles out already live their lives out.
    void Stop();
    // Removes every particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // True while a cycle runs (for one that does not loop: until its last particle is gone);
    // false once paused or stopped.
    bool isPlaying() const { return state_.value.playing && !state_.value.paused; }
    bool isPaused() const { return state_.value.paused; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.value.size()); }
    const std::vector<Particle>& particles() const { return particles_.value; }
    // The colour and size factor at a share of life 0..1.
    Color colorAt(float life) const { return glm::mix(startColor, endColor, glm::clamp(life, 0.0f, 1.0f)); }
    float sizeScaleAt(float life) const { return glm::mix(1.0f, endSizeScale, glm::clamp(life, 0.0f, 1.0f)); }

    // Advances the simulation; Update calls it with the frame time.
    void simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void describe(FieldList<ParticleSystem>& f);
    static void describeMethods(MethodList<ParticleSystem>& m) {
        m.method<&ParticleSystem::Play>("Play");
        m.method<&ParticleSystem::Pause>("Pause");
        m.method<&ParticleSystem::Stop>("Stop");
        m.method<&ParticleSystem::Clear>("Clear");
    }

private:
    struct State {
        bool playing = false;
        bool paused = false;
        bool emitting = false;
        float cycleTime = 0;
        float emitCarry = 0;  // fraction of a particle owed by the steady rate
    };
    void emitOne();
    float rangeValue(Vec2 range);

    NotCopied<State> state_;
    // Its own random source, so that effects never shift the game's random sequence.
    NotCopied<Random> random_;
    NotCopied<std::vector<Particle>> particles_;
};

}  // namespace tarmac::render
