#pragma once
// Scripted input for headless and test runs, one command a line ('#' starts a comment):
//   frames N            let N frames run before the next command
//   wait SECONDS        let that much frame-clock time pass
//   down X Y | move X Y | up        the mouse (pointer kMousePointer)
//   finger ID down X Y | finger ID move X Y | finger ID up
//                       a finger of its own (ID 1 to kMaxFinger), as a touch screen has them:
//                       several may be down at once; `up` lifts it where it is. A finger
//                       moves and lifts only while it is down (a script that forgets is
//                       refused when read)
//   tap X Y             down now, up on the next frame
//   tap-object /path    a tap at the centre of that interface or world object as it is shown
//   key NAME down|up    a key (names in Input.h: w, up, escape, ...)
//   text "..."          typed into the focused input field (\" \\ and \n escapes)
//   pad plug            the script's one game controller is plugged in; the other pad
//                       commands need it (a script that forgets is refused when read)
//   pad unplug          it is pulled out, letting go of whatever it held
//   pad a|b down|up     its A (confirm) or B (back) button
//   pad dpad up|down|left|right down|up
//   pad stick X Y       its left stick, each component -1..1, x right and y UP (a direction,
//                       not a screen position); the dead zone applies as to a real stick
//   screenshot FILE.png this frame is drawn to FILE.png
//   frame-time SECONDS  headless, the length of the frames from here on (kMinScriptFrameTime to
//                       kMaxScriptFrameTime), as a recording made in a window has them: at
//                       the start of a frame's commands it sets that frame's length, after
//                       other commands of the frame the next one's. A window's frames last
//                       as long as they take, so there it does nothing.
//   quit                end the run after this frame
// Coordinates are reference-resolution pixels from the top-left corner, y down (the pixels
// of a 1920x1080 screenshot). Commands run at the start of a frame, before its input step.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Input/Input.h"
#include "Platform/World.h"

namespace tf {

/// Whether `file` names a PNG (ends in ".png", in any letter case): screenshots are written
/// as PNG, whatever the name says.
bool IsPngName(std::string_view file);

/// A script that cannot be understood or run; the message names file and line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptCommand {
    enum class Kind { Frames, Wait, Down, Move, Up, Tap, TapObject, KeyEvent, Text, Screenshot, Quit, PadPlug, PadUnplug, PadPress, PadStick, FrameTime,
                      FingerDown, FingerMove, FingerUp, FocusLost };
    Kind kind = Kind::Frames;
    int line = 0;            ///< 1-based line in the file
    double number = 0;       ///< frames or seconds (FrameTime: of each frame)
    Vector2 point{};         ///< reference pixels, y down; PadStick: the deflection, y up
    std::string text;        ///< path, typed text or file
    Key key = Key::Count;
    PadButton button = PadButton::Count;  ///< PadPress
    bool keyDown = true;     ///< KeyEvent and PadPress: down (true) or up
    int finger = 0;          ///< FingerDown, FingerMove, FingerUp: the pointer id
};

/// The longest waits a script may ask for: `frames` (a day at 60 frames a second, far below
/// where a frame number wraps) and `wait` (a day, seconds).
inline constexpr long kMaxScriptFrames = 24L * 3600 * 60;
inline constexpr double kMaxScriptWait = 24 * 3600.0;
/// The longest frame a script's `frame-time` gives, seconds (as the command line's --frame-time).
inline constexpr double kMaxScriptFrameTime = 1.0;
/// The shortest frame a script may give: a millisecond, as the shortest fixed step. Game time
/// must pass (a frame of 1e-300 s would never reach a wait or a limit), and no window's frame
/// is shorter (a recording writes at least this).
inline constexpr double kMinScriptFrameTime = 0.001;

/// Parses a whole script; throws ScriptError "<file>:<line>: ..." at the first bad line (a
/// pad command while the script's pad is unplugged is one; so is a count beyond the limits above).
std::vector<ScriptCommand> ParseInputScript(std::string_view text, const std::string& fileName);

class InputScript : public FrameSystem {
public:
    /// `input` must outlive the script. `screenshot` is asked to draw the current frame to a
    /// file (it may be empty when no renderer exists: the command is then an error).
    InputScript(Input& input, std::vector<ScriptCommand> commands, std::string fileName,
                std::function<void(const std::string&)> screenshot);

    /// The id the script's pad has in pad events; SDL's controller ids are never negative.
    static constexpr int kPadId = -1;

    void BeginFrame(World& world) override;

    /// Headless, asked just before each frame runs: its length in seconds. The last
    /// `frame-time` the script has reached sets it, those that open the coming frame's
    /// commands included (the coming frame then runs its commands at that length, though a
    /// shorter one would fall short of a `wait` before them); `fallback` before the first.
    double NextFrameTime(const World& world, double fallback);

    /// Every command has run, and a closing `frames` or `wait` has let its time pass.
    bool finished() const { return next_ >= commands_.size() && !tapUpPending_ && !waiting_; }
    bool quitRequested() const { return quit_; }
    /// Set when a command failed while running (an object that does not exist, ...).
    const std::optional<std::string>& error() const { return error_; }

private:
    bool Run(World& world, const ScriptCommand& c);  ///< false: wait before the next command
    Vector2 ToScreen(const World& world, Vector2 reference) const;
    void Tap(World& world, Vector2 screen);

    Input& input_;
    std::vector<ScriptCommand> commands_;
    std::string file_;
    std::function<void(const std::string&)> screenshot_;
    size_t next_ = 0;
    long resumeFrame_ = 0;
    double resumeTime_ = 0;
    bool tapUpPending_ = false;
    bool waiting_ = false;  ///< a `frames` or `wait` has not let its time pass yet
    bool opened_ = false;   ///< NextFrameTime found the coming frame running commands
    std::optional<double> frameTime_;  ///< the last `frame-time` reached
    bool quit_ = false;
    Vector2 pointer_{};
    std::map<int, Vector2> fingers_;  ///< where each finger down is, screen points
    std::optional<std::string> error_;
};

}  // namespace tf
