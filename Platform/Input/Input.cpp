/*
 * Turns queued device events into the state that game code polls during a frame. BeginFrame clears
 * the one-frame flags, applies the pad events and returns the rest; the caller then gives each of
 * those to Apply, which updates keys or passes pointer events on to ApplyPointer. Held keys, pads
 * and pointers carry over between frames, and moveVector is worked out from them on demand.
 * BeginFrame has to precede the frame's Apply calls, since it would wipe the flags they set.
 */
#include "Platform/Input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tf {

namespace {
// Indexed by the numeric value of Key, so the names must stay in the enum's order; both lookups
// below depend on it.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    "w", "a", "s", "d", "up", "down", "left", "right", "escape", "return", "backspace", "delete", "home", "end", "space", "f11",
    "1", "2", "3", "4", "5", "6", "7", "8"};
}

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == lower) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

// --- move vector ---

Vector2 StickWithDeadZone(Vector2 raw) {
    const float sq = raw.SqrMagnitude();
    // Leaving here also keeps a zero length out of the division below.
    if (sq <= kStickDeadZone * kStickDeadZone) return {};
    const float length = std::sqrt(sq);
    // A length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A corner push of (1, 1) has length 1.41 and
    // is capped at 1.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
    return raw * (scaled / length);
}

Vector2 Input::moveVector() const {
    bool right = GetKey(Key::D) || GetKey(Key::Right), left = GetKey(Key::A) || GetKey(Key::Left);
    bool up = GetKey(Key::W) || GetKey(Key::Up), down = GetKey(Key::S) || GetKey(Key::Down);
    Vector2 sticks{};
    for (const Pad& p : pads_) {
        const auto held = [&](PadButton b) { return p.held[static_cast<size_t>(b)]; };
        right = right || held(PadButton::DpadRight), left = left || held(PadButton::DpadLeft);
        up = up || held(PadButton::DpadUp), down = down || held(PadButton::DpadDown);
        sticks += StickWithDeadZone(p.stick);
    }
    const auto axis = [](bool plus, bool minus) { return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f); };
    // D with a stick pushed fully up sums to (1, 1), which the clamp shortens to about (0.71,
    // 0.71).
    return (Vector2{axis(right, left), axis(up, down)} + sticks).ClampMagnitude(1);
}

// --- events ---

std::vector<InputEvent> Input::BeginFrame(InputFrameKey) {
    downs_.fill(false);
    ups_.fill(false);
    confirmDown_ = backDown_ = startDown_ = focusLost_ = false;
    // Called while both queues are still whole, before the pad events change any state.
    if (listener_) listener_->OnInputStep(padQueue_, queue_);
    for (const PadEvent& e : padQueue_) Apply(e);
    padQueue_.clear();
    std::vector<InputEvent> events;
    // The swap empties the queue, so an event pushed while these are being routed waits for the
    // next frame.
    events.swap(queue_);
    return events;
}

Input::PointerState* Input::FindPointer(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

std::optional<Vector2> Input::PointerPosition(int pointer) const {
    for (const PointerState& p : pointers_)
        if (p.id == pointer) return p.position;
    return std::nullopt;
}

bool Input::PointerDown(int pointer) const {
    for (const PointerState& p : pointers_)
        if (p.id == pointer) return p.down;
    return false;
}

bool Input::ApplyPointer(const InputEvent& e) {
    using T = InputEvent::Type;
    PointerState* p = FindPointer(e.pointer);
    if (!p) {
        // A finger exists only while it is down: a move or lift of one that is not is stale.
        if (e.type != T::PointerDown || e.pointer < 1 || e.pointer > kMaxFinger) return false;
        pointers_.push_back(PointerState{e.pointer, {}, false});
        // Taken again after push_back, which may move the whole vector.
        p = &pointers_.back();
    }
    p->position = e.position;
    if (e.type == T::PointerDown) {
        p->down = true;
        if (!primary_) primary_ = e.pointer;
    }
    // Worked out after a press may have claimed the role and before a lift gives it up, so the
    // lifting pointer still sets the final position.
    const bool primary = primary_ == e.pointer;
    // With nothing down, the mouse moving over the screen is where the pointer is.
    if (primary || (!primary_ && e.pointer == kMousePointer)) pointer_ = e.position;
    if (e.type == T::PointerUp) {
        p->down = false;
        // A finger still down is not promoted: with 1 and 2 down, lifting 1 leaves no primary
        // until another press arrives.
        if (primary) primary_.reset();
        // The mouse entry stays for good. Erasing a finger invalidates `p`, so nothing after this
        // may use it.
        if (e.pointer != kMousePointer) std::erase_if(pointers_, [&](const PointerState& s) { return s.id == e.pointer; });
    }
    held_ = primary_.has_value();
    return true;
}

bool Input::Apply(InputFrameKey, const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerMove:
        case InputEvent::Type::PointerUp: return ApplyPointer(e);
        case InputEvent::Type::KeyDown:
            // A repeated KeyDown finds the key already held and sets no flag.
            if (!keys_[Index(e.key)]) {
                downs_[Index(e.key)] = true;
                // Read before the event system hands the key to the field: Return ends the
                // editing at once, and must not then count as a confirm as well.
                if ((e.key == Key::Return || e.key == Key::Space) && !textInputWanted) confirmDown_ = true;
                if (e.key == Key::Escape) backDown_ = true;
            }
            keys_[Index(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            // A press and release within one step leave both the down and up flags set, though the
            // key no longer reads as held.
            if (keys_[Index(e.key)]) ups_[Index(e.key)] = true;
            keys_[Index(e.key)] = false;
            break;
        case InputEvent::Type::Text:
        case InputEvent::Type::Composition: break;
        case InputEvent::Type::FocusLost: focusLost_ = true; break;
    }
    return true;
}

Input::Pad* Input::FindPad(int id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::Apply(const PadEvent& e) {
    using T = PadEvent::Type;
    if (e.type == T::Added) {
        // A second Added for the same id keeps the existing pad with its buttons and stick.
        if (!FindPad(e.pad)) pads_.push_back(Pad{e.pad, {}, {}});
        return;
    }
    if (e.type == T::Removed) {
        // Its held buttons and stick go with it, so it stops steering at once.
        std::erase_if(pads_, [&](const Pad& p) { return p.id == e.pad; });
        return;
    }
    // A pad that is not plugged in is ignored: a late event after its removal must not bring
    // back a pad whose d-pad would then steer forever.
    Pad* p = FindPad(e.pad);
    if (!p) return;
    if (e.type == T::Stick) {
        p->stick = e.stick;
        return;
    }
    const auto i = static_cast<size_t>(e.button);
    // Rejects PadButton::Count, the default for events that carry no button.
    if (i >= p->held.size()) return;
    const bool down = e.type == T::ButtonDown;
    if (down && !p->held[i]) {
        if (e.button == PadButton::A && !textInputWanted) confirmDown_ = true;
        if (e.button == PadButton::B) backDown_ = true;
        if (e.button == PadButton::Start) startDown_ = true;
    }
    p->held[i] = down;
}

}  // namespace tf
