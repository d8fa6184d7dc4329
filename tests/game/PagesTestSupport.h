#pragma once
// Shared by the menu page tests: the game's own scenes started up to the main page, with an
// input service so that keys, pads and touches reach the pages as they do in play.
#include <string>
#include <vector>

#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/UIManager.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"

namespace game_test {

class PagesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        StartUp();
        ui = world().Single<UIManager>();
        ASSERT_NE(ui, nullptr);
    }

    /// Changes to `page` without a fade and runs frames until it is built.
    void Open(UIPage page) {
        ui->ChangePage(page);
        ASSERT_TRUE(RunUntil([this] { return !ui->IsSequenceRunning("_ChangePage"); })) << "the page never got built";
    }
    /// Runs frames until `page` is shown and no fade runs.
    bool ReachPage(UIPage page) {
        return RunUntil([this, page] { return ui->nowPage == page && !::Run(world()).fade.isFading && !ui->IsSequenceRunning("_ChangePageWithFade"); });
    }
    /// The names of the page objects (the first five children) that are active.
    std::vector<std::string> ActivePages() const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i)
            if (ui->gameObject().GetChild(i)->activeSelf()) out.push_back(ui->gameObject().GetChild(i)->name());
        return out;
    }
    tf::GameObject* Find(const std::string& path) { return world().FindByPath(path); }

    // --- input ---
    void PressKey(tf::Key key) {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, key));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, key));
        Frames(1);
    }
    void PressPad(tf::PadButton button) {
        input.Push(tf::PadEvent::Plug(tf::PadEvent::Type::Added, 7));
        input.Push(tf::PadEvent::Press(tf::PadEvent::Type::ButtonDown, 7, button));
        Frames(1);
        input.Push(tf::PadEvent::Press(tf::PadEvent::Type::ButtonUp, 7, button));
        Frames(1);
    }
    /// A touch, down and up, at screen point `at` (reference units, y up from the bottom-left).
    void Touch(tf::Vector2 at) {
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
        Frames(1);
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, at));
        Frames(1);
    }

    UIManager* ui = nullptr;
};

/// The menu pages with the main page's pictures and its ranking button in reach.
class PagesMenuTest : public PagesTest {
protected:
    std::vector<std::string> Pictures() {
        std::vector<std::string> out;
        for (const tf::Image* i : Find("/UIManager/mainMenu/imgs")->GetComponentsInChildren<tf::Image>()) out.push_back(i->sprite);
        return {out.begin() + 1, out.end()};  // the group's own image comes first
    }
    bool RankingShown() { return Find("/UIManager/mainMenu/btn_ranking")->activeSelf(); }
};

}  // namespace game_test
