/*
 * Turns one frame's queued input events into pointer messages, scroll drags and text edits.
 * GatherInput takes the events in order: presses go through Down, Move and Up, while keys, text
 * and compositions go to the focused field. Down records the receiver and the scroll view with
 * their paths, and Move and Up work from that record, doing nothing unless a Down came first.
 * Handlers can destroy objects between events, so the recorded pointers are looked up again in the
 * loaded scenes before use.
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
constexpr float kDragThreshold = 10;  // screen points before a press becomes a drag

// A disabled handler does not count, so ReceiverOf walks past it and the press goes to an
// ancestor.
bool HasPointerHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Compares addresses only and never reads through target, which may already be destroyed.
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

void EventSystem::SetFocus(InputField* field) {
    if (focused_ == field) return;
    InputField* old = focused_;
    focused_ = field;
    // focused_ already holds the new value here, so a nested SetFocus for the same field returns
    // at once.
    if (old) old->DeactivateInputField();
    if (field) field->ActivateInputField();
    input_.textInputWanted = field != nullptr;
}

bool EventSystem::StillExists(const World& world, const GameObject* object, const std::string& path) {
    if (!object) return false;
    for (const auto& s : world.scenes())
        for (const auto& r : s->roots())
            if (Contains(*r, object)) return object->Path() == path;
    return false;
}

void EventSystem::GatherInput(World& world) {
    for (const InputEvent& e : input_.BeginFrame(InputFrameKey{})) {
        input_.Apply(InputFrameKey{}, e);
        switch (e.type) {
            case InputEvent::Type::PointerDown: Down(world, e.position); break;
            case InputEvent::Type::PointerMove: Move(world, e.position); break;
            case InputEvent::Type::PointerUp: Up(world, e.position); break;
            case InputEvent::Type::KeyDown:
                if (focused_) focused_->OnKeyDown(TextEntryKey{}, e.key);
                break;
            case InputEvent::Type::Text:
                if (focused_) focused_->InsertText(TextEntryKey{}, e.text);
                break;
            case InputEvent::Type::Composition:
                if (focused_) focused_->SetComposition(TextEntryKey{}, e.text);
                break;
            case InputEvent::Type::KeyUp: break;
        }
    }
    // Runs after all events, so a field disabled during the frame loses focus, and the text area
    // follows the field's latest box.
    if (focused_) {
        if (!focused_->isActiveAndEnabled()) SetFocus(nullptr);
        else if (const auto* rt = focused_->GetComponent<RectTransform>())
            if (const auto box = rt->screenBox()) input_.textInputArea = box->ScreenRect();
    }
}

void EventSystem::Down(World& world, Vector2 p) {
    if (Trace::Enabled()) {  // in reference pixels from the top-left, as input scripts give them
        std::ostringstream args;
        args << std::lround(p.x) << ' ' << std::lround(UILayout::ScreenOf(world).canvasSize().y - p.y);
        Trace::Event("tap", args.str());
    }
    pressed_ = true;
    dragging_ = false;
    pressAt_ = last_ = p;
    const UIHit hit = HitTest(world, p);
    // A hit that is not interactable leaves press_ null but pressed_ true, so the matching Up
    // still resets the state.
    press_ = hit.object && hit.interactable ? ReceiverOf(hit.object) : nullptr;
    pressPath_ = press_ ? press_->Path() : std::string();
    ScrollRect* scroll = hit.object && hit.interactable ? ScrollAbove(hit.object) : nullptr;
    drag_ = scroll ? &scroll->gameObject() : nullptr;
    dragPath_ = drag_ ? drag_->Path() : std::string();
    InputField* field = press_ ? press_->GetComponent<InputField>() : nullptr;
    // Pressing the field already being edited keeps its focus.
    if (focused_ && focused_ != field) SetFocus(nullptr);
    if (press_) world.SendPointer(PointerKey{}, kPointerDown, *press_, PointerEvent{p, 0});
}

void EventSystem::Move(World& world, Vector2 p) {
    if (!pressed_) return;
    // Squared lengths are compared: a move of (6, 8) gives 100 and is still a click, (7, 8) gives
    // 113 and drags. Without a scroll view dragging_ stays false, however far the pointer goes.
    if (!dragging_ && drag_ && (p - pressAt_).SqrMagnitude() > kDragThreshold * kDragThreshold) dragging_ = true;
    if (dragging_ && StillExists(world, drag_, dragPath_))
        if (auto* scroll = drag_->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) scroll->OnDrag(DragKey{}, p - last_);
    // Updated below the threshold too, so the first OnDrag gets only the latest step, not the
    // whole distance from the press.
    last_ = p;
}

void EventSystem::Up(World& world, Vector2 p) {
    if (!pressed_) return;
    pressed_ = false;
    if (StillExists(world, press_, pressPath_)) {
        GameObject* target = press_;
        world.SendPointer(PointerKey{}, kPointerUp, *target, PointerEvent{p, 0});
        // Checked again because the OnPointerUp handler may have destroyed the target.
        if (!dragging_ && StillExists(world, press_, pressPath_)) {
            const UIHit hit = HitTest(world, p);
            if (hit.object && hit.interactable && ReceiverOf(hit.object) == target)
                world.SendPointer(PointerKey{}, kPointerClick, *target, PointerEvent{p, 0});
        }
    }
    press_ = nullptr;
    drag_ = nullptr;
    dragging_ = false;
}

}  // namespace tf
