#pragma once
// The one place that sets a walking character's body velocity and animator parameters:
// "Horizontal" and "Vertical" (the facing) and "isWalk". Stopping keeps the facing.
#include <vector>

#include "Platform/Engine.h"

class AnimationController : public tf::Component {
public:
    std::vector<tf::Animator*> animators;  ///< active animators on the object and below, found on activation; the first is the one whose controller is swapped
    tf::Rigidbody2D* rb = nullptr;         ///< the character's own body
    tf::Vector2 StartDirect{0, -1};        ///< facing at the start (scene data)

    void OnEnable() override;

    void SetStartPose() { Turn(StartDirect); }
    /// Sets the facing of every animator; velocity and "isWalk" are untouched.
    void Turn(float x, float y);
    void Turn(tf::Vector2 direct) { Turn(direct.x, direct.y); }
    /// velocity <- (move x speed) x the step length (call once per fixed step); walks and faces `move`.
    void Move_rb(tf::Vector2 move, int speed);
    /// Walks and faces (x, y) without touching the velocity.
    void Move(float x, float y);
    void Go(tf::Vector2 go) { Move(go.x, go.y); }
    /// velocity <- 0; stands, keeping the facing.
    void Stop();
    /// The body's velocity is (0, 0) (squared length below 1e-10).
    bool isStop() const;
};
