// The push buttons' base on a small fixture: the pressed sprite and the confirm sound on a press,
// the raised sprite on the release and a click unless the press was a drag, a silent button that
// neither sounds nor shows itself pressed, and empty sprite names that keep the image's own.
#include "Assets/Scripts/SpriteButton.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

/// A button that counts its clicks, silent or not.
class CountingButton : public SpriteButton {
public:
    int clicks = 0;
    bool silent = false;

protected:
    void OnClick() override { ++clicks; }
    bool IsSilent() const override { return silent; }
};

struct PressCase {
    const char* name;
    bool silent;
    bool dragged;
    bool sprites;              ///< both sprite names set, or both empty
    const char* whilePressed;  ///< the image's sprite between press and release
    const char* released;      ///< after the release
    long sounds;
    int clicks;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class SpriteButtonTest : public GameTest, public ::testing::WithParamInterface<PressCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        world().LoadScene("Sound");  // the confirm sound's player
        tf::GameObject& o = world().FindScene("Sound")->CreateRoot("Button");
        image = &o.AddComponent<tf::Image>();
        image->sprite = "Sprites/UI/own";
        button = &o.AddComponent<CountingButton>();
    }
    /// Sets the button up and enables it again, as a page opening would.
    void Prepare(const PressCase& c) {
        button->silent = c.silent;
        if (c.sprites) {
            button->spr_normal = "Sprites/UI/raised";
            button->spr_click = "Sprites/UI/pressed";
        }
        button->gameObject().SetActive(false);
        button->gameObject().SetActive(true);
    }

    tf::Image* image = nullptr;
    CountingButton* button = nullptr;
};

TEST_P(SpriteButtonTest, APressAndItsReleaseShowSoundAndClickAsTheButtonIsSetUp) {
    const PressCase& c = GetParam();
    Prepare(c);
    EXPECT_EQ(image->sprite, c.sprites ? "Sprites/UI/raised" : "Sprites/UI/own") << "enabled, it shows itself raised";
    TraceCapture trace;
    button->OnPointerDown({});
    EXPECT_EQ(image->sprite, c.whilePressed);
    EXPECT_EQ(button->clicks, 0) << "only the release clicks";
    tf::PointerEvent up{};
    up.dragged = c.dragged;
    button->OnPointerUp(up);
    EXPECT_EQ(image->sprite, c.released);
    EXPECT_EQ(CountEvents("se yes"), c.sounds);
    EXPECT_EQ(button->clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SpriteButtonTest,
    ::testing::Values(
        PressCase{"Press", false, false, true, "Sprites/UI/pressed", "Sprites/UI/raised", 1, 1},
        PressCase{"Drag", false, true, true, "Sprites/UI/pressed", "Sprites/UI/raised", 1, 0},
        PressCase{"SilentPress", true, false, true, "Sprites/UI/raised", "Sprites/UI/raised", 0, 1},
        PressCase{"SilentDrag", true, true, true, "Sprites/UI/raised", "Sprites/UI/raised", 0, 0},
        PressCase{"NoSprites", false, false, false, "Sprites/UI/own", "Sprites/UI/own", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
