// Every button and head of every page and of the play screen, on a 6.5-inch 2400x1080 phone
// with a camera cut-out and a gesture bar: inside the safe area, and at least 48 dp across
// where a press actually lands on it. The targets are found by walking the real scenes (any
// object with a pointer handler), and measured by hit-testing, so overlaps count.
#include <algorithm>
#include <cmath>
#include <map>

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Option.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/TalkBox.h"
#include "PagesTestSupport.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITree.h"

namespace game_test {
namespace {

// 48 dp at the density of a 6.5-inch 2400x1080 screen (405 pixels an inch, dp at 160), in
// layout units: at 2400x1080 one unit is one pixel.
const float kPixelsPerInch = std::hypot(2400.0f, 1080.0f) / 6.5f;
const float kMinTarget = 48 * kPixelsPerInch / 160;  // about 121.5
constexpr float kGrid = 2;                            // layout units between hit-test samples
const tf::SafeAreaInsets kPhoneInsets{132, 0, 132, 63};  // cut-out on the left, rounded corners, gesture bar

bool IsHandler(const tf::GameObject& o) {
    for (const auto& c : o.components())
        if (c->enabled() && dynamic_cast<const tf::PointerHandler*>(c.get())) return true;
    return false;
}
const tf::GameObject* HandlerOf(const tf::GameObject* o) {
    for (; o; o = o->parent())
        if (IsHandler(*o)) return o;
    return nullptr;
}
bool Inside(const tf::Rect& inner, const tf::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
}
tf::Rect Union(const tf::Rect& a, const tf::Rect& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

class TouchTargetsTest : public PagesTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        screen.SetPixelSize(2400, 1080);
        screen.SetSafeAreaInsets(kPhoneInsets);
        world().ProvideService(&screen);
        StartUp();
        ui = world().Single<UIManager>();
        ASSERT_NE(ui, nullptr);
    }

    /// What a press can reach: each handler with the rectangle its press-catching graphics
    /// cover (those not below a nearer handler).
    std::map<const tf::GameObject*, tf::Rect> Targets() {
        std::map<const tf::GameObject*, tf::Rect> out;
        for (tf::GameObject* root : tf::CollectCanvasRoots(world())) {
            tf::WalkCanvas(*root, screen, [&](const tf::UINode& n) {
                const auto* g = n.object->GetComponent<tf::Graphic>();
                if (!g || !g->enabled() || !g->raycastTarget || !n.blocksRaycasts || !n.interactable) return;
                const tf::GameObject* h = HandlerOf(n.object);
                if (!h || h->GetComponent<tf::InputField>()) return;  // text fields are typed into, not pressed
                out[h] = Union(out[h], n.box.ScreenRect());
            });
        }
        return out;
    }

    /// The side of the largest square of samples whose presses all go to `target`.
    float LargestSquare(const tf::GameObject* target, const tf::Rect& area) {
        const int nx = static_cast<int>(area.width / kGrid), ny = static_cast<int>(area.height / kGrid);
        std::vector<int> run(static_cast<size_t>(nx + 1) * (ny + 1), 0);
        int best = 0;
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const tf::Vector2 p{area.x + (i - 0.5f) * kGrid, area.y + (j - 0.5f) * kGrid};
                const tf::UIHit hit = tf::HitTest(world(), p);
                if (!hit.interactable || HandlerOf(hit.object) != target) continue;
                auto at = [&](int a, int b) -> int& { return run[static_cast<size_t>(b) * (nx + 1) + a]; };
                at(i, j) = 1 + std::min({at(i - 1, j), at(i, j - 1), at(i - 1, j - 1)});
                best = std::max(best, at(i, j));
            }
        return best * kGrid;
    }

    /// Checks every target shown now; returns how many were checked.
    int CheckTargets(const std::string& where) {
        const tf::Rect safe = screen.SafeRect();
        int checked = 0;
        for (const auto& [target, area] : Targets()) {
            if (Inside(safe, area)) continue;  // takes a press anywhere on the page: a finger cannot miss it
            const std::string name = where + ": " + target->Path();
            EXPECT_TRUE(Inside(area, safe)) << name << " reaches outside the safe area";
            const float side = LargestSquare(target, area);
            if (side == 0) continue;  // wholly covered by something above it: not a target now
            EXPECT_GE(side + kGrid, kMinTarget) << name << ": a press lands on it over only " << side << " units";
            ++checked;
        }
        return checked;
    }

    tf::UIScreen screen;
};

TEST_F(TouchTargetsTest, EveryPageKeepsItsButtonsInsideAndThumbSized) {
    EXPECT_GE(CheckTargets("main page"), 4) << "three buttons and the version number";
    Option* option = world().FindByPath("/Option")->GetComponent<Option>();
    ASSERT_NE(option, nullptr);
    for (int i = 0; i < 5; ++i) option->Btn_ShowSelf();  // five touches on the version number
    Frames(30);
    EXPECT_GE(CheckTargets("settings panel"), 3) << "its three buttons";
    option->Btn_ChangeVersion();  // the arcade version: the ranking button on the main page
    Frames(120);
    option->Btn_HideSelf();
    Frames(30);
    EXPECT_GE(CheckTargets("arcade main page"), 5);
    for (UIPage page : {UIPage::gallery, UIPage::rankingList, UIPage::scoreShow}) {
        Open(page);
        Frames(5);
        EXPECT_GE(CheckTargets("page " + std::to_string(static_cast<int>(page))), 1);
    }
}

TEST_F(TouchTargetsTest, ThePlayScreenKeepsItsHeadsButtonsCountdownAndBookInside) {
    Kept(world()).saves.times_end = 7;  // the cheat button shows below the bar
    world().FindByPath("/UIManager/mainMenu/btn_start")->GetComponent<Button>()->OnPointerDown({});
    world().FindByPath("/UIManager/mainMenu/btn_start")->GetComponent<Button>()->OnPointerUp({});
    int n = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (++n % 20 == 0) PressKey(tf::Key::Space);
        return ::Run(world()).game.gameState == GameState::play && !SwitchRunning() && !::Run(world()).fade.isFading;
    }, 60 * 60));
    Frames(10);
    EXPECT_GE(CheckTargets("play screen"), 9) << "eight heads and the cheat button";

    const tf::Rect safe = screen.SafeRect();
    for (const char* path : {"/PlayUI/bg_leftUp/TimeManager", "/PlayUI/ProfileBar/book_slot", "/PlayUI/ProfileBar/icon_book",
                             "/PlayUI/ProfileBar/bg", "/PlayUI/TalkBox/bg"}) {
        tf::GameObject* o = world().FindByPath(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(Inside(o->GetComponent<tf::RectTransform>()->screenBox()->ScreenRect(), safe)) << path;
    }

    world().Single<AttentionGlobal>()->ShowOrClose(true);  // the notice by the exit, with its one button
    Frames(90);
    EXPECT_GE(CheckTargets("notice"), 1);
}

}  // namespace
}  // namespace game_test
