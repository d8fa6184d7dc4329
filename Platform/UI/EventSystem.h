#pragma once
// Routes the pointers to the interface, and keys and typed text to the focused input field.
// It is the frame's input step (World frame step 1) and a world service. Every pointer (the
// mouse, each finger) has a press of its own: two thumbs press two things at once.
//
//   down   traced as "tap <x> <y>" (reference pixels from the top-left); the topmost raycast-target graphic under the pointer is hit (groups that do not
//          block let presses through; non-interactable ones swallow them); OnPointerDown goes
//          to the nearest object at or above it with a component that implements
//          PointerHandler. An input field there takes the focus; any other press ends editing.
//   move   once the press has travelled further than the drag threshold from where it went
//          down (dragThreshold, screen points) it is a drag: it no longer counts as a click,
//          and a scroll view at or above the hit scrolls. A drag that began on a receiver
//          that passes drags on (PointerHandler::PassesDragsOn) is handed to what lies
//          beneath: the receiver gets OnPointerUp, and the topmost receiver under the point
//          where the press went down, below it, gets OnPointerDown at that point and the rest
//          of the press.
//   up     OnPointerUp goes to the object that got the down, wherever the pointer is now
//          (if it still exists); OnPointerClick follows when the pointer is released over
//          that same object and the press was no drag.
#include <map>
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

    void BeginFrame(World& world) override;

    /// The input field being edited, or null.
    InputField* focused() const { return focused_; }
    /// Ends editing the focused field (if any) and starts editing `field` (may be null).
    void SetFocus(InputField* field);
    /// The object that received pointer `pointer`'s current press, or null (valid during the frame only).
    GameObject* pressTarget(int pointer = kMousePointer) const;

    /// How far, in screen points (reference pixels), a press may travel and still be a click.
    static constexpr float kDefaultDragThreshold = 10;
    float dragThreshold() const { return dragThreshold_; }
    /// `points` at least 0 (set by the persistent scene's EventSystemSettings).
    void SetDragThreshold(float points) { dragThreshold_ = points; }

    /// The object that receives presses on `hit` (itself or the nearest ancestor with a PointerHandler).
    static GameObject* ReceiverOf(GameObject* hit);

private:
    struct Press {
        GameObject* target = nullptr;  ///< receiver of the press (null when it went nowhere)
        std::string targetPath;        ///< its path, to tell a destroyed object from a new one
        GameObject* drag = nullptr;    ///< object of the scroll view the press may drag
        std::string dragPath;
        bool dragging = false;         ///< travelled further than the threshold
        Vector2 pressAt{}, last{};
    };
    void Down(World& world, int pointer, Vector2 p);
    void Move(World& world, int pointer, Vector2 p);
    void Up(World& world, int pointer, Vector2 p);
    /// The press has just become a drag: a receiver that passes drags on hands it below.
    void HandDragOn(World& world, int pointer, Press& press, Vector2 p);
    /// True when `object` is still in a loaded scene under the path it had.
    static bool StillExists(const World& world, const GameObject* object, const std::string& path);

    Input& input_;
    InputField* focused_ = nullptr;
    std::map<int, Press> presses_;  ///< by pointer, while it is down
    float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace tf
