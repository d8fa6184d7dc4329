#pragma once
// The pop-up fixture scene ("PopupScene"): a window, the notice with its two areas, the UI
// motions and a body to walk in, with a counter of fixed steps.
#include <string_view>

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/AttentionGlobalTrigger.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIwindow.h"
#include "GameTestSupport.h"

namespace game_test {


/// One fold step a frame: frames of exactly the fold's real-time wait.
constexpr double kFoldFrame = 0.02;

/// Counts the fixed steps; added after the decorations, so it steps after them.
class PopupStepCounter : public tf::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class PopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        world().LoadScene("PopupScene");
        Frames(1);  // the game manager's first frame sets the menu state
        window = world().FindByPath("/UI/Window")->GetComponent<UIwindow>();
        notice = world().Single<AttentionGlobal>();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(notice->RT_self, nullptr);
        ASSERT_NE(notice->btn, nullptr);
        counter = &world().FindScene("PopupScene")->CreateRoot("Steps").AddComponent<PopupStepCounter>();
        Frames(1);  // a new component steps from its first frame on
        GameManager::SetGameState(world(), GameState::play);
        TimeManager::SetTimeOn(world(), true, 1);
    }

    void FoldFrames(int n) {
        for (int i = 0; i < n; ++i) world().RunFrame(kFoldFrame);
    }
    /// Runs frames until `n` more fixed steps have run.
    void Steps(int n) {
        const int target = counter->steps + n;
        while (counter->steps < target) Frames(1);
    }
    static float Height(const tf::RectTransform* rt) { return rt->rect().height; }
    void EnterNotice(const char* area, std::string_view tag = "Player") {
        tf::GameObject* body = world().FindByPath("/Body");
        world().FindByPath(area)->GetComponent<AttentionGlobalTrigger>()->OnTriggerEnter({body, tag});
    }
    /// Opens the notice through a notice area and runs the unfold to its end.
    void OpenNotice() {
        EnterNotice("/NoticeAreaA");
        ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::open; }, 200));
    }
    void PressCloseButton() {
        auto* button = notice->btn->Find("close")->GetComponent<AttentionGlobalButton>();
        button->OnPointerDown({});
        button->OnPointerUp({});
    }

    UIwindow* window = nullptr;
    AttentionGlobal* notice = nullptr;
    PopupStepCounter* counter = nullptr;
};

}  // namespace game_test
