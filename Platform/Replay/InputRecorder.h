#pragma once
// Records a run's input as an input script (InputScript.h) that plays it back: what each
// frame's input step took in, whoever pushed it (the window, a script, the autoplay), after
// it became engine input, with a `frames N` wait before the first command of each frame that
// had any. Played back, every event reaches the input step of the same frame number, in the
// same order, and the playback ends after the recorded run's last frame.
//
// What the script format holds and how it is written:
//   - pointer down, move and up in reference pixels from the top-left, y down, through the
//     canvas of the moment: a playback on a screen of the same shape sees the same screen
//     points (exactly whenever the float subtraction that turns them around allows it; else
//     within a ten-thousandth of a pixel). An up away from the last down or move is written
//     as a move there first, since the script's `up` lifts where the pointer is. The mouse
//     as `down`, `move`, `up`; each finger as `finger ID down|move|up` under its pointer id
//     (a move or lift of a finger that is not down is left out, as the input ignores it).
//   - keys that have a name (Input.h), typed text (" \ and newlines escaped).
//   - one game controller: the first one plugged in, until it is pulled out; the script has
//     one pad, so the input of a second pad plugged in beside it is left out (said once in a
//     log line). Events of pads that are not plugged in are ignored, as the input ignores them.
//   - not the IME's unfinished composition text: only what is typed reaches a field's text.
//   - in a window, the length of each frame (NoteFrameTime) as a `frame-time` line before the
//     frame's input, written when it differs from the last one written: a headless playback
//     runs every frame as long as the window's was, and so the same fixed steps, fades and
//     countdown. A headless run, whose fixed length the playback has too, writes none.
// Numbers are written in the shortest form that reads back to the same float (frame lengths:
// the same double).
//
// The file is written as FILE.part while the run goes on, flushed after each frame that had
// input (a run that crashes leaves what came so far), and renamed to FILE by Finish.
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Input/Input.h"
#include "Platform/World.h"

namespace tf {

class InputRecorder : public InputListener {
public:
    /// Opens FILE.part and listens to `input`; throws std::runtime_error (naming the file and
    /// why) when it cannot be written. `input` and `world` (whose frame count and screen the
    /// recording reads; it must serve a UIScreen) must outlive the recorder.
    InputRecorder(Input& input, const World& world, std::string file);
    /// Stops listening. Without Finish the recording stays in FILE.part.
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void OnInputStep(const std::vector<PadEvent>& pads, const std::vector<InputEvent>& events) override;

    /// The world's next frame is about to run `seconds` long (a window's measured frame,
    /// from kMinScriptFrameTime to kMaxScriptFrameTime): written as `frame-time` when it differs from
    /// the last one written. Only for runs whose frames vary; a headless one never calls it.
    void NoteFrameTime(double seconds);

    /// Ends the script after the world's current frame (a closing `frames` wait), stops
    /// listening, closes the file and renames it to FILE. Returns why that failed, empty when
    /// written. Only the first call does anything.
    std::string Finish();

    const std::string& file() const { return file_; }

private:
    void Pads(const std::vector<PadEvent>& pads, std::string& out);
    void Pointer(const char* command, Vector2 screen, float canvasHeight, std::string& out);
    void Finger(const InputEvent& e, float canvasHeight, std::string& out);
    void WaitUntil(long frame);  ///< the `frames` waits that bring the playback to `frame`

    Input& input_;
    const World& world_;
    std::string file_, part_;
    std::ofstream out_;
    bool finished_ = false;
    long cursor_ = 1;            ///< the frame in which the playback runs the next line
    Vector2 pointer_{};          ///< where the playback's pointer is, screen points
    std::map<int, Vector2> fingers_;  ///< where the playback's fingers down are, screen points
    std::vector<int> plugged_;   ///< every pad plugged in, as the input keeps them
    std::optional<int> pad_;     ///< the one the script follows
    std::optional<double> frameTime_;  ///< the last `frame-time` written
    bool warnedOtherPad_ = false;
};

/// A float in the shortest text that reads back (as a double, then a float, as the script
/// reader does) to exactly `v`.
std::string ScriptNumber(float v);
/// A double in the shortest text that reads back exactly to it (a frame length).
std::string ScriptSeconds(double v);

/// The reference-pixel y (down from the top) whose screen point the script reader computes
/// as `canvasHeight - y` equals `screenY`, when a float allows one; else the nearest.
float ReferenceY(float canvasHeight, float screenY);

}  // namespace tf
