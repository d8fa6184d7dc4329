// Pointer routing: down to the topmost graphic's behaviour, up to the object that got the
// down wherever it is released, click only when released over that same object; groups that
// do not block let presses through, non-interactable ones swallow them. Every finger is a
// pointer of its own; a press that travels past the drag threshold is a drag, no click, and
// one on a tap-only box is handed to what lies beneath.
#include <cmath>

#include "Platform/UI/EventSystemSettings.h"
#include "support/UiWorld.h"

namespace tf::test {
namespace {

using Events = std::vector<std::string>;
// The point under which an object placed at {0, 0} lies. A horizontal offset carries over
// directly: a button at {-600, 0} is pressed at kCentre + {-600, 0}, which is x 360.
const tf::Vector2 kCentre{960, 540};

// Shared fixture: one world and one canvas per test. The canvas is made by calling into ui, so ui
// has to stay declared before it; members are initialised in declaration order.
class PointerRouting : public ::testing::Test {
protected:
    UiWorld ui;
    tf::GameObject& canvas = ui.Canvas("Canvas");
};

TEST_F(PointerRouting, APressAndReleaseOnTheSameObjectIsDownUpClick) {
    PointerLog& button = ui.Button(canvas, "button", {0, 0}, {200, 100});
    ui.Down(kCentre);
    ui.Frames();
    EXPECT_EQ(button.events, Events{"down"});
    EXPECT_TRUE(ui.input().pointerHeld());
    // The button reaches 100 points sideways and 50 up and down from its centre, so {90, 40} is
    // just inside. No Move is sent, and the click is expected although the up lands about 98
    // points from the down.
    ui.Up(kCentre + tf::Vector2{90, 40});  // still inside
    ui.Frames();
    EXPECT_EQ(button.events, (Events{"down", "up", "click"}));
    EXPECT_FALSE(ui.input().pointerHeld());
}

TEST_F(PointerRouting, AReleaseElsewhereStillGoesToThePressedObjectButIsNoClick) {
    PointerLog& button = ui.Button(canvas, "button", {0, 0}, {200, 100});
    // Placed 500 points right of the centre, so its own centre is x 1460, where the release
    // happens.
    PointerLog& other = ui.Button(canvas, "other", {500, 0}, {200, 100});
    ui.Down(kCentre);
    ui.Frames();
    ui.Move({1460, 540});
    ui.Up({1460, 540});  // released over another button
    ui.Frames();
    EXPECT_EQ(button.events, (Events{"down", "up"}));
    EXPECT_TRUE(other.events.empty());
}

TEST_F(PointerRouting, ThePressGoesToTheTopmostGraphicOnly) {
    PointerLog& below = ui.Button(canvas, "below", {0, 0}, {400, 400});
    PointerLog& above = ui.Button(canvas, "above", {0, 0}, {100, 100});  // later sibling: drawn on top
    tf::GameObject& overlay = ui.Canvas("Overlay", 5);
    // Covers x 1060 to 1160. The second press at x 1110 is therefore over both this button and
    // "below" (760 to 1160), but clear of "above" (910 to 1010), and the canvas order has to
    // decide.
    PointerLog& top = ui.Button(overlay, "top", {150, 0}, {100, 100});
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_EQ(above.events, (Events{"down", "up", "click"}));
    EXPECT_TRUE(below.events.empty());
    ui.Down(kCentre + tf::Vector2{150, 0});
    ui.Up(kCentre + tf::Vector2{150, 0});
    ui.Frames();
    EXPECT_EQ(top.events, (Events{"down", "up", "click"})) << "a canvas with a higher order is hit first";
    EXPECT_TRUE(below.events.empty());
}

TEST_F(PointerRouting, APressOnAPlainImageGoesToTheNearestBehaviourAboveIt) {
    PointerLog& head = ui.Button(canvas, "head", {0, 0}, {300, 300});
    // The picture is a child of the button and drawn over it, so it takes the hit. It has an Image
    // but no handler, and the press climbs to the parent.
    tf::GameObject& picture = ui.Rect(head.gameObject(), "picture", {0, 0}, {100, 100});
    picture.AddComponent<tf::Image>();
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_EQ(head.events, (Events{"down", "up", "click"}));
}

// One row of the group table: the two flags set on the cover's group, then which of the two
// buttons is expected to receive anything.
struct GroupCase {
    const char* name;
    bool blocks, interactable;
    bool coverGetsIt, buttonBelowGetsIt;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes, so it must stay in the same namespace as GroupCase.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }


// Uses WithParamInterface because PointerRouting already derives from Test; TestWithParam would
// bring in a second Test base.
class GroupRouting : public PointerRouting, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupRouting, AGroupDecidesWhetherPressesPassOrStop) {
    const GroupCase& c = GetParam();
    PointerLog& below = ui.Button(canvas, "below", {0, 0}, {200, 200});
    // The cover has no graphic of its own. The hit lands on its child button, which overlaps
    // "below" completely and comes later in the canvas, so the group's flags on the parent are
    // what change the outcome.
    tf::GameObject& cover = ui.Rect(canvas, "cover", {0, 0}, {400, 400});
    auto& group = cover.AddComponent<tf::CanvasGroup>();
    group.blocksRaycasts = c.blocks;
    group.interactable = c.interactable;
    PointerLog& coverButton = ui.Button(cover, "coverButton", {0, 0}, {400, 400});
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    // Compares whether anything was received at all, not which events; the sequence itself is
    // checked by other tests.
    EXPECT_EQ(!coverButton.events.empty(), c.coverGetsIt);
    EXPECT_EQ(!below.events.empty(), c.buttonBelowGetsIt);
}

// blocksRaycasts alone decides whether the press passes through; interactable matters only when
// the group blocks. With {true, false} the press stops at the cover and neither button hears of
// it. The names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Groups, GroupRouting,
                         ::testing::Values(GroupCase{"blocking", true, true, true, false},
                                           GroupCase{"passThrough", false, true, false, true},
                                           GroupCase{"notInteractable", true, false, false, false},
                                           GroupCase{"neither", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRouting, ATransparentGroupStillCatchesPressesWhileItBlocks) {
    PointerLog& below = ui.Button(canvas, "below", {0, 0}, {200, 200});
    tf::GameObject& cover = ui.Rect(canvas, "cover", {0, 0}, {400, 400});
    cover.AddComponent<tf::CanvasGroup>().alpha = 0;
    // The Image gives the invisible cover something to hit. No handler sits on the cover, and
    // "below" is its sibling rather than its parent, so the press ends without a receiver.
    cover.AddComponent<tf::Image>();
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_TRUE(below.events.empty());
}

TEST_F(PointerRouting, AnInactiveOrNonTargetGraphicIsNotHit) {
    PointerLog& below = ui.Button(canvas, "below", {0, 0}, {200, 200});
    // Both this button and the label come later than "below" and cover it exactly, so each would
    // be hit first if its exclusion failed: one by being inactive, the other by raycastTarget
    // being false.
    PointerLog& hidden = ui.Button(canvas, "hidden", {0, 0}, {200, 200});
    hidden.gameObject().SetActive(false);
    tf::GameObject& label = ui.Rect(canvas, "label", {0, 0}, {200, 200});
    label.AddComponent<tf::Text>().raycastTarget = false;
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_EQ(below.events, (Events{"down", "up", "click"}));
    EXPECT_TRUE(hidden.events.empty());
}

TEST_F(PointerRouting, AnObjectDestroyedWhilePressedGetsNoRelease) {
    PointerLog& button = ui.Button(canvas, "button", {0, 0}, {200, 100});
    ui.Down(kCentre);
    ui.Frames();
    // After the next Frames call the object is gone and the button reference dangles, so the test
    // must not read button.events from there on.
    ui.world().Destroy(button.gameObject());
    ui.Frames();  // destroyed at the end of this frame
    ui.Up(kCentre);
    EXPECT_NO_FATAL_FAILURE(ui.Frames());
    // The release still ends the pointer's press even though its receiver no longer exists.
    EXPECT_FALSE(ui.input().pointerHeld());
}

TEST_F(PointerRouting, DownAndUpInOneFrameKeepTheirOrder) {
    PointerLog& a = ui.Button(canvas, "a", {-300, 0}, {200, 200});
    PointerLog& b = ui.Button(canvas, "b", {300, 0}, {200, 200});
    // Three events are queued before a single Frames call. The first press must be completed on
    // "a" before the second starts on "b", which stays held because no up follows.
    ui.Down(kCentre + tf::Vector2{-300, 0});
    ui.Up(kCentre + tf::Vector2{-300, 0});
    ui.Down(kCentre + tf::Vector2{300, 0});
    ui.Frames();
    EXPECT_EQ(a.events, (Events{"down", "up", "click"}));
    EXPECT_EQ(b.events, Events{"down"});
}


// --- several pointers ---

namespace fingers {

// Ids distinct from 0, the one that ui.Down and ui.Up show up with in the logs.
constexpr int kLeftThumb = 1, kRightThumb = 2;

// Pushes a raw pointer event, because UiWorld's Down, Move and Up take no finger id.
void Finger(UiWorld& ui, tf::InputEvent::Type type, int finger, tf::Vector2 at) {
    ui.input().Push(tf::InputEvent::Pointer(type, at, finger));
}

/// Logs what it receives with the pointer and whether the up ended a drag.
class FingerLog : public tf::Component, public tf::PointerHandler {
public:
    std::vector<std::string> events;
    // Set by a test to make this a tap-only box; it is what PassesDragsOn answers.
    bool passesDrags = false;
    void OnPointerDown(const tf::PointerEvent& e) override { Log("down", e); }
    void OnPointerUp(const tf::PointerEvent& e) override { Log(e.dragged ? "up(drag)" : "up", e); }
    void OnPointerClick(const tf::PointerEvent& e) override { Log("click", e); }
    bool PassesDragsOn() const override { return passesDrags; }

private:
    // Writes entries such as "down 1 @960": event, pointer id, x rounded to a whole number. The y
    // is left out, so these logs cannot tell apart two points that differ only in height.
    void Log(const char* what, const tf::PointerEvent& e) {
        events.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " @" + std::to_string(std::lround(e.position.x)));
    }
};

// The Image makes the object hittable and the FingerLog receives the events; both are needed. The
// log is returned by reference, so its address must not be outlived by the caller's use of it.
FingerLog& FingerButton(UiWorld& ui, tf::GameObject& parent, const std::string& name, tf::Vector2 position, tf::Vector2 size) {
    tf::GameObject& o = ui.Rect(parent, name, position, size);
    o.AddComponent<tf::Image>();
    return o.AddComponent<FingerLog>();
}

}  // namespace fingers

TEST_F(PointerRouting, EachFingerPressesAndReleasesWhatIsUnderItself) {
    using namespace fingers;
    using T = tf::InputEvent::Type;
    FingerLog& left = FingerButton(ui, canvas, "left", {-600, 0}, {200, 200});
    FingerLog& right = FingerButton(ui, canvas, "right", {600, 0}, {200, 200});
    const tf::Vector2 l = kCentre + tf::Vector2{-600, 0}, r = kCentre + tf::Vector2{600, 0};
    Finger(ui, T::PointerDown, kLeftThumb, l);
    ui.Frames();
    // The right thumb taps while the left one holds; the mouse, a pointer too, clicks as well.
    Finger(ui, T::PointerDown, kRightThumb, r);
    // The whole tap and the mouse click fall in one batch while finger 1 is still down, so
    // separate press state per pointer id is needed to keep the three apart.
    Finger(ui, T::PointerUp, kRightThumb, r);
    ui.Down(r);
    ui.Up(r);
    ui.Frames();
    EXPECT_EQ(left.events, Events{"down 1 @360"}) << "the left press is untouched by the right thumb";
    EXPECT_EQ(right.events, (Events{"down 2 @1560", "up 2 @1560", "click 2 @1560", "down 0 @1560", "up 0 @1560", "click 0 @1560"}));
    // pointerHeld follows the primary pointer. Finger 1 went down first, so the lifts of finger 2
    // and the mouse do not clear it.
    EXPECT_TRUE(ui.input().pointerHeld()) << "the left thumb is still down";
    Finger(ui, T::PointerUp, kLeftThumb, l);
    ui.Frames();
    EXPECT_EQ(left.events, (Events{"down 1 @360", "up 1 @360", "click 1 @360"}));
    EXPECT_FALSE(ui.input().pointerHeld());
}

TEST_F(PointerRouting, TheFirstFingerDownIsThePrimaryPointerUntilItLifts) {
    using namespace fingers;
    using T = tf::InputEvent::Type;
    // Three pointers go down before one Frames call; the order of the pushes makes finger 1 the
    // primary one.
    Finger(ui, T::PointerDown, kLeftThumb, {100, 100});
    Finger(ui, T::PointerDown, kRightThumb, {1800, 100});
    Finger(ui, T::PointerMove, kRightThumb, {1700, 200});
    ui.Down({900, 900});  // the mouse too is a pointer of its own
    ui.Frames();
    EXPECT_EQ(ui.input().pointerPosition(), (tf::Vector2{100, 100}));
    EXPECT_EQ(ui.input().PointerPosition(kRightThumb), (tf::Vector2{1700, 200}));
    EXPECT_EQ(ui.input().PointerPosition(tf::kMousePointer), (tf::Vector2{900, 900}));
    Finger(ui, T::PointerMove, kLeftThumb, {150, 120});
    // The up carries a position of its own, and {160, 130} rather than the last move's {150, 120}
    // is what remains as the primary position.
    Finger(ui, T::PointerUp, kLeftThumb, {160, 130});
    Finger(ui, T::PointerMove, kRightThumb, {1600, 300});
    ui.Frames();
    EXPECT_EQ(ui.input().pointerPosition(), (tf::Vector2{160, 130})) << "where the primary finger lifted";
    EXPECT_FALSE(ui.input().pointerHeld()) << "the right thumb did not become the primary one by staying";
    EXPECT_FALSE(ui.input().PointerPosition(kLeftThumb).has_value()) << "a finger exists while it is down";
    EXPECT_EQ(ui.input().PointerPosition(kRightThumb), (tf::Vector2{1600, 300}));
    // With the mouse and finger 2 lifted, no pointer is down. Finger 2 then becomes primary
    // through its new down, in the same batch, which it had not become by merely outlasting finger
    // 1.
    ui.Up({900, 900});
    Finger(ui, T::PointerUp, kRightThumb, {1600, 300});
    Finger(ui, T::PointerDown, kRightThumb, {50, 60});
    ui.Frames();
    EXPECT_EQ(ui.input().pointerPosition(), (tf::Vector2{50, 60})) << "the next finger down while none is is the primary one";
    EXPECT_TRUE(ui.input().pointerHeld());
}

TEST_F(PointerRouting, AMoveOrLiftOfAFingerThatIsNotDownGoesNowhere) {
    using namespace fingers;
    using T = tf::InputEvent::Type;
    FingerLog& button = FingerButton(ui, canvas, "button", {0, 0}, {200, 200});
    ui.Down(kCentre);
    ui.Frames();
    // Finger 5 never went down, so its move and lift must leave no trace: no event on the button,
    // no stored position, and the mouse stays the primary pointer.
    Finger(ui, T::PointerMove, 5, {10, 10});
    Finger(ui, T::PointerUp, 5, {10, 10});
    ui.Frames();
    EXPECT_EQ(button.events, Events{"down 0 @960"}) << "a stray finger 5 takes nobody's press";
    EXPECT_EQ(ui.input().pointerPosition(), kCentre);
    EXPECT_FALSE(ui.input().PointerPosition(5).has_value());
}

// One path of a press and whether it still ends in a click. An empty path means that down is
// followed directly by up.
struct TravelCase {
    const char* name;
    std::vector<tf::Vector2> path;  ///< moves from the press, screen points off the button's centre
    bool clicks;
};
void PrintTo(const TravelCase& c, std::ostream* os) { *os << c.name; }

class PressTravel : public PointerRouting, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(PressTravel, APressThatTravelsPastTheThresholdIsADragNotAClick) {
    using namespace fingers;
    using T = tf::InputEvent::Type;
    // The paths below are built around a threshold of 10, so the test stops here if the default
    // differs.
    ASSERT_EQ(ui.events().dragThreshold(), 10);
    FingerLog& button = FingerButton(ui, canvas, "button", {0, 0}, {400, 400});
    Finger(ui, T::PointerDown, kLeftThumb, kCentre);
    ui.Frames();
    // Runs frames after each step, so every point of the path is seen before the next one arrives.
    for (const tf::Vector2 step : GetParam().path) {
        Finger(ui, T::PointerMove, kLeftThumb, kCentre + step);
        ui.Frames();
    }
    // The up returns to where the down was, leaving no net distance. A press that once went too
    // far must therefore stay a drag after coming back.
    Finger(ui, T::PointerUp, kLeftThumb, kCentre);  // released back over the button
    ui.Frames();
    // Guards the access to events[1] below.
    ASSERT_GE(button.events.size(), 2u);
    EXPECT_EQ(button.events[1], GetParam().clicks ? "up 1 @960" : "up(drag) 1 @960");
    EXPECT_EQ(button.events.size(), GetParam().clicks ? 3u : 2u) << "a click follows only a press that stayed";
}

// Distance counts from the press, not between steps or summed: {6, 0} to {-6, 8} is a step of
// about 14, yet both points are within 10 of the press. Exactly 10 still clicks, as {-6, 8} shows,
// while {8, 6.1} is about 10.06 away and drags. The last path leaves the button, whose half width
// is 200, and returns.
INSTANTIATE_TEST_SUITE_P(Paths, PressTravel,
                         ::testing::Values(TravelCase{"still", {}, true},
                                           TravelCase{"jitterWithinTheThreshold", {{6, 0}, {-6, 8}, {0, 10}}, true},
                                           TravelCase{"justPastIt", {{8, 6.1f}}, false},
                                           TravelCase{"slidOffAndBack", {{150, 0}, {300, 0}, {150, 0}, {0, 0}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRouting, TheDragThresholdComesFromTheSettingsComponentWhileItIsEnabled) {
    using namespace fingers;
    using T = tf::InputEvent::Type;
    tf::GameObject& settingsObject = ui.Canvas("EventSystem");
    auto& settings = settingsObject.AddComponent<tf::EventSystemSettings>();
    FingerLog& button = FingerButton(ui, canvas, "button", {0, 0}, {400, 400});
    // The value is changed while the component is disabled and is expected to be in force once it
    // is enabled again.
    settings.SetEnabled(false);
    settings.dragThreshold = 40;
    settings.SetEnabled(true);
    EXPECT_EQ(ui.events().dragThreshold(), 40);
    Finger(ui, T::PointerDown, kLeftThumb, kCentre);
    // 30 points lies between the default of 10 and the new 40, so the click below depends on the
    // setting having taken effect.
    Finger(ui, T::PointerMove, kLeftThumb, kCentre + tf::Vector2{30, 0});
    Finger(ui, T::PointerUp, kLeftThumb, kCentre + tf::Vector2{30, 0});
    ui.Frames();
    EXPECT_EQ(button.events.back(), "click 1 @990") << "30 points is still a tap at 40";
    // Disabling the component brings back the default rather than keeping 40.
    settings.SetEnabled(false);
    EXPECT_EQ(ui.events().dragThreshold(), tf::EventSystem::kDefaultDragThreshold);
}

TEST_F(PointerRouting, ADragThatStartsOnATapOnlyBoxIsHandedToWhatLiesBeneath) {
    using namespace fingers;
    using T = tf::InputEvent::Type;
    // Fills the screen on the lower canvas and is no parent of the box, so it can receive the
    // press only by the box passing it on.
    FingerLog& stick = FingerButton(ui, canvas, "stick", {0, 0}, {1920, 1080});
    tf::GameObject& overlay = ui.Canvas("Overlay", 5);
    FingerLog& box = FingerButton(ui, overlay, "box", {0, 0}, {400, 200});
    box.passesDrags = true;
    // A tap stays the box's.
    Finger(ui, T::PointerDown, kLeftThumb, kCentre);
    Finger(ui, T::PointerUp, kLeftThumb, kCentre);
    ui.Frames();
    EXPECT_EQ(box.events, (Events{"down 1 @960", "up 1 @960", "click 1 @960"}));
    EXPECT_TRUE(stick.events.empty());
    box.events.clear();
    // A drag leaves the box at the move that makes it one; the stick gets the press as from its start.
    Finger(ui, T::PointerDown, kLeftThumb, kCentre);
    ui.Frames();
    // 40 points is past the threshold but still over the box, which ends 200 points from its
    // centre. The handover is thus caused by the drag, not by leaving the box.
    Finger(ui, T::PointerMove, kLeftThumb, kCentre + tf::Vector2{40, 0});
    ui.Frames();
    // The box is closed with an up marked as a drag, at the point of the move, so it does not
    // remain pressed and gets no click.
    EXPECT_EQ(box.events, (Events{"down 1 @960", "up(drag) 1 @1000"}));
    EXPECT_EQ(stick.events, Events{"down 1 @960"}) << "down where the press began";
    Finger(ui, T::PointerMove, kLeftThumb, kCentre + tf::Vector2{300, 0});
    Finger(ui, T::PointerUp, kLeftThumb, kCentre + tf::Vector2{300, 0});
    ui.Frames();
    EXPECT_EQ(box.events.size(), 2u) << "no click on the box";
    // The stick's up is also marked as a drag, since the travel counts from the original press:
    // 1260 - 960 is 300 points.
    EXPECT_EQ(stick.events, (Events{"down 1 @960", "up(drag) 1 @1260"}));
}

TEST_F(PointerRouting, ADragOnAnOrdinaryButtonStaysItsOwn) {
    using namespace fingers;
    using T = tf::InputEvent::Type;
    FingerLog& below = FingerButton(ui, canvas, "below", {0, 0}, {1920, 1080});
    tf::GameObject& overlay = ui.Canvas("Overlay", 5);
    // passesDrags keeps its default of false, the one difference in setup from the box of the
    // previous test.
    FingerLog& button = FingerButton(ui, overlay, "button", {0, 0}, {400, 200});
    Finger(ui, T::PointerDown, kLeftThumb, kCentre);
    Finger(ui, T::PointerMove, kLeftThumb, kCentre + tf::Vector2{300, 0});
    Finger(ui, T::PointerUp, kLeftThumb, kCentre + tf::Vector2{300, 0});
    ui.Frames();
    // The up at x 1260 is beyond the button's right edge at 1160 and over "below", yet the button
    // that got the down also gets the up.
    EXPECT_EQ(button.events, (Events{"down 1 @960", "up(drag) 1 @1260"}));
    EXPECT_TRUE(below.events.empty());
}

}  // namespace
}  // namespace tf::test
