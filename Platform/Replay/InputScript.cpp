/*
 * Turns script text into a list of commands, then plays them into Input frame by frame. Parsing
 * carries the pad's and the fingers' state from line to line, so an impossible sequence is refused
 * before anything runs. During play NextFrameTime is asked ahead of a frame and BeginFrame at its
 * start; both advance the same next_ cursor, and opened_ tells the second what the first decided.
 * BeginFrame feeds commands to Run until one returns false, and resumeFrame_ and resumeTime_ say
 * when the rest may go on. A quit or an error ends playback for good.
 */
#include "Platform/Replay/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include "Platform/DataFile.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Render/WorldProjection.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIScreen.h"

namespace tf {

// --- parsing ---

namespace {
// The words are views into `line`, so they last only as long as the text behind it. Runs of blanks
// yield no empty words, which is why callers may take front() of any word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<double> Number(std::string_view w) {
    double v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be the number, so "5x" is refused. from_chars also reads "inf" and
    // "nan", which would slip through range tests or poison later sums; isfinite stops them here.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A limit as a message says it: "1", "0.5".
std::string ScriptLimit(double v) {
    // to_chars writes the shortest form that reads back as the same double, at most 24 characters,
    // so the buffer cannot run out.
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// The text of `text "..."`: everything between the quotes after the command word.
std::optional<std::string> Quoted(std::string_view rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    // A lone quote is both front and back; without the size test it would pass as an empty text.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
    rest = rest.substr(1, rest.size() - 2);
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        // The outer quotes are gone by now, so a bare quote means the text ended early, as in "a"
        // "b".
        if (rest[i] == '"') return std::nullopt;
        if (rest[i] != '\\') {
            out += rest[i];
            continue;
        }
        // A backslash with nothing after it had only the closing quote to escape, which leaves the
        // text unclosed.
        if (++i >= rest.size()) return std::nullopt;
        if (rest[i] == 'n') out += '\n';
        else if (rest[i] == '"' || rest[i] == '\\') out += rest[i];
        else return std::nullopt;
    }
    return out;
}

// `pad ...` (words[0] is "pad"); `fail` throws.
template <class Fail>
void ParsePad(const std::vector<std::string_view>& words, ScriptCommand& c, bool& plugged, const Fail& fail) {
    using K = ScriptCommand::Kind;
    if (words.size() < 2) fail("'pad' takes a part: a, b, start, dpad, stick, plug or unplug");
    const std::string_view part = words[1];
    const auto downOrUp = [&](std::string_view w) {
        if (w != "down" && w != "up") fail("expected down or up");
        c.keyDown = w == "down";
    };
    // These two return early: the plugged test at the end would refuse the very `pad plug` that
    // satisfies it.
    if (part == "plug" || part == "unplug") {
        if (words.size() != 2) fail("'pad " + std::string(part) + "' takes 0 arguments");
        if (part == "plug" && plugged) fail("the pad is already plugged in");
        if (part == "unplug" && !plugged) fail("the pad is not plugged in");
        // Flipped while reading, so the lines that follow are judged by the state they will meet
        // when run.
        plugged = part == "plug";
        c.kind = plugged ? K::PadPlug : K::PadUnplug;
        return;
    }
    if (part == "a" || part == "b" || part == "start") {
        if (words.size() != 3) fail("'pad " + std::string(part) + "' takes down or up");
        downOrUp(words[2]);
        c.kind = K::PadPress;
        c.button = part == "a" ? PadButton::A : part == "b" ? PadButton::B : PadButton::Start;
    } else if (part == "dpad") {
        if (words.size() != 4) fail("'pad dpad' takes a direction and down or up");
        const std::string_view d = words[2];
        if (d == "up") c.button = PadButton::DpadUp;
        else if (d == "down") c.button = PadButton::DpadDown;
        else if (d == "left") c.button = PadButton::DpadLeft;
        else if (d == "right") c.button = PadButton::DpadRight;
        else fail("expected a d-pad direction (up, down, left or right)");
        downOrUp(words[3]);
        c.kind = K::PadPress;
    } else if (part == "stick") {
        if (words.size() != 4) fail("'pad stick' takes 2 arguments");
        const auto x = Number(words[2]), y = Number(words[3]);
        // Values outside the range are refused, not clamped. The tests for a missing number come
        // first because the later ones dereference it.
        if (!x || !y || std::abs(*x) > 1 || std::abs(*y) > 1) fail("expected two numbers from -1 to 1");
        c.kind = K::PadStick;
        c.point = {static_cast<float>(*x), static_cast<float>(*y)};
    } else {
        fail("unknown pad part \"" + std::string(part) + "\" (a, b, start, dpad, stick, plug or unplug)");
    }
    // Tested last, so a malformed line is reported for its form before its place in the script.
    if (!plugged) fail("the pad is not plugged in (put 'pad plug' before)");
}

// `finger ID down X Y`, `finger ID move X Y`, `finger ID up` (words[0] is "finger"); `down`
// holds the fingers down at this point of the script.
template <class Fail>
void ParseFinger(const std::vector<std::string_view>& words, ScriptCommand& c, std::set<int>& down, const Fail& fail) {
    using K = ScriptCommand::Kind;
    if (words.size() < 3) fail("'finger' takes an id and down, move or up");
    const auto id = Number(words[1]);
    // The range is tested on the double, before the cast to int, which is undefined for values an
    // int cannot hold. 1.5 fails the floor test.
    if (!id || std::floor(*id) != *id || *id < 1 || *id > kMaxFinger)
        fail("expected a finger id, a whole number from 1 to " + std::to_string(kMaxFinger));
    c.finger = static_cast<int>(*id);
    const std::string_view action = words[2];
    if (action == "down" || action == "move") {
        if (words.size() != 5) fail("'finger ID " + std::string(action) + "' takes 2 arguments");
        const auto x = Number(words[3]), y = Number(words[4]);
        if (!x || !y) fail("expected two numbers");
        c.point = {static_cast<float>(*x), static_cast<float>(*y)};
        c.kind = action == "down" ? K::FingerDown : K::FingerMove;
    } else if (action == "up") {
        if (words.size() != 3) fail("'finger ID up' takes 0 arguments");
        c.kind = K::FingerUp;
    } else {
        fail("expected down, move or up");
    }
    // After `finger 2 up` a `finger 2 move 5 5` fails here until another `finger 2 down`. Run
    // relies on this: a lift finds the position its finger was last given.
    if (c.kind != K::FingerDown && !down.contains(c.finger))
        fail("finger " + std::to_string(c.finger) + " is not down (put 'finger " + std::to_string(c.finger) + " down X Y' before)");
    if (c.kind == K::FingerDown) down.insert(c.finger);
    if (c.kind == K::FingerUp) down.erase(c.finger);
}
}  // namespace

// Each line gives at most one command, and a bad one throws, so a caller gets the whole script or
// nothing.
std::vector<ScriptCommand> ParseInputScript(std::string_view text, const std::string& fileName) {
    using K = ScriptCommand::Kind;
    std::vector<ScriptCommand> out;
    bool padPlugged = false;  // commands run in order, so whether the pad is in is known here
    std::set<int> fingersDown;  // and so are the fingers down
    text = WithoutByteOrderMark(text);  // some editors begin a UTF-8 file with one
    int lineNo = 0;
    size_t pos = 0;
    // `<=` lets the last line be read when no newline ends it; pos is then set one past the size
    // to stop the loop. A closing newline merely adds an empty line, which is skipped.
    while (pos <= text.size()) {
        const size_t eol = text.find('\n', pos);
        std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        // Only a '#' that begins the first word makes a comment; later in a line it is part of an
        // argument.
        if (words.empty() || words[0].front() == '#') continue;
        const auto fail = [&](const std::string& why) {
            // Reads like `demo.txt:3: 'tap' takes 2 arguments: "tap 5"`. Throwing is what lets the
            // code after each fail use its values unchecked.
            throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why + ": \"" + std::string(line) + "\"");
        };
        ScriptCommand c;
        c.line = lineNo;
        const std::string_view cmd = words[0];
        const auto want = [&](size_t n) {
            // n counts the arguments without the command word, hence the + 1.
            if (words.size() != n + 1) fail("'" + std::string(cmd) + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        const auto point = [&] {
            want(2);
            const auto x = Number(words[1]), y = Number(words[2]);
            if (!x || !y) fail("expected two numbers");
            c.point = {static_cast<float>(*x), static_cast<float>(*y)};
        };
        if (cmd == "frames" || cmd == "wait") {
            want(1);
            const auto n = Number(words[1]);
            // Counts beyond these would wrap on their way into a frame number or never end.
            if (cmd == "frames" && (!n || *n < 0 || std::floor(*n) != *n || *n > kMaxScriptFrames))
                fail("expected a whole number of frames from 0 to " + std::to_string(kMaxScriptFrames));
            // Unlike `frames`, a wait may be a fraction. The limits are tested before Run casts or
            // adds the number.
            if (cmd == "wait" && (!n || *n < 0 || *n > kMaxScriptWait))
                fail("expected a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxScriptWait)));
            c.kind = cmd == "frames" ? K::Frames : K::Wait;
            c.number = *n;
        } else if (cmd == "down" || cmd == "move" || cmd == "tap") {
            point();
            c.kind = cmd == "down" ? K::Down : cmd == "move" ? K::Move : K::Tap;
        } else if (cmd == "up") {
            want(0);
            c.kind = K::Up;
        } else if (cmd == "tap-object") {
            want(1);
            if (words[1].front() != '/') fail("expected an absolute path (/Root/child)");
            c.kind = K::TapObject;
            c.text = words[1];
        } else if (cmd == "key") {
            want(2);
            const auto key = KeyFromName(words[1]);
            if (!key) fail("unknown key \"" + std::string(words[1]) + "\"");
            if (words[2] != "down" && words[2] != "up") fail("expected down or up");
            c.kind = K::KeyEvent;
            c.key = *key;
            c.keyDown = words[2] == "down";
        } else if (cmd == "text") {
            // Taken from the raw line, since splitting into words would lose the spacing inside
            // the quotes. Only blanks can stand before the command word, so the first "text" found
            // is the command itself.
            const auto t = Quoted(line.substr(line.find("text") + 4));
            if (!t) fail("expected one quoted text");
            c.kind = K::Text;
            c.text = *t;
        } else if (cmd == "screenshot") {
            want(1);
            c.kind = K::Screenshot;
            c.text = words[1];
            // Refused while reading, so a wrong name does not surface halfway through a run.
            if (!IsPngName(c.text)) fail("a screenshot is written as PNG: name a .png file (got \"" + c.text + "\")");
        } else if (cmd == "frame-time") {
            want(1);
            const auto n = Number(words[1]);
            if (!n || !(*n >= kMinScriptFrameTime) || *n > kMaxScriptFrameTime)
                fail("expected a frame length in seconds from " + ScriptLimit(kMinScriptFrameTime) + " to " +
                     ScriptLimit(kMaxScriptFrameTime));
            c.kind = K::FrameTime;
            c.number = *n;
        } else if (cmd == "quit") {
            want(0);
            c.kind = K::Quit;
        } else if (cmd == "focus") {
            want(1);
            if (words[1] != "lost") fail("expected 'focus lost'");
            c.kind = K::FocusLost;
        } else if (cmd == "pad") {
            // padPlugged goes in by reference and carries the pad's state on to later lines.
            ParsePad(words, c, padPlugged, fail);
        } else if (cmd == "finger") {
            ParseFinger(words, c, fingersDown, fail);
        } else {
            fail("unknown command");
        }
        out.push_back(std::move(c));
    }
    return out;
}

// --- running ---

InputScript::InputScript(Input& input, std::vector<ScriptCommand> commands, std::string fileName,
                         std::function<void(const std::string&)> screenshot)
    : input_(input), commands_(std::move(commands)), file_(std::move(fileName)), screenshot_(std::move(screenshot)) {}

// Flips y from the script's top-left origin to a bottom-left one: on a canvas 1080 high, y 100
// becomes 980. The height is asked for at each call.
Vector2 InputScript::ToScreen(const World& world, Vector2 r) const {
    return {r.x, UILayout::ScreenOf(world).canvasSize().y - r.y};
}

// Sends only the press. The release is left to the next BeginFrame that runs commands, at the
// point kept in pointer_; callers must therefore set resumeFrame_ one ahead and end the frame's
// commands, or something could come between the two.
void InputScript::Tap(World&, Vector2 screen) {
    pointer_ = screen;
    input_.Push(InputEvent::Pointer(InputEvent::Type::PointerDown, screen));
    tapUpPending_ = true;
}

void InputScript::BeginFrame(World& world) {
    const Time& t = world.time();
    if (quit_ || error_) return;
    // Both limits must be met; the one not in use lies in the past. The small slack absorbs
    // rounding: ten frames of 0.1 add up to 0.9999999999999999, which would otherwise miss a wait
    // of 1 by a frame.
    waiting_ = !opened_ && (t.frameCount < resumeFrame_ || t.realtimeSinceStartup + 1e-9 < resumeTime_);
    // The promise holds for one frame only; left set, it would cut the next wait short.
    opened_ = false;
    if (waiting_) return;
    // The release goes out ahead of new commands, so a `down` right after a `tap` follows that
    // tap's up.
    if (tapUpPending_) {
        input_.Push(InputEvent::Pointer(InputEvent::Type::PointerUp, pointer_));
        tapUpPending_ = false;
    }
    // next_ moves on before the result is known, so a command that returns false is not run again.
    while (next_ < commands_.size() && !quit_ && !error_)
        if (!Run(world, commands_[next_++])) return;
}

// Not a mere query: it consumes the `frame-time` commands next in line, the last of several
// winning, and so must be called once for each frame, before it.
double InputScript::NextFrameTime(const World& world, double fallback) {
    const double now = frameTime_.value_or(fallback);
    const auto opens = [&] { return next_ < commands_.size() && commands_[next_].kind == ScriptCommand::Kind::FrameTime; };
    if (quit_ || error_ || !opens()) return now;
    // Whether the coming frame runs commands, judged as BeginFrame will at this length: its
    // frame number and real time are the world's now plus one frame.
    const Time& t = world.time();
    // With real time at 2.9, a wait ending at 3.0 and frames of 0.1, the coming frame does open.
    // If a `frame-time 0.01` is then taken, the frame reaches only 2.91, and opened_ makes
    // BeginFrame run it regardless.
    if (t.frameCount + 1 < resumeFrame_ || t.realtimeSinceStartup + now + 1e-9 < resumeTime_) return now;
    while (opens()) frameTime_ = commands_[next_++].number;
    opened_ = true;  // a new length shorter than `now` must not put the frame back to waiting
    return *frameTime_;
}

bool IsPngName(std::string_view file) {
    if (file.size() < 5) return false;  // a name before the extension
    std::string end(file.substr(file.size() - 4));
    // Through unsigned char, because tolower is undefined for the negative values a plain char can
    // hold.
    for (char& ch : end) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return end == ".png";
}

// True lets the next command run in this same frame; false ends the frame's commands.
bool InputScript::Run(World& world, const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    const Time& t = world.time();
    const auto where = [&] { return file_ + ":" + std::to_string(c.line) + ": "; };
    switch (c.kind) {
        case K::Frames:
            // Given at frame 10, `frames 3` continues at frame 13; `frames 0` goes straight on.
            resumeFrame_ = t.frameCount + static_cast<long>(c.number);
            // BeginFrame sets this only on its next call. Until then a closing `frames` would look
            // finished, since next_ is already at the end.
            waiting_ = c.number > 0;
            return c.number == 0;
        case K::Wait:
            resumeTime_ = t.realtimeSinceStartup + c.number;
            waiting_ = c.number > 0;
            return c.number == 0;
        case K::Down:
            pointer_ = ToScreen(world, c.point);
            input_.Push(InputEvent::Pointer(InputEvent::Type::PointerDown, pointer_));
            return true;
        case K::Move:
            pointer_ = ToScreen(world, c.point);
            input_.Push(InputEvent::Pointer(InputEvent::Type::PointerMove, pointer_));
            return true;
        case K::Up:
            // `up` has no coordinates, so it lifts where the last down, move or tap left the
            // pointer.
            input_.Push(InputEvent::Pointer(InputEvent::Type::PointerUp, pointer_));
            return true;
        case K::Tap:
            Tap(world, ToScreen(world, c.point));
            resumeFrame_ = t.frameCount + 1;
            return false;
        case K::TapObject: {
            // Looked up when the command runs, so the object may have been created or activated
            // since the script began.
            GameObject* o = world.FindByPath(c.text);
            if (!o || !o->activeInHierarchy()) {
                error_ = where() + "no active object at " + c.text;
                Log::Error(*error_);
                return false;
            }
            Tap(world, ObjectScreenCenter(world, *o));
            resumeFrame_ = t.frameCount + 1;
            return false;
        }
        case K::KeyEvent:
            input_.Push(InputEvent::KeyPress(c.keyDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, c.key));
            return true;
        case K::Text:
            input_.Push(InputEvent::Typed(InputEvent::Type::Text, c.text));
            return true;
        case K::Screenshot:
            // Calling an empty std::function would throw; this way the message names the script
            // line.
            if (!screenshot_) {
                error_ = where() + "no renderer to take a screenshot with";
                Log::Error(*error_);
                return false;
            }
            screenshot_(c.text);
            // Later commands wait a frame, so their input cannot reach the frame being pictured.
            resumeFrame_ = t.frameCount + 1;
            return false;
        case K::Quit: quit_ = true; return false;
        case K::PadPlug: input_.Push(PadEvent::Plug(PadEvent::Type::Added, kPadId)); return true;
        case K::PadUnplug: input_.Push(PadEvent::Plug(PadEvent::Type::Removed, kPadId)); return true;
        case K::PadPress:
            input_.Push(PadEvent::Press(c.keyDown ? PadEvent::Type::ButtonDown : PadEvent::Type::ButtonUp, kPadId, c.button));
            return true;
        case K::PadStick: input_.Push(PadEvent::StickAt(kPadId, c.point)); return true;
        // Reached when other commands of the frame came first; NextFrameTime takes those that open
        // a frame.
        case K::FrameTime: frameTime_ = c.number; return true;  // from the next frame on
        case K::FocusLost: input_.Push(InputEvent::LostFocus()); return true;
        case K::FingerDown:
        case K::FingerMove: {
            // Stored per finger, so several can be down at once and each lifts at its own last
            // point.
            const Vector2 at = fingers_[c.finger] = ToScreen(world, c.point);
            input_.Push(InputEvent::Pointer(c.kind == K::FingerDown ? InputEvent::Type::PointerDown : InputEvent::Type::PointerMove, at, c.finger));
            return true;
        }
        case K::FingerUp:
            // The position must be read before the erase drops it.
            input_.Push(InputEvent::Pointer(InputEvent::Type::PointerUp, fingers_[c.finger], c.finger));
            fingers_.erase(c.finger);
            return true;
    }
    return true;
}

}  // namespace tf
