/*
 * Connects a component to its surroundings: services are reached from its object to the scene and
 * on to the engine, so those accessors need an object that is in a scene. Enabling is passed to
 * the scene, and timed sequences to the engine's scheduler.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"

namespace tarmac {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return *object_->scene(); }
Engine& Component::engine() const { return scene().engine(); }
const Time& Component::time() const { return engine().time(); }
Log& Component::log() const { return engine().log(); }
Random& Component::random() const { return engine().random(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // In these cases only the flag changes, and no activation or deactivation is passed to the
    // scene.
    if (!object_ || !object_->scene() || !awake_ || !object_->activeInHierarchy() || destroying_) return;
    if (enabled) object_->scene()->activateComponent(*this);
    else object_->scene()->deactivateComponent(*this);
}

void Component::startSequence(std::string_view name, Sequence sequence) {
    if (!object_ || !object_->scene()) return;
    if (!object_->activeInHierarchy()) {
        log().warning("Sequence " + std::string(name) + " not started: " + object_->name() + " is inactive");
        return;
    }
    engine().sequences().start(*this, name, std::move(sequence));
}

void Component::stopSequence(std::string_view name) {
    // With a count of 0 the engine is not reached, so the call also works on a component that has
    // no object or scene.
    if (sequenceCount_ > 0) engine().sequences().stop(*this, name);
}

void Component::stopAllSequences() {
    if (sequenceCount_ > 0) engine().sequences().stopAll(*this);
}

bool Component::isSequenceRunning(std::string_view name) const {
    return sequenceCount_ > 0 && engine().sequences().isRunning(*this, name);
}

}  // namespace tarmac
