// The settings panel's controls on the game's own menu: the hidden opener is silent, every
// control of the panel sounds on its press, and each release does what its action names: the
// panel closes, the fields are saved, the version switches.
#include <map>
#include <string>
#include <vector>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Option.h"
#include "Assets/Scripts/OptionButton.h"
#include "Assets/Scripts/SaveManager.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

class OptionButtonTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        option = Find("/Option")->GetComponent<Option>();
        ASSERT_NE(option, nullptr);
        for (const char* root : {"/Option", "/UIManager"})
            for (OptionButton* b : Find(root)->GetComponentsInChildren<OptionButton>(true)) byAction[b->action].push_back(b);
    }
    static void Press(OptionButton& b) {
        b.OnPointerDown({});
        b.OnPointerUp({});
    }
    /// The one control of the panel with `action`.
    OptionButton& Control(OptionButtonAction action) {
        EXPECT_EQ(byAction[action].size(), 1u) << ToText(action);
        return *byAction[action].front();
    }
    void OpenPanel() {
        for (int i = 0; i < Option::kOpeningCount; ++i) Press(Control(OptionButtonAction::ShowSelf));
        ASSERT_TRUE(option->PanelShown());
    }

    Option* option = nullptr;
    std::map<OptionButtonAction, std::vector<OptionButton*>> byAction;
};

TEST_F(OptionButtonTest, TheOpenerIsSilentAndThePanelsControlsSound) {
    TraceCapture trace;
    OpenPanel();
    EXPECT_EQ(CountEvents("se yes"), 0) << "nothing gives the hidden panel away";
    for (OptionButtonAction a : {OptionButtonAction::HideSelf, OptionButtonAction::SaveSetting, OptionButtonAction::ChangeVersion}) {
        const long before = CountEvents("se yes");
        Control(a).OnPointerDown({});
        EXPECT_EQ(CountEvents("se yes"), before + 1) << ToText(a);
    }
}

TEST_F(OptionButtonTest, EachControlDoesWhatItsActionNames) {
    OpenPanel();
    ASSERT_FALSE(option->inputFields.empty());
    option->inputFields[0]->text = "401";
    Press(Control(OptionButtonAction::SaveSetting));
    ASSERT_GT(Kept(world()).saves.settingsData.list.Count(), 0);
    EXPECT_EQ(Kept(world()).saves.settingsData.list[0], 401) << "saved";

    const bool arcade = Kept(world()).game.isArcade;
    Press(Control(OptionButtonAction::ChangeVersion));
    EXPECT_EQ(Kept(world()).game.isArcade, !arcade) << "the version switched";

    Press(Control(OptionButtonAction::HideSelf));
    EXPECT_FALSE(option->PanelShown()) << "closed";
}

}  // namespace
}  // namespace game_test
