// SDL's game controllers as pad events, driven by SDL's virtual joystick (no device and no
// display needed): opened at start and when plugged in, closed when pulled out, A, B, the
// d-pad and the left stick read with y turned up.
#include <SDL.h>

#include <memory>

#include "Platform/Input/Input.h"
#include "Platform/Render/Sdl/Gamepads.h"
#include "support/EngineAccess.h"
#include <gtest/gtest.h>

namespace tf::test {
namespace {

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        Flush();
    }
    void TearDown() override {
        pads.reset();
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        Flush();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    static void Flush() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
    }
    /// Plugs in a virtual controller; its device index.
    int Plug() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    SDL_Joystick* Opened(int index) const { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
    /// SDL's events through the pads, then the input step; how many were controller events.
    int Pump() {
        int handled = 0;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handled += pads->Handle(e) ? 1 : 0;
        tf::test::EngineAccess::RunInputStep(input);
        return handled;
    }

    tf::Input input;
    std::unique_ptr<tf::Gamepads> pads;
};

TEST_F(GamepadsTest, APadPluggedInBeforeStartIsOpenedOnce) {
    const int index = Plug();
    pads = std::make_unique<tf::Gamepads>(input);
    Pump();  // SDL's own device-added event for it must not open it twice
    EXPECT_EQ(pads->openCount(), 1);
    EXPECT_EQ(input.padCount(), 1);
    EXPECT_NE(Opened(index), nullptr);
}

TEST_F(GamepadsTest, ButtonsDpadAndStickReachTheInput) {
    pads = std::make_unique<tf::Gamepads>(input);
    const int index = Plug();
    Pump();
    ASSERT_EQ(input.padCount(), 1) << "plugged in while running";
    SDL_Joystick* j = Opened(index);
    ASSERT_NE(j, nullptr);

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully up
    Pump();
    EXPECT_TRUE(input.GetConfirmDown());
    EXPECT_FALSE(input.GetBackDown());
    EXPECT_NEAR(input.moveVector().x, 0, 1e-5);
    EXPECT_NEAR(input.moveVector().y, 1, 1e-5) << "SDL's y points down, the move vector's up";

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.6 * 32767));
    Pump();
    EXPECT_FALSE(input.GetConfirmDown()) << "A is still held";
    EXPECT_TRUE(input.GetBackDown());
    EXPECT_NEAR(input.moveVector().x, 0.5f, 1e-4);
    EXPECT_NEAR(input.moveVector().y, 0, 1e-5);

    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // not read
    Pump();
    EXPECT_EQ(input.moveVector(), (tf::Vector2{-1, 0}));
}

TEST_F(GamepadsTest, PullingOutClosesThePadAndStopsIt) {
    pads = std::make_unique<tf::Gamepads>(input);
    const int index = Plug();
    Pump();
    SDL_JoystickSetVirtualButton(Opened(index), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    Pump();
    ASSERT_EQ(input.moveVector(), (tf::Vector2{1, 0}));

    SDL_JoystickDetachVirtual(index);
    Pump();
    EXPECT_EQ(pads->openCount(), 0);
    EXPECT_EQ(input.padCount(), 0);
    EXPECT_EQ(input.moveVector(), (tf::Vector2{0, 0}));

    Plug();
    Pump();
    EXPECT_EQ(input.padCount(), 1) << "plugged in again";
}

TEST_F(GamepadsTest, OtherEventsAreLeftToTheWindow) {
    pads = std::make_unique<tf::Gamepads>(input);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads->Handle(key));
    SDL_Event stray{};  // a button of a controller that was never opened
    stray.type = SDL_CONTROLLERBUTTONDOWN;
    stray.cbutton.which = 4242;
    stray.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(pads->Handle(stray));
    Pump();
    EXPECT_FALSE(input.GetConfirmDown());
}

}  // namespace
}  // namespace tf::test
