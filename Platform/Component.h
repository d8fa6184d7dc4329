#pragma once
// A behaviour attached to a GameObject. The engine calls its hooks in this order:
//   Awake        once, when its object is first active in the hierarchy (creation hook),
//                before its first OnEnable
//   OnEnable     each time it becomes active and enabled (activation hook)
//   Start        once, before its first Update (first-frame hook)
//   FixedUpdate  every fixed step;  Update every frame;  LateUpdate after the frame's sequences
//   OnDisable    each time it stops being active and enabled, also when destroyed or unloaded;
//                every sequence it owns ends at its current wait
//   OnDestroy    once, when its object is destroyed, if Awake ran
// Trigger hooks come from physics (see Trigger); pointer hooks are for the components that
// also implement PointerHandler (PointerHandler.h).
#include <string_view>
#include <type_traits>

#include "Platform/Math.h"
#include "Platform/PointerHandler.h"
#include "Platform/Scheduler.h"
#include "Platform/Sequence.h"

namespace tf {

class GameObject;
class World;

/// The other body of a trigger contact.
struct Trigger {
    GameObject* other = nullptr;
    std::string_view tag;  ///< tag of the other body's object ("Player", "Partner", ...)
    bool CompareTag(std::string_view t) const { return tag == t; }
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // --- hooks (see the order above) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(const Trigger&) {}
    virtual void OnTriggerStay(const Trigger&) {}
    virtual void OnTriggerExit(const Trigger&) {}

    // --- place in the world ---
    GameObject& gameObject() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    /// Enables or disables this component alone; OnEnable/OnDisable run if its object is active.
    void SetEnabled(bool on);
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    template <class T> T* GetComponent() const;

    // --- sequences ---
    /// Starts `seq` owned by this component; it runs at once up to its first wait.
    /// Refused (returns an empty handle) when this component is not active and enabled.
    SequenceHandle StartSequence(Sequence seq) { return StartSequence({}, std::move(seq)); }
    SequenceHandle StartSequence(std::string_view name, Sequence seq);
    /// Ends every sequence of this name that this component runs; nothing if none runs.
    void StopSequence(std::string_view name);
    /// Ends the given sequence if this component owns it and it still runs.
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();
    /// True while a sequence of this name runs on this component.
    bool IsSequenceRunning(std::string_view name) const;

    // --- where it stands in its life (read only; the world keeps it) ---
    /// Awake has run.
    bool awoken() const { return awoken_; }
    /// OnEnable ran and OnDisable has not run since.
    bool enabledInWorld() const { return enabledInWorld_; }

private:
    // The hooks' bookkeeping belongs to the world, the object it is attached to and the
    // scheduler that runs its sequences; nothing else writes it.
    friend class GameObject;
    friend class Scheduler;
    friend class World;
    template <class Pred> void StopWhere(Pred pred);
    OwnedSequences& ownedSequences() { return sequences_; }
    void AttachTo(GameObject& object) { object_ = &object; }

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    OwnedSequences sequences_;
    bool awoken_ = false;
    bool started_ = false;        ///< Start has run
    bool enabledInWorld_ = false;
    int tickSlot_ = -1;           ///< index in the world's list of ticking components
    int startSlot_ = -1;          ///< index in the world's list of components waiting for Start
};

}  // namespace tf

#include "Platform/GameObject.h"

template <class T>
T* tf::Component::GetComponent() const {
    return object_->GetComponent<T>();
}
