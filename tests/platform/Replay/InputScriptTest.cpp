// The input script: every line is understood or named in the error; commands run at the
// start of frames in order, a tap lasting one frame, coordinates in reference pixels y down.
#include "Platform/Replay/InputScript.h"
#include "Platform/UI/InputField.h"
#include "support/UiWorld.h"

namespace tf::test {
namespace {

// One script that must be refused. `name` becomes the ending of the test's name, so GoogleTest
// needs it unique and made of letters, digits or underscores; `script` is the whole text given to
// the parser.
struct BadLine {
    const char* name;
    const char* script;
    // The start of the expected message, not all of it. A row may stop early where the rest is
    // covered elsewhere: "fingerFraction" ends at "expected a finger id", while "fingerZero" also
    // pins the range from 1 to 1000.
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. Without it a failing case would print the struct's raw bytes instead of its name.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }


class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

// Parsing alone has to find these mistakes: no world, input or InputScript exists here. "run.txt"
// is just the label the message opens with; no such file is read.
TEST_P(ScriptErrors, NameTheLine) {
    try {
        tf::ParseInputScript(GetParam().script, "run.txt");
        // Reached only when the parser returned normally, that is, took the bad script. An
        // exception of a type other than ScriptError isn't caught here and fails the test as well.
        FAIL() << "accepted";
    } catch (const tf::ScriptError& e) {
        // With a start position of 0, `rfind` can match only at index 0, so this is a prefix test:
        // 0 means the message begins with the expected text, and the same text further in doesn't
        // count.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().error, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptErrors,
                         ::testing::Values(BadLine{"unknown", "frames 2\nfly 3", "run.txt:2: unknown command"},
                                           BadLine{"missingY", "# c\n\ntap 10", "run.txt:3: 'tap' takes 2 arguments"},
                                           BadLine{"notANumber", "down 1 x", "run.txt:1: expected two numbers"},
                                           BadLine{"fractionalFrames", "frames 1.5", "run.txt:1: expected a whole number of frames"},
                                           // 1e19 frames wrapped on its way into a frame number.
                                           BadLine{"framesBeyondADay", "frames 2\nframes 1e19", "run.txt:2: expected a whole number of frames from 0 to 5184000"},
                                           BadLine{"negativeWait", "wait -1", "run.txt:1: expected a number of seconds from 0 to 86400"},
                                           BadLine{"waitBeyondADay", "wait 1e300", "run.txt:1: expected a number of seconds from 0 to 86400"},
                                           BadLine{"badKey", "key hyper down", "run.txt:1: unknown key"},
                                           BadLine{"badKeyState", "key w pressed", "run.txt:1: expected down or up"},
                                           BadLine{"unquoted", "text hello", "run.txt:1: expected one quoted text"},
                                           BadLine{"relativePath", "tap-object Canvas/b", "run.txt:1: expected an absolute path"},
                                           BadLine{"extraWord", "quit now", "run.txt:1: 'quit' takes 0 arguments"},
                                           BadLine{"padAlone", "pad", "run.txt:1: 'pad' takes a part"},
                                           BadLine{"padPart", "pad plug\npad x down", "run.txt:2: unknown pad part \"x\""},
                                           BadLine{"padButtonState", "pad plug\npad a pressed", "run.txt:2: expected down or up"},
                                           BadLine{"padButtonWords", "pad plug\npad b", "run.txt:2: 'pad b' takes down or up"},
                                           BadLine{"dpadDirection", "pad plug\npad dpad north down", "run.txt:2: expected a d-pad direction"},
                                           BadLine{"dpadWords", "pad plug\npad dpad up", "run.txt:2: 'pad dpad' takes a direction and down or up"},
                                           BadLine{"stickRange", "pad plug\npad stick 0 1.5", "run.txt:2: expected two numbers from -1 to 1"},
                                           BadLine{"stickWords", "pad plug\npad stick 0", "run.txt:2: 'pad stick' takes 2 arguments"},
                                           BadLine{"plugWords", "pad plug in", "run.txt:1: 'pad plug' takes 0 arguments"},
                                           BadLine{"notPluggedIn", "pad a down", "run.txt:1: the pad is not plugged in"},
                                           BadLine{"usedAfterUnplug", "pad plug\npad unplug\n# gone\npad stick 0 0", "run.txt:4: the pad is not plugged in"},
                                           BadLine{"plugTwice", "pad plug\npad plug", "run.txt:2: the pad is already plugged in"},
                                           BadLine{"unplugTwice", "pad plug\npad unplug\npad unplug", "run.txt:3: the pad is not plugged in"},
                                           BadLine{"frameTimeWords", "frame-time", "run.txt:1: 'frame-time' takes 1 argument"},
                                           BadLine{"frameTimeZero", "frames 1\nframe-time 0", "run.txt:2: expected a frame length in seconds from 0.001 to 1"},
                                           BadLine{"frameTimeNegative", "frame-time -0.01", "run.txt:1: expected a frame length in seconds from 0.001 to 1"},
                                           BadLine{"frameTimeBeyondASecond", "frame-time 1.0000001", "run.txt:1: expected a frame length in seconds from 0.001 to 1"},
                                           BadLine{"frameTimeNotANumber", "frame-time nan", "run.txt:1: expected a frame length in seconds from 0.001 to 1"},
                                           BadLine{"frameTimeSoShortThatTimeNeverPasses", "frame-time 1e-300", "run.txt:1: expected a frame length in seconds from 0.001 to 1"},
                                           BadLine{"fingerAlone", "finger 1", "run.txt:1: 'finger' takes an id and down, move or up"},
                                           BadLine{"fingerZero", "finger 0 down 1 2", "run.txt:1: expected a finger id, a whole number from 1 to 1000"},
                                           BadLine{"fingerFraction", "finger 1.5 down 1 2", "run.txt:1: expected a finger id"},
                                           BadLine{"fingerBeyond", "finger 1001 down 1 2", "run.txt:1: expected a finger id"},
                                           BadLine{"fingerAction", "finger 1 tap 1 2", "run.txt:1: expected down, move or up"},
                                           BadLine{"fingerDownWords", "finger 1 down 1", "run.txt:1: 'finger ID down' takes 2 arguments"},
                                           BadLine{"fingerUpWords", "finger 1 down 1 2\nfinger 1 up 1 2", "run.txt:2: 'finger ID up' takes 0 arguments"},
                                           BadLine{"fingerPoint", "finger 1 down 1 y", "run.txt:1: expected two numbers"},
                                           BadLine{"fingerMovedUnpressed", "finger 2 move 1 2", "run.txt:1: finger 2 is not down"},
                                           BadLine{"fingerLiftedTwice", "finger 3 down 1 2\nfinger 3 up\nfinger 3 up", "run.txt:3: finger 3 is not down"},
                                           BadLine{"fingerNotTheMouse", "down 1 2\nfinger 1 up", "run.txt:2: finger 1 is not down"},
                                           BadLine{"focusWithoutLost", "focus", "run.txt:1: 'focus' takes 1 argument"},
                                           BadLine{"focusGained", "focus gained", "run.txt:1: expected 'focus lost'"},
                                           BadLine{"padStartUnplugged", "pad start down", "run.txt:1: the pad is not plugged in"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pad is plugged in first because the parser refuses other pad commands before that.
TEST(ScriptParsing, ReadsThePadCommands) {
    const auto c = tf::ParseInputScript("pad plug\npad a down\npad b up\npad dpad left down\npad stick -0.5 1\npad unplug\n", "s");
    // An assertion rather than an expectation, because the lines below index into the vector and a
    // shorter one would be read past its end.
    ASSERT_EQ(c.size(), 6u);
    using K = tf::ScriptCommand::Kind;
    EXPECT_EQ(c[0].kind, K::PadPlug);
    EXPECT_EQ(c[1].kind, K::PadPress);
    EXPECT_EQ(c[1].button, tf::PadButton::A);
    // Pad buttons share the `keyDown` flag with keyboard keys: true for a press, false for a
    // release.
    EXPECT_TRUE(c[1].keyDown);
    EXPECT_EQ(c[2].button, tf::PadButton::B);
    EXPECT_FALSE(c[2].keyDown);
    // A d-pad direction is parsed into a button of its own, so "pad dpad left down" gives the same
    // kind of command as "pad a down".
    EXPECT_EQ(c[3].button, tf::PadButton::DpadLeft);
    EXPECT_EQ(c[4].kind, K::PadStick);
    EXPECT_EQ(c[4].point, (tf::Vector2{-0.5f, 1})) << "a direction, y up: not turned like screen positions";
    EXPECT_EQ(c[5].kind, K::PadUnplug);
}

TEST(ScriptParsing, ReadsThePadsStartAndALostFocus) {
    const auto c = tf::ParseInputScript("pad plug\npad start down\nfocus lost\n", "s");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].button, tf::PadButton::Start);
    EXPECT_EQ(c[2].kind, tf::ScriptCommand::Kind::FocusLost);
}

TEST(ScriptParsing, ReadsEveryCommand) {
    // The first line ends in \r\n and the others in \n, so both endings must parse. "key W" is
    // upper case while other scripts here write "key w", and the text mixes multi-byte characters
    // with escaped quotes.
    const auto c = tf::ParseInputScript(
        "frames 3\r\nwait 0.5\ndown 1 2\nmove 3 4\nup\ntap 5 6\ntap-object /A/b\nkey W down\n"
        "text \"名字 \\\"x\\\"\"\nscreenshot a.png\nquit\nframe-time 1\nframe-time 0.001\n",
        "s");
    ASSERT_EQ(c.size(), 13u);
    using K = tf::ScriptCommand::Kind;
    EXPECT_EQ(c[0].kind, K::Frames);
    // `number` serves several commands: a count for `frames`, seconds for `wait` and `frame-time`.
    EXPECT_EQ(c[0].number, 3);
    EXPECT_EQ(c[1].number, 0.5);
    // The parser keeps a point as written, in reference pixels with y down. The turn to the
    // input's y-up coordinates shows only when the script runs, as in the finger test below, where
    // y 880 becomes 1080 - 880 = 200.
    EXPECT_EQ(c[3].point, (tf::Vector2{3, 4}));
    EXPECT_EQ(c[6].text, "/A/b");
    EXPECT_EQ(c[7].key, tf::Key::W);
    EXPECT_EQ(c[8].text, "名字 \"x\"");
    EXPECT_EQ(c[9].kind, K::Screenshot);
    EXPECT_EQ(c[10].line, 11);
    EXPECT_EQ(c[11].kind, K::FrameTime);
    EXPECT_EQ(c[11].number, 1) << "as long as the longest --frame-time";
    EXPECT_EQ(c[12].number, 0.001) << "as short as the shortest --frame-time";
}

TEST(ScriptParsing, ReadsTheFingerCommands) {
    // Ids 1 and 1000 are the two ends of the accepted range. Both fingers are down at once, so
    // lifting finger 1 must not depend on finger 2.
    const auto c = tf::ParseInputScript("finger 1 down 10 20\nfinger 1000 down 5 6\nfinger 1 move 30.5 40\nfinger 1 up\nfinger 1 down 0 0\n", "s");
    ASSERT_EQ(c.size(), 5u);
    using K = tf::ScriptCommand::Kind;
    EXPECT_EQ(c[0].kind, K::FingerDown);
    EXPECT_EQ(c[0].finger, 1);
    EXPECT_EQ(c[0].point, (tf::Vector2{10, 20}));
    EXPECT_EQ(c[1].finger, 1000);
    EXPECT_EQ(c[2].kind, K::FingerMove);
    EXPECT_EQ(c[2].point, (tf::Vector2{30.5f, 40}));
    EXPECT_EQ(c[3].kind, K::FingerUp);
    EXPECT_EQ(c[4].kind, K::FingerDown) << "a finger lifted may go down again";
}

// Runs a script against a real canvas. A test builds its objects, calls Start once, then runs
// frames and looks at the input, the button logs or `shots`. Start can't be left out, because
// TearDown dereferences `script`.
class ScriptRun : public ::testing::Test {
protected:
    // Has the script run ahead of the event routing in each frame, so a press reaches its button
    // in the frame that runs the command. The tests rely on that: after a single frame they
    // already expect "down" in the log.
    void Start(const std::string& text) {
        // The callback stands in for taking a picture: it notes the file name and the frame it was
        // asked for, such as "s.png@8", so a test can check the timing without any image.
        script = std::make_unique<tf::InputScript>(ui.input(), tf::ParseInputScript(text, "t"), "t",
                                                   [this](const std::string& f) { shots.push_back(f + "@" + std::to_string(ui.world().time().frameCount)); });
        ui.world().RemoveSystem(ui.events());  // the script's events come first, then routing
        ui.world().AddSystem(*script);
        ui.world().AddSystem(ui.events());
    }
    // The world holds the script as a system but doesn't own it. Members are destroyed in reverse
    // order, `script` before `ui`, so it has to leave the world here, or the world would outlive a
    // system it still lists.
    void TearDown() override { ui.world().RemoveSystem(*script); }

    // The window is 1280x720 while the canvas measures 1920x1080, so script coordinates and window
    // pixels differ by a factor of 1.5. A position that missed the scaling would miss the buttons.
    UiWorld ui{1280, 720};
    tf::GameObject& canvas = ui.Canvas("Canvas");
    std::unique_ptr<tf::InputScript> script;
    std::vector<std::string> shots;
};

TEST_F(ScriptRun, TapsAtReferencePixelsFromTheTopLeft) {
    PointerLog& topLeft = ui.Button(canvas, "topLeft", {-860, 490}, {100, 50});  // around (100, 50) from the top-left
    Start("tap 100 50\nframes 1\ntap 960 540\n");
    // Frame 1 only presses. The release, and the click that comes with it, belong to frame 2,
    // since a tap spans one frame.
    ui.Frames();
    EXPECT_EQ(topLeft.events, std::vector<std::string>{"down"});
    ui.Frames();
    EXPECT_EQ(topLeft.events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(script->finished());
    ui.Frames(3);
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(topLeft.events.size(), 3u) << "the centre tap hit nothing";
}

TEST_F(ScriptRun, FingersPressOnTheirOwnAndLiftWhereTheyAre) {
    // 1280x720 pixels: the canvas is 1920x1080, so these are its own points.
    PointerLog& left = ui.Button(canvas, "left", {-760, -340}, {200, 200});   // around (200, 880) from the top-left
    PointerLog& right = ui.Button(canvas, "right", {760, -340}, {200, 200});  // around (1720, 880)
    // Each `frames 1` closes a group, so the three groups run in frames 1, 2 and 3. Finger 2 goes
    // down and up within frame 2 and must still click, with no frame between. The mouse's `move 5
    // 5` is there to disturb the primary pointer.
    Start("finger 1 down 200 880\nframes 1\n"
          "finger 2 down 1720 880\nmove 5 5\nfinger 2 up\nframes 1\n"
          "finger 1 move 205 885\nfinger 1 up\nframes 1\n");
    ui.Frames();
    EXPECT_EQ(left.events, std::vector<std::string>{"down"});
    EXPECT_EQ(ui.input().pointerPosition(), (tf::Vector2{200, 200})) << "the first finger is the primary pointer";
    ui.Frames();
    EXPECT_EQ(right.events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(left.events, std::vector<std::string>{"down"}) << "held on, whatever the other finger and the mouse do";
    EXPECT_EQ(ui.input().pointerPosition(), (tf::Vector2{200, 200}));
    // The finger moves and lifts in the same frame. (205, 885) is still inside the left button,
    // which covers x 100 to 300 and y 780 to 980, so the release counts as a click.
    ui.Frames();
    EXPECT_EQ(left.events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(ui.input().pointerPosition(), (tf::Vector2{205, 195})) << "lifted where it had moved to";
}

TEST_F(ScriptRun, AClosingFramesCommandLetsItsFramesRunBeforeTheScriptIsFinished) {
    // A headless scripted run ends with its script, so "tap, then watch for 30 frames" must
    // not end right after the tap.
    Start("tap 100 50\nframes 30\n");
    ui.Frames(2);
    EXPECT_FALSE(script->finished());
    // This makes 30 frames in all, including those the tap took, and the closing wait must still
    // be open. The next check comes at frame 32, so the test doesn't fix which of the last two
    // frames ends it.
    ui.Frames(28);
    EXPECT_FALSE(script->finished());
    ui.Frames(2);
    EXPECT_TRUE(script->finished());
}

TEST_F(ScriptRun, TapObjectHitsTheObjectWhereverItIs) {
    PointerLog& target = ui.Button(canvas, "target", {300, -200}, {80, 80});
    // The second path is well formed, so it parses; that nothing is there comes out only when the
    // command runs. It is then reported through `error()` rather than thrown, with the script's
    // label and line: "t:2".
    Start("tap-object /Canvas/target\ntap-object /Canvas/nothing\n");
    ui.Frames(3);
    EXPECT_EQ(target.events, (std::vector<std::string>{"down", "up", "click"}));
    // Asserted because the next line dereferences the error.
    ASSERT_TRUE(script->error());
    EXPECT_EQ(*script->error(), "t:2: no active object at /Canvas/nothing");
}

TEST_F(ScriptRun, KeysTextWaitsScreenshotsAndQuit) {
    tf::GameObject& box = ui.Rect(canvas, "name", {0, 0}, {400, 80});
    box.AddComponent<tf::Image>();
    auto& field = box.AddComponent<tf::InputField>();
    // The tap holds back what follows until its release in frame 2. The text, the backspace and
    // the second text then run in that frame, in order: "小明" loses its last character, not just a
    // byte, and "红" is added.
    Start("tap 960 540\ntext \"小明\"\nkey backspace down\nkey backspace up\ntext \"红\"\nwait 0.1\n"
          "screenshot s.png\nkey d down\nquit\nkey a down\n");
    ui.Frames(2);
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(field.text, "小红");
    EXPECT_TRUE(shots.empty()) << "waiting 0.1 s";
    // The wait starts in frame 2 and 0.1 s is six frames of 1/60 s, so the screenshot falls in
    // frame 2 + 6 = 8.
    ui.Frames(6);
    EXPECT_EQ(shots, std::vector<std::string>{"s.png@8"});
    ui.Frames(2);
    EXPECT_TRUE(script->quitRequested());
    EXPECT_TRUE(ui.input().GetKey(tf::Key::D));
    EXPECT_FALSE(ui.input().GetKey(tf::Key::A)) << "nothing runs after quit";
}

// Runs frames as a headless run does, each as long as the script says; the lengths they had.
std::vector<double> HeadlessFrames(UiWorld& ui, tf::InputScript& script, int n) {
    // NextFrameTime has to be asked once before each RunFrame: a `frame-time` that opens the
    // coming frame must set that frame's length before it runs. kFrame is the length used until
    // the script sets one.
    std::vector<double> lengths;
    for (int i = 0; i < n; ++i) {
        lengths.push_back(script.NextFrameTime(ui.world(), kFrame));
        ui.world().RunFrame(lengths.back());
    }
    return lengths;
}

TEST_F(ScriptRun, AFrameTimeLengthensTheFrameItOpensOrElseTheNextOnes) {
    Start("frame-time 0.05\nkey a down\nframes 2\n"      // frames 1 and 2
          "frame-time 0.1\nwait 0.15\n"                   // frames 3 and 4, the wait from 0.2 to 0.35 s
          "key d down\nframe-time 0.25\nframes 1\n");      // frame 5, after a command: from frame 6 on
    // Frames 1 and 2 end at 0.05 and 0.1 s, frames 3 to 5 at 0.2, 0.3 and 0.4 s. Frame 5 is the
    // first to reach the wait's end at 0.35 s, so it opens with `key d down`. The 0.25 comes after
    // that command, too late for frame 5, and applies from frame 6.
    EXPECT_EQ(HeadlessFrames(ui, *script, 7), (std::vector<double>{0.05, 0.05, 0.1, 0.1, 0.1, 0.25, 0.25}));
    EXPECT_TRUE(script->finished());
    EXPECT_TRUE(ui.input().GetKey(tf::Key::D));
}

TEST_F(ScriptRun, AFrameTooShortForTheWaitBeforeItStillRunsTheCommandsItOpens) {
    // At 1/60 s the wait ends in frame 7, so frame 7 opens with the frame-time; at 0.01 s that
    // frame falls short of the wait, and must not go back to waiting with its length taken.
    Start("wait 0.1\nframe-time 0.01\nkey a down\n");
    // The wait starts at the end of frame 1's step in time, 1/60 s, and so runs to about 0.1167 s.
    // Six frames reach only 0.1 s, so the key must still be up.
    EXPECT_EQ(HeadlessFrames(ui, *script, 6), std::vector<double>(6, kFrame));
    EXPECT_FALSE(ui.input().GetKey(tf::Key::A));
    // A seventh frame of 1/60 s would reach the wait's end, so the script moves on and takes the
    // `frame-time`. The frame then lasts 0.01 s and ends at about 0.11 s, yet the key must go down
    // in it.
    EXPECT_EQ(HeadlessFrames(ui, *script, 1), std::vector<double>{0.01});
    EXPECT_LT(ui.world().time().realtimeSinceStartup, 1.0 / 60 + 0.1) << "short of the wait's end";
    EXPECT_TRUE(ui.input().GetKeyDown(tf::Key::A));
    EXPECT_TRUE(script->finished());
    // The last `frame-time` stays in force after the script has finished; it doesn't fall back to
    // kFrame.
    EXPECT_EQ(HeadlessFrames(ui, *script, 1), std::vector<double>{0.01});
}

TEST_F(ScriptRun, DrivesAPadThatComesAndGoes) {
    // The groups between the `frames 1` lines run in frames 1 to 4, one group a frame, and each
    // ui.Frames() below steps to the next. The last group has no closing wait, so the script is
    // finished in frame 4 itself.
    Start("pad plug\npad dpad right down\npad a down\nframes 1\n"
          "pad stick 0.6 0\npad dpad right up\npad a up\nframes 1\n"
          "pad stick 0 -1\npad unplug\nframes 1\n"
          "pad plug\npad b down\n");
    tf::Input& input = ui.input();
    ui.Frames();
    EXPECT_EQ(input.padCount(), 1);
    EXPECT_EQ(input.moveVector(), (tf::Vector2{1, 0}));
    EXPECT_TRUE(input.GetConfirmDown());
    ui.Frames();
    // 0.6 comes out as 0.5, not 0.6 or 0: outside the dead zone the stick's range is rescaled
    // instead of passed through. The d-pad was released in this frame, or it would still add its
    // push to the right.
    EXPECT_NEAR(input.moveVector().x, 0.5f, 1e-5) << "the dead zone applies to the script's stick";
    // The press counts only in the frame it happens in; that was frame 1, and A has been released
    // since.
    EXPECT_FALSE(input.GetConfirmDown());
    ui.Frames();
    EXPECT_EQ(input.padCount(), 0);
    // The stick is moved and the pad unplugged in the same frame, so the lean must be dropped at
    // once and not last until another pad event.
    EXPECT_EQ(input.moveVector(), (tf::Vector2{0, 0})) << "the stick leaned down went with the pad";
    ui.Frames();
    EXPECT_EQ(input.padCount(), 1);
    EXPECT_EQ(input.moveVector(), (tf::Vector2{0, 0})) << "plugged in again with nothing held";
    EXPECT_TRUE(input.GetBackDown());
    EXPECT_TRUE(script->finished());
}

}  // namespace
}  // namespace tf::test
