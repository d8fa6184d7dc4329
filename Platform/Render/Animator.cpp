/*
 * Turns named parameters into an animation state and puts that state's current frame on the
 * object's SpriteRenderer. Setters only store values; Evaluate does the work: it loads the
 * controller if its path changed, picks the state, restarts or advances the clock, then looks up
 * the frame. LateUpdate passes the frame's time, while OnEnable and SetController pass 0 to show a
 * frame at once.
 */
#include "Platform/Render/Animator.h"

#include <cmath>

#include "Platform/GameObject.h"
#include "Platform/Render/AnimatorController.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/World.h"

namespace tf {

namespace {
template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    // Overwriting a match before appending keeps each name in the list once, so Get can stop at
    // its first hit.
    for (auto& [n, v] : list)
        if (n == name) {
            v = value;
            return;
        }
    list.emplace_back(std::string(name), value);
}
template <class T>
T Get(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [n, v] : list)
        if (n == name) return v;
    return T{};
}
}  // namespace

void Animator::SetFloat(std::string_view name, float value) { Put(floats_, name, value); }
void Animator::SetBool(std::string_view name, bool value) { Put(bools_, name, value); }
float Animator::GetFloat(std::string_view name) const { return Get(floats_, name); }
bool Animator::GetBool(std::string_view name) const { return Get(bools_, name); }

void Animator::SetController(std::string path) {
    controller = std::move(path);
    stateTime_ = 0;
    // ChooseState never returns an empty name, so an empty state makes the next Evaluate start the
    // clip afresh, even if the same state is picked again.
    state_.clear();
    if (isActiveAndEnabled()) Evaluate(0);
}

std::string Animator::ChooseState(bool walking, float h, float v, std::string& direction) {
    // With h = -0.8 and v = 0.3 the direction becomes "left", and walking gives "walk_left". When
    // both are 0 the caller's direction is untouched, so a character that stops keeps its facing.
    if (h != 0 || v != 0) {
        if (std::fabs(h) > std::fabs(v)) direction = h > 0 ? "right" : "left";
        else direction = v > 0 ? "up" : "down";
    }
    return (walking ? "walk_" : "idle_") + direction;
}

void Animator::OnEnable() { Evaluate(0); }

void Animator::LateUpdate() { Evaluate(world().time().deltaTime); }

void Animator::Evaluate(float seconds) {
    if (loaded_ != controller) {
        data_ = controller.empty() ? nullptr : LoadAnimatorController(world().resources(), controller);
        // Recorded even when loading gave null, so a broken controller is tried once and not on
        // every frame.
        loaded_ = controller;
    }
    std::string next = ChooseState(GetBool("isWalk"), GetFloat("Horizontal"), GetFloat("Vertical"), direction_);
    if (next != state_) {
        state_ = std::move(next);
        // The frame that enters a state shows it at time 0; its delta is not counted.
        stateTime_ = 0;
    } else {
        stateTime_ += seconds;
    }
    const AnimationClip* clip = data_ ? data_->Find(state_) : nullptr;
    sprite_ = clip ? clip->FrameAt(stateTime_) : std::string();
    // Without a clip the renderer keeps its last picture, although sprite_ is now empty.
    if (auto* r = GetComponent<SpriteRenderer>(); r && clip) {
        r->sprite = sprite_;
        r->pixelsPerUnit = data_->pixelsPerUnit;
        r->pivot = data_->pivot;
    }
}

}  // namespace tf
