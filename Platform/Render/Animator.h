#pragma once
// Plays a character's frame clips on the SpriteRenderer of its object. Parameters are floats
// and bools by name; the controller resource (see AnimatorController.h) picks the state
// from them. The animator advances with game time after the frame's sequences (LateUpdate),
// so parameters set in FixedUpdate or Update show in the same frame.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Component.h"

namespace tf {

struct AnimatorControllerData;

class Animator : public Component {
public:
    std::string controller;  ///< resource path of the controller ("Anim/ro_m")

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    /// 0 / false for a parameter never set.
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    /// Replaces the controller while running; parameters are kept, the state starts again.
    void SetController(std::string path);
    /// The state picked from the parameters ("walk_left"); empty before the first frame.
    const std::string& state() const { return state_; }
    /// The sprite the animator shows now; empty when no controller or clip is found.
    const std::string& currentSprite() const { return sprite_; }

    void OnEnable() override;
    void LateUpdate() override;

    /// The state the parameters choose, given the direction shown so far.
    static std::string ChooseState(bool walking, float horizontal, float vertical, std::string& direction);

private:
    void Evaluate(float seconds);
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, bool>> bools_;
    std::shared_ptr<const AnimatorControllerData> data_;
    std::string loaded_;        ///< path data_ was loaded from
    std::string state_;
    std::string direction_ = "down";
    std::string sprite_;
    float stateTime_ = 0;       ///< game seconds in the current state
};

}  // namespace tf
