#pragma once
// The team profile bar on the game's own scenes, in a run: a fixture that starts the run and
// touches the screen.
#include <array>
#include <stdexcept>
#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "Assets/Scripts/ProfileManager.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"

namespace game_test {

const std::array<std::string, 8> kIds{"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};

class ProfileBarTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        ASSERT_NO_FATAL_FAILURE(StartUp());
        bar = world().Single<ProfileManager>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->profileGUIs.size(), 8u);
    }
    void TearDown() override { GameTest::TearDown(); }  // the world goes while the services still exist

    /// 开始游戏, the opening narration skipped line by line, until the run is under way with
    /// nothing over the bar.
    void StartRun() {
        tf::GameObject* start = world().FindByPath("/UIManager/mainMenu/btn_start");
        ASSERT_NE(start, nullptr);
        start->GetComponent<Button>()->OnPointerDown({});
        start->GetComponent<Button>()->OnPointerUp({});
        int n = 0;
        ASSERT_TRUE(RunUntil([&] {
            if (++n % 20 == 0) Key(tf::Key::Space);
            return ::Run(world()).game.gameState == GameState::play && !SwitchRunning() && !::Run(world()).fade.isFading;
        }, 60 * 60)) << "the run never got under way";
    }
    ProfileGUI& Head(const std::string& id) {
        for (ProfileGUI* h : bar->profileGUIs)
            if (ToText(h->charaID) == id) return *h;
        throw std::runtime_error("no head " + id);
    }
    /// Where a head's picture is drawn at rest (screen points, y up): the bar spans 1032 at the
    /// top right, its heads 112 apart from 960.
    static tf::Vector2 HeadAt(size_t place) { return {866.4f + 124.0f * static_cast<float>(place), 1003}; }
    void Key(tf::Key k) {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, k));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, k));
        Frames(1);
    }
    void Down(tf::Vector2 at) {
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, at));
        Frames(1);
    }
    void Up(tf::Vector2 at) {
        input.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, at));
        Frames(1);
    }
    /// Characters straight into the team, as joining would, without the bar hearing of it.
    void Team(const std::vector<std::string>& ids) const {
        for (const auto& id : ids)
            if (!Player::IncludeThis(world(), id)) ::Run(world()).player.list_charaIDinTeam.Add(id);
    }
    static tf::Vector2 PictureAt(const ProfileGUI& h) { return h.color_all->localPosition().xy(); }
    static bool Framed(const ProfileGUI& h) { return h.selected && h.selected->enabled(); }
    static bool Coloured(const ProfileGUI& h) {
        return h.beEnabled && h.color_all->activeSelf() && !h.black_head->enabled();
    }
    std::vector<std::string> ColouredIds() const {
        std::vector<std::string> out;
        for (const ProfileGUI* h : bar->profileGUIs)
            if (Coloured(*h)) out.emplace_back(ToText(h->charaID));
        return out;
    }

    ProfileManager* bar = nullptr;
};

}  // namespace game_test
