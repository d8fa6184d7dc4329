#pragma once
// A route the autoplay follows: Assets/Routes/<name>.json, one JSON object
//   { "limit": 300, "steps": [ step, ... ] }
// "limit" is the most seconds the whole route may take (default kDefaultRouteLimit). Each
// step is an object with one action and an optional "limit" of its own (seconds, default
// kDefaultStepLimit; a wait's limit is at least its length):
//   {"tap": "/UIManager/mainMenu/btn_start"}   a finger's tap on that interface or world
//                                               object where it is shown (it must be active)
//   {"key": "space"}                           a key pressed and let go on the next frame
//                                               (names as in the input script: space, escape, ...);
//                                               with "until": "<event>" it is pressed again every
//                                               "every" seconds (default kDefaultPressEvery) until
//                                               that event comes (paging through an ending's text)
//   {"walk": [x, y]}                           the stick held towards that world point until the
//                                               player stands on it; with "until": "<event>" the
//                                               step also ends when that trace event comes
//   {"waitFor": "<event>"}                     stand still until that trace event comes
//   {"wait": seconds}                          stand still that long
//   {"waitApart": "/Enemies/X", "from": [x, y], "distance": d}
//                                               stand still until that object is more than d
//                                               units from the point (a guard has walked away)
// An event is a whole trace line without its frame number ("ready va_m", "portal Floor2"),
// and counts when it comes after the step before last waited (an event in the very frame that
// ended that step counts, so "ending 3" and "state score" of one frame can be two steps; the
// event that ended it does not count twice). Times are the frame clock's real time,
// so a paused game (a notice open) still runs out a limit.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Input/Input.h"
#include "Platform/Math.h"

namespace autoplay {

inline constexpr double kDefaultStepLimit = 30;    ///< seconds
inline constexpr double kDefaultRouteLimit = 600;  ///< seconds
inline constexpr double kMaxLimit = 24 * 3600.0;   ///< a day: any limit above is refused
inline constexpr double kDefaultPressEvery = 0.5;  ///< seconds between the presses of a key "until"

/// A route file that cannot be used; the message names the file and the step.
class RouteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RouteStep {
    enum class Kind { Tap, Key, Walk, WaitFor, Wait, WaitApart };
    Kind kind = Kind::Wait;
    std::string path;         ///< Tap, WaitApart: the object's absolute path
    tf::Key key = tf::Key::Count;
    tf::Vector2 point{};      ///< Walk: the waypoint; WaitApart: the point to keep away from
    std::string event;        ///< WaitFor, or Walk's "until" (empty: none)
    double seconds = 0;       ///< Wait: its length; WaitApart: the distance; Key until: seconds between presses
    double limit = kDefaultStepLimit;
    int waypoint = -1;        ///< Walk: its number among the route's waypoints, from 0

    /// In words for error lines: "walk to (12, 24.6)", "wait for \"team va_m\"".
    std::string Describe() const;
};

struct Route {
    std::string name;         ///< the file's name without ".json"
    double limit = kDefaultRouteLimit;
    bool arcade = false;      ///< played in the arcade version, as --arcade does
    std::vector<RouteStep> steps;
};

/// Parses a route file's text. Throws RouteError "<file>: step <n>: ..." (steps from 1).
Route ParseRoute(std::string_view text, const std::string& name, const std::string& fileName);

/// Reads "<routesDir>/<name>.json". The name is a plain file name (no folder, no "..").
/// Throws RouteError.
Route LoadRoute(const std::string& routesDir, const std::string& name);

}  // namespace autoplay
