#pragma once
// Routes the primary pointer to the interface, and keys and typed text to the focused input
// field. It is the frame's input step (World frame step 1) and a world service.
//
//   down   traced as "tap <x> <y>" (reference pixels from the top-left); the topmost raycast-target graphic under the pointer is hit (groups that do not
//          block let presses through; non-interactable ones swallow them); OnPointerDown goes
//          to the nearest object at or above it with a component that implements
//          PointerHandler. An input field there takes the focus; any other press ends editing.
//   move   beyond 10 screen points from the press, a scroll view at or above the hit drags,
//          and the press no longer counts as a click.
//   up     OnPointerUp goes to the object that got the down, wherever the pointer is now
//          (if it still exists); OnPointerClick follows when the pointer is released over
//          that same object.
#include <string>

#include "Platform/Input/Input.h"
#include "Platform/World.h"

namespace tf {

class GameObject;
class InputField;
class ScrollRect;

class EventSystem : public FrameSystem {
public:
    /// `input` must outlive this system.
    explicit EventSystem(Input& input) : input_(input) {}

    void GatherInput(World& world) override;

    /// The input field being edited, or null.
    InputField* focused() const { return focused_; }
    /// Ends editing the focused field (if any) and starts editing `field` (may be null).
    void SetFocus(InputField* field);
    /// The object that received the current press, or null (valid during the frame only).
    GameObject* pressTarget() const { return press_; }

    /// The object that receives presses on `hit` (itself or the nearest ancestor with a PointerHandler).
    static GameObject* ReceiverOf(GameObject* hit);

private:
    void Down(World& world, Vector2 p);
    void Move(World& world, Vector2 p);
    void Up(World& world, Vector2 p);
    /// True when `object` is still in a loaded scene under the path it had.
    static bool StillExists(const World& world, const GameObject* object, const std::string& path);

    Input& input_;
    InputField* focused_ = nullptr;
    GameObject* press_ = nullptr;      ///< receiver of the press (null when it went nowhere)
    std::string pressPath_;            ///< its path, to tell a destroyed object from a new one
    GameObject* drag_ = nullptr;       ///< object of the scroll view the press may drag
    std::string dragPath_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressAt_{}, last_{};
};

}  // namespace tf
