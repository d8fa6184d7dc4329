/*
 * Turns the pad and input events of each step into script lines and works out the waits between
 * them. As the input's listener, OnInputStep lets its helpers append to one string, which is
 * written only when it holds something, behind the wait that brings the script to the current
 * frame. NoteFrameTime shares that frame cursor and has to be called before the frame it describes
 * runs. Positions are remembered as the playback will compute them, so a later lift is compared
 * with the script's state. After Finish, further steps and frame times write nothing.
 */
#include "Platform/Replay/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Platform/Replay/InputScript.h"
#include "Platform/Log.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIScreen.h"

namespace tf {

// --- numbers ---

std::string ScriptNumber(float v) {
    // Without a precision argument to_chars writes the shortest text that round-trips. 64
    // characters are more than that form needs for a float or a double, so running out of room is
    // not a case to handle.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    double back = 0;
    std::from_chars(buffer, end, back);
    // The shortest float text can lie so near the middle between two floats that rounding it
    // first to a double and then to a float lands on the neighbour; the double's own text
    // never does.
    if (static_cast<float>(back) != v) end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v)).ptr;
    return std::string(buffer, end);
}

std::string ScriptSeconds(double v) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

float ReferenceY(float canvasHeight, float screenY) {
    const float first = canvasHeight - screenY;
    float best = first;
    // With a canvas of 720 and a screen y of 100.25, first is 619.75 and turns back to exactly
    // 100.25, so the miss is 0 and the search below is skipped. Otherwise up to four floats on
    // either side are tried, and only a strictly smaller miss replaces the best so far.
    float bestMiss = std::abs((canvasHeight - first) - screenY);
    // The subtraction rounds; a neighbour of its result may come back exactly.
    for (const float towards : {INFINITY, -INFINITY}) {
        float y = first;
        for (int i = 0; i < 4 && bestMiss > 0; ++i) {
            y = std::nextafter(y, towards);
            const float miss = std::abs((canvasHeight - y) - screenY);
            if (miss < bestMiss) best = y, bestMiss = miss;
        }
    }
    return best;
}

namespace {
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // The backslash goes in front of the quote or backslash it escapes. A newline becomes the
        // two characters \n, because a raw one would break the command over two script lines.
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + '"';
}

// A stick component as the script reader takes it: finite, -1..1.
float StickComponent(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

const char* DownOrUp(bool down) { return down ? " down\n" : " up\n"; }

const char* PadButtonWords(PadButton b) {
    switch (b) {
        case PadButton::A: return "a";
        case PadButton::B: return "b";
        case PadButton::DpadUp: return "dpad up";
        case PadButton::DpadDown: return "dpad down";
        case PadButton::DpadLeft: return "dpad left";
        case PadButton::DpadRight: return "dpad right";
        case PadButton::Start: return "start";
        case PadButton::Count: break;
    }
    // Pads takes the null as a button without script words and writes no line for it.
    return nullptr;
}
}  // namespace

// --- recording ---

InputRecorder::InputRecorder(Input& input, const World& world, std::string file)
    : input_(input), world_(world), file_(std::move(file)), part_(file_ + ".part") {
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot write the recording " + part_ + ": " + std::generic_category().message(errno));
    const Vector2 canvas = UILayout::ScreenOf(world_).canvasSize();
    out_ << "# input recorded by twofloors on a " << std::lround(canvas.x) << "x" << std::lround(canvas.y)
         << " canvas; play it back with --script (on a screen of the same shape)\n";
    out_.flush();
    // Registered last: if opening the file throws above, the input is not left with a pointer to a
    // recorder that was never built.
    input_.SetListener(this);
}

InputRecorder::~InputRecorder() { input_.SetListener(nullptr); }

// plugged_ follows all pads while pad_ names the one being recorded. Only an Added event sets
// pad_, so after the recorded pad is pulled out, another that stayed plugged in is not taken up
// until it is removed and added again. A repeated Added for a known pad is skipped, which keeps
// plugged_ free of duplicates for the erase calls.
void InputRecorder::Pads(const std::vector<PadEvent>& pads, std::string& out) {
    using T = PadEvent::Type;
    for (const PadEvent& e : pads) {
        const bool in = std::find(plugged_.begin(), plugged_.end(), e.pad) != plugged_.end();
        if (e.type == T::Added) {
            if (in) continue;
            plugged_.push_back(e.pad);
            if (!pad_) {
                pad_ = e.pad;
                out += "pad plug\n";
            } else if (!warnedOtherPad_) {
                warnedOtherPad_ = true;
                Log::Info("recording: a second game controller is plugged in; the recording follows the first one only");
            }
            continue;
        }
        if (!in || e.pad != pad_) {
            if (e.type == T::Removed && in) std::erase(plugged_, e.pad);
            continue;
        }
        if (e.type == T::Removed) {
            std::erase(plugged_, e.pad);
            pad_.reset();
            out += "pad unplug\n";
        } else if (e.type == T::Stick) {
            out += "pad stick " + ScriptNumber(StickComponent(e.stick.x)) + " " + ScriptNumber(StickComponent(e.stick.y)) + "\n";
        } else if (const char* words = PadButtonWords(e.button)) {
            out += std::string("pad ") + words + DownOrUp(e.type == T::ButtonDown);
        }
    }
}

void InputRecorder::Pointer(const char* command, Vector2 screen, float canvasHeight, std::string& out) {
    const float y = ReferenceY(canvasHeight, screen.y);
    out += std::string(command) + " " + ScriptNumber(screen.x) + " " + ScriptNumber(y) + "\n";
    pointer_ = {screen.x, canvasHeight - y};  // where the playback will have put it
}

void InputRecorder::Finger(const InputEvent& e, float canvasHeight, std::string& out) {
    using T = InputEvent::Type;
    const std::string name = "finger " + std::to_string(e.pointer);
    // Past the check below, a move or lift always has a valid entry here; only a down may find
    // none, and place then creates it.
    const auto at = fingers_.find(e.pointer);
    // As the input takes them: a finger moves and lifts only while it is down, and the
    // script could not say otherwise.
    if (e.pointer < 1 || e.pointer > kMaxFinger || (e.type != T::PointerDown && at == fingers_.end())) return;
    const auto place = [&](const char* action) {
        const float y = ReferenceY(canvasHeight, e.position.y);
        out += name + action + ScriptNumber(e.position.x) + " " + ScriptNumber(y) + "\n";
        fingers_[e.pointer] = {e.position.x, canvasHeight - y};
    };
    if (e.type == T::PointerDown) return place(" down ");
    if (e.type == T::PointerMove) return place(" move ");
    // The script's lift carries no position, so a finger that ends elsewhere gets a move first.
    // The entry is erased only afterwards, since place writes to it.
    if (e.position.x != at->second.x || e.position.y != at->second.y) place(" move ");
    out += name + " up\n";
    fingers_.erase(e.pointer);
}

void InputRecorder::OnInputStep(const std::vector<PadEvent>& pads, const std::vector<InputEvent>& events) {
    if (finished_) return;
    using T = InputEvent::Type;
    std::string lines;
    Pads(pads, lines);
    // Read once per step, so all positions of one step are turned around with the same height.
    const float canvasHeight = UILayout::ScreenOf(world_).canvasSize().y;
    for (const InputEvent& e : events) {
        const bool pointerEvent = e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::PointerUp;
        if (pointerEvent && e.pointer != kMousePointer) {
            Finger(e, canvasHeight, lines);
            continue;
        }
        switch (e.type) {
            case T::PointerDown: Pointer("down", e.position, canvasHeight, lines); break;
            case T::PointerMove: Pointer("move", e.position, canvasHeight, lines); break;
            case T::PointerUp:
                // On a canvas 720 high, a down at (100, 200) and a lift at (120, 200) give "down
                // 100 520", "move 120 520" and "up".
                if (e.position.x != pointer_.x || e.position.y != pointer_.y) Pointer("move", e.position, canvasHeight, lines);
                lines += "up\n";
                break;
            case T::KeyDown:
            case T::KeyUp:
                // A key without a name has no script word, so neither its press nor its release is
                // written.
                if (const std::string_view name = KeyName(e.key); !name.empty())
                    lines += "key " + std::string(name) + DownOrUp(e.type == T::KeyDown);
                break;
            case T::Text: lines += "text " + Quote(e.text) + "\n"; break;
            case T::Composition: break;
            case T::FocusLost: lines += "focus lost\n"; break;
        }
    }
    // Returning before the wait leaves cursor_ behind on quiet frames; the next step that has
    // input writes the whole gap as one wait.
    if (lines.empty()) return;
    WaitUntil(world_.time().frameCount);
    out_ << lines;
    out_.flush();
}

void InputRecorder::NoteFrameTime(double seconds) {
    // frameTime_ starts empty, so the first call always writes its line. Lengths are compared
    // exactly, so even the smallest change writes a new one.
    if (finished_ || frameTime_ == seconds) return;
    frameTime_ = seconds;
    // Before the frame runs: the line opens the coming frame's commands, which is where the
    // playback takes a frame's length from.
    WaitUntil(world_.time().frameCount + 1);
    out_ << "frame-time " << ScriptSeconds(seconds) << "\n";
    out_.flush();
}

void InputRecorder::WaitUntil(long frame) {
    // With cursor_ at 1 and frame 5 this writes "frames 4". A gap longer than kMaxScriptFrames is
    // split into several lines, the last holding the rest. When the cursor is already at or past
    // the frame nothing is written, and the max below keeps it from moving back.
    for (long wait = frame - cursor_; wait > 0; wait -= kMaxScriptFrames)
        out_ << "frames " << std::min(wait, kMaxScriptFrames) << "\n";
    cursor_ = std::max(cursor_, frame);
}

std::string InputRecorder::Finish() {
    if (finished_) return {};
    // Set before anything can fail, so a second call returns an empty string even if the first one
    // reported an error.
    finished_ = true;
    input_.SetListener(nullptr);
    // The playback of a script ends in the frame its closing wait has let pass.
    WaitUntil(world_.time().frameCount);
    // Closing writes out what is still buffered, so the check has to come after it. The stream
    // keeps its failure state, so this one check also catches writes that failed earlier in the
    // run. The rename happens only when all of it succeeded, so FILE never receives a recording
    // with a failed write.
    out_.close();
    std::error_code ec;
    std::string why;
    if (out_.fail()) why = "cannot write the recording " + part_ + " (a full disk?)";
    else if (std::filesystem::rename(part_, file_, ec); ec)
        why = "cannot rename the recording " + part_ + " to " + file_ + ": " + ec.message();
    if (!why.empty()) std::filesystem::remove(part_, ec);  // half a recording plays back nothing useful
    return why;
}

}  // namespace tf
