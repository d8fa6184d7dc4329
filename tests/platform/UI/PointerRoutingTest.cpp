// Pointer routing: down to the topmost graphic's behaviour, up to the object that got the
// down wherever it is released, click only when released over that same object; groups that
// do not block let presses through, non-interactable ones swallow them.
#include "support/UiWorld.h"

namespace tf::test {
namespace {

using Events = std::vector<std::string>;
// Middle of the 1920x1080 canvas, where a rectangle placed at {0, 0} is centred.
const tf::Vector2 kCentre{960, 540};

class PointerRouting : public ::testing::Test {
protected:
    // Has to be declared before canvas, whose initialiser uses it.
    UiWorld ui;
    tf::GameObject& canvas = ui.Canvas("Canvas");
};

TEST_F(PointerRouting, APressAndReleaseOnTheSameObjectIsDownUpClick) {
    // Spans 860 to 1060 across and 490 to 590 up, so the release at (1050, 580) is 10 units inside
    // on both axes.
    PointerLog& button = ui.Button(canvas, "button", {0, 0}, {200, 100});
    ui.Down(kCentre);
    ui.Frames();
    EXPECT_EQ(button.events, Events{"down"});
    EXPECT_TRUE(ui.input().pointerHeld());
    ui.Up(kCentre + tf::Vector2{90, 40});  // still inside
    ui.Frames();
    EXPECT_EQ(button.events, (Events{"down", "up", "click"}));
    EXPECT_FALSE(ui.input().pointerHeld());
}

TEST_F(PointerRouting, AReleaseElsewhereStillGoesToThePressedObjectButIsNoClick) {
    PointerLog& button = ui.Button(canvas, "button", {0, 0}, {200, 100});
    // Spans 1360 to 1560 across, so the release at 1460 hits its middle. It still gets no up,
    // because it did not get the down.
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
    PointerLog& top = ui.Button(overlay, "top", {150, 0}, {100, 100});
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_EQ(above.events, (Events{"down", "up", "click"}));
    EXPECT_TRUE(below.events.empty());
    // At x 1110 the press is inside below (760 to 1160) and outside above (910 to 1010), so only
    // the overlay stands between it and below.
    ui.Down(kCentre + tf::Vector2{150, 0});
    ui.Up(kCentre + tf::Vector2{150, 0});
    ui.Frames();
    EXPECT_EQ(top.events, (Events{"down", "up", "click"})) << "a canvas with a higher order is hit first";
    EXPECT_TRUE(below.events.empty());
}

TEST_F(PointerRouting, APressOnAPlainImageGoesToTheNearestBehaviourAboveIt) {
    PointerLog& head = ui.Button(canvas, "head", {0, 0}, {300, 300});
    // The picture has a graphic but no behaviour to take the events, so the press climbs the
    // parents to head.
    tf::GameObject& picture = ui.Rect(head.gameObject(), "picture", {0, 0}, {100, 100});
    picture.AddComponent<tf::Image>();
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_EQ(head.events, (Events{"down", "up", "click"}));
}

struct GroupCase {
    const char* name;
    // A group that does not block is passed over by the hit test, whatever interactable says. One
    // that blocks but is not interactable still takes the hit and hands it to nobody.
    bool blocks, interactable;
    bool coverGetsIt, buttonBelowGetsIt;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }


// WithParamInterface adds only the parameter, as PointerRouting already derives from Test;
// TestWithParam would bring in a second Test base.
class GroupRouting : public PointerRouting, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupRouting, AGroupDecidesWhetherPressesPassOrStop) {
    const GroupCase& c = GetParam();
    PointerLog& below = ui.Button(canvas, "below", {0, 0}, {200, 200});
    tf::GameObject& cover = ui.Rect(canvas, "cover", {0, 0}, {400, 400});
    // The group sits on the parent and governs the button under it in the hierarchy. The object
    // below is a sibling of cover and so outside the group.
    auto& group = cover.AddComponent<tf::CanvasGroup>();
    group.blocksRaycasts = c.blocks;
    group.interactable = c.interactable;
    PointerLog& coverButton = ui.Button(cover, "coverButton", {0, 0}, {400, 400});
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_EQ(!coverButton.events.empty(), c.coverGetsIt);
    EXPECT_EQ(!below.events.empty(), c.buttonBelowGetsIt);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupRouting,
                         ::testing::Values(GroupCase{"blocking", true, true, true, false},
                                           GroupCase{"passThrough", false, true, false, true},
                                           GroupCase{"notInteractable", true, false, false, false},
                                           GroupCase{"neither", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRouting, ATransparentGroupStillCatchesPressesWhileItBlocks) {
    PointerLog& below = ui.Button(canvas, "below", {0, 0}, {200, 200});
    tf::GameObject& cover = ui.Rect(canvas, "cover", {0, 0}, {400, 400});
    // Zero alpha does not lift the block: the image covers below completely, and the press ends
    // there although nothing handles it.
    cover.AddComponent<tf::CanvasGroup>().alpha = 0;
    cover.AddComponent<tf::Image>();
    ui.Down(kCentre);
    ui.Up(kCentre);
    ui.Frames();
    EXPECT_TRUE(below.events.empty());
}

TEST_F(PointerRouting, AnInactiveOrNonTargetGraphicIsNotHit) {
    PointerLog& below = ui.Button(canvas, "below", {0, 0}, {200, 200});
    // Created after below, so it would take the press if it were active. The label comes later
    // still and has to be skipped because of its raycastTarget.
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
    // The button has had its down, so the later up is due to an object that no longer exists. Its
    // log goes with it, which is why only the pointer state is checked afterwards.
    ui.world().Destroy(button.gameObject());
    ui.Frames();  // destroyed at the end of this frame
    ui.Up(kCentre);
    EXPECT_NO_FATAL_FAILURE(ui.Frames());
    EXPECT_FALSE(ui.input().pointerHeld());
}

// Events are routed one by one; looking only at the pointer's state at the end of the frame would
// lose the click on a. The second down has no up, so b is left pressed.
TEST_F(PointerRouting, DownAndUpInOneFrameKeepTheirOrder) {
    PointerLog& a = ui.Button(canvas, "a", {-300, 0}, {200, 200});
    PointerLog& b = ui.Button(canvas, "b", {300, 0}, {200, 200});
    ui.Down(kCentre + tf::Vector2{-300, 0});
    ui.Up(kCentre + tf::Vector2{-300, 0});
    ui.Down(kCentre + tf::Vector2{300, 0});
    ui.Frames();
    EXPECT_EQ(a.events, (Events{"down", "up", "click"}));
    EXPECT_EQ(b.events, Events{"down"});
}

}  // namespace
}  // namespace tf::test
