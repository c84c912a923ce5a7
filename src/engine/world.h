// The scene runtime: owns the objects of the loaded scene, runs the frame, and serves components
// through IRuntime. The order of one frame is written down in step() and in ARCHITECTURE.md.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component_record.h"
#include "engine/component_registry.h"
#include "engine/delayed_calls.h"
#include "engine/flicks.h"
#include "engine/input_state.h"
#include "engine/scene_index.h"
#include "engine/scene_object.h"
#include "engine/screen_state.h"
#include "engine/physics_scene_view.h"
#include "engine/sequence_scheduler.h"
#include "engine/trigger_tracker.h"
#include "engine/tweens.h"
#include "platform/main_thread_queue.h"
#include "platform/physics_step.h"
#include "platform/runtime.h"

namespace br::engine {

class World;

// Builds scenes by build index. A scene with problems builds nothing and lists every problem.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool has(int buildIndex) const = 0;
    // The roots of the built scene, in file order, with no lifecycle step run yet; or nullopt with
    // one line per problem in `errors`.
    virtual std::optional<std::vector<SceneObject*>> build(int buildIndex, World& world,
                                                           std::vector<std::string>& errors) = 0;
};

class World final : public IRuntime, public ITime, public ISceneLoader, public IMainThreadQueue {
public:
    explicit World(Services services);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- building a scene (no lifecycle steps run until awaken) ----
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A component of a registered class, or null when the name is not registered.
    Component* addComponent(SceneObject& object, std::string_view typeName);
    Component& addComponent(SceneObject& object, const ComponentClass& cls);
    template <class T>
    T& addComponent(SceneObject& object);
    // Runs creation and enabling steps over freshly built roots, as a scene load does.
    void awaken(const std::vector<SceneObject*>& roots);
    // Frees freshly built objects that were never awakened (a refused build).
    void discard(const std::vector<SceneObject*>& roots);

    // ---- scenes ----
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    // Loads a scene at once, as at program start. False, with the problems logged, if it is refused.
    bool loadSceneNow(int buildIndex);
    void LoadScene(int buildIndex) override;
    int activeSceneBuildIndex() const override { return activeScene_; }
    // The scene the next frame will load, if one was asked for.
    std::optional<int> pendingSceneLoad() const { return pendingScene_; }

    // ---- frames ----
    void step(Flicks frameTime = kDefaultFrame);
    void runFrames(long long count, Flicks frameTime = kDefaultFrame);
    // The physics engine the fixed steps run (platform/physics_step.h). With none, overlaps are
    // reported through beginOverlap/endOverlap.
    void setPhysics(PhysicsStep* physics) {
        physics_ = physics;
        physicsScene_.restartJournal();
    }
    // What a sphere moved along a line meets among the solid static boxes (PhysicsStep::sweepSphere):
    // the physics engine's answer or, with none plugged in, that of the scene's boxes as they stand.
    std::optional<float> sweepSphere(const SphereSweep& sweep) const;
    // Something on `object` the physics step mirrors may have changed: its pose, layer, or a
    // collider, body or vehicle joining or leaving (engine/physics_scene_view.h).
    void physicsChanged(SceneObject& object) {
        if (physics_) physicsScene_.journal(object);
    }
    void setDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    // Told of every button click that reaches a button's bindings, before they run (a replay
    // records the presses that change play).
    void setClickObserver(std::function<void(Component& button)> observer) { clickObserver_ = std::move(observer); }
    void clicked(Component& button) {
        if (clickObserver_) clickObserver_(button);
    }
    // Told of every button pressed down or let go (a held driving button), before its listeners
    // hear it: what they do (the held-control effect shown) changes play as a click does.
    void setHoldObserver(std::function<void(Component& button, bool down)> observer) {
        holdObserver_ = std::move(observer);
    }
    void held(Component& button, bool down) {
        if (holdObserver_) holdObserver_(button, down);
    }
    // Where the clocks stand between frames, so a replay can start a scene where a recorded run did.
    struct ClockState {
        Flicks now = 0, unscaledNow = 0, fixedAccumulator = 0;
        float smoothDelta = 0;
        long long frame = 0;
    };
    ClockState clockState() const { return {now_, unscaledNow_, fixedAccumulator_, smoothDelta_, frame_}; }
    void restoreClock(const ClockState& c) {
        now_ = c.now;
        unscaledNow_ = c.unscaledNow;
        fixedAccumulator_ = c.fixedAccumulator;
        smoothDelta_ = c.smoothDelta;
        frame_ = c.frame;
    }
    // Runs in the pointer and button phase of the next frame.
    void queuePointerEvent(std::function<void()> event);
    // Thread-safe: runs on the main thread at the next queue phase (this frame's, if it is still to
    // come), in posting order.
    void post(std::function<void()> action) override;

    // ---- triggers ----
    // Overlap reports between the object owning a moving body and a trigger's object. Entry is
    // delivered to both while both are active and their colliders on; see ARCHITECTURE.md.
    void beginOverlap(GameObject& body, GameObject& trigger);
    void endOverlap(GameObject& body, GameObject& trigger);

    // ---- lookup ----
    const RootObjects& roots() const { return roots_; }
    // An object by path from a root ("Canvas/HUD/Coins"), or null.
    SceneObject* findObject(std::string_view path) const;

    // ---- indexes (engine/scene_index.h), kept up to date as the scene changes: no walk ----
    // Objects active in the hierarchy with this tag, in scene order.
    ObjectRange objectsWithTag(std::string_view tag) const { return index_.objectsWithTag(tag); }
    // Components of class T or a class derived from it, in scene order: every one; those whose
    // object is active in the hierarchy; and of those, the enabled ones.
    template <class T>
    ComponentRange<T> componentsOf() const {
        return index_.componentsOf<T>(kAllList, false);
    }
    template <class T>
    ComponentRange<T> componentsOnActiveObjects() const {
        return index_.componentsOf<T>(kActiveList, false);
    }
    template <class T>
    ComponentRange<T> activeComponentsOf() const {
        return index_.componentsOf<T>(kActiveList, true);
    }
    bool precedesInScene(const SceneObject& a, const SceneObject& b) const { return index_.precedes(a, b); }
    // For SceneObject, which keeps it up to date.
    SceneIndex& sceneIndex() const { return index_; }
    Flicks nowFlicks() const { return now_; }
    Flicks unscaledNowFlicks() const { return unscaledNow_; }
    // The fields and operations of the class of a component of this world.
    const ClassTable& classOf(const Component& c) const { return *records_[c.slot().index].table; }

    // ---- IRuntime ----
    const Services& services() const override { return services_; }
    ITime& time() override { return *this; }
    ISceneLoader& scenes() override { return *this; }
    ITweens& tweens() override { return tweens_; }
    std::size_t runningTweens() const { return tweens_.running(); }
    // The runtime's own input and screen, which the front end and the scenario runner feed; a
    // runtime given others hands those to its components instead.
    InputState& inputState() { return input_; }
    ScreenState& screenState() { return screen_; }
    void startSequence(Component& host, Sequence sequence) override;
    void invoke(Component& host, std::string_view operation, float seconds) override;
    void enabledChanged(Component& component) override;
    void destroy(GameObject& object) override;
    Component* findComponent(bool (*accepts)(Component*)) const override;

    // ---- ITime ----
    float deltaTime() const override { return flicksToSeconds(delta_); }
    float unscaledDeltaTime() const override { return flicksToSeconds(unscaledDelta_); }
    float smoothDeltaTime() const override { return smoothDelta_; }
    float fixedDeltaTime() const override { return flicksToSeconds(kFixedStep); }
    float sinceStart() const override { return flicksToSeconds(now_); }
    float unscaledSinceStart() const override { return flicksToSeconds(unscaledNow_); }
    float timeScale() const override { return timeScale_; }
    void setTimeScale(float scale) override { timeScale_ = scale > 0 ? scale : 0; }
    long long frameCount() const override { return frame_; }

    // Called by SceneObject::SetActive.
    void setObjectActive(SceneObject& object, bool active);
    // Writes a runtime diagnostic line.
    void diagnostic(std::string_view line) const;

private:
    Component& attach(SceneObject& object, std::unique_ptr<Component> component, std::uint8_t steps,
                      const ClassTable& table);
    ComponentRecord& record(const Component& c) { return records_[c.slot().index]; }
    void activateSubtree(SceneObject& object);
    void deactivateSubtree(SceneObject& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addToSteps(Component& c);
    void removeFromSteps(Component& c);
    void runStep(int which);
    void deliverTrigger(GameObject& receiver, GameObject& other, bool enter);
    void runFirstFrameSteps();
    void runFixedSteps();
    void runMainThreadQueue();
    void removeMarked();
    void destroyNow(SceneObject& object);
    void destructionSteps(SceneObject& object);
    void forgetSubtree(SceneObject& object);
    bool performSceneLoad(int buildIndex);

    Services services_;
    SceneSource* sceneSource_ = nullptr;
    PhysicsStep* physics_ = nullptr;
    std::function<void()> draw_;
    std::function<void(Component&)> clickObserver_;
    std::function<void(Component&, bool)> holdObserver_;
    int activeScene_ = -1;
    std::optional<int> pendingScene_;

    // Before the roots, so it outlives every object that tells it it is going.
    mutable SceneIndex index_{roots_};
    RootObjects roots_;
    std::vector<SlotId> startQueue_;
    std::vector<ComponentRecord> records_;  // by the component's slot index
    std::vector<Component*> steps_[3];
    bool stepsDirty_[3] = {false, false, false};
    SequenceScheduler sequences_;
    DelayedCalls delayed_;
    TweenRunner tweens_{frame_};
    InputState input_{[this](std::string_view line) { diagnostic(line); }};
    ScreenState screen_{*this};
    std::vector<SlotId> removalQueue_;
    std::vector<std::function<void()>> pointerEvents_;
    std::mutex queueLock_;
    std::vector<std::function<void()>> mainThreadQueue_;
    TriggerTracker triggers_{
        [this](GameObject& receiver, GameObject& other, bool enter) { deliverTrigger(receiver, other, enter); }};
    PhysicsSceneView physicsScene_{*this, triggers_};

    Flicks now_ = 0, unscaledNow_ = 0, delta_ = 0, unscaledDelta_ = 0, fixedAccumulator_ = 0;
    float smoothDelta_ = 0;
    float timeScale_ = 1;
    long long frame_ = 0;
};

template <class T>
T& World::addComponent(SceneObject& object) {
    static const ClassTable& table = ComponentRegistry::global().tableOf<T>();
    return static_cast<T&>(attach(object, std::make_unique<T>(), stepsOf<T>(), table));
}

}  // namespace br::engine
