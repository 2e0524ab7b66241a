/*
 * Owns the root objects and drives their components from waking to destruction. New objects are
 * first placed in the tree, then woken: activateComponent registers a component for its update
 * phases, calls Awake and OnEnable, and queues Start for runPendingStarts. The update phases walk
 * the registered lists and pass over components that have not started. Destruction is queued and
 * carried out in processDestroyed, which runs the closing hooks, purges the raw pointers from the
 * lists and only then frees memory. Hooks may re-enter much of this, so state flags are set before
 * a hook is called.
 */
#include "platform/core/scene.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace tarmac {
namespace {

// Visits an object before its children, so children appended during the visit are reached in the
// same pass.
template <class F>
void preorder(SceneObject& o, F&& visit) {
    visit(o);
    // Index loop: a visit may add children.
    for (std::size_t i = 0; i < o.children().size(); ++i) preorder(*o.children()[i], visit);
}

// Depth first: a match deep under an earlier sibling wins over a later sibling. An inactive object
// hides its whole subtree.
SceneObject* findInTree(SceneObject& o, std::string_view name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (const auto& c : o.children())
        if (auto* hit = findInTree(*c, name)) return hit;
    return nullptr;
}

SceneObject* findTagInTree(SceneObject& o, std::string_view tag) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.tag() == tag) return &o;
    for (const auto& c : o.children())
        if (auto* hit = findTagInTree(*c, tag)) return hit;
    return nullptr;
}

void collectTag(SceneObject& o, std::string_view tag, std::vector<Ref<SceneObject>>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.tag() == tag) out.emplace_back(&o);
    for (const auto& c : o.children()) collectTag(*c, tag, out);
}

}  // namespace

Scene::~Scene() { clear(); }

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

namespace {
// The suffix is added to whatever name the original has, so copying a copy of "Car" gives
// "Car(Clone)(Clone)".
std::unique_ptr<SceneObject> copyOf(const SceneObject& original) {
    auto copy = original.cloneTree();
    copy->setName(original.name() + "(Clone)");
    return copy;
}
}  // namespace

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    return adopt(copyOf(original), parent);
}

SceneObject& Scene::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject& o = place(copyOf(original), parent);
    // Placed before it wakes, so Awake already sees where it is.
    o.transform().setPositionAndRotation(position, rotation);
    bringToLife(o);
    return o;
}

// The reference stays valid after ownership moves into the tree, because the object itself does
// not move on the heap.
SceneObject& Scene::adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject& o = place(std::move(object), parent);
    bringToLife(o);
    return o;
}

SceneObject& Scene::place(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject& o = *object;
    // A parent that belongs to another scene is ignored and the object becomes a root here.
    if (parent && parent->scene_ == this) {
        parent->attachChild(std::move(object));
        o.setSceneRecursive(this);
    } else {
        addRoot(std::move(object));
    }
    // Must come after attaching and before bringToLife, which reads the cached active flags.
    o.refreshActiveTree();
    return o;
}

void Scene::adoptAll(std::vector<std::unique_ptr<SceneObject>> roots) {
    // Kept apart from roots_, which may already hold other objects and may grow while hooks run.
    std::vector<SceneObject*> placed;
    placed.reserve(roots.size());
    for (auto& r : roots) placed.push_back(&place(std::move(r), nullptr));
    for (SceneObject* o : placed)
        if (o->isAlive()) bringToLife(*o);
}

void Scene::addRoot(std::unique_ptr<SceneObject> object) {
    // processDestroyed reads parent_ to choose between detaching from a parent and removing a
    // root, so a root must have none.
    object->parent_ = nullptr;
    object->transform_.parentChanged(nullptr);
    object->setSceneRecursive(this);
    roots_.push_back(std::move(object));
}

// Hands ownership to the caller, or null if the object is not a root; dropping the result frees
// the object. Erasing keeps the order of the other roots, on which the "first match" searches
// depend.
std::unique_ptr<SceneObject> Scene::takeRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

Ref<SceneObject> Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return {};
    // A leading slash pins the first name to a root. Without it, the first name of a path may
    // match an object at any depth.
    const bool rooted = nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos && !rooted) {
        for (const auto& r : roots_)
            if (auto* hit = findInTree(*r, nameOrPath)) return hit;
        return {};
    }
    const std::string_view first = nameOrPath.substr(0, slash);
    // "Canvas/Page5/Txt_Lap" splits into "Canvas" and "Page5/Txt_Lap"; "/Canvas" leaves the rest
    // empty, so the root itself is the result.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    Ref<SceneObject> result;
    auto tryFrom = [&](SceneObject& start) {
        // preorder cannot stop early, so the visits after a hit return here. A start whose
        // remaining path leads nowhere leaves the result empty, and the search goes on to the next
        // object of that name.
        if (result || !start.activeInHierarchy() || start.name() != first) return;
        SceneObject* end = rest.empty() ? &start : start.findChild(rest);
        if (end && end->activeInHierarchy()) result = end;
    };
    for (const auto& r : roots_) {
        if (rooted) tryFrom(*r);
        else preorder(*r, tryFrom);
        if (result) break;
    }
    return result;
}

Ref<SceneObject> Scene::findWithTag(std::string_view tag) const {
    for (const auto& r : roots_)
        if (auto* hit = findTagInTree(*r, tag)) return hit;
    return {};
}

std::vector<Ref<SceneObject>> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Ref<SceneObject>> out;
    for (const auto& r : roots_) collectTag(*r, tag, out);
    return out;
}

// Counts inactive objects too, unlike the searches by name and tag.
std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    for (const auto& r : roots_) preorder(*r, [&](SceneObject&) { ++n; });
    return n;
}

// --- lifecycle ---------------------------------------------------------------------------

void Scene::bringToLife(SceneObject& object) {
    // Awake and OnEnable run component by component, object by object, for the whole tree,
    // before any Start. A hook may deactivate what follows; the flags are checked as we go.
    preorder(object, [&](SceneObject& o) {
        // A child created by an Awake is woken by its own create call and may be met again here;
        // the flags in activateComponent keep its hooks from running twice.
        if (!o.activeInHierarchy_ || o.destroyPending_) return;
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            if (!o.activeInHierarchy_) break;
            activateComponent(*o.components_[i]);
        }
    });
}

void Scene::activateComponent(Component& c) {
    if (c.destroying_) return;
    if (!c.awake_) {
        // Set before the hook so that re-entry from Awake cannot wake the component again. Awake
        // also runs for a disabled component, as long as its object is being activated.
        c.awake_ = true;
        const ComponentType& t = c.type();
        if (t.hasFixedUpdate) fixedUpdates_.push_back(&c);
        if (t.hasUpdate) updates_.push_back(&c);
        if (t.hasLateUpdate) lateUpdates_.push_back(&c);
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled or destroyed the component or deactivated
    // its object.
    if (c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy_ && !c.destroying_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        // Start is due once in a lifetime: a component enabled again after starting is not queued,
        // and one still waiting is not queued twice.
        if (!c.started_ && !c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStarts_.push_back(&c);
        }
    }
}

// Pairs each OnDisable with an earlier OnEnable. The component stays in the update lists, where
// runHooks passes over it until it is active again.
void Scene::deactivateComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Scene::objectActivityChanged(SceneObject& object, bool wasActive) {
    // Refresh the cached flags of the subtree first, then run the hooks, so that every hook
    // sees the final state of the whole subtree.
    std::vector<SceneObject*> changed;
    preorder(object, [&](SceneObject& o) {
        const bool before = o.activeInHierarchy_;
        o.refreshActiveFlag();
        if (before != o.activeInHierarchy_) changed.push_back(&o);
    });
    const bool nowActive = object.activeInHierarchy_;
    // Under an inactive parent, flipping an object's own flag changes nothing in the hierarchy, so
    // no hook runs.
    if (wasActive == nowActive && changed.empty()) return;
    for (SceneObject* o : changed) {
        if (o->activeInHierarchy_ != nowActive) continue;  // a nested hook flipped it back
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (nowActive) activateComponent(c);
            else {
                deactivateComponent(c);
                c.stopAllSequences();
            }
        }
    }
}

void Scene::runPendingStarts() {
    // Starts may create objects whose own Start is then due too; run until none is left.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        // Swapped out because a Start may append to pendingStarts_ while the batch is being
        // walked.
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            c->pendingStart_ = false;
            // A component that is inactive at its turn loses its place but stays unstarted, so its
            // next OnEnable queues it again.
            if (c->destroying_ || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

namespace {
template <class Hook>
void runHooks(const std::vector<Component*>& list, Hook hook) {
    // Components added during the pass wait for the next one.
    const std::size_t n = list.size();
    // Indexed, because a hook may wake new components and the append can reallocate the list. With
    // 10 entries at the start, an 11th is left for the next pass.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->isAlive() && c->isActiveAndEnabled()) hook(*c);
    }
}
}  // namespace

void Scene::runFixedUpdate() {
    runHooks(fixedUpdates_, [](Component& c) {
        // A component woken during the frame is already listed, and this holds it back until its
        // Start has run.
        if (c.started_) c.FixedUpdate();
    });
}
void Scene::runUpdate() {
    runHooks(updates_, [](Component& c) {
        if (c.started_) c.Update();
    });
}
void Scene::runLateUpdate() {
    runHooks(lateUpdates_, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

// --- destruction -------------------------------------------------------------------------

void Scene::queueDestroy(SceneObject& object) {
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void Scene::tearDown(SceneObject& object) {
    // Mark the whole tree first, so that a hook destroying a child does not queue it twice.
    preorder(object, [&](SceneObject& o) { o.destroyPending_ = true; });
    preorder(object, [&](SceneObject& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroying_) continue;
            // Set before the hooks: from here on activateComponent refuses the component, so
            // OnDisable cannot bring it back.
            c.destroying_ = true;
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
            c.stopAllSequences();
            // A component that never woke gets no OnDestroy, just as one that was not enabled gets
            // no OnDisable.
            if (c.awake_) c.OnDestroy();
        }
    });
    // A separate last pass, so references between objects of this tree still resolve while the
    // hooks above run.
    preorder(object, [&](SceneObject& o) {
        o.markDestroyed();
        for (auto& c : o.components_) c->markDestroyed();
    });
    listsDirty_ = true;
}

// Reads destroying_ through the stored pointers, so it has to run before the components are freed.
void Scene::compactLists() {
    if (!listsDirty_) return;
    auto drop = [](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroying_; }), list.end());
    };
    drop(fixedUpdates_);
    drop(updates_);
    drop(lateUpdates_);
    drop(pendingStarts_);
    listsDirty_ = false;
}

void Scene::processDestroyed() {
    // OnDestroy hooks may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(destroyQueue_);
        // Tear down first (every hook still sees intact objects), then free.
        std::vector<SceneObject*> doomed;
        for (SceneObject* o : batch) {
            bool ancestorQueued = false;
            // An object under a queued ancestor is torn down and freed with it. If a car and its
            // wheel are both queued, only the car is handled; handling the wheel too would touch
            // freed memory.
            for (SceneObject* p = o->parent_; p; p = p->parent_)
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) ancestorQueued = true;
            if (ancestorQueued) continue;
            tearDown(*o);
            doomed.push_back(o);
        }
        compactLists();
        for (SceneObject* o : doomed) {
            if (o->parent_) o->parent_->detachChild(*o);
            else takeRoot(*o);
        }
    }
}

void Scene::unloadForSceneChange() {
    // Roots alone are checked, so children share the fate of their root. One already pending is
    // skipped, since a second entry in the queue would tear it down and free it twice.
    for (const auto& r : roots_)
        if (!r->survivesLoad_ && !r->destroyPending_) queueDestroy(*r);
    processDestroyed();
}

void Scene::clear() {
    // Earlier entries are dropped because each root is queued below and takes its children along;
    // a root left in the queue would appear twice.
    destroyQueue_.clear();
    for (const auto& r : roots_) queueDestroy(*r);
    processDestroyed();
    name_.clear();
    buildIndex_ = -1;
}

}  // namespace tarmac
