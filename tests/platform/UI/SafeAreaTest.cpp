// The safe area: insets in window points become a rectangle of the canvas; below a SafeArea
// every rectangle, however deep and whatever its anchors, lies inside it and is hit there;
// a backdrop reaches the screen's edges again.
#include <gtest/gtest.h>

#include "Platform/UI/SafeArea.h"
#include "Platform/UI/UITree.h"
#include "support/UiWorld.h"

namespace {

bool Inside(const tf::Rect& inner, const tf::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
}

TEST(SafeRectTest, InsetsInPointsBecomeCanvasUnits) {
    struct Case {
        int w, h;
        float pixelsPerPoint;
        tf::SafeAreaInsets insets;
        tf::Rect safe;
    };
    const Case cases[] = {
        {2400, 1080, 1, {}, {0, 0, 2400, 1080}},                          // a window: all of it
        {2400, 1080, 1, {132, 0, 100, 63}, {132, 63, 2168, 1017}},        // y up: the bottom inset lifts the floor
        {1280, 720, 1, {64, 32, 0, 0}, {96, 0, 1824, 1032}},              // 1.5 canvas units per point
        {2400, 1080, 2.625f, {40, 0, 40, 24}, {105, 63, 2190, 1017}},     // a phone: points are 2.625 pixels
        {800, 450, 1, {500, 0, 500, 0}, {960, 0, 0, 1080}},               // insets that cross meet in the middle
        {1920, 1080, 1, {-50, 0, 0, 0}, {0, 0, 1920, 1080}},              // a negative inset is none
    };
    for (const Case& c : cases) {
        tf::UIScreen s;
        s.SetPixelSize(c.w, c.h);
        s.SetPixelsPerPoint(c.pixelsPerPoint);
        s.SetSafeAreaInsets(c.insets);
        const tf::Rect r = s.SafeRect();
        EXPECT_NEAR(r.x, c.safe.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.safe.y, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.safe.width, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.safe.height, 0.01f) << c.w << "x" << c.h;
    }
}

class SafeAreaLayoutTest : public ::testing::Test {
protected:
    SafeAreaLayoutTest() : ui(2400, 1080), canvas(ui.Canvas("PlayUI")) {
        canvas.AddComponent<tf::SafeArea>();
        ui.screen().SetSafeAreaInsets({132, 20, 100, 63});
    }
    tf::RectTransform& Corner(tf::GameObject& parent, const std::string& name, tf::Vector2 corner, tf::Vector2 size) {
        tf::GameObject& o = ui.Rect(parent, name, {0, 0}, size);
        auto* rt = o.GetComponent<tf::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = corner;
        return *rt;
    }
    tf::Rect ScreenRectOf(const tf::RectTransform& rt) { return rt.screenBox()->ScreenRect(); }

    tf::test::UiWorld ui;
    tf::GameObject& canvas;
};

TEST_F(SafeAreaLayoutTest, RectanglesAnchoredAtEveryCornerAndEdgeKeepInside) {
    const tf::Rect safe = ui.screen().SafeRect();
    for (float x : {0.0f, 0.5f, 1.0f})
        for (float y : {0.0f, 0.5f, 1.0f}) {
            tf::RectTransform& rt = Corner(canvas, "w", {x, y}, {124, 124});
            const tf::Rect r = ScreenRectOf(rt);
            EXPECT_TRUE(Inside(r, safe)) << "anchored at " << x << "," << y;
            // Flush with the safe edge it hangs on, not merely somewhere inside.
            if (x == 0) {
                EXPECT_NEAR(r.x, safe.x, 0.01f);
            }
            if (x == 1) {
                EXPECT_NEAR(r.xMax(), safe.xMax(), 0.01f);
            }
            if (y == 0) {
                EXPECT_NEAR(r.y, safe.y, 0.01f);
            }
            if (y == 1) {
                EXPECT_NEAR(r.yMax(), safe.yMax(), 0.01f);
            }
        }
}

TEST_F(SafeAreaLayoutTest, AButtonHungDeepBelowAPanelIsInsideAndIsHitThere) {
    // A panel stretched over its parent, a bar in its top-right corner, a button in the
    // bar's corner: added later by anyone, kept inside by where it hangs.
    tf::GameObject& panel = ui.Rect(canvas, "panel", {0, 0}, {0, 0});
    auto* p = panel.GetComponent<tf::RectTransform>();
    p->anchorMin = {0, 0};
    p->anchorMax = {1, 1};
    tf::RectTransform& bar = Corner(panel, "bar", {1, 1}, {600, 136});
    tf::test::PointerLog& button = ui.Button(bar.gameObject(), "pause", {0, 0}, {124, 124});
    auto* b = button.gameObject().GetComponent<tf::RectTransform>();
    b->anchorMin = b->anchorMax = b->pivot = {1, 1};
    const tf::Rect r = ScreenRectOf(*b);
    EXPECT_TRUE(Inside(r, ui.screen().SafeRect()));
    EXPECT_NEAR(r.xMax(), 2400 - 100, 0.01f);
    EXPECT_NEAR(r.yMax(), 1080 - 20, 0.01f);

    ui.Frames(1);
    ui.Down({r.x + 4, r.y + 4});
    ui.Up({r.x + 4, r.y + 4});
    ui.Frames(2);
    EXPECT_EQ(button.events, (std::vector<std::string>{"down", "up", "click"})) << "hit where it is drawn";
}

TEST_F(SafeAreaLayoutTest, ABackdropStillCoversTheWholeScreenAndItsChildrenCanStepBackIn) {
    tf::GameObject& page = ui.Rect(canvas, "page", {0, 0}, {0, 0});
    auto* p = page.GetComponent<tf::RectTransform>();
    p->anchorMin = {0, 0};
    p->anchorMax = {1, 1};
    tf::GameObject& cover = ui.Rect(page, "bg", {0, 0}, {0, 0});
    auto* c = cover.GetComponent<tf::RectTransform>();
    c->anchorMin = {0, 0};
    c->anchorMax = {1, 1};
    cover.AddComponent<tf::IgnoreSafeArea>();
    const tf::Rect all = ScreenRectOf(*c);
    EXPECT_NEAR(all.x, 0, 0.01f);
    EXPECT_NEAR(all.y, 0, 0.01f);
    EXPECT_NEAR(all.width, 2400, 0.01f);
    EXPECT_NEAR(all.height, 1080, 0.01f);

    cover.AddComponent<tf::SafeArea>();  // a dimmed panel whose buttons go back inside
    tf::RectTransform& ok = Corner(cover, "ok", {0, 0}, {124, 124});
    EXPECT_TRUE(Inside(ScreenRectOf(ok), ui.screen().SafeRect()));
    EXPECT_NEAR(ScreenRectOf(ok).x, 132, 0.01f);
}

TEST_F(SafeAreaLayoutTest, WithoutInsetsNothingMoves) {
    ui.screen().SetSafeAreaInsets({});
    tf::RectTransform& rt = Corner(canvas, "w", {0, 1}, {124, 124});
    EXPECT_EQ(ScreenRectOf(rt), (tf::Rect{0, 1080 - 124, 124, 124}));
}

}  // namespace
