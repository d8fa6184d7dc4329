#pragma once
// The input service: the pointers (the mouse and every finger on the screen, each on its
// own, and the primary one among them), the keys the game reads, the game controllers ("pads") plugged in, the confirm and back actions, and the
// text typed into a focused input field.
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
#include "Platform/Rect.h"

namespace tf {

enum class Key { W, A, S, D, Up, Down, Left, Right, Escape, Return, Backspace, Delete, Home, End, Space, F11,
                 Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Count };

/// "w", "a", "s", "d", "up", "down", "left", "right", "escape", "return", "backspace",
/// "delete", "home", "end", "space", "f11", "1" .. "8" (case-insensitive).
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

/// The buttons of a game controller the game reads (an Xbox-style layout: A is the lower
/// face button, B the right one; Start the menu button).
enum class PadButton { A, B, DpadUp, DpadDown, DpadLeft, DpadRight, Start, Count };

/// How far a stick must lean (length of its deflection, 0..1) before it moves anything.
inline constexpr float kStickDeadZone = 0.2f;

/// A stick's deflection with the radial dead zone taken out: 0 up to kStickDeadZone, then
/// rising linearly to 1 at full deflection, in the stick's own direction (so diagonals are
/// as fast as straight lines), never longer than 1. `raw`: each component -1..1.
Vector2 StickWithDeadZone(Vector2 raw);

/// The pointer id of the mouse (and of input scripts' `down`, `move`, `up` and taps).
inline constexpr int kMousePointer = 0;
/// Fingers have the ids 1 to kMaxFinger: the backend gives each finger that goes down the
/// lowest id no other finger holds, so ids stay small and are used again.
inline constexpr int kMaxFinger = 1000;

struct InputEvent {
    /// FocusLost: the window lost the keyboard focus, was minimised or hidden (another app,
    /// a phone call, a browser tab in the background).
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Composition, FocusLost };
    Type type = Type::PointerMove;
    Vector2 position{};  ///< pointer events: screen points
    Key key = Key::Count;///< key events
    std::string text;    ///< Text: UTF-8 typed; Composition: the IME's unfinished text
    int pointer = kMousePointer;  ///< pointer events: kMousePointer or a finger's id

    static InputEvent Pointer(Type t, Vector2 at, int pointer = kMousePointer) { return {t, at, Key::Count, {}, pointer}; }
    static InputEvent KeyPress(Type t, Key k) { return {t, {}, k, {}, kMousePointer}; }
    static InputEvent Typed(Type t, std::string s) { return {t, {}, Key::Count, std::move(s), kMousePointer}; }
    static InputEvent LostFocus() { return {Type::FocusLost, {}, Key::Count, {}, kMousePointer}; }
};

/// What a game controller did. Nothing on screen receives these: the input applies them
/// itself when the frame's input step begins, before the pointer and key events are routed.
struct PadEvent {
    enum class Type { Added, Removed, ButtonDown, ButtonUp, Stick };
    Type type = Type::Added;
    int pad = 0;                          ///< the backend's id, unique among the pads plugged in
    PadButton button = PadButton::Count;  ///< ButtonDown, ButtonUp
    Vector2 stick{};                      ///< Stick: the left stick's raw deflection, components -1..1, x right, y up

    static PadEvent Plug(Type t, int pad) { return {t, pad, PadButton::Count, {}}; }
    static PadEvent Press(Type t, int pad, PadButton b) { return {t, pad, b, {}}; }
    static PadEvent StickAt(int pad, Vector2 deflection) { return {Type::Stick, pad, PadButton::Count, deflection}; }
};

class EventSystem;
namespace test { struct EngineAccess; }

/// Opens Input::BeginFrame and Apply: only the event system starts the input step (tests
/// that play it by hand, through test::EngineAccess).
class InputFrameKey {
    friend class EventSystem;
    friend struct test::EngineAccess;
    InputFrameKey() = default;
};

/// Sees what each frame's input step takes in, before any of it is applied (a recorder):
/// the pad events, then the others, each list in the order it came.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnInputStep(const std::vector<PadEvent>& pads, const std::vector<InputEvent>& events) = 0;
};

class Input {
public:
    // --- for backends ---
    void Push(InputEvent e) { queue_.push_back(std::move(e)); }
    void Push(PadEvent e) { padQueue_.push_back(e); }

    // --- for game code (state after this frame's input step) ---
    /// Where the primary pointer is or was last; screen points. The primary pointer is the
    /// first pointer (finger or mouse button) to go down while none was, until it lifts;
    /// while nothing is down, the mouse moving (or the last pointer to lift) sets it.
    Vector2 pointerPosition() const { return pointer_; }
    /// True while the primary pointer (a finger or the left mouse button) is down.
    bool pointerHeld() const { return held_; }
    /// Where pointer `pointer` is now, screen points: a finger only while it is down, the
    /// mouse always (where it was last seen); nothing for a finger that is not down.
    std::optional<Vector2> PointerPosition(int pointer) const;
    /// Whether pointer `pointer` (the mouse's left button, or a finger) is down.
    bool PointerDown(int pointer) const;
    bool GetKey(Key k) const { return keys_[Index(k)]; }
    /// Pressed during this frame's input step.
    bool GetKeyDown(Key k) const { return downs_[Index(k)]; }
    bool GetKeyUp(Key k) const { return ups_[Index(k)]; }
    /// Where the keys and pads steer, x right and y up, length 0..1. The digital directions
    /// (WASD, the arrow keys, every pad's d-pad) count once however many of them press the
    /// same way, so W with Up is still 1 and A with D cancels; each pad's left stick, after
    /// StickWithDeadZone, is added to them, and the sum is clamped to length 1 (a key and a
    /// stick pushed the same way give 1, pushed against each other they cancel).
    Vector2 moveVector() const;
    /// True in the frame Space, Return or a pad's A button went down; never while an input
    /// field is being edited (those keys belong to the field then, and the field, not what
    /// lies behind it, has the player's attention). Key repeats do not count.
    bool GetConfirmDown() const { return confirmDown_; }
    /// True in the frame Escape (or the system's back key) or a pad's B button went down.
    bool GetBackDown() const { return backDown_; }
    /// True in the frame a pad's Start (menu) button went down.
    bool GetStartDown() const { return startDown_; }
    /// True in the frame the window lost the focus or was minimised (a FocusLost event came).
    /// The game is not told when the focus comes back: what it stopped stays stopped.
    bool focusLost() const { return focusLost_; }
    /// Pads plugged in now.
    int padCount() const { return static_cast<int>(pads_.size()); }

    // --- text input, set by the focused input field, read by backends ---
    bool textInputWanted = false;  ///< an input field is being edited
    Rect textInputArea{};          ///< screen points of that field, for the IME's candidate window

    /// One listener at a time, null for none; not owned: it stops listening before it goes.
    void SetListener(InputListener* listener) { listener_ = listener; }

    // Engine bookkeeping: the event system starts each frame with these. BeginFrame applies
    // the pad events and hands back the others for routing, each then given to Apply, which
    // is false for an event to leave unrouted (the move or lift of a finger that is not down).
    std::vector<InputEvent> BeginFrame(InputFrameKey);
    bool Apply(InputFrameKey, const InputEvent& e);

private:
    struct Pad {
        int id = 0;
        std::array<bool, static_cast<size_t>(PadButton::Count)> held{};
        Vector2 stick{};  ///< raw, as the backend sent it
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    Pad* FindPad(int id);
    void Apply(const PadEvent& e);
    bool ApplyPointer(const InputEvent& e);

    std::vector<InputEvent> queue_;
    std::vector<PadEvent> padQueue_;
    InputListener* listener_ = nullptr;
    struct PointerState {
        int id = kMousePointer;
        Vector2 position{};
        bool down = false;
    };
    PointerState* FindPointer(int id);
    std::vector<PointerState> pointers_{PointerState{}};  ///< the mouse first, then the fingers down
    std::optional<int> primary_;  ///< the primary pointer while it is down
    Vector2 pointer_{};
    bool held_ = false;
    std::array<bool, static_cast<size_t>(Key::Count) + 1> keys_{}, downs_{}, ups_{};
    std::vector<Pad> pads_;
    bool confirmDown_ = false, backDown_ = false, startDown_ = false, focusLost_ = false;
};

}  // namespace tf
