#include "Platform/Component.h"

#include "Platform/GameObject.h"
#include "Platform/World.h"

namespace tf {

Component::~Component() {
    // The world has stopped them at deactivation; this covers objects that never joined a world.
    while (auto* p = sequences_.first) {
        sequences_.Remove(*p);
        p->owner = nullptr;
        p->scheduler->Stop(*p);
    }
}

World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && object_->activeInHierarchy()) world().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(std::string_view name, Sequence seq) {
    if (!isActiveAndEnabled()) return {};  // an inactive object runs no sequences
    return world().scheduler_.Start(*this, name, std::move(seq));
}

// Stopping one sequence can abandon others of this component that wait on it, so the list
// is searched again from the front after every stop.
template <class Pred>
void Component::StopWhere(Pred pred) {
    for (;;) {
        Sequence::promise_type* target = nullptr;
        for (auto* p = sequences_.first; p; p = p->ownerLinks.next)
            if (!p->stopRequested && pred(*p)) {
                target = p;
                break;
            }
        if (!target) return;
        target->scheduler->Stop(*target);  // a running one is only marked; it ends at its next wait
    }
}

void Component::StopSequence(std::string_view name) {
    StopWhere([&](const Sequence::promise_type& p) { return p.name == name; });
}

void Component::StopSequence(const SequenceHandle& handle) {
    auto* target = handle.promise();
    StopWhere([&](const Sequence::promise_type& p) { return &p == target; });
}

void Component::StopAllSequences() {
    StopWhere([](const Sequence::promise_type&) { return true; });
}

bool Component::IsSequenceRunning(std::string_view name) const {
    for (auto* p = sequences_.first; p; p = p->ownerLinks.next)
        if (p->name == name && !p->finished) return true;
    return false;
}

}  // namespace tf
