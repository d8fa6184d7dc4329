/*
 * Drives a character's body and its animators together. OnEnable collects both, and the movement
 * calls then write to that stored list, so an animator activated later is not reached until this
 * component is enabled again.
 */
#include "Assets/Scripts/AnimationController.h"

#include <cmath>

void AnimationController::OnEnable() {
    // Emptied first, or a second activation would list the animators twice.
    animators.clear();
    for (tf::Animator* a : gameObject().GetComponentsInChildren<tf::Animator>())
        if (a->isActiveAndEnabled()) animators.push_back(a);
    rb = GetComponent<tf::Rigidbody2D>();
    // Has to follow the search above, because Turn only reaches animators already in the list.
    Turn(StartDirect);
}

void AnimationController::Turn(float x, float y) {
    for (tf::Animator* a : animators) {
        a->SetFloat("Horizontal", x);
        a->SetFloat("Vertical", y);
    }
}

void AnimationController::Move_rb(tf::Vector2 move, int speed) {
    // With move (1, 0), speed 200 and a step of 0.02 s the velocity is (4, 0).
    const tf::Vector2 velocity = (move * static_cast<float>(speed)) * world().time().deltaTime;
    // A step that is not finite would throw the body out of the physics world: it stands still.
    if (rb) rb->velocity = std::isfinite(velocity.x) && std::isfinite(velocity.y) ? velocity : tf::Vector2{0, 0};
    for (tf::Animator* a : animators) {
        a->SetBool("isWalk", true);
        a->SetFloat("Horizontal", move.x);
        a->SetFloat("Vertical", move.y);
    }
}

void AnimationController::Move(float x, float y) {
    for (tf::Animator* a : animators) a->SetBool("isWalk", true);
    Turn(x, y);
}

void AnimationController::Stop() {
    if (rb) rb->velocity = {0, 0};
    for (tf::Animator* a : animators) a->SetBool("isWalk", false);
}

// A character without a body counts as stopped.
bool AnimationController::isStop() const { return !rb || tf::ApproxEqual(rb->velocity, {0, 0}); }
