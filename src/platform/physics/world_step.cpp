// One physics step: bodies follow moved transforms, Bullet advances, bodies write their poses
// back, then the touching pairs are compared with the step before and reported.
#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/ray_index.hpp"

namespace tarmac::physics_detail {
namespace {

bool pairLess(const PairEntry& x, const PairEntry& y) {
    if (x.aOrder != y.aOrder) return x.aOrder < y.aOrder;
    return x.bOrder < y.bOrder;
}

bool samePair(const PairEntry& x, const PairEntry& y) { return x.a == y.a && x.b == y.b; }

void addContact(PairEntry& e, const ContactPoint& p) {
    if (e.contactCount < static_cast<int>(e.contacts.size())) e.contacts[static_cast<std::size_t>(e.contactCount++)] = p;
}

// Trigger and collision messages go to the collider's object and, when the collider moves
// with a body on another object, to that object too. Objects on their way out get nothing.
template <class Send>
void sendToSide(Collider& self, Send&& send) {
    SceneObject& own = self.object();
    if (!own.destroyPending()) send(own);
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != &own && !rb->object().destroyPending())
        send(rb->object());
}

}  // namespace

void WorldImpl::step(float dt) {
    if (!(dt > 0)) return;
    if (dt != stepDuration) {
        stepDuration = dt;
        for (BodyState* b : bodies_) applyMaterialAndDamping(*b);
    }
    for (BodyState* b : bodies_) syncBeforeStep(*b);
    dynamics_->stepSimulation(dt, 0, dt);
    for (BodyState* b : bodies_) syncAfterStep(*b);
    collectPairs();
    deliverEvents();
    if (rays_) {
        rays_->refresh(links_);
        rays_->refreshBodies();
    }
}

void WorldImpl::syncBeforeStep(BodyState& b) {
    btRigidBody& body = *b.body;
    const Transform& t = b.component->transform();
    if (b.kinematic && b.hasTarget) {
        // Bullet derives the push velocity from the move.
        b.hasTarget = false;
        b.targetMoved = true;
        b.setObjectPose(toBt(b.targetPosition, b.targetRotation), false);
    } else {
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        if (position != b.lastPosition || rotation != b.lastRotation) {
            // Game code moved the object: the body jumps there, keeping its velocity.
            b.setObjectPose(toBt(position, rotation), true);
            b.lastPosition = position;
            b.lastRotation = rotation;
            if (!b.kinematic) body.activate(true);
        }
    }
    // A body woken by a contact goes back to never sleeping by itself.
    const int state = body.getActivationState();
    if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) body.forceActivationState(DISABLE_DEACTIVATION);
    b.preStepVelocity = toGlm(body.getLinearVelocity());
}

void WorldImpl::syncAfterStep(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        if (!b.targetMoved) return;
        b.targetMoved = false;
    } else if (!body.isActive()) {
        return;
    }
    const btTransform pose = b.objectPose();
    Transform& t = b.component->transform();
    t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
    // Remember what the transform reads back, so that only a real move counts as a teleport.
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    // Queries until the next step see the body where it now is (the broad phase's boxes
    // are brought up to date only when a query needs them).
    boxesMoved();
    bodyPlaced(b);
    b.placeTriggers(pose);
}

void WorldImpl::collectPairs() {
    current_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const ObjectRecord* r0 = recordOf(m->getBody0());
        const ObjectRecord* r1 = recordOf(m->getBody1());
        if (!r0 || !r1) continue;
        const bool trigger = r0->trigger || r1->trigger;
        if (!trigger && r0->fixed && r1->fixed) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Solid pairs count from the first contact (when the relative velocity is still the
            // approach); triggers only once the shapes really overlap.
            if (trigger && p.getDistance() > 0) continue;
            const ColliderLink* l0 = r0->linkAt(p.m_index0);
            const ColliderLink* l1 = r1->linkAt(p.m_index1);
            if (!l0 || !l1) continue;
            Collider* a = l0->collider;
            Collider* b = l1->collider;
            Vec3 normal = toGlm(p.m_normalWorldOnB);  // from body 1 towards body 0
            if (b->pairOrder_ < a->pairOrder_) {
                std::swap(a, b);
                normal = -normal;
            }
            if (current_.empty() || current_.back().a != a || current_.back().b != b) {
                PairEntry e;
                e.a = a;
                e.b = b;
                e.aOrder = a->pairOrder_;
                e.bOrder = b->pairOrder_;
                e.trigger = trigger;
                current_.push_back(e);
            }
            const Vec3 point = (toGlm(p.getPositionWorldOnA()) + toGlm(p.getPositionWorldOnB())) * 0.5f;
            addContact(current_.back(), ContactPoint{point, normal, p.getDistance()});
        }
    }
    std::sort(current_.begin(), current_.end(), pairLess);
    // One entry per collider pair (a pair may span several manifolds).
    std::size_t out = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (out > 0 && samePair(current_[out - 1], current_[i])) {
            for (int k = 0; k < current_[i].contactCount; ++k) addContact(current_[out - 1], current_[i].contacts[static_cast<std::size_t>(k)]);
        } else {
            current_[out++] = current_[i];
        }
    }
    current_.resize(out);

    enters_.clear();
    exits_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < current_.size() || j < pairs_.size()) {
        if (j == pairs_.size() || (i < current_.size() && pairLess(current_[i], pairs_[j]))) {
            enters_.push_back(current_[i++]);
        } else if (i == current_.size() || pairLess(pairs_[j], current_[i])) {
            if (pairs_[j].announced) exits_.push_back(pairs_[j]);
            ++j;
        } else {
            current_[i].announced = pairs_[j].announced;
            ++i;
            ++j;
        }
    }
    pairs_.swap(current_);
}

void WorldImpl::deliverEvents() {
    // Handlers may change the world while we deliver; each event checks it still applies.
    for (const PairEntry& e : exits_)
        if (e.trigger) sendTrigger(*e.a, *e.b, false);
    for (const PairEntry& e : enters_) {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), e, pairLess);
        if (it == pairs_.end() || !samePair(*it, e) || it->announced) continue;
        if (!e.a->link_ || !e.b->link_) continue;
        it->announced = true;
        if (e.trigger) sendTrigger(*e.a, *e.b, true);
        else sendCollision(e);
    }
    enters_.clear();
    exits_.clear();
}

void WorldImpl::sendTrigger(Collider& a, Collider& b, bool enter) {
    if (enter) {
        sendToSide(a, [&](SceneObject& o) { o.sendTriggerEnter(b); });
        sendToSide(b, [&](SceneObject& o) { o.sendTriggerEnter(a); });
    } else {
        sendToSide(a, [&](SceneObject& o) { o.sendTriggerExit(b); });
        sendToSide(b, [&](SceneObject& o) { o.sendTriggerExit(a); });
    }
}

void WorldImpl::sendCollision(const PairEntry& e) {
    auto describe = [](Collider& self, Collider& other, Vec3 relative, float normalSign, const PairEntry& pair) {
        Collision c;
        c.collider = &other;
        c.rigidbody = other.attachedRigidbody();
        c.object = c.rigidbody ? &c.rigidbody->object() : &other.object();
        c.thisCollider = &self;
        c.relativeVelocity = relative;
        c.contacts.reserve(static_cast<std::size_t>(pair.contactCount));
        for (int k = 0; k < pair.contactCount; ++k) {
            ContactPoint p = pair.contacts[static_cast<std::size_t>(k)];
            p.normal *= normalSign;
            c.contacts.push_back(p);
        }
        return c;
    };
    auto preStepVelocity = [](const Collider& c) {
        const ColliderLink* l = c.link_.get();
        return l && l->body ? l->body->preStepVelocity : Vec3(0);
    };
    const Vec3 va = preStepVelocity(*e.a);
    const Vec3 vb = preStepVelocity(*e.b);
    // Both descriptions are made before any handler runs and changes the world.
    const Collision forA = describe(*e.a, *e.b, vb - va, 1.0f, e);
    const Collision forB = describe(*e.b, *e.a, va - vb, -1.0f, e);
    sendToSide(*e.a, [&](SceneObject& o) { o.sendCollisionEnter(forA); });
    sendToSide(*e.b, [&](SceneObject& o) { o.sendCollisionEnter(forB); });
}

void WorldImpl::dropPairs(Collider& c, bool reportExits) {
    std::vector<PairEntry> gone;
    std::erase_if(pairs_, [&](const PairEntry& e) {
        if (e.a != &c && e.b != &c) return false;
        if (reportExits && e.trigger && e.announced) gone.push_back(e);
        return true;
    });
    for (const PairEntry& e : gone) sendTrigger(*e.a, *e.b, false);
}

}  // namespace tarmac::physics_detail
