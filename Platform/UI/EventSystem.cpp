/*
 * Turns one frame's input into pointer messages, scroll drags and text editing. BeginFrame sends
 * each applied event either to Down, Move or Up, or to the focused field. Down opens a record in
 * presses_, Move updates it and may pass it to another receiver, and Up removes it. A press holds
 * object pointers across frames, so each is stored with its path and goes through StillExists
 * before later use, including between two messages, because a handler may have destroyed the
 * object.
 */
#include "Platform/UI/EventSystem.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "Platform/Log.h"

#include "Platform/Component.h"
#include "Platform/GameObject.h"
#include "Platform/Scene.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITree.h"
#include "Platform/UI/Widget.h"

namespace tf {

namespace {
// PointerHandler is a base beside Component, so only a dynamic_cast can find it. A disabled
// handler does not count, which lets the press climb to an enabled one further up.
bool HasPointerHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Compares addresses and never reads through target, so it may be asked about an object that has
// already been destroyed.
bool Contains(const GameObject& o, const GameObject* target) {
    if (&o == target) return true;
    for (const auto& c : o.children())
        if (Contains(*c, target)) return true;
    return false;
}

ScrollRect* ScrollAbove(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}
}  // namespace

GameObject* EventSystem::ReceiverOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (HasPointerHandler(*o)) return o;
    return nullptr;
}

// focused_ changes before the old field is told, so a callback run by its deactivation already
// sees the new focus, and a nested call for the same field returns at once.
void EventSystem::SetFocus(InputField* field) {
    if (focused_ == field) return;
    InputField* old = focused_;
    focused_ = field;
    if (old) old->DeactivateInputField();
    if (field) field->ActivateInputField();
    input_.textInputWanted = field != nullptr;
}

// The pointer is dereferenced only after the tree walk has found it. The path then rules out a new
// object at a reused address; an object renamed or moved to another parent also counts as gone.
bool EventSystem::StillExists(const World& world, const GameObject* object, const std::string& path) {
    if (!object) return false;
    for (const auto& s : world.scenes())
        for (const auto& r : s->roots())
            if (Contains(*r, object)) return object->Path() == path;
    return false;
}

GameObject* EventSystem::pressTarget(int pointer) const {
    const auto it = presses_.find(pointer);
    return it == presses_.end() ? nullptr : it->second.target;
}

void EventSystem::BeginFrame(World& world) {
    // Events run in arrival order, so a down and an up within one frame still make a full press.
    for (const InputEvent& e : input_.BeginFrame(InputFrameKey{})) {
        if (!input_.Apply(InputFrameKey{}, e)) continue;
        switch (e.type) {
            case InputEvent::Type::PointerDown: Down(world, e.pointer, e.position); break;
            case InputEvent::Type::PointerMove: Move(world, e.pointer, e.position); break;
            case InputEvent::Type::PointerUp: Up(world, e.pointer, e.position); break;
            case InputEvent::Type::KeyDown:
                if (focused_) focused_->OnKeyDown(TextEntryKey{}, e.key);
                break;
            case InputEvent::Type::Text:
                if (focused_) focused_->InsertText(TextEntryKey{}, e.text);
                break;
            case InputEvent::Type::Composition:
                if (focused_) focused_->SetComposition(TextEntryKey{}, e.text);
                break;
            case InputEvent::Type::KeyUp:
            case InputEvent::Type::FocusLost: break;
        }
    }
    // Comes after the events, so a field focused in this frame publishes its area at once. Without
    // a screen box the previous area stays.
    if (focused_) {
        if (!focused_->isActiveAndEnabled()) SetFocus(nullptr);
        else if (const auto* rt = focused_->GetComponent<RectTransform>())
            if (const auto box = rt->screenBox()) input_.textInputArea = box->ScreenRect();
    }
}

void EventSystem::Down(World& world, int pointer, Vector2 p) {
    if (Trace::Enabled()) {  // in reference pixels from the top-left, as input scripts give them
        std::ostringstream args;
        // Pointer y grows upward while the trace counts from the top: on a canvas 1080 high, y =
        // 1000 is traced as 80.
        args << std::lround(p.x) << ' ' << std::lround(UILayout::ScreenOf(world).canvasSize().y - p.y);
        Trace::Event("tap", args.str());
    }
    // A second down of a pointer already pressed (a mouse button pressed again) starts a new
    // press; the old one ends unreleased.
    Press& press = presses_[pointer] = Press{};
    press.pressAt = press.last = p;
    const UIHit hit = HitTest(world, p);
    // A non-interactable hit leaves the target null, but the press stays recorded, so its later
    // events find it and deliver nothing.
    press.target = hit.object && hit.interactable ? ReceiverOf(hit.object) : nullptr;
    press.targetPath = press.target ? press.target->Path() : std::string();
    // Searched from the hit object, not the receiver, so a list also drags by graphics that have
    // no handler.
    ScrollRect* scroll = hit.object && hit.interactable ? ScrollAbove(hit.object) : nullptr;
    press.drag = scroll ? &scroll->gameObject() : nullptr;
    press.dragPath = press.drag ? press.drag->Path() : std::string();
    InputField* field = press.target ? press.target->GetComponent<InputField>() : nullptr;
    // The old field finishes editing before the new receiver hears of the press.
    if (focused_ && focused_ != field) SetFocus(nullptr);
    // Sent last, once the record is complete, so pressTarget already answers for this press inside
    // the handler.
    if (GameObject* target = press.target) world.SendPointer(PointerKey{}, kPointerDown, *target, PointerEvent{p, pointer});
}

void EventSystem::Move(World& world, int pointer, Vector2 p) {
    const auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    Press& press = it->second;
    // Squared lengths avoid a root. At threshold 10 a travel of (6, 8) gives 100 and is still a
    // click, while (8, 7) gives 113 and is a drag. The flag is not cleared again, so moving back
    // does not restore the click.
    if (!press.dragging && (p - press.pressAt).SqrMagnitude() > dragThreshold_ * dragThreshold_) {
        press.dragging = true;
        HandDragOn(world, pointer, press, p);
    }
    // Only the step since the last move scrolls. For a press at x = 0 moving to 8 and then 12, the
    // first scroll is 4, not 12.
    if (press.dragging && StillExists(world, press.drag, press.dragPath))
        if (auto* scroll = press.drag->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) scroll->OnDrag(DragKey{}, p - press.last);
    press.last = p;
}

void EventSystem::HandDragOn(World& world, int pointer, Press& press, Vector2 p) {
    if (!StillExists(world, press.target, press.targetPath)) return;
    const auto passes = [](const GameObject& o) {
        for (const auto& c : o.components())
            if (const auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->PassesDragsOn()) return true;
        return false;
    };
    if (!passes(*press.target)) return;
    GameObject* from = press.target;
    // Tests the point where the press began, not the current one, and passes the old receiver so
    // that the search looks beneath it.
    const UIHit below = HitTest(world, press.pressAt, from);
    GameObject* to = below.object && below.interactable ? ReceiverOf(below.object) : nullptr;
    // The record changes before any message goes out, so handlers see the new receiver. With
    // nothing beneath, the target becomes null and the later release is sent to nobody.
    press.target = to;
    press.targetPath = to ? to->Path() : std::string();
    world.SendPointer(PointerKey{}, kPointerUp, *from, PointerEvent{p, pointer, true});
    // The up handler just run may have destroyed the new receiver, hence the second check.
    if (to && StillExists(world, to, press.targetPath)) world.SendPointer(PointerKey{}, kPointerDown, *to, PointerEvent{press.pressAt, pointer});
}

void EventSystem::Up(World& world, int pointer, Vector2 p) {
    const auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    // Copied and erased before sending, so the press ends even when its target is gone, and
    // pressTarget gives null during the up and click handlers.
    const Press press = it->second;
    presses_.erase(it);
    if (!StillExists(world, press.target, press.targetPath)) return;
    GameObject* target = press.target;
    world.SendPointer(PointerKey{}, kPointerUp, *target, PointerEvent{p, pointer, press.dragging});
    if (!press.dragging && StillExists(world, target, press.targetPath)) {
        // Hits are compared by receiver, so pressing a button's label and releasing on its
        // background is still a click.
        const UIHit hit = HitTest(world, p);
        if (hit.object && hit.interactable && ReceiverOf(hit.object) == target)
            world.SendPointer(PointerKey{}, kPointerClick, *target, PointerEvent{p, pointer});
    }
}

}  // namespace tf
