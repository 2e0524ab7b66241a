// Registration of colliders and bodies in the Bullet world, and the changes that rebuild a
// body: members joining or leaving, the kinematic switch, the centre of mass.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/detail/bullet_world.hpp"
#include "platform/physics/fast/contact_configuration.hpp"
#include "platform/physics/fast/ray_index.hpp"
#include "platform/physics/physics_world.hpp"

namespace tarmac::physics_detail {
namespace {

template <class T>
void swapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Pose of a collider's centre relative to an object (origin and axes, world units).
btTransform poseRelativeTo(const Collider& collider, Vec3 originPosition, Quat originRotation) {
    const Transform& t = collider.transform();
    const Vec3 worldCenter = t.transformPoint(collider.center());
    const Quat inverse = glm::inverse(originRotation);
    return toBt(inverse * (worldCenter - originPosition), glm::normalize(inverse * t.rotation()));
}

}  // namespace

ColliderLink* ObjectRecord::linkAt(int childIndex) const {
    if (kind == Kind::Solo) return single;
    if (!body || childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
    return body->solids[static_cast<std::size_t>(childIndex)];
}

ColliderLink::~ColliderLink() = default;
BodyState::~BodyState() = default;

void BodyState::setObjectPose(const btTransform& pose, bool teleport) {
    // The centre-of-mass offset only translates: the body keeps the pose's basis, without a
    // product with an identity matrix.
    const btTransform bodyPose(pose.getBasis(), pose(toBt(component->centerOfMass_)));
    body->setWorldTransform(bodyPose);
    if (teleport) body->setInterpolationWorldTransform(bodyPose);
    world->boxesMoved();
    world->bodyPlaced(*this);
    placeTriggers(pose);
}

void BodyState::measureBounds() {
    boundRadius = 0;
    const int n = std::min(compound->getNumChildShapes(), static_cast<int>(solids.size()));
    for (int i = 0; i < n; ++i) {
        ColliderLink& l = *solids[static_cast<std::size_t>(i)];
        l.memberCenter = compound->getChildTransform(i)(l.boundCenter);
        boundRadius = std::max(boundRadius, l.memberCenter.length() + l.boundRadius);
    }
}

void BodyState::placeTriggers(const btTransform& objectPose) {
    for (ColliderLink* t : triggers) t->object->setWorldTransform(objectPose * t->localPose);
    if (!triggers.empty()) world->boxesMoved();
}

bool WorldImpl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjectRecord* a = recordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectRecord* b = recordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (a->isStatic && b->isStatic) return false;          // nothing moves: nothing to report
    if (a->body && a->body == b->body) return false;       // a body's trigger and its own shape
    if (!a->trigger && !b->trigger && a->fixed && b->fixed) return false;  // no dynamic side
    return (a->layerBits & b->collideMask) != 0 && (b->layerBits & a->collideMask) != 0;
}

WorldImpl::WorldImpl(Engine& engineRef, PhysicsWorld& ownerRef, const PhysicsFastPaths& paths)
    : engine(engineRef), owner(ownerRef), log(engineRef.log()), fastPaths(paths) {
    layerRows.fill(0xFFFFFFFFu);
    // Bullet's default set-up, with the fast paths' contact algorithms where they are on.
    configuration_ = makeCollisionConfiguration(fastPaths);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    if (fastPaths.rayIndex) rays_ = std::make_unique<RayIndex>(fastPaths.triangleGrid);
    dynamics_->setGravity(toBt(gravity));
    // Static objects keep their boxes (they sleep); Bullet refreshes the moving ones'.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
    queryObject_ = std::make_unique<btCollisionObject>();
    stepDuration = engine.time().fixedDeltaTime > 0 ? engine.time().fixedDeltaTime : 0.02f;
}

WorldImpl::~WorldImpl() {
    // The scene is torn down before the services, so nothing should be left; if something
    // is, take it out of Bullet and cut its link so that it never calls back.
    for (ColliderLink* l : links_) {
        if (l->object) dynamics_->removeCollisionObject(l->object.get());
        l->world = nullptr;
    }
    for (BodyState* b : bodies_) {
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        b->inWorld = false;
        b->world = nullptr;
    }
}

BodyState* WorldImpl::bodyFor(const Collider& collider) const {
    for (const SceneObject* o = &collider.object(); o; o = o->parent())
        if (auto* rb = o->get<Rigidbody>(); rb && rb->state_) return rb->state_.get();
    return nullptr;
}

// --- colliders ----------------------------------------------------------------------------

void WorldImpl::attach(Collider& c) {
    if (c.link_) return;
    BodyState* body = bodyFor(c);
    const ColliderShape::Kind kind = c.shape().kind;
    if (body && kind == ColliderShape::Kind::Mesh && !c.isTrigger()) {
        log.warning("MeshCollider on " + c.object().name() + " is under a Rigidbody: mesh colliders are static only, it is left out");
        dropPairs(c, true);
        return;
    }
    if (c.pairOrderWorld_ != this) {
        c.pairOrder_ = ++lastPairOrder_;
        c.pairOrderWorld_ = this;
    }
    auto link = std::make_unique<ColliderLink>();
    link->world = this;
    link->collider = &c;
    link->layerBit = 1u << (c.object().layer() & 31);
    buildShape(*link);
    if (link->shape) link->shape->getBoundingSphere(link->boundCenter, link->boundRadius);
    if (!link->shape) {
        dropPairs(c, true);
        return;
    }
    ColliderLink& l = *link;
    c.link_ = std::move(link);
    l.index = links_.size();
    links_.push_back(&l);
    l.body = body;
    if (body) {
        const Transform& bt = body->component->transform();
        l.localPose = poseRelativeTo(c, bt.position(), bt.rotation());
        if (c.isTrigger()) {
            body->triggers.push_back(&l);
            addSolo(l);
        } else {
            body->solids.push_back(&l);
            rebuild(*body);
        }
    } else {
        addSolo(l);
    }
}

void WorldImpl::detach(Collider& c, Pairs pairs) {
    if (!c.link_) return;
    std::unique_ptr<ColliderLink> owned = std::move(c.link_);
    ColliderLink& l = *owned;
    links_[l.index] = links_.back();
    links_[l.index]->index = l.index;
    links_.pop_back();
    if (l.object) {
        if (!l.body && rays_) rays_->invalidate();
        dynamics_->removeCollisionObject(l.object.get());
        if (l.body) swapRemove(l.body->triggers, &l);
    } else if (l.body) {
        removeFromBody(l);
    }
    if (pairs != Pairs::Keep) dropPairs(c, pairs == Pairs::Exit);
    // `owned` (and its shape) goes last, after the body no longer uses it.
}

void WorldImpl::refresh(Collider& c) {
    detach(c, Pairs::Keep);
    if (c.isActiveAndEnabled()) attach(c);
    if (!c.link_) dropPairs(c, true);
}

void WorldImpl::removeFromBody(ColliderLink& l) {
    BodyState& b = *l.body;
    auto it = std::find(b.solids.begin(), b.solids.end(), &l);
    if (it != b.solids.end()) b.solids.erase(it);  // keep the order: child indices follow it
    rebuild(b);
}

void WorldImpl::placeSolo(ColliderLink& l) {
    btTransform pose;
    if (l.body) {
        pose = l.body->objectPose() * l.localPose;
    } else {
        const Transform& t = l.collider->transform();
        pose = toBt(t.transformPoint(l.collider->center()), t.rotation());
    }
    l.object->setWorldTransform(pose);
    l.object->setInterpolationWorldTransform(pose);
}

void WorldImpl::addSolo(ColliderLink& l) {
    const Collider& c = *l.collider;
    l.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *l.object;
    o.setCollisionShape(l.shape);
    l.record = ObjectRecord{};
    l.record.kind = ObjectRecord::Kind::Solo;
    l.record.trigger = c.isTrigger();
    l.record.isStatic = l.body == nullptr;
    l.record.fixed = true;
    l.record.body = l.body;
    l.record.single = &l;
    l.record.layerBits = l.layerBit;
    l.record.collideMask = maskOfLayer(c.object().layer());
    o.setUserPointer(&l.record);
    int flags = l.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(std::sqrt(std::max(0.0f, c.material().friction)));
    o.setRestitution(std::sqrt(std::clamp(c.material().bounciness, 0.0f, 1.0f)));
    placeSolo(l);
    // Sleeping static objects are left alone by the per-step box refresh.
    o.forceActivationState(l.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics_->addCollisionObject(&o, -1, -1);
    if (!l.body && rays_) rays_->invalidate();
}

// --- bodies -------------------------------------------------------------------------------

void WorldImpl::attach(Rigidbody& rb) {
    if (rb.state_) return;
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.world = this;
    b.component = &rb;
    b.kinematic = rb.isKinematic_;
    // No search tree inside the compound: its ray test would allocate on every cast.
    b.compound = std::make_unique<btCompoundShape>(false, 4);
    b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, b.empty.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.record.kind = ObjectRecord::Kind::Body;
    b.record.isStatic = false;
    b.record.body = &b;
    b.body->setUserPointer(&b.record);
    rb.state_ = std::move(state);
    b.index = bodies_.size();
    bodies_.push_back(&b);
    if (rays_) rays_->bodyJoined(b);

    // Colliders already in the world that now belong to this body move into it.
    b.building = true;
    for (Collider* c : rb.object().getAllInChildren<Collider>())
        if (c->link_ && c->link_->body != &b && bodyFor(*c) == &b) {
            detach(*c, Pairs::Keep);
            attach(*c);
            if (!c->link_) dropPairs(*c, true);
        }
    b.building = false;
    rebuild(b);
}

void WorldImpl::detach(Rigidbody& rb, bool reattachMembers) {
    if (!rb.state_) return;
    std::unique_ptr<BodyState> owned = std::move(rb.state_);
    BodyState& b = *owned;
    if (b.inWorld) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.building = true;
    bodies_[b.index] = bodies_.back();
    bodies_[b.index]->index = b.index;
    bodies_.pop_back();
    if (rays_) rays_->bodyLeft(b.index);
    // Members go where they now belong (static, or an outer body), unless they are leaving.
    std::vector<Collider*> members;
    for (ColliderLink* l : b.solids) members.push_back(l->collider);
    for (ColliderLink* l : b.triggers) members.push_back(l->collider);
    for (Collider* c : members) {
        const bool stays = reattachMembers && c->isActiveAndEnabled() && !c->object().destroyPending();
        detach(*c, stays ? Pairs::Keep : (reattachMembers ? Pairs::Exit : Pairs::Drop));
        if (stays) {
            attach(*c);
            if (!c->link_) dropPairs(*c, true);
        }
    }
}

void WorldImpl::rebuild(BodyState& b) {
    if (b.building) return;
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.component;
    const Transform& t = rb.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // Where the object is: the body's own pose unless game code has moved the transform
    // (a dynamic body may have been placed by movePosition since the last step).
    const bool keepBodyPose = b.inWorld && position == b.lastPosition && rotation == b.lastRotation;
    const btTransform objectPose = keepBodyPose ? b.objectPose() : toBt(position, rotation);
    if (b.inWorld) dynamics_->removeRigidBody(&body);
    b.inWorld = false;

    // Member poses and the middle of their volumes.
    std::uint32_t layers = 0;
    std::uint32_t mask = 0;
    float volume = 0;
    Vec3 weighted{0};
    Vec3 centers{0};
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderLink& l = *b.solids[i];
        l.childIndex = static_cast<int>(i);
        l.localPose = poseRelativeTo(*l.collider, position, rotation);
        const Vec3 center = toGlm(l.localPose.getOrigin());
        volume += l.volume;
        weighted += center * l.volume;
        centers += center;
        layers |= l.layerBit;
        mask |= maskOfLayer(l.collider->object().layer());
    }
    if (!rb.customCenterOfMass_) {
        if (volume > 0) rb.centerOfMass_ = weighted / volume;
        else if (!b.solids.empty()) rb.centerOfMass_ = centers / static_cast<float>(b.solids.size());
        else rb.centerOfMass_ = Vec3(0);
    }
    const btTransform toCom = b.comOffset().inverse();
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (ColliderLink* l : b.solids) b.compound->addChildShape(toCom * l->localPose, l->shape);
    b.measureBounds();
    body.setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(b.empty.get()) : b.compound.get());

    refreshMass(b);
    body.forceActivationState(DISABLE_DEACTIVATION);
    b.record.layerBits = layers;
    b.record.collideMask = mask;
    b.record.fixed = b.kinematic;
    body.setWorldTransform(objectPose * b.comOffset());
    body.setInterpolationWorldTransform(body.getWorldTransform());
    applyMaterialAndDamping(b);
    dynamics_->addRigidBody(&body, -1, -1);
    b.inWorld = true;
    applyGravity(b);
    body.updateInertiaTensor();
    b.lastPosition = position;
    b.lastRotation = rotation;
    for (ColliderLink* l : b.triggers) l->localPose = poseRelativeTo(*l->collider, position, rotation);
    b.placeTriggers(objectPose);
    bodyPlaced(b);
}

void WorldImpl::bodyPlaced(const BodyState& b) {
    if (rays_) rays_->bodyPlaced(b);
}

void WorldImpl::refreshMass(BodyState& b) {
    btRigidBody& body = *b.body;
    const float mass = b.kinematic ? 0.0f : std::max(b.component->mass_, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (b.solids.empty()) inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube
        else b.compound->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    // A zero mass makes Bullet call the body static; a kinematic body must stay movable.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
}

void WorldImpl::setKinematic(BodyState& b, bool kinematic) {
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    b.hasTarget = false;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    // Out of the world and back, so that Bullet sorts its pairs again.
    rebuild(b);
}

void WorldImpl::setCenterOfMass(BodyState& b, Vec3 com) {
    Rigidbody& rb = *b.component;
    if (rb.customCenterOfMass_ && rb.centerOfMass_ == com) return;
    btRigidBody& body = *b.body;
    // The object stays where it is; the body's frame moves to the new centre.
    const btTransform objectPose = b.objectPose();
    const btVector3 oldCenter = body.getCenterOfMassPosition();
    rb.centerOfMass_ = com;
    rb.customCenterOfMass_ = true;
    const btTransform toCom = b.comOffset().inverse();
    const int n = b.compound->getNumChildShapes();
    for (int i = 0; i < n; ++i)
        b.compound->updateChildTransform(i, toCom * b.solids[static_cast<std::size_t>(i)]->localPose, i == n - 1);
    b.measureBounds();
    refreshMass(b);
    const btTransform bodyPose = objectPose * b.comOffset();
    // Same motion of the whole body: the new centre also moves with the spin about the old.
    const btVector3 velocity = body.getLinearVelocity() + body.getAngularVelocity().cross(bodyPose.getOrigin() - oldCenter);
    body.setCenterOfMassTransform(bodyPose);
    body.setLinearVelocity(velocity);
    boxesMoved();
    bodyPlaced(b);
}

void WorldImpl::applyMaterialAndDamping(BodyState& b) {
    const Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    const PhysicMaterial material = b.solids.empty() ? PhysicMaterial{} : b.solids.front()->collider->material();
    // Bullet multiplies the two surfaces' values: square roots give their geometric mean.
    body.setFriction(std::sqrt(std::max(0.0f, material.friction)));
    body.setRestitution(std::sqrt(std::clamp(material.bounciness, 0.0f, 1.0f)));
    // Drag d slows a body by d·dt per step; Bullet's damping is a factor per second.
    const float dt = stepDuration;
    auto damping = [dt](float drag) {
        const float keep = 1.0f - std::max(0.0f, drag) * dt;
        return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
    const std::uint8_t c = rb.constraints_;
    auto free = [c](std::uint8_t flag) { return (c & flag) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
}

void WorldImpl::applyGravity(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.component->useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void WorldImpl::freshenBoxes() {
    if (!boxesStale_) return;
    boxesStale_ = false;
    dynamics_->updateAabbs();
}

void WorldImpl::layersChanged() {
    for (ColliderLink* l : links_)
        if (l->object) l->record.collideMask = maskOfLayer(l->collider->object().layer());
    for (BodyState* b : bodies_) {
        std::uint32_t mask = 0;
        for (ColliderLink* l : b->solids) mask |= maskOfLayer(l->collider->object().layer());
        b->record.collideMask = mask;
    }
    // New proxies make the broadphase ask the filter again about every pair.
    for (ColliderLink* l : links_)
        if (l->object) dynamics_->refreshBroadphaseProxy(l->object.get());
    for (BodyState* b : bodies_)
        if (b->inWorld) dynamics_->refreshBroadphaseProxy(b->body.get());
}

}  // namespace tarmac::physics_detail
