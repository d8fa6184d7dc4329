// The floating joystick's move vector: linear in the finger's offset from where it went
// down, held to the circle of `radius`, zero on the frame after the finger lifts; the base
// re-centres on a second press; the keyboard and pads steer while no finger is down.
#include <cmath>

#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/RunState.h"
#include "support/UiWorld.h"

namespace game_test {
namespace {

using tf::test::UiWorld;

// Drives the stick the way a player would: the fixture builds a touch area with a hidden base and
// handle, then pointer, key and pad events go into the UI world and frames carry them to the
// stick. Results are read back from the run state's move vector and from the handle's position. A
// few tests call the pointer handlers directly, which separates what a handler does at once from
// what the next frame does. An event sent through the world needs a frame before its effect is
// checked.
constexpr int kRadius = 100;
const tf::Vector2 kPress{600, 400};  // screen points inside the touch area

class JoystickTest : public ::testing::Test {
protected:
    // The base and its handle exist before the stick is added, because the stick has to find them
    // among its children. The base starts inactive so that a test can see the press switch it on,
    // and the radius is set before the first frame runs.
    void SetUp() override {
        ::Run(ui.world()).joystick.move_player = {};
        // The registry marks the stick as one of the world's managers (World::Single).
        RegisterGameComponents(ui.world().registry());
        tf::GameObject& canvas = ui.Canvas("JoystickCanvas");
        tf::GameObject& area = ui.Rect(canvas, "TouchArea", {0, 0}, {1920, 1080});
        area.AddComponent<tf::Image>();
        tf::GameObject& base = ui.Rect(area, "Joystick", {0, 0}, {256, 256});
        ui.Rect(base, "Handle", {0, 0}, {128, 128});
        base.SetActive(false);
        stick = &area.AddComponent<Joystick_Free>();
        stick->radius = kRadius;
        ui.Frames();
    }
    void Press(tf::Vector2 at) {
        ui.Down(at);
        ui.Frames();
    }
    // The offset counts from kPress and not from the last position, so two drags do not add up. It
    // equals the stick's own offset only after Press(kPress).
    void Drag(tf::Vector2 offset) {
        ui.Move(kPress + offset);
        ui.Frames();
    }
    tf::Vector2 Knob() const { return stick->RT_Handle->anchoredPosition; }

    UiWorld ui;
    // Not owned: the component belongs to the touch area inside `ui`, and SetUp fills this in for
    // each test.
    Joystick_Free* stick = nullptr;
};

TEST_F(JoystickTest, FindsItsPartsAndRegisters) {
    EXPECT_EQ(ui.world().Single<Joystick_Free>(), stick);
    ASSERT_NE(stick->parentCanvas, nullptr);
    // The canvas the stick keeps is the one on its own object, the touch area, not the outer
    // JoystickCanvas.
    EXPECT_EQ(&stick->parentCanvas->gameObject(), &stick->gameObject());
    ASSERT_NE(stick->joystick, nullptr);
    EXPECT_EQ(stick->joystick->name(), "Joystick");
    ASSERT_NE(stick->RT_Handle, nullptr);
    EXPECT_EQ(stick->RT_Handle->gameObject().name(), "Handle");
}

TEST_F(JoystickTest, ThePressShowsTheBaseUnderTheFinger) {
    Press(kPress);
    EXPECT_TRUE(stick->inFinger);
    EXPECT_TRUE(stick->joystick->activeSelf());
    // The touch area's pivot is the screen centre (960, 540).
    EXPECT_EQ(stick->pos_center, (tf::Vector2{600 - 960, 400 - 540}));
    // Measured from the pivot, the press is (-360, -140), and the base must sit exactly there.
    EXPECT_EQ(stick->RT_joystick->anchoredPosition, stick->pos_center);
    const auto box = stick->RT_joystick->screenBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->origin, kPress) << "the base is drawn where the finger is";
}

struct VectorCase {
    const char* name;
    tf::Vector2 offset;  ///< finger from the press point, screen points
    tf::Vector2 move;    ///< expected move vector
    tf::Vector2 knob;    ///< expected knob offset
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }


class JoystickVectors : public JoystickTest, public ::testing::WithParamInterface<VectorCase> {};

TEST_P(JoystickVectors, TheMoveVectorIsTheKnobOffsetOverTheRadius) {
    const VectorCase& c = GetParam();
    Press(kPress);
    Drag(c.offset);
    // The knob's tolerance below is a hundred times this one because the knob's offset is the move
    // vector times the radius of 100.
    EXPECT_NEAR(::Run(ui.world()).joystick.move_player.x, c.move.x, 1e-5);
    EXPECT_NEAR(::Run(ui.world()).joystick.move_player.y, c.move.y, 1e-5);
    EXPECT_NEAR(Knob().x, c.knob.x, 1e-3);
    EXPECT_NEAR(Knob().y, c.knob.y, 1e-3);
    EXPECT_LE(::Run(ui.world()).joystick.move_player.Magnitude(), 1 + 1e-5);
}

// Inside the circle the offset passes through unchanged. Beyond it only the length is cut: (300,
// -400) is 500 long, so it shrinks by 100/500 to a knob at (60, -80) and a move of (0.6, -0.8).
// (60, 80) is exactly 100 long and must stay as it is.
INSTANTIATE_TEST_SUITE_P(Offsets, JoystickVectors,
                         ::testing::Values(VectorCase{"centre", {0, 0}, {0, 0}, {0, 0}},
                                           VectorCase{"halfRight", {50, 0}, {0.5f, 0}, {50, 0}},
                                           VectorCase{"halfDownLeft", {-30, -40}, {-0.3f, -0.4f}, {-30, -40}},
                                           VectorCase{"beyondUp", {0, 300}, {0, 1}, {0, 100}},
                                           VectorCase{"beyondDiagonal", {300, -400}, {0.6f, -0.8f}, {60, -80}},
                                           VectorCase{"exactlyOnTheCircle", {60, 80}, {0.6f, 0.8f}, {60, 80}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, LiftingHidesAtOnceAndZeroesOnTheNextFrame) {
    Press(kPress);
    Drag({50, 0});
    ASSERT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{0.5f, 0}));
    // Called directly, with no frame after it, so the checks below see the handler's work alone.
    stick->OnPointerUp(tf::PointerEvent{});
    EXPECT_FALSE(stick->joystick->activeSelf());
    EXPECT_FALSE(stick->inFinger);
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{0.5f, 0})) << "pointer up itself only hides the joystick";
    ui.Frames();
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{0, 0}));
    EXPECT_EQ(Knob(), (tf::Vector2{0, 0}));
}

TEST_F(JoystickTest, AReleaseThroughTheEventSystemZeroesTheVector) {
    Press(kPress);
    Drag({0, -50});
    ui.Up(kPress + tf::Vector2{0, -50});
    ui.Frames();
    EXPECT_FALSE(stick->inFinger);
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{0, 0}));
}

TEST_F(JoystickTest, ASecondPressRecentresTheBase) {
    Press(kPress);
    Drag({80, 0});
    // The pointer is at (680, 400) by now, so the new centre is (-280, -140).
    stick->OnPointerDown(tf::PointerEvent{ui.input().pointerPosition(), tf::kMousePointer});  // a second press while held, at the current pointer
    EXPECT_EQ(stick->pos_center, (tf::Vector2{600 + 80 - 960, 400 - 540}));
    ui.Frames();
    // The pointer has not moved since the new centre was set, so the old 0.8 to the right must be
    // gone.
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{0, 0}));
}

TEST_F(JoystickTest, TheKeyboardSteersOnlyWhileNoFingerIsDown) {
    using T = tf::InputEvent::Type;
    ui.input().Push(tf::InputEvent::KeyPress(T::KeyDown, tf::Key::D));
    ui.input().Push(tf::InputEvent::KeyPress(T::KeyDown, tf::Key::Up));
    ui.Frames();
    // D and Up together give (1, 1), which is cut to length 1: about 0.707 on each axis.
    EXPECT_NEAR(::Run(ui.world()).joystick.move_player.x, std::sqrt(0.5f), 1e-5) << "clamped to length 1";
    EXPECT_NEAR(::Run(ui.world()).joystick.move_player.y, std::sqrt(0.5f), 1e-5);
    Press(kPress);
    // Both keys are still held here, so an exact (-0.5, 0) shows that the finger replaces them and
    // is not added to them.
    Drag({-50, 0});
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{-0.5f, 0})) << "the finger wins";
    ui.Up(kPress);
    // The keys go up in the same frame as the finger; if they stayed down they would steer again.
    ui.input().Push(tf::InputEvent::KeyPress(T::KeyUp, tf::Key::D));
    ui.input().Push(tf::InputEvent::KeyPress(T::KeyUp, tf::Key::Up));
    ui.Frames();
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{0, 0}));
}

TEST_F(JoystickTest, APadSteersOnlyWhileNoFingerIsDown) {
    ui.input().Push(tf::PadEvent::Plug(tf::PadEvent::Type::Added, 0));
    ui.input().Push(tf::PadEvent::StickAt(0, {0, -0.6f}));
    ui.Frames();
    EXPECT_NEAR(::Run(ui.world()).joystick.move_player.x, 0, 1e-5);
    EXPECT_NEAR(::Run(ui.world()).joystick.move_player.y, -0.5f, 1e-5) << "the stick after its dead zone";
    Press(kPress);
    Drag({50, 0});
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{0.5f, 0})) << "the finger wins";
    ui.Up(kPress);
    // The stick is centred first so that the d-pad alone gives the final vector, at full length.
    ui.input().Push(tf::PadEvent::StickAt(0, {0, 0}));
    ui.input().Push(tf::PadEvent::Press(tf::PadEvent::Type::ButtonDown, 0, tf::PadButton::DpadLeft));
    ui.Frames();
    EXPECT_EQ(::Run(ui.world()).joystick.move_player, (tf::Vector2{-1, 0}));
}

}  // namespace
}  // namespace game_test
