// The input service's pads and actions: the stick's radial dead zone, one move vector from
// keys, d-pads and sticks, pads coming and going, and confirm and back from every source.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Input/Input.h"
#include "support/EngineAccess.h"

namespace tf::test {
namespace {

using PT = tf::PadEvent::Type;
using KT = tf::InputEvent::Type;

// Runs the input step as the event system does: pad events applied, the rest handed out.
void Step(tf::Input& input) { tf::test::EngineAccess::RunInputStep(input); }

// Compares each axis to within 1e-5, since the expected values are rounded or come from float
// square roots. A failure on one axis prints the whole vector.
void ExpectNear(tf::Vector2 got, tf::Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5) << "x of (" << got.x << ", " << got.y << ")";
    EXPECT_NEAR(got.y, want.y, 1e-5) << "y of (" << got.x << ", " << got.y << ")";
}

// --- dead zone ---

struct StickCase {
    const char* name;
    // Stick position as the pad reports it. Its length may exceed 1, as in the corner (1, 1).
    tf::Vector2 raw;
    tf::Vector2 want;
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class DeadZone : public ::testing::TestWithParam<StickCase> {};

// The zone has a radius of 0.2, and the length beyond it is stretched over the remaining 0.8: a
// raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The direction is kept. For (0.15, 0.15) the length is
// 0.2121, which becomes 0.01517, or 0.01072 on each axis.
TEST_P(DeadZone, IsRadialAndRescaledToReachOne) {
    ExpectNear(tf::StickWithDeadZone(GetParam().raw), GetParam().want);
}

const float kHalfDiagonal = 0.6f / std::sqrt(2.0f);  // a raw length of 0.6 at 45 degrees
// The square root of one half, about 0.7071: each component of a diagonal vector of length 1.
const float kRoot2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(Table, DeadZone,
                         ::testing::Values(StickCase{"rest", {0, 0}, {0, 0}},
                                           StickCase{"tenth", {0.1f, 0}, {0, 0}},
                                           StickCase{"edgeOfTheZone", {0, 0.2f}, {0, 0}},
                                           StickCase{"sixTenthsIsHalf", {0.6f, 0}, {0.5f, 0}},
                                           StickCase{"sixTenthsLeft", {-0.6f, 0}, {-0.5f, 0}},
                                           StickCase{"full", {0, -1}, {0, -1}},
                                           StickCase{"diagonalHalf", {kHalfDiagonal, kHalfDiagonal}, {0.5f * kRoot2, 0.5f * kRoot2}},
                                           // per axis both are inside the zone; together they are not
                                           StickCase{"diagonalJustOut", {0.15f, 0.15f}, {0.0107233f, 0.0107233f}},
                                           StickCase{"offAxisKeepsItsDirection", {0.8f, -0.6f}, {0.8f, -0.6f}},
                                           StickCase{"squareCornerClampsToOne", {1, 1}, {kRoot2, kRoot2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- move vector ---

struct MoveCase {
    const char* name;
    // Keys held down during the one input step of the case.
    std::vector<tf::Key> keys;
    std::vector<tf::PadButton> padButtons;  ///< held on the first pad
    tf::Vector2 stick1, stick2;              ///< raw sticks of the two pads
    // Expected move vector, after dead zone and clamping.
    tf::Vector2 want;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveVector : public ::testing::TestWithParam<MoveCase> {};

// Both pads are plugged in first because events of an unknown pad are ignored. Everything then
// goes through a single step, so the vector has to be put together from what is held at its end.
TEST_P(MoveVector, CombinesKeysDpadsAndSticks) {
    const MoveCase& c = GetParam();
    tf::Input input;
    input.Push(tf::PadEvent::Plug(PT::Added, 1));
    input.Push(tf::PadEvent::Plug(PT::Added, 2));
    for (tf::Key k : c.keys) input.Push(tf::InputEvent::KeyPress(KT::KeyDown, k));
    for (tf::PadButton b : c.padButtons) input.Push(tf::PadEvent::Press(PT::ButtonDown, 1, b));
    input.Push(tf::PadEvent::StickAt(1, c.stick1));
    input.Push(tf::PadEvent::StickAt(2, c.stick2));
    Step(input);
    ExpectNear(input.moveVector(), c.want);
}

using K = tf::Key;
using B = tf::PadButton;
// Keys and d-pad count once per direction, opposite directions cancel, and the sticks are added
// after their dead zone. A sum longer than 1 is scaled back to 1: D with a stick at (0, 0.6) gives
// (1, 0.5), of length 1.118, hence (0.894, 0.447). Two sticks adding up to (0.5, 0.5) stay as they
// are, at length 0.707.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveVector,
    ::testing::Values(MoveCase{"nothing", {}, {}, {}, {}, {0, 0}},
                      MoveCase{"keysDiagonal", {K::W, K::D}, {}, {}, {}, {kRoot2, kRoot2}},
                      MoveCase{"wAndUpCountOnce", {K::W, K::Up}, {}, {}, {}, {0, 1}},
                      MoveCase{"opposedKeysCancel", {K::A, K::D}, {}, {}, {}, {0, 0}},
                      MoveCase{"dpad", {}, {B::DpadLeft}, {}, {}, {-1, 0}},
                      MoveCase{"dpadDiagonal", {}, {B::DpadDown, B::DpadRight}, {}, {}, {kRoot2, -kRoot2}},
                      MoveCase{"dpadAndKeySameWayCountOnce", {K::W, K::D}, {B::DpadUp}, {}, {}, {kRoot2, kRoot2}},
                      MoveCase{"dpadAgainstKeyCancels", {K::Left}, {B::DpadRight}, {}, {}, {0, 0}},
                      MoveCase{"stickAlone", {}, {}, {0, 0.6f}, {}, {0, 0.5f}},
                      MoveCase{"stickWithKeyClampsToOne", {K::D}, {}, {0.6f, 0}, {}, {1, 0}},
                      MoveCase{"stickAgainstKey", {K::D}, {}, {-0.6f, 0}, {}, {0.5f, 0}},
                      MoveCase{"stickAcrossKey", {K::D}, {}, {0, 0.6f}, {}, {1 / std::sqrt(1.25f), 0.5f / std::sqrt(1.25f)}},
                      MoveCase{"restingStickLeavesTheDpad", {}, {B::DpadUp}, {0.15f, 0}, {}, {0, 1}},
                      MoveCase{"twoPadsSticksAdd", {}, {}, {0.6f, 0}, {0, 0.6f}, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from a pad with both a button and its stick held, (1, 0) plus (0, 1) clamped to the
// diagonal, so anything remembered after the removal would show in the move vector.
TEST(Pads, UnpluggingForgetsWhatThePadHeldAndIgnoresItsLateEvents) {
    tf::Input input;
    input.Push(tf::PadEvent::Plug(PT::Added, 7));
    input.Push(tf::PadEvent::Press(PT::ButtonDown, 7, B::DpadRight));
    input.Push(tf::PadEvent::StickAt(7, {0, 1}));
    Step(input);
    ASSERT_EQ(input.padCount(), 1);
    ExpectNear(input.moveVector(), {kRoot2, kRoot2});

    // These three events share one step and are applied in the order pushed, so the d-pad press
    // finds pad 7 already gone. Pad 8 presses A because that button means confirm, and
    // GetConfirmDown would reveal it.
    input.Push(tf::PadEvent::Plug(PT::Removed, 7));
    input.Push(tf::PadEvent::Press(PT::ButtonDown, 7, B::DpadLeft));  // arrives after the removal
    input.Push(tf::PadEvent::Press(PT::ButtonDown, 8, B::A));         // a pad never plugged in
    Step(input);
    EXPECT_EQ(input.padCount(), 0);
    // Compared exactly: with no pad and no key there is nothing to add up, so no rounding is
    // allowed for.
    EXPECT_EQ(input.moveVector(), (tf::Vector2{0, 0}));
    EXPECT_FALSE(input.GetConfirmDown());

    input.Push(tf::PadEvent::Plug(PT::Added, 7));  // plugged in again: nothing held
    input.Push(tf::PadEvent::Plug(PT::Added, 7));  // announced twice: still one pad
    Step(input);
    EXPECT_EQ(input.padCount(), 1);
    EXPECT_EQ(input.moveVector(), (tf::Vector2{0, 0}));
}

// --- confirm and back ---

struct ActionCase {
    const char* name;
    bool key;  ///< a key, else a pad button
    // Read when key is true. Rows for a pad button put Count here, just as rows for a key put it
    // in the button field.
    tf::Key k;
    tf::PadButton b;
    // Which of the two actions the press should report. Both are false for input that means
    // neither.
    bool confirm, back;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class Actions : public ::testing::TestWithParam<ActionCase> {
protected:
    // Queues the row's key or button event without running a step, so the caller decides which
    // frame it falls into. Buttons come from pad 3, which the test has to plug in first.
    void Press(bool down) {
        const ActionCase& c = GetParam();
        if (c.key) input.Push(tf::InputEvent::KeyPress(down ? KT::KeyDown : KT::KeyUp, c.k));
        else input.Push(tf::PadEvent::Press(down ? PT::ButtonDown : PT::ButtonUp, 3, c.b));
    }
    // Lives as long as one test, so what is held carries over from step to step but not from one
    // row to the next.
    tf::Input input;
};

// The four steps are press, still held, release and press again. The actions answer to the change
// from up to down, so a repeated down event reports nothing, and the release in between is what
// lets the second press count.
TEST_P(Actions, AreReportedInTheFrameTheButtonWentDownOnly) {
    const ActionCase& c = GetParam();
    input.Push(tf::PadEvent::Plug(PT::Added, 3));
    Press(true);
    Step(input);
    EXPECT_EQ(input.GetConfirmDown(), c.confirm);
    EXPECT_EQ(input.GetBackDown(), c.back);
    Press(true);  // held: a key repeat, or the same state sent again
    Step(input);
    EXPECT_FALSE(input.GetConfirmDown());
    EXPECT_FALSE(input.GetBackDown());
    Press(false);
    Step(input);
    EXPECT_FALSE(input.GetConfirmDown());
    EXPECT_FALSE(input.GetBackDown());
    Press(true);
    Step(input);
    EXPECT_EQ(input.GetConfirmDown(), c.confirm) << "a second press counts again";
}

// Covers every source of confirm (Space, Return, pad A) and back (Escape, pad B) that is expected
// here, then one key and one d-pad button that must trigger neither.
INSTANTIATE_TEST_SUITE_P(Sources, Actions,
                         ::testing::Values(ActionCase{"space", true, K::Space, B::Count, true, false},
                                           ActionCase{"return", true, K::Return, B::Count, true, false},
                                           ActionCase{"padA", false, K::Count, B::A, true, false},
                                           ActionCase{"escape", true, K::Escape, B::Count, false, true},
                                           ActionCase{"padB", false, K::Count, B::B, false, true},
                                           ActionCase{"otherKey", true, K::W, B::Count, false, false},
                                           ActionCase{"dpad", false, K::Count, B::DpadUp, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::test
