// A component that writes every lifecycle step it receives to a shared journal as "Name:Step", with
// hooks so a test can act from inside any step.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/describe.h"
#include "platform/scene.h"

namespace br::engine::test {

// The steps seen so far, in the order they ran.
class Journal {
public:
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    // Every entry so far; the journal starts empty again.
    std::vector<std::string> take() { return std::exchange(entries_, {}); }
    void clear() { entries_.clear(); }
    long count(std::string_view entry) const { return std::count(entries_.begin(), entries_.end(), entry); }
    // Position of the first matching entry, or -1.
    long indexOf(std::string_view entry) const {
        auto it = std::find(entries_.begin(), entries_.end(), entry);
        return it == entries_.end() ? -1 : it - entries_.begin();
    }

private:
    std::vector<std::string> entries_;
};

class Recorder : public Component {
public:
    BR_COMPONENT_TYPE("Recorder")
    using Hook = std::function<void(Recorder&)>;
    using TriggerHook = std::function<void(Recorder&, GameObject& other)>;

    Journal* journal = nullptr;
    std::string label;              // the journal name; the object's name when empty
    bool journalFrameSteps = true;  // false keeps FixedUpdate/Update/LateUpdate out of the journal

    // Each runs after the step has been journaled.
    Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
    TriggerHook onTriggerEnter, onTriggerExit;
    Hook onPing;  // runs inside the Ping operation

    int fixedUpdates = 0, updates = 0, lateUpdates = 0;

    void Awake() override { step("Awake", onAwake); }
    void OnEnable() override { step("OnEnable", onEnable); }
    void Start() override { step("Start", onStart); }
    void FixedUpdate() override {
        ++fixedUpdates;
        frameStep("FixedUpdate", onFixedUpdate);
    }
    void Update() override {
        ++updates;
        frameStep("Update", onUpdate);
    }
    void LateUpdate() override {
        ++lateUpdates;
        frameStep("LateUpdate", onLateUpdate);
    }
    void OnDisable() override { step("OnDisable", onDisable); }
    void OnDestroy() override { step("OnDestroy", onDestroy); }
    void OnTriggerEnter(GameObject& other) override {
        note("OnTriggerEnter(" + other.name() + ")");
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerExit(GameObject& other) override {
        note("OnTriggerExit(" + other.name() + ")");
        if (onTriggerExit) onTriggerExit(*this, other);
    }

    // Operations for delayed calls and bindings.
    void describe(Describer& d) override {
        d.op("Ping", this, &Recorder::Ping);
        d.op("Say", this, &Recorder::Say);
        d.op("Count", this, &Recorder::Count);
        d.op("Toggle", this, &Recorder::Toggle);
    }
    void Ping() {
        note("Ping");
        if (onPing) onPing(*this);
    }
    void Say(std::string text) { note("Say(" + text + ")"); }
    void Count(int n) { note("Count(" + std::to_string(n) + ")"); }
    void Toggle(bool on) { note(on ? "Toggle(true)" : "Toggle(false)"); }

    std::string name() const { return label.empty() ? gameObject().name() : label; }
    void note(std::string_view what) const {
        if (journal) journal->add(name() + ":" + std::string(what));
    }

private:
    void step(const char* what, const Hook& hook) {
        note(what);
        if (hook) hook(*this);
    }
    void frameStep(const char* what, const Hook& hook) {
        if (journalFrameSteps) note(what);
        if (hook) hook(*this);
    }
};

}  // namespace br::engine::test
