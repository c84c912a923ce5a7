#include "engine/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/describe_tools.h"
#include "engine/handle_table.h"
#include "engine/scene_box_sweep.h"
#include "platform/null/null_services.h"
#include "platform/physics.h"

namespace br::engine {

namespace {
// The number of whole fixed steps in the longest allowed frame at normal speed. A time scale above
// 1 can ask for more, and then the cap applies.
constexpr int kMaxFixedStepsPerFrame = static_cast<int>(kMaxFrame / kFixedStep);

// Objects changed in one frame beyond which the physics engine takes them in before the next
// frame's steps: a frame of play changes a handful, a level switched on hundreds or thousands.
constexpr std::size_t kManyPhysicsChanges = 64;

// A smoothed frame time: an exponential moving average with this weight on the newest frame.
constexpr float kSmoothingWeight = 0.2f;
}  // namespace

World::World(Services services) : services_(null::withNullServices(services)) {
    // The queue is the runtime's own (its phase 9), whatever set of services was chosen.
    services_.mainThread = this;
    if (!services_.input) services_.input = &input_;
    if (!services_.screen) services_.screen = &screen_;
}

namespace {

// Takes the object with slot `id` out of `list`, keeping the order of the rest. Searched from both
// ends at once: objects go mostly from one end or the other (a closing world's last first, a scene
// change's first first), which the search and a deque's erase both reach in constant time.
template <class List>
std::unique_ptr<SceneObject> takeFrom(List& list, SlotId id) {
    std::size_t front = 0, back = list.size();
    while (front < back) {
        auto at = list.end();
        if (list[front]->slot() == id)
            at = list.begin() + static_cast<std::ptrdiff_t>(front);
        else if (list[back - 1]->slot() == id)
            at = list.begin() + static_cast<std::ptrdiff_t>(back - 1);
        if (at != list.end()) {
            std::unique_ptr<SceneObject> owned = std::move(*at);
            list.erase(at);
            return owned;
        }
        ++front;
        --back;
    }
    return nullptr;
}

}  // namespace

// Emptying the roots here lets OnDisable and OnDestroy run while the other members still exist.
// The loop tests the list afresh each time, so a root created by one of those steps is destroyed
// too.
World::~World() {
    // Objects go first, with their disabling and destruction steps; then any sequence frames left.
    while (!roots_.empty()) destroyNow(*roots_.back());
}

void World::diagnostic(std::string_view line) const { services_.log->diagnostic(line); }

std::optional<float> World::sweepSphere(const SphereSweep& sweep) const {
    return physics_ ? physics_->sweepSphere(sweep) : sweepSphereThroughSceneBoxes(*this, sweep);
}

// ---------------------------------------------------------------- building

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name), parent);
    SceneObject& ref = *object;
    if (parent)
        parent->children_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
    return ref;
}

Component* World::addComponent(SceneObject& object, std::string_view typeName) {
    const ComponentClass* cls = ComponentRegistry::global().find(typeName);
    if (!cls) return nullptr;
    return &addComponent(object, *cls);
}

Component& World::addComponent(SceneObject& object, const ComponentClass& cls) {
    return attach(object, cls.create(), cls.steps, *cls.table);
}

Component& World::attach(SceneObject& object, std::unique_ptr<Component> component, std::uint8_t steps,
                         const ClassTable& table) {
    Component& c = *component;
    c.attach(object, *this, HandleTable::global().addComponent(&c));
    const std::uint32_t index = c.slot().index;
    // Growth at least doubles the table: index 8 with 8 records gives 16. It can move every
    // record, so a ComponentRecord reference must not be used after a callback that might attach
    // components.
    if (index >= records_.size()) records_.resize(std::max<size_t>(index + 1, records_.size() * 2));
    records_[index] = ComponentRecord{.table = &table, .steps = steps};
    object.components_.push_back(std::move(component));
    index_.componentAttached(object);
    return c;
}

void World::awaken(const std::vector<SceneObject*>& roots) {
    // References are collected first because awakening one root may run steps that free another,
    // which then reads as null.
    std::vector<ObjectRef> refs;
    for (SceneObject* r : roots) refs.push_back(r->ref());
    for (const ObjectRef& r : refs)
        if (auto* o = static_cast<SceneObject*>(r.get()); o && o->activeInHierarchy()) activateSubtree(*o);
}

void World::discard(const std::vector<SceneObject*>& roots) {
    // One pass over each list that loses any, however many go: a refused scene of many roots is
    // freed in time proportional to its size.
    const std::unordered_set<const SceneObject*> going(roots.begin(), roots.end());
    std::unordered_set<SceneObject*> parents;
    bool fromRoots = false;
    for (SceneObject* r : roots) {
        if (r->parent_) {
            r->parent_->subtreeChanged();
            parents.insert(r->parent_);
        } else {
            fromRoots = true;
        }
    }
    const auto leaving = [&going](const auto& p) { return going.contains(p.get()); };
    for (SceneObject* parent : parents) std::erase_if(parent->children_, leaving);
    if (fromRoots) std::erase_if(roots_, leaving);
}

// ---------------------------------------------------------------- activation

void World::setObjectActive(SceneObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    if (active) {
        object.setActiveSelf(true);
        if (object.activeInHierarchy()) activateSubtree(object);
    } else {
        // Read before the flag changes, since afterwards the answer is false either way. Under an
        // inactive parent nothing was live, so there is nothing to disable.
        const bool was = object.activeInHierarchy();
        object.setActiveSelf(false);
        if (was) deactivateSubtree(object);
    }
}

void World::activateSubtree(SceneObject& object) {
    // Components and children may be added, activated or deactivated by the steps run here, so
    // every index is checked afresh and the object's state re-read before each step.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        Component& c = *object.components_[i];
        if (!record(c).awoken) {
            // Set before the call, so an Awake that leads back here can't run a second time. A
            // disabled component on an active object still gets its Awake.
            record(c).awoken = true;
            c.Awake();
        }
        // Awake may have disabled the component, switched the object off, or already enabled the
        // component by another path, so all three are tested after it.
        if (c.enabled() && !record(c).live && object.activeInHierarchy()) enableComponent(c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        SceneObject& child = *object.children_[i];
        if (child.activeSelf_) activateSubtree(child);
    }
}

void World::deactivateSubtree(SceneObject& object) {
    triggers_.dropDelivered(object.slot_);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (object.activeInHierarchy()) return;  // re-activated by a disabling step
        Component& c = *object.components_[i];
        disableComponent(c);
        sequences_.stop(c.slot());
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        // A child whose own flag is off is not active, so its subtree has nothing to disable.
        if (child.activeSelf_) deactivateSubtree(child);
    }
}

void World::enableComponent(Component& c) {
    ComponentRecord& rec = record(c);
    rec.live = true;
    if (rec.started)
        addToSteps(c);
    else if (rec.steps == kNoFirstFrameStep)
        rec.started = true;  // nothing to call, now or in any step: a level's coins queue nothing
    else if (!rec.startQueued) {
        rec.startQueued = true;
        startQueue_.push_back(c.slot());
    }
    c.OnEnable();
}

void World::disableComponent(Component& c) {
    if (!record(c).live) return;
    // Cleared before OnDisable, so a nested disabling returns at the first test instead of calling
    // it again.
    record(c).live = false;
    removeFromSteps(c);
    c.OnDisable();
}

void World::enabledChanged(Component& c) {
    auto& object = static_cast<SceneObject&>(c.gameObject());
    physicsChanged(object);
    if (c.enabled()) {
        if (object.activeInHierarchy()) {
            if (!record(c).awoken) {
                record(c).awoken = true;
                c.Awake();
            }
            // enabled() is read again because Awake may have switched the component off.
            if (c.enabled() && !record(c).live) enableComponent(c);
        }
    } else {
        if (dynamic_cast<BoxCollider*>(&c)) triggers_.dropDelivered(object.slot_);
        disableComponent(c);
    }
}

// ---------------------------------------------------------------- per-frame step lists

void World::addToSteps(Component& c) {
    ComponentRecord& rec = record(c);
    for (int i = 0; i < 3; ++i)
        if ((rec.steps & (1 << i)) && rec.stepIndex[i] < 0) {
            rec.stepIndex[i] = static_cast<std::int32_t>(steps_[i].size());
            steps_[i].push_back(&c);
        }
}

void World::removeFromSteps(Component& c) {
    ComponentRecord& rec = record(c);
    for (int i = 0; i < 3; ++i)
        if (rec.stepIndex[i] >= 0) {
            // Nulled rather than erased because runStep() may be walking this list, and erasing
            // would shift the positions other components have stored.
            steps_[i][static_cast<size_t>(rec.stepIndex[i])] = nullptr;
            rec.stepIndex[i] = -1;
            stepsDirty_[i] = true;
        }
}

void World::runStep(int which) {
    auto& list = steps_[which];
    if (stepsDirty_[which]) {
        // Packs the list and rewrites the stored positions: A, null, C becomes A at 0 and C at 1.
        // It happens before the walk, never during it.
        size_t out = 0;
        for (Component* c : list)
            if (c) {
                record(*c).stepIndex[which] = static_cast<std::int32_t>(out);
                list[out++] = c;
            }
        list.resize(out);
        stepsDirty_[which] = false;
    }
    // Components added during the walk wait for the next one; removed ones leave a null behind.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        switch (which) {
            case 0: c->FixedUpdate(); break;
            case 1: c->Update(); break;
            default: c->LateUpdate(); break;
        }
    }
}

// ---------------------------------------------------------------- the frame

void World::step(Flicks frameTime) {
    ++frame_;
    unscaledDelta_ = std::clamp<Flicks>(frameTime, 0, kMaxFrame);
    delta_ = static_cast<Flicks>(std::llround(static_cast<double>(unscaledDelta_) * timeScale_));
    now_ += delta_;
    unscaledNow_ += unscaledDelta_;
    const float dt = flicksToSeconds(delta_);
    smoothDelta_ = frame_ == 1 ? dt : smoothDelta_ + kSmoothingWeight * (dt - smoothDelta_);

    // 1. A scene load asked for during the last frame.
    if (pendingScene_) {
        const int index = *pendingScene_;
        pendingScene_.reset();
        performSceneLoad(index);
    }
    // 2. First-frame steps.
    runFirstFrameSteps();
    // 3. Fixed physics steps: physics-step callbacks, the physics engine, trigger callbacks.
    runFixedSteps();
    // 4. Pointer and button events.
    {
        auto events = std::move(pointerEvents_);
        pointerEvents_.clear();
        for (auto& e : events) e();
    }
    // 5. Delayed calls that are due.
    delayed_.runDue(now_, frame_);
    // 6. Per-frame steps.
    runStep(1);
    // 7. Timed sequences whose wait has expired.
    sequences_.runDue(now_, frame_);
    // 8. Tweens and their completion actions.
    tweens_.advance(delta_);
    // 9. The main-thread queue.
    runMainThreadQueue();
    // 10. After-frame steps.
    runStep(2);
    // 11. Drawing.
    if (draw_) draw_();
    // 12. End of frame: removed objects are destroyed.
    removeMarked();
    // A level switched on this frame, or a scene loaded in a frame that ran no fixed step, brings
    // its colliders to the physics engine now, with its other preparation, rather than in the
    // first step of its play.
    if (physics_) physicsScene_.prepareIfMany(*physics_, kManyPhysicsChanges);
    // The next frame's touches begin from what this one left.
    input_.nextFrame(flicksToSeconds(unscaledDelta_));
}

void World::runFrames(long long count, Flicks frameTime) {
    for (long long i = 0; i < count; ++i) step(frameTime);
}

void World::runFirstFrameSteps() {
    // Components first enabled by a Start below land in the emptied queue and get theirs next
    // frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (SlotId id : queue) {
        Component* c = resolveComponent(id);
        if (!c) continue;
        ComponentRecord& rec = record(*c);
        rec.startQueued = false;
        if (rec.started || !rec.live) continue;  // a disabled one is queued again when enabled
        rec.started = true;
        c->Start();
        // The record is looked up again because Start may have attached components and moved the
        // table. If Start disabled the component, enableComponent() lists it when it is next
        // enabled.
        if (record(*c).live) addToSteps(*c);
    }
}

void World::runFixedSteps() {
    fixedAccumulator_ += delta_;
    int steps = 0;
    // Whole steps are spent and the remainder carried over: were the step 20 ms, 50 ms would run
    // two and leave 10 ms for the next frame.
    while (fixedAccumulator_ >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        runStep(0);
        if (physics_) physicsScene_.run(*physics_, flicksToSeconds(kFixedStep));
        triggers_.refresh();
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    if (fixedAccumulator_ >= kFixedStep) fixedAccumulator_ %= kFixedStep;  // time beyond the cap is dropped
}

void World::queuePointerEvent(std::function<void()> event) { pointerEvents_.push_back(std::move(event)); }

void World::post(std::function<void()> action) {
    std::lock_guard lock(queueLock_);
    mainThreadQueue_.push_back(std::move(action));
}

void World::runMainThreadQueue() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(queueLock_);
        // Swapped under the lock but run outside it, because an action that calls post() would
        // otherwise lock the same mutex twice. What it posts waits for the next frame.
        actions.swap(mainThreadQueue_);
    }
    for (auto& a : actions) a();
}

// ---------------------------------------------------------------- delayed calls and sequences

void World::invoke(Component& host, std::string_view operation, float seconds) {
    // The due time is on the scaled clock, so a delayed call waits while the time scale is 0. A
    // negative delay counts as zero.
    delayed_.schedule(host, operation, now_ + delayToFlicks(std::max(0.0f, seconds)), frame_, *services_.log);
}

void World::startSequence(Component& host, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return;
    if (!host.gameObject().activeInHierarchy()) {
        // release() has handed the coroutine frame over, so a sequence that won't start must be
        // destroyed here or it would leak.
        handle.destroy();
        diagnostic(std::string("timed sequence: ") + host.typeName() + " on " + host.gameObject().path() +
                   " is inactive; the sequence does not start");
        return;
    }
    sequences_.start(host.slot(), handle, now_, frame_);
}

// ---------------------------------------------------------------- triggers

void World::deliverTrigger(GameObject& receiver, GameObject& other, bool enter) {
    auto& object = static_cast<SceneObject&>(receiver);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Tested per component, so one disabled by an earlier callback of the same delivery is
        // passed over.
        if (!record(c).live) continue;
        if (enter)
            c.OnTriggerEnter(other);
        else
            c.OnTriggerExit(other);
    }
}

void World::beginOverlap(GameObject& body, GameObject& trigger) {
    triggers_.report(body.ref().id(), trigger.ref().id());
    triggers_.refresh();
}

void World::endOverlap(GameObject& body, GameObject& trigger) {
    triggers_.unreport(body.ref().id(), trigger.ref().id());
    triggers_.refresh();
}

// ---------------------------------------------------------------- removal

void World::destroy(GameObject& object) {
    auto& o = static_cast<SceneObject&>(object);
    // The mark keeps an object from being queued twice. Until removeMarked() runs it still exists
    // and its handles resolve.
    if (o.removal_) return;
    o.removal_ = true;
    removalQueue_.push_back(o.slot_);
}

void World::removeMarked() {
    // Repeats until nothing is queued, so objects marked by an OnDestroy go in the same frame. An
    // id freed along with its parent no longer resolves and is skipped.
    while (!removalQueue_.empty()) {
        auto queue = std::move(removalQueue_);
        removalQueue_.clear();
        for (SlotId id : queue)
            if (auto* o = static_cast<SceneObject*>(resolveObject(id))) destroyNow(*o);
    }
}

void World::destructionSteps(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        sequences_.stop(c.slot());
        // Only a component that had its Awake gets OnDestroy. The whole subtree still exists
        // during these steps, parents being told before children.
        if (record(c).awoken) c.OnDestroy();
    }
    for (size_t i = 0; i < object.children_.size(); ++i) destructionSteps(*object.children_[i]);
}

void World::forgetSubtree(SceneObject& object) {
    // A step that switched the object on again while it was being removed must not leave its
    // components in a step list or with a sequence running once they are freed.
    for (const auto& c : object.components_) {
        record(*c).live = false;
        removeFromSteps(*c);
        sequences_.stop(c->slot());
    }
    triggers_.forget(object.slot_);
    for (const auto& child : object.children_) forgetSubtree(*child);
}

void World::destroyNow(SceneObject& object) {
    if (object.activeInHierarchy()) {
        object.setActiveSelf(false);
        deactivateSubtree(object);
    }
    destructionSteps(object);
    forgetSubtree(object);
    if (object.parent_) object.parent_->subtreeChanged();
    std::unique_ptr<SceneObject> owned =
        object.parent_ ? takeFrom(object.parent_->children_, object.slot_) : takeFrom(roots_, object.slot_);
    owned.reset();  // every handle to the subtree reads as absent from here on
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(int buildIndex) {
    if (!sceneSource_ || !sceneSource_->has(buildIndex)) {
        diagnostic("scene load: the scene list has no build index " + std::to_string(buildIndex) +
                   "; the current scene stays");
        return;
    }
    // Holds a single request, so the last valid call in a frame wins.
    pendingScene_ = buildIndex;
}

bool World::loadSceneNow(int buildIndex) {
    if (!sceneSource_ || !sceneSource_->has(buildIndex)) {
        diagnostic("scene load: the scene list has no build index " + std::to_string(buildIndex));
        return false;
    }
    if (!performSceneLoad(buildIndex)) return false;
    pendingScene_.reset();  // a load asked for before this one is overtaken by it
    return true;
}

bool World::performSceneLoad(int buildIndex) {
    // Roots that exist now belong to the old scene; the new scene's roots are appended by build().
    std::vector<SlotId> old;
    for (const auto& r : roots_)
        if (!r->survives_) old.push_back(r->slot_);
    std::vector<std::string> errors;
    auto built = sceneSource_->build(buildIndex, *this, errors);
    if (!built) {
        for (const auto& e : errors) diagnostic(e);
        diagnostic("scene load: build index " + std::to_string(buildIndex) + " was refused (" +
                   std::to_string(errors.size()) + " problem(s) above); the current scene stays");
        return false;
    }
    index_.holdCompaction();
    for (SlotId id : old)
        if (auto* o = static_cast<SceneObject*>(resolveObject(id))) destroyNow(*o);
    index_.releaseCompaction();
    activeScene_ = buildIndex;
    awaken(*built);
    return true;
}

// ---------------------------------------------------------------- lookup

SceneObject* World::findObject(std::string_view path) const {
    // "Canvas/HUD/Coins" splits into the root name "Canvas" and the rest "HUD/Coins". If one root
    // of that name lacks the rest, later roots with the same name are tried.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name_ != first || r->removal_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* found = r->find(path.substr(slash + 1))) return static_cast<SceneObject*>(found);
    }
    return nullptr;
}

Component* World::findComponent(bool (*accepts)(Component*)) const {
    // Through the class index; a root marked for removal is no longer searched.
    for (Component* c : index_.components(accepts, kAllList, false)) {
        const SceneObject* root = &static_cast<const SceneObject&>(c->gameObject());
        while (root->parentObject()) root = root->parentObject();
        if (!root->removal_) return c;
    }
    return nullptr;
}

}  // namespace br::engine
