#include "Assets/Scripts/Joystick_Free.h"

#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"

void Joystick_Free::GetComponent() {
    parentCanvas = nullptr;
    for (tf::GameObject* o = &gameObject(); o && !parentCanvas; o = o->parent()) parentCanvas = o->GetComponent<tf::RectTransform>();
    joystick = gameObject().FindChild("Joystick");
    RT_joystick = joystick ? joystick->GetComponent<tf::RectTransform>() : nullptr;
    tf::GameObject* handle = joystick ? joystick->FindChild("Handle") : nullptr;
    RT_Handle = handle ? handle->GetComponent<tf::RectTransform>() : nullptr;
}

tf::Vector2 Joystick_Free::InCanvas(tf::Vector2 screen) const {
    tf::Vector2 local{};
    if (parentCanvas) tf::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentCanvas, screen, local);
    return local;
}

tf::Vector2 Joystick_Free::PointerInCanvas() const {
    const auto* input = world().GetService<tf::Input>();
    if (!input) return {};
    return InCanvas(input->PointerPosition(pointerId).value_or(input->pointerPosition()));
}

void Joystick_Free::OnPointerDown(const tf::PointerEvent& e) {
    if (joystick) joystick->SetActive(true);
    // Where the press went down: the pointer itself, or for a drag handed on from a dialogue
    // box above, the point where that drag began.
    pos_center = InCanvas(e.position);
    if (RT_joystick) RT_joystick->anchoredPosition = pos_center;
    pointerId = e.pointerId;
    inFinger = true;
}

void Joystick_Free::OnPointerUp(const tf::PointerEvent& e) {
    if (e.pointerId != pointerId) return;  // a thumb whose press another one took over
    if (joystick) joystick->SetActive(false);
    inFinger = false;
}

void Joystick_Free::Update() {
    if (inFinger) {
        HandleFollowFinger();
        return;
    }
    if (RT_Handle) RT_Handle->anchoredPosition = {0, 0};
    // Keys and pads steer only while no finger is down; with nothing pressed this is (0, 0).
    // Under the opening narration they steer nobody, as a touch cannot reach the floor then:
    // nobody walks out of the start room blind.
    const auto* input = world().GetService<tf::Input>();
    const bool covered = world().Single<TalkBox>() && world().Single<TalkBox>()->NarrationCovers();
    Run(world()).joystick.move_player = input && !covered ? input->moveVector() : tf::Vector2{};
}

void Joystick_Free::HandleFollowFinger() {
    const tf::Vector2 p = PointerInCanvas();
    tf::Vector2 offset = p - pos_center;
    if (offset.SqrMagnitude() >= static_cast<float>(radius * radius)) offset = offset.Normalized() * static_cast<float>(radius);
    if (RT_Handle) RT_Handle->anchoredPosition = offset;
    Run(world()).joystick.move_player = {offset.x / static_cast<float>(radius), offset.y / static_cast<float>(radius)};
}
