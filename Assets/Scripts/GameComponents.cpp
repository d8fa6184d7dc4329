/*
 * Builds the table that ties component names in scene files to C++ types and says which of their
 * members a file may set. The engine's own components go in first, then the game's, each through
 * one Add call. Plain members are Field entries bound by member pointer. Six go through Custom
 * readers, which also check the value and report a bad one through the field context. Two of those
 * checks are put on the context's deferred list, because they need more of the scene than the one
 * component being read.
 */
#include "Assets/Scripts/GameComponents.h"

#include <filesystem>

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/AttentionGlobalTrigger.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/BlackTalkPanel.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/CharaData.h"
#include "Assets/Scripts/CheatButton.h"
#include "Assets/Scripts/Door.h"
#include "Assets/Scripts/EndingShow.h"
#include "Assets/Scripts/EndingSlot.h"
#include "Assets/Scripts/Enemy.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Gallery.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GetItem.h"
#include "Assets/Scripts/Goal.h"
#include "Assets/Scripts/HideBuliding.h"
#include "Assets/Scripts/Lantern.h"
#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/MainMenu.h"
#include "Assets/Scripts/MapCheck.h"
#include "Assets/Scripts/Option.h"
#include "Assets/Scripts/OptionButton.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/PartnerEnterTrigger.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "Assets/Scripts/ProfileManager.h"
#include "Assets/Scripts/Portal.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/QuitButton.h"
#include "Assets/Scripts/RankSlot.h"
#include "Assets/Scripts/RankingList.h"
#include "Assets/Scripts/RoomEntrance.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/ScoreButton.h"
#include "Assets/Scripts/ScoreShow.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TalkTrigger.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIAnim.h"
#include "Assets/Scripts/UIManager.h"
#include "Assets/Scripts/UIwindow.h"
#include "Assets/Scripts/VCamera.h"
#include "Platform/Registration.h"

// The quoted names and the C++ names are independent. A scene file is matched by the string, so
// changing a string here cuts off the scenes that still use the old one, while renaming a C++
// member only needs the pointer beside it changed.
void RegisterGameComponents(tf::ComponentRegistry& r) {
    // The game's scenes use the engine's own components (sources, the rig, shapes) as well.
    tf::RegisterPlatformComponents(r);
    tf::RegisterUIComponents(r);
    tf::RegisterRenderComponents(r);
    // Only the radius comes from the scene; the joystick's object pointers are looked up by its
    // own GetComponent when it is enabled. The finger's offset is divided by this radius, so it
    // must be above zero: with 120, an offset of 60 units to the right gives a move vector of
    // (0.5, 0).
    r.Add<Joystick_Free>("Joystick_Free").SingleInstance().Field("radius", &Joystick_Free::radius);
    r.Add<AnimationController>("AnimationController").Field("StartDirect", &AnimationController::StartDirect);
    // With no Field or Custom entry, a scene can place this component but has no value to set on
    // it.
    r.Add<MainMenu>("MainMenu");
    r.Add<QuitButton>("QuitButton");
    r.Add<Button>("Button")
        .Field("btnType", &Button::btnType)
        .Field("spr_normal", &Button::spr_normal)
        .Field("spr_click", &Button::spr_click);
    // The types that GameManager, GetItem, Goal and Joystick_Free fetch with world.Single are all
    // marked SingleInstance in this list. A new type meant to be fetched that way belongs with
    // them.
    r.Add<GameManager>("GameManager").SingleInstance();
    r.Add<SaveManager>("SaveManager").SingleInstance();
    r.Add<SceneControllerManager>("SceneControllerManager").SingleInstance();
    r.Add<Settings>("Settings")
        .SingleInstance()
        .Field("time_BoxWait", &Settings::time_BoxWait)
        .Field("boxWidth_start", &Settings::boxWidth_start)
        .Field("ranTime", &Settings::ranTime);
    r.Add<FadeCanvas>("FadeCanvas").SingleInstance().Field("fadeDuration", &FadeCanvas::fadeDuration).Field("alpha", &FadeCanvas::alpha);
    r.Add<VCamera>("VCamera").SingleInstance().Field("orthoSize", &VCamera::orthoSize);
    r.Add<BGM>("BGM").SingleInstance();
    r.Add<TimeManager>("TimeManager").SingleInstance().Field("dangerTime", &TimeManager::dangerTime).Field("scale_big", &TimeManager::scale_big);
    r.Add<TalkBox>("TalkBox")
        .SingleInstance()
        .Field("color_ro", &TalkBox::color_ro)
        .Field("color_va", &TalkBox::color_va)
        .Field("time_TextWait", &TalkBox::time_TextWait)
        .Field("time_SentenceWait", &TalkBox::time_SentenceWait);
    r.Add<BlackTalkPanel>("BlackTalkPanel");
    r.Add<UIwindow>("UIwindow").Field("duringTime", &UIwindow::duringTime).Field("height_min", &UIwindow::height_min);
    r.Add<AttentionGlobal>("AttentionGlobal")
        .SingleInstance()
        .Field("duringTime", &AttentionGlobal::duringTime)
        .Field("height_min", &AttentionGlobal::height_min);
    r.Add<AttentionGlobalButton>("AttentionGlobalButton")
        .Field("spr_normal", &AttentionGlobalButton::spr_normal)
        .Field("spr_click", &AttentionGlobalButton::spr_click);
    r.Add<AttentionGlobalTrigger>("AttentionGlobalTrigger");
    r.Add<UIAnim>("UIAnim").Field("uIAnimType", &UIAnim::uIAnimType).Field("speed", &UIAnim::speed).Field("dis", &UIAnim::dis);
    r.Add<UIManager>("UIManager").SingleInstance();
    r.Add<EndingShow>("EndingShow");
    r.Add<EndingShowTouch>("EndingShowTouch");
    r.Add<Gallery>("Gallery");
    r.Add<EndingSlot>("EndingSlot");
    r.Add<Option>("Option");
    r.Add<OptionButton>("OptionButton")
        .Field("action", &OptionButton::action)
        .Field("option", &OptionButton::option)
        .Field("spr_normal", &OptionButton::spr_normal)
        .Field("spr_click", &OptionButton::spr_click);
    r.Add<ScoreShow>("ScoreShow").Field("rank_Ex", &ScoreShow::rank_Ex).Field("rank_Gd", &ScoreShow::rank_Gd);
    r.Add<ScoreButton>("ScoreButton")
        .Field("action", &ScoreButton::action)
        .Field("spr_normal", &ScoreButton::spr_normal)
        .Field("spr_click", &ScoreButton::spr_click);
    r.Add<RankingList>("RankingList").Field("slotSize", &RankingList::slotSize).Field("scrollSize", &RankingList::scrollSize);
    r.Add<RankSlot>("RankSlot")
        .Field("rank", &RankSlot::rank)
        .Field("playerID", &RankSlot::playerID)
        .Field("score", &RankSlot::score)
        .Field("time", &RankSlot::time)
        .Field("thisIsYou", &RankSlot::thisIsYou);
    r.Add<Player>("Player")
        .SingleInstance()
        .Field("Pos_start", &Player::Pos_start)
        .Field("IMG_health_now", &Player::IMG_health_now)
        .Field("obj_health", &Player::obj_health)
        .Field("bg_leftUp", &Player::bg_leftUp)
        .Field("pos_bg_leftUp_arcade", &Player::pos_bg_leftUp_arcade)
        .Field("pos_bg_leftUp_personal", &Player::pos_bg_leftUp_personal)
        .Field("health_max", &Player::health_max);
    r.Add<Partner>("Partner");
    r.Add<ProfileManager>("ProfileManager").SingleInstance();
    r.Add<ProfileGUI>("ProfileGUI").Field("charaID", &ProfileGUI::charaID);
    r.Add<CheatButton>("CheatButton");
    r.Add<PauseMenu>("PauseMenu").SingleInstance().Field("spr_normal", &PauseMenu::spr_normal).Field("spr_chosen", &PauseMenu::spr_chosen);
    r.Add<PauseMenuButton>("PauseMenuButton")
        .Custom("action",
                [](tf::Component& c, const nlohmann::json& v, tf::FieldContext& ctx) {
                    // The callback only gets the base type. The downcast holds because this reader
                    // is attached to PauseMenuButton's own entry, so c is a PauseMenuButton; a
                    // reader copied to another entry needs its cast changed too.
                    auto& button = static_cast<PauseMenuButton&>(c);
                    tf::FieldReader<std::string>::Read(v, button.action, ctx);
                    // The action is free text, so a misspelt one would otherwise show up only when
                    // the button is used. The message quotes kActions, which should be kept in
                    // step with IsKnownAction.
                    if (!PauseMenuButton::IsKnownAction(button.action))
                        ctx.Fail("unknown action \"" + button.action + "\" (" + std::string(PauseMenuButton::kActions) + ")");
                })
        .Field("spr_normal", &PauseMenuButton::spr_normal)
        .Field("spr_click", &PauseMenuButton::spr_click);
    r.Add<CharaData>("CharaData").Custom("charaID", [](tf::Component& c, const nlohmann::json& v, tf::FieldContext& ctx) {
        // This reference is also captured by the check below, so the component has to stay at the
        // same address until the deferred list has run.
        auto& data = static_cast<CharaData&>(c);
        tf::FieldReader<CharaID>::Read(v, data.charaID, ctx);
        // The floor's list is known only once the whole scene stands.
        ctx.deferred.push_back([&data, ctx] {
            // An empty text from CharaProblem means that nothing is wrong. The context is captured
            // by value, because the reader's own reference may be gone by the time this runs,
            // while the ID is read through the component and so is the value it holds then.
            if (const std::string problem = MapCheck::CharaProblem(ctx.object, data.charaID); !problem.empty()) ctx.Fail(problem);
        });
    });
    r.Add<PartnerEnterTrigger>("PartnerEnterTrigger")
        .Field("list_talkCharaID", &PartnerEnterTrigger::list_talkCharaID)
        .Field("talkDataID", &PartnerEnterTrigger::talkDataID)
        .Field("talkDataID_other", &PartnerEnterTrigger::talkDataID_other);
    // Besides being a component, this class supplies the static checks CharaProblem and
    // ItemProblem that the charaID and itemID readers call.
    r.Add<MapCheck>("MapCheck");
    // A pick-up whose scene entry leaves itemID out keeps the member's default, the book, and
    // since this reader is what queues the check, the value is then not checked here.
    r.Add<GetItem>("GetItem").Custom("itemID", [](tf::Component& c, const nlohmann::json& v, tf::FieldContext& ctx) {
        auto& item = static_cast<GetItem&>(c);
        tf::FieldReader<ItemID>::Read(v, item.itemID, ctx);
        // Put off for the same reason as the character check: ItemProblem judges the item against
        // the object's surroundings, not against the value alone.
        ctx.deferred.push_back([&item, ctx] {
            if (const std::string problem = MapCheck::ItemProblem(ctx.object, item.itemID); !problem.empty()) ctx.Fail(problem);
        });
    });
    r.Add<Goal>("Goal");
    r.Add<RoomEntrance>("RoomEntrance")
        .Field("color_hide", &RoomEntrance::color_hide)
        .Field("color_normal", &RoomEntrance::color_normal)
        .Field("isSecretRoom", &RoomEntrance::isSecretRoom)
        .Field("isStartRoom", &RoomEntrance::isStartRoom)
        .Field("charaID", &RoomEntrance::charaID)
        .Field("itemID", &RoomEntrance::itemID);
    r.Add<Door>("Door");
    r.Add<Lantern>("Lantern");
    // Set for a building the run starts in, so that Restart leaves its cover off. The cover itself
    // is not a scene field: it is the object's first child, found at creation.
    r.Add<HideBuliding>("HideBuliding").Field("inStartPos", &HideBuliding::inStartPos);
    r.Add<Portal>("Portal")
        .Custom("sceneName",
                [](tf::Component& c, const nlohmann::json& v, tf::FieldContext& ctx) {
                    // Read into a local first, so that the checks come before the assignment to
                    // the portal. The braces give it a defined value from the start.
                    SceneName scene{};
                    tf::FieldReader<SceneName>::Read(v, scene, ctx);
                    const std::string name(ToText(scene));
                    // During play the menu is reached only through an ending or the exit button.
                    if (scene == SceneName::MainMenu) ctx.Fail("a portal leads to a floor, not to " + name);
                    // The file name is the scene's text plus the extension, so a scene whose text
                    // is Floor1 needs Floor1.json in the configured scenes folder. Renaming a
                    // scene file therefore means changing the enum's text as well.
                    const auto file = std::filesystem::path(ctx.world.config().scenesDir) / (name + ".json");
                    if (!std::filesystem::exists(file)) ctx.Fail("no scene \"" + name + "\" (" + file.string() + ")");
                    static_cast<Portal&>(c).sceneName = scene;
                })
        .Field("pos", &Portal::pos)
        .Field("drt", &Portal::drt);
    r.Add<TalkTrigger>("TalkTrigger")
        .Field("list_talkDataID", &TalkTrigger::list_talkDataID)
        .Field("list_talkCharaID", &TalkTrigger::list_talkCharaID)
        .Custom("itemID_return",
                [](tf::Component& c, const nlohmann::json& v, tf::FieldContext& ctx) {
                    // Kept as text rather than as an ItemID, so that an empty string can stand for
                    // no item.
                    std::string item;
                    tf::FieldReader<std::string>::Read(v, item, ctx);
                    // Only non-empty text is looked up; it must be the exact name of an ItemID
                    // value.
                    if (!item.empty() && !tf::EnumFromName<ItemID>(item)) ctx.Fail("unknown item \"" + item + "\"");
                    static_cast<TalkTrigger&>(c).itemID_return = std::move(item);
                })
        .Field("times", &TalkTrigger::times);
    r.Add<Enemy>("Enemy").Custom("Pos_points", [](tf::Component& c, const nlohmann::json& v, tf::FieldContext& ctx) {
        // Zero points pass, as do two or more; exactly one is refused.
        std::vector<tf::Vector3> points;
        tf::FieldReader<std::vector<tf::Vector3>>::Read(v, points, ctx);
        // One point would make the enemy walk to it and then stand there waiting for ever.
        if (points.size() == 1) ctx.Fail("a patrol route needs at least two points");
        // The list read replaces the enemy's whole route instead of adding to it.
        static_cast<Enemy&>(c).Pos_points = std::move(points);
    });
}
