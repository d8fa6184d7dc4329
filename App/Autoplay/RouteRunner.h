#pragma once
// The autoplay: follows a route (Route.h) through the real game by pressing only what a
// player can press. It steers through a game controller of its own, plugged in when the route
// starts, whose left stick it leans towards each waypoint, so the joystick publishes the
// move vector as for any player's pad; it taps objects with the pointer and presses keys.
// It reads where "/Player" stands to steer, and the trace lines to know when to go on.
//
// A step that outlasts its limit, or a route that outlasts its own, ends the autoplay with an
// error naming the route and the step: a route that cannot be followed never hangs the run.
// Trace: "autoplay <route> <waypoint>" when the player stands on a waypoint (numbered from 0).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "App/Autoplay/Route.h"
#include "Platform/Input/Input.h"
#include "Platform/World.h"

namespace autoplay {

class RouteRunner : public tf::FrameSystem {
public:
    /// `input` must outlive the runner. The owner hands every trace line to NoteTraceLine.
    RouteRunner(tf::Input& input, Route route);

    /// The id of the runner's pad in pad events: the input script's is -1, SDL's are never negative.
    static constexpr int kPadId = -2;
    /// The world object whose position the runner steers.
    static constexpr std::string_view kPlayerPath = "/Player";

    void BeginFrame(tf::World& world) override;

    /// A trace line as printed ("[f12] ready va_m"), or without its frame number.
    void NoteTraceLine(std::string_view line);

    /// Every step is done, and what its last press held is let go.
    bool finished() const { return next_ >= route_.steps.size() && !error_ && !keyUp_ && !pointerUp_; }
    /// Why the route could not be followed: "autoplay: route 3, step 7 (walk to (12, 24.6)): ...".
    const std::optional<std::string>& error() const { return error_; }
    const Route& route() const { return route_; }

private:
    bool Run(tf::World& world, const RouteStep& step);  ///< true: the step is done
    void Begin(double now);                              ///< the next step's clock and events start
    void Lean(tf::Vector2 move);                         ///< the stick giving this move vector
    void Fail(const std::string& why);
    bool Came(const std::string& event);  ///< in the step's events; it is used up by this step

    tf::Input& input_;
    Route route_;
    size_t next_ = 0;
    bool started_ = false, stepBegun_ = false;
    double routeStart_ = 0, stepStart_ = 0;
    std::vector<std::string> events_;        ///< every trace event so far, without frame numbers
    // A step's events are those after the last look of the step before it: an event that
    // came in the same frame as the one that ended that step counts for this one, unless that
    // very event is what ended it.
    size_t stepFrom_ = 0, usedUpTo_ = 0;
    size_t lastLooked_ = 0, eventsBeforeFrame_ = 0;  ///< events_ sizes at this and the last frame's look
    std::optional<tf::Key> keyUp_;           ///< let go on the next frame
    double lastPress_ = -1;                  ///< when a key "until" was last pressed
    std::optional<tf::Vector2> pointerUp_;   ///< a tap lifts on the next frame
    tf::Vector2 stick_{};
    std::optional<std::string> error_;
};

}  // namespace autoplay
