#include "Platform/Input/Input.h"

#include <cctype>

namespace tf {

namespace {
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    "w", "a", "s", "d", "up", "down", "left", "right", "escape", "return", "backspace", "delete", "home", "end", "space", "f11"};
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

Vector2 Input::keyboardMoveVector() const {
    const auto on = [&](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    const Vector2 v{on(Key::D, Key::Right) - on(Key::A, Key::Left), on(Key::W, Key::Up) - on(Key::S, Key::Down)};
    return v.ClampMagnitude(1);
}

std::vector<InputEvent> Input::BeginFrame() {
    downs_.fill(false);
    ups_.fill(false);
    std::vector<InputEvent> events;
    events.swap(queue_);
    return events;
}

void Input::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown: pointer_ = e.position, held_ = true; break;
        case InputEvent::Type::PointerMove: pointer_ = e.position; break;
        case InputEvent::Type::PointerUp: pointer_ = e.position, held_ = false; break;
        case InputEvent::Type::KeyDown:
            if (!keys_[Index(e.key)]) downs_[Index(e.key)] = true;
            keys_[Index(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            if (keys_[Index(e.key)]) ups_[Index(e.key)] = true;
            keys_[Index(e.key)] = false;
            break;
        case InputEvent::Type::Text:
        case InputEvent::Type::Composition: break;
    }
}

}  // namespace tf
