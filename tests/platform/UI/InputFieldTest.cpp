// An input field being edited keeps confirm (Space, Return, a pad's A) from whatever lies
// behind it, and leaves back alone.
#include "Platform/UI/InputField.h"
#include "support/UiWorld.h"

namespace tf::test {
namespace {

using PT = tf::PadEvent::Type;
using KT = tf::InputEvent::Type;
using K = tf::Key;
using B = tf::PadButton;

TEST(InputFieldTest, KeepsConfirmWhileEditedAndLeavesBackAlone) {
    UiWorld ui;
    tf::GameObject& canvas = ui.Canvas("Canvas");
    tf::GameObject& box = ui.Rect(canvas, "name", {0, 0}, {400, 80});
    box.AddComponent<tf::Image>();
    auto& field = box.AddComponent<tf::InputField>();
    tf::Input& input = ui.input();
    // The pad is plugged in first; the A and B presses below come from this same pad 0.
    input.Push(tf::PadEvent::Plug(PT::Added, 0));
    ui.Down({960, 540});
    ui.Up({960, 540});
    ui.Frames();
    ASSERT_TRUE(field.isFocused());

    // The key press and the typed character are separate events: Space would count as confirm,
    // while the Text event carries the space expected in field.text.
    input.Push(tf::InputEvent::KeyPress(KT::KeyDown, K::Space));
    input.Push(tf::InputEvent::Typed(KT::Text, " "));
    input.Push(tf::PadEvent::Press(PT::ButtonDown, 0, B::A));
    // B arrives together with A, so the checks below show that confirm alone is held back, not the
    // whole pad.
    input.Push(tf::PadEvent::Press(PT::ButtonDown, 0, B::B));
    ui.Frames();
    EXPECT_FALSE(input.GetConfirmDown()) << "Space and A while typing";
    EXPECT_TRUE(input.GetBackDown()) << "back is not the field's";
    EXPECT_EQ(field.text, " ");

    input.Push(tf::InputEvent::KeyPress(KT::KeyDown, K::Return));  // ends the editing at once
    ui.Frames();
    // Focus is already gone when confirm is read, so being unfocused does not by itself release
    // the Return that caused it.
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(input.GetConfirmDown()) << "the Return that ended the editing was the field's";

    // The key goes up first, so the next KeyDown is a new press.
    input.Push(tf::InputEvent::KeyPress(KT::KeyUp, K::Return));
    input.Push(tf::InputEvent::KeyPress(KT::KeyDown, K::Return));
    ui.Frames();
    EXPECT_TRUE(input.GetConfirmDown()) << "no field is edited now";
}

}  // namespace
}  // namespace tf::test
