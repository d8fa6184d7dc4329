// Playing with two thumbs on the game's own play screen: a drag that starts on the talk box
// walks (the joystick beneath takes it, its base where the press began) and skips no line; the
// left thumb walks while the right one taps the box, which skips the line and leaves the walk
// alone.
#include <algorithm>

#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

// Ids carried by the pointer events. A press, its moves and its release must use the same id, and
// the two ids must differ, so that one finger can stay down while the other taps.
constexpr int kLeftThumb = 1, kRightThumb = 2;

// SetUp finds the talk box and the joystick once, and the world keeps owning them. The rest of the
// state is made by StartRun, which each test calls first: until then onTheBox is still (0, 0) and
// no line is on show.
class TwoThumbsTest : public RealPlayTest {
protected:
    void SetUp() override {
        RealPlayTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // lookups below would go on with a half-made world.
        if (HasFatalFailure()) return;
        tb = world().Single<TalkBox>();
        stick = world().Single<Joystick_Free>();
        ASSERT_NE(tb, nullptr);
        ASSERT_NE(stick, nullptr);
    }

    /// Starts a run, skips the opening narration and waits for the first line of 洛岚's talk.
    void StartRun() {
        PressStart();
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play && tb->blackTalkShown; }, 600));
        // The press and the release are pushed a frame apart, so that one frame sees the key held
        // down.
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::Space));  // the narration
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::Space));
        ASSERT_TRUE(FinishSwitch());
        // Both conditions are needed: the tests press on the box and compare its current line, so
        // the box must be up and already hold this talker's line.
        ASSERT_TRUE(RunUntil([&] { return tb->BoxShown() && tb->now_talker == "ro_m"; }, 600));
        ASSERT_TRUE(::Run(world()).time.is_timeOn);
        tf::GameObject* bg = world().FindByPath("/PlayUI/TalkBox/bg");
        ASSERT_NE(bg, nullptr);
        // Taken from the laid-out rectangle once the box is shown, so the presses land on it
        // wherever the layout puts it.
        onTheBox = bg->GetComponent<tf::RectTransform>()->screenBox()->ScreenRect().center();
    }
    void Finger(tf::InputEvent::Type type, int finger, tf::Vector2 at) { input.Push(tf::InputEvent::Pointer(type, at, finger)); }
    // Keeps the trace lines that report a started talk line. The match is at the very start of the
    // text, so the capture has to strip the frame prefix; with the prefix left on nothing would
    // match, and a check for an empty list would pass whatever happened.
    static std::vector<std::string> LinesStarted() {
        std::vector<std::string> out;
        std::copy_if(TraceLines().begin(), TraceLines().end(), std::back_inserter(out), [](const std::string& l) { return l.starts_with("line "); });
        return out;
    }
    float PlayerX() const { return world().Single<Player>()->gameObject().position().x; }

    TalkBox* tb = nullptr;
    Joystick_Free* stick = nullptr;
    tf::Vector2 onTheBox{};
};

TEST_F(TwoThumbsTest, ADragThatStartsOnTheTalkBoxWalksAndSkipsNothing) {
    StartRun();
    // Made after StartRun, so the line already on show is not counted among those started.
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    using T = tf::InputEvent::Type;
    const std::string line = tb->now_content;
    const float x = PlayerX();
    Finger(T::PointerDown, kLeftThumb, onTheBox);
    Frames(1);
    EXPECT_FALSE(stick->inFinger) << "a press on the box is the box's while it may be a tap";
    Finger(T::PointerMove, kLeftThumb, onTheBox + tf::Vector2{60, 0});
    Frames(1);
    ASSERT_TRUE(stick->inFinger) << "the drag went to the joystick beneath";
    const auto base = stick->RT_joystick->screenBox();
    ASSERT_TRUE(base.has_value());
    EXPECT_NEAR(base->origin.x, onTheBox.x, 0.01f) << "the base is where the press began";
    EXPECT_NEAR(base->origin.y, onTheBox.y, 0.01f);
    EXPECT_NEAR(::Run(world()).joystick.move_player.x, 0.5f, 1e-4) << "60 of the radius of 120";
    // 300 units is two and a half times the radius of 120, so the stick is held at its full length
    // of 1 instead of reaching 2.5.
    Finger(T::PointerMove, kLeftThumb, onTheBox + tf::Vector2{300, 0});
    Frames(20);
    EXPECT_NEAR(::Run(world()).joystick.move_player.x, 1, 1e-4);
    EXPECT_GT(PlayerX(), x + 0.5f) << "the player walks right";
    Finger(T::PointerUp, kLeftThumb, onTheBox + tf::Vector2{300, 0});
    Frames(2);
    EXPECT_FALSE(stick->inFinger);
    EXPECT_EQ(::Run(world()).joystick.move_player, (tf::Vector2{0, 0}));
    EXPECT_EQ(tb->now_content, line) << "the walk skipped no line";
    EXPECT_EQ(LinesStarted(), std::vector<std::string>{});
}

TEST_F(TwoThumbsTest, TheLeftThumbWalksWhileTheRightOneTapsTheBox) {
    StartRun();
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    using T = tf::InputEvent::Type;
    const std::string line = tb->now_content;
    const tf::Vector2 leftOfTheBox{150, 320};
    Finger(T::PointerDown, kLeftThumb, leftOfTheBox);
    // Pushed with no frame after the press, so both events wait for the same Frames call. The
    // finger ends 90 units above where it went down, which is the walk upwards checked below.
    Finger(T::PointerMove, kLeftThumb, leftOfTheBox + tf::Vector2{0, 90});
    Frames(5);
    ASSERT_TRUE(stick->inFinger);
    // Read while the walk is already under way, so the later comparison measures only the distance
    // covered during and after the right thumb's tap.
    const float y = world().Single<Player>()->gameObject().position().y;
    Finger(T::PointerDown, kRightThumb, onTheBox);
    Frames(1);
    Finger(T::PointerUp, kRightThumb, onTheBox);
    Frames(1);
    EXPECT_NE(tb->now_content, line) << "the tap skipped the line";
    EXPECT_EQ(LinesStarted(), std::vector<std::string>{"line ro_m_start 1"});
    EXPECT_TRUE(stick->inFinger) << "the right thumb took nothing from the left";
    EXPECT_NEAR(::Run(world()).joystick.move_player.y, 0.75f, 1e-4) << "90 of the radius of 120, up";
    Frames(20);
    EXPECT_GT(world().Single<Player>()->gameObject().position().y, y + 0.5f) << "the player walked on";
    Finger(T::PointerUp, kLeftThumb, leftOfTheBox + tf::Vector2{0, 90});
    Frames(2);
    EXPECT_EQ(::Run(world()).joystick.move_player, (tf::Vector2{0, 0}));
}

}  // namespace
}  // namespace game_test
