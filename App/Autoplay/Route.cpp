/*
 * Turns a route's JSON text into the checked list of steps that RouteRunner plays. LoadRoute
 * checks the name, reads the file and passes its text to ParseRoute, which takes the file's own
 * members first and then the steps in order. The Read helpers check one value each and report
 * through the caller's `fail`, so ReadSeconds can serve both the file's limit, where the error
 * names the file, and a step's, where it also names the step. The first fault throws RouteError,
 * so no half-read route comes back.
 */
#include "App/Autoplay/Route.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "Platform/DataFile.h"
#include "Platform/DataJson.h"

namespace autoplay {

namespace {
using nlohmann::json;
constexpr tf::DataKind kRouteFile{"route", 1u << 20};

// Default stream formatting, six significant digits: 0.05 gives "0.05" and 86400 gives "86400",
// where std::to_string would pad with zeros.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The message in ReadPoint spells this number out, so change both together.
constexpr double kMaxPoint = 1e6;  // world units, far past any floor

// A point written [x, y], within kMaxPoint.
template <class Fail>
tf::Vector2 ReadPoint(const json& v, const char* what, const Fail& fail) {
    // `fail` has to throw, here and in the helpers below: the lines after it read the value as if
    // the check had passed.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        fail(std::string("\"") + what + "\" must be [x, y], two numbers");
    const double x = v[0].get<double>(), y = v[1].get<double>();
    // A point is walked to in floats: 1e300 would be a walk to infinity.
    if (!(std::fabs(x) <= kMaxPoint) || !(std::fabs(y) <= kMaxPoint))
        fail(std::string("\"") + what + "\" must be two numbers from -1000000 to 1000000");
    return {static_cast<float>(x), static_cast<float>(y)};
}

template <class Fail>
double ReadSeconds(const json& v, const char* what, double low, const Fail& fail) {
    if (!v.is_number()) fail(std::string("\"") + what + "\" must be a number of seconds");
    const double s = v.get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through. Both ends
    // are allowed.
    if (!std::isfinite(s) || s < low || s > kMaxLimit)
        fail(std::string("\"") + what + "\" must be from " + Num(low) + " to " + Num(kMaxLimit) + " seconds");
    return s;
}

template <class Fail>
std::string ReadText(const json& v, const char* what, const Fail& fail) {
    // Empty text is refused because an empty `event` in a RouteStep means there is none: "until":
    // "" would silently become a step without an "until".
    if (!v.is_string() || v.get<std::string>().empty()) fail(std::string("\"") + what + "\" must be a text");
    return v.get<std::string>();
}

template <class Fail>
std::string ReadPath(const json& v, const char* what, const Fail& fail) {
    std::string path = ReadText(v, what, fail);
    // front() has a character to read because ReadText refuses empty text.
    if (path.front() != '/') fail(std::string("\"") + what + "\" must be an absolute path (/Root/child)");
    return path;
}
}  // namespace

std::string RouteStep::Describe() const {
    switch (kind) {
        case Kind::Tap: return "tap " + path;
        case Kind::Key:
            // The parentheses matter: + binds tighter than ?:, so without them the whole sum would
            // become the condition.
            return "key " + std::string(tf::KeyName(key)) + (event.empty() ? "" : " until \"" + event + "\"");
        case Kind::Walk:
            return "walk to (" + Num(point.x) + ", " + Num(point.y) + ")" + (event.empty() ? "" : " until \"" + event + "\"");
        case Kind::WaitFor: return "wait for \"" + event + "\"";
        case Kind::Wait: return "wait " + Num(seconds) + " s";
        case Kind::WaitApart:
            return "wait until " + path + " is " + Num(seconds) + " from (" + Num(point.x) + ", " + Num(point.y) + ")";
    }
    return "?";
}

Route ParseRoute(std::string_view text, const std::string& name, const std::string& fileName) {
    json doc;
    // Rethrown as RouteError, the one type GameHost::Open catches around LoadRoute.
    try {
        doc = tf::ParseJsonData(text);
    } catch (const tf::JsonDataError& e) {
        throw RouteError(fileName + ": " + e.what());
    }
    const auto fileFail = [&](const std::string& why) { throw RouteError(fileName + ": " + why); };
    if (!doc.is_object()) fileFail("a route is an object with \"steps\"");
    // A misspelt "limit" is refused here; otherwise the route would quietly run with the default.
    for (const auto& [key, v] : doc.items())
        if (key != "limit" && key != "steps" && key != "arcade") fileFail("unknown member \"" + key + "\" (limit, arcade, steps)");
    Route route;
    route.name = name;
    if (doc.contains("limit")) route.limit = ReadSeconds(doc["limit"], "limit", 1, fileFail);
    if (doc.contains("arcade")) {
        if (!doc["arcade"].is_boolean()) fileFail("\"arcade\" must be true or false");
        route.arcade = doc["arcade"].get<bool>();
    }
    if (!doc.contains("steps") || !doc["steps"].is_array() || doc["steps"].empty())
        fileFail("\"steps\" must be a list of at least one step");

    // Counts walk steps only: tap, walk, wait, walk get -1, 0, -1, 1. RouteRunner prints the
    // number in its trace line.
    int waypoints = 0;
    const json& steps = doc["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        // Const, so s["..."] can't add a missing member and must not be asked for one; each read
        // below follows a contains() or the choice of action.
        const json& s = steps[i];
        const auto fail = [&](const std::string& why) {
            throw RouteError(fileName + ": step " + std::to_string(i + 1) + ": " + why);
        };
        if (!s.is_object()) fail("a step is an object");
        RouteStep step;
        using K = RouteStep::Kind;
        // Exactly one action, and only the members that action reads.
        static const std::vector<std::pair<std::string, std::vector<std::string>>> kActions = {
            {"tap", {}}, {"key", {"until", "every"}}, {"walk", {"until"}}, {"waitFor", {}}, {"wait", {}}, {"waitApart", {"from", "distance"}}};
        std::string action;
        for (const auto& [a, _] : kActions)
            if (s.contains(a)) {
                if (!action.empty()) fail("one action per step (both \"" + action + "\" and \"" + a + "\")");
                action = a;
            }
        if (action.empty()) fail("no action (tap, key, walk, waitFor, wait, waitApart)");
        // With {"wait": 2, "until": "x"} the extras of "wait" are empty, so "until" is refused;
        // "limit" passes for every action.
        for (const auto& [a, extras] : kActions)
            if (a == action)
                for (const auto& [key, _] : s.items())
                    if (key != a && key != "limit" && std::find(extras.begin(), extras.end(), key) == extras.end())
                        fail("\"" + key + "\" does not belong to a \"" + a + "\" step");

        if (action == "tap") {
            step.kind = K::Tap;
            step.path = ReadPath(s["tap"], "tap", fail);
        } else if (action == "key") {
            step.kind = K::Key;
            const std::string k = ReadText(s["key"], "key", fail);
            const auto key = tf::KeyFromName(k);
            if (!key) fail("unknown key \"" + k + "\"");
            step.key = *key;
            if (s.contains("until")) step.event = ReadText(s["until"], "until", fail);
            // "until" must already be read, since `event` decides here. Without "until" `seconds`
            // stays 0 and the runner presses the key once.
            if (s.contains("every")) {
                if (step.event.empty()) fail("\"every\" belongs to a key pressed \"until\" an event");
                step.seconds = ReadSeconds(s["every"], "every", 0.05, fail);
            } else if (!step.event.empty()) {
                step.seconds = kDefaultPressEvery;
            }
        } else if (action == "walk") {
            step.kind = K::Walk;
            step.point = ReadPoint(s["walk"], "walk", fail);
            if (s.contains("until")) step.event = ReadText(s["until"], "until", fail);
            step.waypoint = waypoints++;
        } else if (action == "waitFor") {
            step.kind = K::WaitFor;
            step.event = ReadText(s["waitFor"], "waitFor", fail);
        } else if (action == "wait") {
            step.kind = K::Wait;
            step.seconds = ReadSeconds(s["wait"], "wait", 0, fail);
        } else {
            // The last branch takes whatever the ones above don't name, so a new entry in kActions
            // needs a branch of its own before it.
            step.kind = K::WaitApart;
            step.path = ReadPath(s["waitApart"], "waitApart", fail);
            if (!s.contains("from") || !s.contains("distance")) fail("\"waitApart\" needs \"from\" and \"distance\"");
            step.point = ReadPoint(s["from"], "from", fail);
            step.seconds = ReadSeconds(s["distance"], "distance", 0, fail);
        }
        if (s.contains("limit")) step.limit = ReadSeconds(s["limit"], "limit", 0.1, fail);
        // Must follow the reading of "limit". A wait of 45 raises the default 30 to 46, and a wait
        // of 10 with limit 5 gets 11, so the step can't run out before its wait is over. The
        // route's own limit is not raised.
        if (step.kind == K::Wait) step.limit = std::max(step.limit, step.seconds + 1);
        route.steps.push_back(std::move(step));
    }
    return route;
}

Route LoadRoute(const std::string& routesDir, const std::string& name) {
    // Both separators are refused on every platform, before the name becomes part of a path.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
        throw RouteError("\"" + name + "\" is not a route name (a file name in " + routesDir + ", without .json)");
    const std::string file = (std::filesystem::path(routesDir) / (name + ".json")).string();
    std::string why;
    const auto text = tf::ReadDataFile(file, kRouteFile, &why);
    if (!text) throw RouteError("cannot read the route " + file + ": it " + why);
    // Parse errors name the whole path, while the route keeps the short name for the runner's
    // errors and trace.
    return ParseRoute(*text, name, file);
}

}  // namespace autoplay
