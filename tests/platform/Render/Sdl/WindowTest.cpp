// The window's touch input on SDL's dummy video driver (no display needed): finger events put
// through SDL's own event queue reach the engine as pointers of their own, each pressing what
// lies under it, beside the mouse.
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "Platform/Render/Sdl/Window.h"
#include "support/UiWorld.h"

namespace tf::test {
namespace {

constexpr SDL_TouchID kScreen = 7;

class WindowTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = std::make_unique<tf::Window>(tf::WindowOptions{640, 360}, ui.input(), ui.screen());
        ui.world().RemoveSystem(ui.events());  // the window's events first, then their routing
        ui.world().AddSystem(*window);
        ui.world().AddSystem(ui.events());
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
    }
    void TearDown() override {
        ui.world().RemoveSystem(*window);
        window.reset();
    }
    /// A finger event as a touch screen sends it: x and y 0..1 across the window from its top-left.
    static void Push(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = kScreen;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    UiWorld ui;
    std::unique_ptr<tf::Window> window;
    tf::GameObject& canvas = ui.Canvas("Canvas");
    // The canvas is 1920x1080 whatever the window's pixels: left and right thirds, mid-height.
    PointerLog& left = ui.Button(canvas, "left", {-640, 0}, {300, 300});
    PointerLog& right = ui.Button(canvas, "right", {640, 0}, {300, 300});
};

TEST_F(WindowTouchTest, TwoFingersAreTwoPointersEachPressingWhatIsUnderIt) {
    // SDL's finger ids are the device's own: large, and not where the engine's ids start.
    constexpr SDL_FingerID kThumb = 90001, kOtherThumb = 4;
    Push(SDL_FINGERDOWN, kThumb, 1.0f / 6, 0.5f);
    ui.Frames();
    ASSERT_EQ(left.events, std::vector<std::string>{"down"});
    Push(SDL_FINGERMOTION, kThumb, 1.0f / 6 + 0.002f, 0.5f);  // a thumb rests, moving a little
    Push(SDL_FINGERDOWN, kOtherThumb, 5.0f / 6, 0.5f);
    Push(SDL_FINGERUP, kOtherThumb, 5.0f / 6, 0.5f);
    ui.Frames();
    EXPECT_EQ(right.events, (std::vector<std::string>{"down", "up", "click"})) << "the second finger is not dropped";
    EXPECT_EQ(left.events, std::vector<std::string>{"down"}) << "and takes nothing from the first";
    ASSERT_TRUE(ui.input().PointerPosition(1).has_value()) << "the first finger is pointer 1";
    EXPECT_NEAR(ui.input().PointerPosition(1)->x, 320 + 3.84f, 0.01f);
    EXPECT_NEAR(ui.input().pointerPosition().x, 320 + 3.84f, 0.01f) << "and the primary one";
    EXPECT_FALSE(ui.input().PointerPosition(2).has_value()) << "the second has lifted";
    Push(SDL_FINGERUP, kThumb, 1.0f / 6, 0.5f);
    ui.Frames();
    EXPECT_EQ(left.events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(ui.input().pointerHeld());
}

TEST_F(WindowTouchTest, AFingerIdIsUsedAgainOnceItsFingerLifts) {
    Push(SDL_FINGERDOWN, 500, 1.0f / 6, 0.5f);
    Push(SDL_FINGERDOWN, 600, 5.0f / 6, 0.5f);
    ui.Frames();
    EXPECT_TRUE(ui.input().PointerDown(1));
    EXPECT_TRUE(ui.input().PointerDown(2));
    Push(SDL_FINGERUP, 500, 1.0f / 6, 0.5f);
    Push(SDL_FINGERDOWN, 700, 1.0f / 6, 0.5f);  // a new finger takes the lowest free id
    Push(SDL_FINGERMOTION, 800, 0.5f, 0.5f);    // one the window never saw go down is left alone
    ui.Frames();
    EXPECT_TRUE(ui.input().PointerDown(1));
    EXPECT_TRUE(ui.input().PointerDown(2));
    EXPECT_FALSE(ui.input().PointerDown(3));
    EXPECT_EQ(left.events, (std::vector<std::string>{"down", "up", "click", "down"}));
}

}  // namespace
}  // namespace tf::test
