#pragma once
// The input service: the primary pointer (touch or mouse, one of them), the keys the game
// reads, and the text typed into a focused input field.
//
// Backends (the SDL window, the input script) Push events at any time; the event system
// takes them at the start of the next frame (frame step 1), updates this state and routes
// the pointer events. Game code reads the state during the rest of the frame.
// Positions are screen points (canvas units, y up from the bottom-left, see UIScreen.h).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Math.h"
#include "Platform/UI/Rect.h"

namespace tf {

enum class Key { W, A, S, D, Up, Down, Left, Right, Escape, Return, Backspace, Delete, Home, End, Space, F11, Count };

/// "w", "a", "s", "d", "up", "down", "left", "right", "escape", "return", "backspace",
/// "delete", "home", "end", "space", "f11" (case-insensitive).
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Composition };
    Type type = Type::PointerMove;
    Vector2 position{};  ///< pointer events: screen points
    Key key = Key::Count;///< key events
    std::string text;    ///< Text: UTF-8 typed; Composition: the IME's unfinished text

    static InputEvent Pointer(Type t, Vector2 at) { return {t, at, Key::Count, {}}; }
    static InputEvent KeyPress(Type t, Key k) { return {t, {}, k, {}}; }
    static InputEvent Typed(Type t, std::string s) { return {t, {}, Key::Count, std::move(s)}; }
};

class Input {
public:
    // --- for backends ---
    void Push(InputEvent e) { queue_.push_back(std::move(e)); }

    // --- for game code (state after this frame's input step) ---
    /// Where the primary pointer is or was last; screen points.
    Vector2 pointerPosition() const { return pointer_; }
    /// True while the primary pointer (a finger or the left mouse button) is down.
    bool pointerHeld() const { return held_; }
    bool GetKey(Key k) const { return keys_[Index(k)]; }
    /// Pressed during this frame's input step.
    bool GetKeyDown(Key k) const { return downs_[Index(k)]; }
    bool GetKeyUp(Key k) const { return ups_[Index(k)]; }
    /// WASD and the arrow keys as a move vector, x right and y up, clamped to length 1.
    Vector2 keyboardMoveVector() const;

    // --- text input, set by the focused input field, read by backends ---
    bool textInputWanted = false;  ///< an input field is being edited
    Rect textInputArea{};          ///< screen points of that field, for the IME's candidate window

    // Engine bookkeeping: the event system starts each frame with these.
    std::vector<InputEvent> BeginFrame();
    void Apply(const InputEvent& e);

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    std::vector<InputEvent> queue_;
    Vector2 pointer_{};
    bool held_ = false;
    std::array<bool, static_cast<size_t>(Key::Count) + 1> keys_{}, downs_{}, ups_{};
};

}  // namespace tf
