#include "App/Autoplay/RouteRunner.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "App/Autoplay/Steer.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Settings.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Render/WorldProjection.h"

namespace autoplay {

namespace {
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The steering eases off two fixed steps before a waypoint: the stick leaned in this frame's
// input step reaches the player's body only after the joystick has read it in this frame's
// update, so it acts one frame late, and a full correction each step would swing across the
// point for ever.
constexpr float kEaseSteps = 2;

// The raw stick deflection that the dead zone turns into `move` (StickWithDeadZone undone).
tf::Vector2 RawStick(tf::Vector2 move) {
    const float length = std::sqrt(move.SqrMagnitude());
    if (length <= 0) return {};
    const float raw = tf::kStickDeadZone + std::min(1.0f, length) * (1 - tf::kStickDeadZone);
    // Just past the dead zone's edge, so that the smallest ease still moves the body.
    return move * (std::max(raw, tf::kStickDeadZone * 1.0001f) / length);
}
}  // namespace

RouteRunner::RouteRunner(tf::Input& input, Route route) : input_(input), route_(std::move(route)) {}

void RouteRunner::NoteTraceLine(std::string_view line) {
    if (!line.empty() && line.front() == '[') {
        const size_t at = line.find("] ");
        if (at != std::string_view::npos) line.remove_prefix(at + 2);
    }
    events_.emplace_back(line);
}

bool RouteRunner::Came(const std::string& event) {
    for (size_t i = stepFrom_; i < events_.size(); ++i)
        if (events_[i] == event) {
            usedUpTo_ = i + 1;  // the next step waits for one of its own
            return true;
        }
    return false;
}

void RouteRunner::Lean(tf::Vector2 move) {
    if (move.x == stick_.x && move.y == stick_.y) return;
    stick_ = move;
    input_.Push(tf::PadEvent::StickAt(kPadId, RawStick(move)));
}

void RouteRunner::Fail(const std::string& why) {
    const RouteStep* step = next_ < route_.steps.size() ? &route_.steps[next_] : nullptr;
    error_ = "autoplay: route " + route_.name +
             (step ? ", step " + std::to_string(next_ + 1) + " (" + step->Describe() + ")" : std::string()) + ": " + why;
    tf::Log::Error(*error_);
    Lean({});
}

void RouteRunner::Begin(double now) {
    stepBegun_ = true;
    stepStart_ = now;
    stepFrom_ = std::max(eventsBeforeFrame_, usedUpTo_);
}

void RouteRunner::BeginFrame(tf::World& world) {
    // What was pressed in the last frame is let go now, also after the last step or an error.
    if (keyUp_) input_.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, *keyUp_)), keyUp_.reset();
    if (pointerUp_) input_.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, *pointerUp_)), pointerUp_.reset();
    if (error_ || finished()) return;
    const double now = world.time().realtimeSinceStartup;
    eventsBeforeFrame_ = lastLooked_;
    lastLooked_ = events_.size();
    if (!started_) {
        started_ = true;
        routeStart_ = now;
        input_.Push(tf::PadEvent::Plug(tf::PadEvent::Type::Added, kPadId));
    }
    if (now - routeStart_ > route_.limit + 1e-9) {
        Fail("the route's limit of " + Num(route_.limit) + " s ran out");
        return;
    }
    while (next_ < route_.steps.size()) {
        const RouteStep& step = route_.steps[next_];
        if (!stepBegun_) Begin(now);
        const bool pressed = step.kind == RouteStep::Kind::Tap || (step.kind == RouteStep::Kind::Key && step.event.empty());
        if (!Run(world, step)) {
            if (error_) return;
            if (now - stepStart_ > step.limit + 1e-9) {
                std::string why = "not done within its limit of " + Num(step.limit) + " s";
                if (step.kind == RouteStep::Kind::Tap) why += "; nothing active is shown there";
                if (const tf::GameObject* p = world.FindByPath(kPlayerPath); p && step.kind == RouteStep::Kind::Walk)
                    why += "; the player stands at (" + Num(p->position().x) + ", " + Num(p->position().y) + ")";
                Fail(why);
            }
            return;
        }
        ++next_;
        stepBegun_ = false;
        if (pressed) {
            // One press a frame: the next step runs once this one was let go, but it begins now,
            // so that an event the press brings in this frame counts for it.
            if (next_ < route_.steps.size()) Begin(now);
            return;
        }
    }
    Lean({});
}

bool RouteRunner::Run(tf::World& world, const RouteStep& step) {
    using K = RouteStep::Kind;
    const double now = world.time().realtimeSinceStartup;
    const auto eventCame = [&] { return !step.event.empty() && Came(step.event); };
    switch (step.kind) {
        case K::Tap: {
            tf::GameObject* o = world.FindByPath(step.path);
            if (!o || !o->activeInHierarchy()) return false;  // not shown yet: the limit decides
            const tf::Vector2 at = tf::ObjectScreenCenter(world, *o);
            input_.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
            pointerUp_ = at;
            return true;
        }
        case K::Key:
            if (!step.event.empty()) {
                // Pressed again and again, as a player pages through text, until the event comes.
                Lean({});
                if (eventCame()) return true;
                if (!keyUp_ && (lastPress_ < stepStart_ || now - lastPress_ + 1e-9 >= step.seconds)) {
                    input_.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, step.key));
                    keyUp_ = step.key;
                    lastPress_ = now;
                }
                return false;
            }
            input_.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, step.key));
            keyUp_ = step.key;
            return true;
        case K::Walk: {
            if (eventCame()) {
                Lean({});
                return true;
            }
            const tf::GameObject* player = world.FindByPath(kPlayerPath);
            if (!player) {
                Fail("there is no " + std::string(kPlayerPath) + " to steer");
                return false;
            }
            const tf::Vector3 p = player->position();
            const float fixed = world.time().fixedDeltaTime;
            const float stepLength = static_cast<float>(Kept(world).settings.speed_person) * fixed * fixed;
            const tf::Vector2 move = StickTowards({p.x, p.y}, step.point, stepLength, kEaseSteps);
            if (move.SqrMagnitude() == 0) {
                Lean({});
                tf::Trace::Event("autoplay", route_.name + " " + std::to_string(step.waypoint));
                return true;
            }
            Lean(move);
            return false;
        }
        case K::WaitFor:
            Lean({});
            return eventCame();
        case K::Wait:
            Lean({});
            return now - stepStart_ + 1e-9 >= step.seconds;
        case K::WaitApart: {
            Lean({});
            const tf::GameObject* o = world.FindByPath(step.path);
            if (!o) {
                Fail("there is no " + step.path);
                return false;
            }
            const float dx = o->position().x - step.point.x, dy = o->position().y - step.point.y;
            return dx * dx + dy * dy > step.seconds * step.seconds;
        }
    }
    return true;
}

}  // namespace autoplay
