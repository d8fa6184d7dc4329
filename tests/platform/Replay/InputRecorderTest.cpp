// The input recorder: what it writes is an input script that gives the same input on the same
// frames again. Each case records a run, plays the recording back in a fresh world, and
// compares what the input held after every frame's input step in both runs.
#include "Platform/Replay/InputRecorder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "Platform/Replay/InputScript.h"
#include "Platform/UI/InputField.h"
#include "support/UiWorld.h"

namespace tf::test {
namespace {

std::string Bits(float v) {
    std::ostringstream s;
    s << std::hexfloat << v;
    return s.str();
}

// Logs, after each frame's input step, everything the input and the interface took from it.
class InputProbe : public tf::FrameSystem {
public:
    InputProbe(tf::Input& input, const PointerLog& button, const tf::InputField& field)
        : input_(input), button_(button), field_(field) {}
    void BeginFrame(tf::World& world) override {
        std::ostringstream s;
        s << "f" << world.time().frameCount << " t " << std::hexfloat << world.time().realtimeSinceStartup << std::defaultfloat << " pointer " << Bits(input_.pointerPosition().x) << ","
          << Bits(input_.pointerPosition().y) << (input_.pointerHeld() ? " held" : "") << " keys";
        for (int k = 0; k < static_cast<int>(tf::Key::Count); ++k) {
            const auto key = static_cast<tf::Key>(k);
            if (input_.GetKey(key) || input_.GetKeyDown(key) || input_.GetKeyUp(key))
                s << " " << tf::KeyName(key) << (input_.GetKeyDown(key) ? "+" : "") << (input_.GetKeyUp(key) ? "-" : "");
        }
        s << " move " << Bits(input_.moveVector().x) << "," << Bits(input_.moveVector().y) << " pads " << input_.padCount()
          << (input_.GetConfirmDown() ? " confirm" : "") << (input_.GetBackDown() ? " back" : "") << " button "
          << button_.events.size() << " field \"" << field_.text << "\"";
        for (int finger = 1; finger <= 3; ++finger)
            if (const auto at = input_.PointerPosition(finger)) s << " finger " << finger << " " << Bits(at->x) << "," << Bits(at->y);
        log.push_back(s.str());
    }
    std::vector<std::string> log;

private:
    tf::Input& input_;
    const PointerLog& button_;
    const tf::InputField& field_;
};

// A world with a button and a text field, fed by a script and/or by events pushed before each
// frame, optionally recording; it runs until the script is done (or `frames` frames). Frames
// last `length(frame)` seconds as a window's do, told to the recorder; without it the
// script's `frame-time` as a headless run takes it, else kFrame.
class Stage {
public:
    ~Stage() {
        recorder_.reset();
        if (script_) ui_.world().RemoveSystem(*script_);
        ui_.world().RemoveSystem(probe_);
    }

    std::vector<std::string> Play(const std::string& script, const std::string& recordTo = {}, int frames = 0,
                                  const std::function<void(long frame, tf::Input&)>& feed = {},
                                  const std::function<double(long frame)>& length = {}) {
        if (!recordTo.empty()) recorder_ = std::make_unique<tf::InputRecorder>(ui_.input(), ui_.world(), recordTo);
        ui_.world().RemoveSystem(ui_.events());  // the script's events first, then routing, then the probe
        if (!script.empty()) {
            script_ = std::make_unique<tf::InputScript>(ui_.input(), tf::ParseInputScript(script, "s"), "s", nullptr);
            ui_.world().AddSystem(*script_);
        }
        ui_.world().AddSystem(ui_.events());
        ui_.world().AddSystem(probe_);
        for (long f = 1; f <= 1000; ++f) {
            if (feed) feed(f, ui_.input());
            double seconds = script_ ? script_->NextFrameTime(ui_.world(), kFrame) : kFrame;
            if (length) {
                seconds = length(f);
                if (recorder_) recorder_->NoteFrameTime(seconds);
            }
            ui_.world().RunFrame(seconds);
            if (script_ && (script_->finished() || script_->quitRequested() || script_->error())) break;
            if (frames && f == frames) break;
        }
        EXPECT_FALSE(script_ && script_->error()) << *script_->error();
        if (recorder_) {
            EXPECT_EQ(recorder_->Finish(), "");
        }
        return probe_.log;
    }

private:
    UiWorld ui_{1280, 720};
    tf::GameObject& canvas_ = ui_.Canvas("Canvas");
    PointerLog& button_ = ui_.Button(canvas_, "button", {600, 300}, {120, 80});
    tf::GameObject& box_ = ui_.Rect(canvas_, "name", {0, 0}, {400, 80});
    tf::Image& boxImage_ = box_.AddComponent<tf::Image>();  // what a tap on the field hits
    tf::InputField& field_ = box_.AddComponent<tf::InputField>();
    InputProbe probe_{ui_.input(), button_, field_};
    std::unique_ptr<tf::InputScript> script_;
    std::unique_ptr<tf::InputRecorder> recorder_;
};

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        file = (std::filesystem::path(testing::TempDir()) / ("recording-" + std::to_string(::getpid()) + ".txt")).string();
    }
    void TearDown() override {
        std::filesystem::remove(file);
        std::filesystem::remove(file + ".part");
    }
    // Records `script` (and `feed`) and plays the recording back: the input must match frame
    // for frame, and the playback must end on the recorded run's last frame.
    std::vector<std::string> RoundTrip(const std::string& script, int frames = 0,
                                       const std::function<void(long, tf::Input&)>& feed = {}) {
        const auto recorded = Stage().Play(script, file, frames, feed);
        EXPECT_FALSE(std::filesystem::exists(file + ".part"));
        text = Read(file);
        const auto played = Stage().Play(text);
        EXPECT_EQ(played, recorded) << text;
        return recorded;
    }
    std::string file;
    std::string text;  ///< the recording
};

TEST_F(Recording, EveryCommandOfAScriptPlaysBackOnTheSameFrames) {
    const auto log = RoundTrip(
        "tap 960 540\n"                     // focuses the field
        "text \"a \\\"b\\\" \\\\ c\\nd\"\n"  // quotes, a backslash, a newline
        "key backspace down\nframes 1\nkey backspace up\n"
        "tap-object /Canvas/button\n"
        "wait 0.05\n"
        "down 100.25 1000.75\nmove 130.5 990.125\nframes 2\nmove 131 991\nup\n"
        "pad plug\npad a down\npad dpad left down\npad stick 0.3 -0.7\nframes 1\n"
        "pad a up\npad b down\npad dpad left up\npad dpad up down\npad dpad down down\npad dpad right down\npad stick 1 -1\n"
        "frames 1\npad b up\npad dpad up up\npad unplug\n"
        "key w down\nframes 2\nkey w up\nframes 5\n"
        "quit\nkey a down\n");
    ASSERT_GT(log.size(), 15u);
    EXPECT_NE(log.back().find("field \"a \"b\" \\ c"), std::string::npos) << log.back() << "\n" << text;
    EXPECT_NE(log.back().find("button 3"), std::string::npos) << "down, up, click";
    for (const char* line : {"pad plug\n", "pad unplug\n", "pad a down\n", "pad b up\n", "pad dpad left down\n",
                             "pad dpad right down\n", "pad stick 0.3 -0.7\n", "pad stick 1 -1\n", "key backspace down\n",
                             "key w up\n", "down 100.25 1000.75\n", "move 130.5 990.125\n", "up\n", "frames 3\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    EXPECT_EQ(text.find("key a"), std::string::npos) << "nothing ran after quit";
    EXPECT_NO_THROW(tf::ParseInputScript(text, "recording"));
}

TEST_F(Recording, FingersBesideTheMousePlayBackAsFingers) {
    // As a window gives them: any screen points, a lift away from the last move, a stray move
    // of a finger that is not down.
    const auto feed = [](long frame, tf::Input& input) {
        using T = tf::InputEvent::Type;
        const auto finger = [&](T type, int id, tf::Vector2 at) { input.Push(tf::InputEvent::Pointer(type, at, id)); };
        if (frame == 1) finger(T::PointerDown, 1, {100.25f, 200.5f});
        if (frame == 2) finger(T::PointerMove, 1, {140, 210.75f}), finger(T::PointerDown, 2, {1100, 300}), finger(T::PointerMove, 3, {5, 5});
        if (frame == 3) input.Push(tf::InputEvent::Pointer(T::PointerDown, {1500, 700})), finger(T::PointerUp, 2, {1110, 320});
        if (frame == 5) input.Push(tf::InputEvent::Pointer(T::PointerUp, {1500, 700})), finger(T::PointerUp, 1, {150, 215});
        if (frame == 6) finger(T::PointerDown, 2, {1560, 840}), finger(T::PointerUp, 2, {1560, 840});  // on the button
    };
    const auto log = RoundTrip("", 8, feed);
    ASSERT_EQ(log.size(), 8u);
    EXPECT_NE(log[1].find(" finger 2 "), std::string::npos) << log[1];
    EXPECT_EQ(log[1].find(" finger 3 "), std::string::npos) << "a finger that was never down";
    EXPECT_NE(log[5].find("button 3"), std::string::npos) << "finger 2's tap on the button: down, up, click";
    for (const char* line : {"finger 1 down 100.25 ", "finger 2 move 1110 ", "finger 2 up\n", "finger 1 up\n", "\ndown 1500 ", "\nup\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("finger 3"), std::string::npos) << text;
}

TEST_F(Recording, WritesAFramesWaitOnlyBeforeFramesThatHadInputAndAtTheEnd) {
    RoundTrip("", 40, [](long frame, tf::Input& input) {
        if (frame == 1 || frame == 4) input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::Space));
        if (frame == 2 || frame == 30) input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::Space));
    });
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "key space down\nframes 1\nkey space up\nframes 2\nkey space down\nframes 26\nkey space up\nframes 10\n");
}

TEST_F(Recording, PointerPositionsFromAWindowComeBackExactlyWhereAFloatAllowsIt) {
    // Screen points as a window makes them (pixels divided by the scale): y up, so the top
    // half of the screen turns around exactly; in the lower half within a ten-thousandth.
    const std::vector<tf::Vector2> points{{0, 0}, {1.0f / 3, 1079.99f}, {640.123f, 900.777f}, {12.5f, 540.0001f}, {1919.9f, 0.1f}, {3, 77.77f}};
    const auto feed = [&](long frame, tf::Input& input) {
        const auto i = static_cast<size_t>(frame - 1);
        if (i < points.size())
            input.Push(tf::InputEvent::Pointer(i == 0 ? tf::InputEvent::Type::PointerDown : tf::InputEvent::Type::PointerMove, points[i]));
        if (i == points.size()) input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, {5, 6}));
    };
    const auto recorded = Stage().Play("", file, 10, feed);
    text = Read(file);
    EXPECT_NE(text.find("move 5 1074\nup\n"), std::string::npos) << "an up elsewhere moves there first\n" << text;
    const auto played = Stage().Play(text);
    ASSERT_EQ(played.size(), recorded.size());
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].y >= 540) {
            EXPECT_EQ(played[i], recorded[i]);
        }

    for (const float canvasHeight : {1080.0f, 1200.0f, 1079.99994f}) {
        for (const float y : {0.0f, 0.1f, 1.0f / 3, 77.77f, 539.99f, 540.0001f, 900.777f, canvasHeight}) {
            const float back = canvasHeight - static_cast<float>(std::stod(tf::ScriptNumber(tf::ReferenceY(canvasHeight, y))));
            if (y >= canvasHeight / 2) {
                EXPECT_EQ(back, y) << canvasHeight << " " << y;
            } else {
                EXPECT_NEAR(back, y, 1e-4) << canvasHeight << " " << y;
            }
        }
    }
}

TEST_F(Recording, AWindowsFrameLengthsPlayBackExactlyWrittenOnlyWhenTheyChange) {
    // Lengths a window measures (no short decimal), repeated ones, the longest a frame may be;
    // a key pressed in frames that change the length and in one that does not.
    const std::vector<double> lengths{1.0 / 60, 0.0171234567891, 0.0171234567891, 0.05, 1.0, 1.0, 1.0, 0.004, 0.004, 0.004};
    const auto length = [&](long frame) { return lengths[static_cast<size_t>(frame - 1)]; };
    const auto recorded = Stage().Play("", file, static_cast<int>(lengths.size()), [](long frame, tf::Input& input) {
        if (frame == 2 || frame == 6) input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::Space));
        if (frame == 4 || frame == 9) input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::Space));
    }, length);
    text = Read(file);
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "frame-time 0.016666666666666666\nframes 1\nframe-time 0.0171234567891\nkey space down\nframes 2\n"
              "frame-time 0.05\nkey space up\nframes 1\nframe-time 1\nframes 1\nkey space down\nframes 2\n"
              "frame-time 0.004\nframes 1\nkey space up\nframes 1\n");
    // The playback's frames have the window's lengths to the bit: its real time is the same.
    const auto played = Stage().Play(text);
    EXPECT_EQ(played, recorded) << text;
    ASSERT_EQ(played.size(), lengths.size());
}

TEST(ScriptNumbers, ReadBackToTheSameFloat) {
    for (const float v : {0.0f, -0.5f, 0.1f, 1.0f / 3, 1e-7f, 0.99999994f, 1079.99994f, 123456.79f, -3.4e38f, 1.17549435e-38f}) {
        const std::string text = tf::ScriptNumber(v);
        EXPECT_EQ(static_cast<float>(std::stod(text)), v) << text;
    }
    EXPECT_EQ(tf::ScriptNumber(0.5f), "0.5");
    EXPECT_EQ(tf::ScriptNumber(1079), "1079");
}

TEST(ScriptNumbers, SecondsReadBackToTheSameDouble) {
    for (const double v : {1.0 / 60, 0.016684, 0.1 + 0.2, 1.0, 0.001, std::nextafter(0.001, 1.0), 0.0171234567891, std::nextafter(0.02, 1.0)}) {
        const std::string text = tf::ScriptSeconds(v);
        EXPECT_EQ(std::stod(text), v) << text;
        EXPECT_EQ(tf::ParseInputScript("frame-time " + text, "s").at(0).number, v) << text;
    }
    EXPECT_EQ(tf::ScriptSeconds(0.016684), "0.016684");
}

TEST_F(Recording, FollowsTheFirstPadAndLeavesOutOthersAndUnpluggedOnes) {
    using T = tf::PadEvent::Type;
    Stage().Play("", file, 8, [](long frame, tf::Input& input) {
        switch (frame) {
            case 1:
                input.Push(tf::PadEvent::Press(T::ButtonDown, 9, tf::PadButton::A));  // not plugged in: ignored
                input.Push(tf::PadEvent::Plug(T::Added, 4));
                input.Push(tf::PadEvent::Plug(T::Added, 4));  // twice: one pad
                input.Push(tf::PadEvent::StickAt(4, {0.9f, 0}));
                break;
            case 2:
                input.Push(tf::PadEvent::Plug(T::Added, 7));
                input.Push(tf::PadEvent::Plug(T::Removed, 7));
                input.Push(tf::PadEvent::Press(T::ButtonDown, 4, tf::PadButton::B));
                break;
            case 3:
                input.Push(tf::PadEvent::Plug(T::Removed, 4));
                input.Push(tf::PadEvent::StickAt(4, {0, 1}));  // after its removal: ignored
                break;
            case 5:
                input.Push(tf::PadEvent::Plug(T::Added, 8));  // followed now that the first one went
                input.Push(tf::PadEvent::Press(T::ButtonDown, 8, tf::PadButton::DpadDown));
                break;
        }
    });
    // Played back, the input has one pad where the run had two in frame 2: the script has one.
    text = Read(file);
    EXPECT_NO_THROW(tf::ParseInputScript(text, "recording"));
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "pad plug\npad stick 0.9 0\nframes 1\npad b down\nframes 1\npad unplug\nframes 2\npad plug\npad dpad down down\nframes 3\n");
}

TEST_F(Recording, UntilFinishedTheRecordingIsOnlyInItsPartFile) {
    {
        UiWorld ui;
        tf::InputRecorder recorder(ui.input(), ui.world(), file);
        ui.Down({10, 20});
        ui.Frames(2);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_NE(Read(file + ".part").find("down 10 1060\n"), std::string::npos) << "flushed with each frame of input";
        EXPECT_EQ(recorder.Finish(), "");
        EXPECT_EQ(recorder.Finish(), "") << "a second call does nothing";
    }
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    EXPECT_EQ(Read(file).substr(Read(file).find('\n') + 1), "down 10 1060\nframes 1\n");
}

TEST(RecordingFile, ThatCannotBeWrittenIsRefusedNamingIt) {
    UiWorld ui;
    try {
        tf::InputRecorder recorder(ui.input(), ui.world(), "/no/such/folder/run.txt");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("cannot write the recording /no/such/folder/run.txt.part: ", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace tf::test
