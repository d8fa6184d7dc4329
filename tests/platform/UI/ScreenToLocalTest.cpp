// Layout and screen points: anchors, pivots, sizes and scales place rectangles; a screen
// point converts to a rectangle's local coordinates (relative to its pivot) through them;
// the canvas fits the 1920x1080 reference into any screen without distortion.
#include "support/UiWorld.h"

namespace tf::test {
namespace {

// The scale is the smaller of width / 1920 and height / 1080, so the whole reference fits and the
// canvas gains units on the other axis. For 1024x768 that is the smaller of 0.533 and 0.711, and
// the height becomes 768 / 0.533 = 1440.
TEST(CanvasScaler, FitsTheReferenceWithoutDistortion) {
    tf::UIScreen s;
    s.SetPixelSize(1280, 720);
    EXPECT_FLOAT_EQ(s.scale(), 2.0f / 3);
    EXPECT_EQ(s.canvasSize(), (tf::Vector2{1920, 1080}));
    s.SetPixelSize(2400, 1080);  // wider than 16:9: the canvas grows sideways
    EXPECT_FLOAT_EQ(s.scale(), 1);
    EXPECT_EQ(s.canvasSize(), (tf::Vector2{2400, 1080}));
    s.SetPixelSize(1024, 768);  // 4:3: it grows upwards
    EXPECT_FLOAT_EQ(s.scale(), 1024.0f / 1920);
    EXPECT_NEAR(s.canvasSize().y, 1440, 1e-3);
    EXPECT_EQ(s.PixelToScreen({0, 768}), (tf::Vector2{0, 0})) << "pixels are y down, screen points y up";
    EXPECT_EQ(s.ScreenToPixel(s.PixelToScreen({100, 200})), (tf::Vector2{100, 200}));
}

// The tests on this fixture run no frames, so a placement has to follow from the fields as they
// stand when it is read.
class LayoutTest : public ::testing::Test {
protected:
    UiWorld ui;
    tf::GameObject& canvas = ui.Canvas("Canvas");
};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    tf::GameObject& panel = ui.Rect(canvas, "panel", {0, 0}, {0, 0});
    auto* rt = panel.GetComponent<tf::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0.5f, 1};  // the left half, stretched
    // Added to the 960x1080 that the anchors span, which gives 860x980.
    rt->sizeDelta = {-100, -100};
    rt->pivot = {0, 1};
    const auto box = rt->screenBox();
    ASSERT_TRUE(box);
    // The size shrinks around the pivot, which stays on the anchors' top-left corner.
    EXPECT_EQ(box->ScreenRect(), (tf::Rect{0, 100, 860, 980}));
    EXPECT_EQ(box->origin, (tf::Vector2{0, 1080}));
    tf::Vector2 local;
    ASSERT_TRUE(tf::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {60, 1000}, local));
    // Measured from the pivot at (0, 1080): 60 - 0 across and 1000 - 1080 up.
    EXPECT_EQ(local, (tf::Vector2{60, -80}));
}

TEST_F(LayoutTest, ScaleOfParentsAppliesToChildren) {
    tf::GameObject& parent = ui.Rect(canvas, "parent", {100, 0}, {400, 400});
    parent.SetLocalScale({2, 2, 1});
    tf::GameObject& child = ui.Rect(parent, "child", {50, 25}, {10, 10});
    auto* rt = child.GetComponent<tf::RectTransform>();
    const auto box = rt->screenBox();
    ASSERT_TRUE(box);
    // The parent's pivot is at (1060, 540), and its scale of 2 doubles the child's offset of (50,
    // 25) to (100, 50).
    EXPECT_EQ(box->origin, (tf::Vector2{960 + 100 + 100, 540 + 50}));
    tf::Vector2 local;
    ASSERT_TRUE(tf::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {1160 + 8, 590 - 4}, local));
    EXPECT_EQ(local, (tf::Vector2{4, -2})) << "local units of the scaled rectangle";
    // The child is 10 wide but covers 20 on screen, so its edge lies 10 from the pivot, between
    // the two points tested.
    EXPECT_TRUE(tf::RectTransformUtility::RectangleContainsScreenPoint(*rt, {1160 + 9, 590}));
    EXPECT_FALSE(tf::RectTransformUtility::RectangleContainsScreenPoint(*rt, {1160 + 11, 590}));
}

TEST_F(LayoutTest, ThePlacementFollowsTheScreenSize) {
    tf::GameObject& corner = ui.Rect(canvas, "corner", {-20, -20}, {100, 50});
    auto* rt = corner.GetComponent<tf::RectTransform>();
    // With anchors and pivot in the corner, the offset of -20 counts from the canvas's right and
    // top edges: 2400 - 20 = 2380 and 1080 - 20 = 1060.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};  // top-right corner
    ui.screen().SetPixelSize(2400, 1080);
    EXPECT_EQ(rt->screenBox()->origin, (tf::Vector2{2380, 1060}));
    ui.screen().SetPixelSize(1280, 720);
    EXPECT_EQ(rt->screenBox()->origin, (tf::Vector2{1900, 1060})) << "canvas units stay 1920x1080 at 16:9";
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionAgree) {
    tf::GameObject& head = ui.Rect(canvas, "head", {0, 0}, {200, 200});
    tf::GameObject& colour = ui.Rect(head, "color_all", {0, 0}, {100, 100});
    auto* rt = colour.GetComponent<tf::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};  // anchored at the parent's lower-left corner
    rt->anchoredPosition = {10, 10};
    // The parent's lower-left corner is at (-100, -100) from its central pivot, so the local
    // position is the anchored one minus 100 on both axes: 10 gives -90. In reverse, -20 gives 80
    // and -77 gives 23.
    EXPECT_EQ(rt->localPosition(), (tf::Vector2{-90, -90})) << "local positions are from the parent's pivot";
    rt->SetLocalPosition({-20, -60});
    EXPECT_EQ(rt->anchoredPosition, (tf::Vector2{80, 40}));
    colour.SetLocalPosition({0, -77, 0});  // set on the object, as behaviours may
    EXPECT_EQ(rt->localPosition(), (tf::Vector2{0, -77}));
    EXPECT_EQ(rt->anchoredPosition, (tf::Vector2{100, 23}));
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsKeepsAStretch) {
    tf::GameObject& content = ui.Rect(canvas, "content", {0, 0}, {0, 0});
    auto* rt = content.GetComponent<tf::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    // sizeDelta holds the size beyond what the anchors span. Vertically the anchors meet, so it is
    // the full 300; horizontally they span 1920, so a width of 1000 needs 1000 - 1920 = -920.
    rt->SetSizeWithCurrentAnchors(tf::Axis::Vertical, 300);
    rt->SetSizeWithCurrentAnchors(tf::Axis::Horizontal, 1000);
    EXPECT_EQ(rt->rect().height, 300);
    EXPECT_EQ(rt->rect().width, 1000);
    EXPECT_EQ(rt->sizeDelta, (tf::Vector2{-920, 300}));
}

TEST(LayoutOutsideACanvas, HasNoPlacement) {
    UiWorld ui;
    // A root with no canvas above it, so there is nothing to place the rectangle against.
    tf::GameObject& loose = ui.world().scenes().front()->CreateRoot("loose");
    auto& rt = loose.AddComponent<tf::RectTransform>();
    // Values that would reveal a write: on failure the out parameter has to stay as the caller
    // left it.
    tf::Vector2 local{7, 7};
    EXPECT_FALSE(tf::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {1, 1}, local));
    EXPECT_EQ(local, (tf::Vector2{7, 7}));
}

}  // namespace
}  // namespace tf::test
