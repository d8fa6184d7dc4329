#include "Assets/Scripts/GameComponents.h"

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/BlackTalkPanel.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/CharaData.h"
#include "Assets/Scripts/Enemy.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/MainMenu.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/PartnerEnterTrigger.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/QuitButton.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIManager.h"
#include "Assets/Scripts/VCamera.h"
#include "Platform/ComponentFields.h"
#include "Platform/PlatformComponents.h"
#include "Platform/Render/RenderComponents.h"
#include "Platform/UI/UIComponents.h"

void RegisterGameComponents(tf::ComponentRegistry& r) {
    // The game's scenes use the engine's own components (sources, the rig, shapes) as well.
    tf::RegisterPlatformComponents(r);
    tf::RegisterUIComponents(r);
    tf::RegisterRenderComponents(r);
    r.Add<Joystick_Free>("Joystick_Free").Field("radius", &Joystick_Free::radius);
    r.Add<AnimationController>("AnimationController").Field("StartDirect", &AnimationController::StartDirect);
    r.Add<MainMenu>("MainMenu");
    r.Add<QuitButton>("QuitButton");
    r.Add<Button>("Button")
        .Field("btnType", &Button::btnType)
        .Field("spr_normal", &Button::spr_normal)
        .Field("spr_click", &Button::spr_click);
    r.Add<GameManager>("GameManager");
    r.Add<SaveManager>("SaveManager");
    r.Add<SceneControllerManager>("SceneControllerManager");
    r.Add<Settings>("Settings")
        .Field("time_BoxWait", &Settings::time_BoxWait)
        .Field("boxWidth_start", &Settings::boxWidth_start)
        .Field("ranTime", &Settings::ranTime);
    r.Add<FadeCanvas>("FadeCanvas").Field("fadeDuration", &FadeCanvas::fadeDuration).Field("alpha", &FadeCanvas::alpha);
    r.Add<VCamera>("VCamera").Field("orthoSize", &VCamera::orthoSize);
    r.Add<BGM>("BGM");
    r.Add<TimeManager>("TimeManager").Field("dangerTime", &TimeManager::dangerTime).Field("scale_big", &TimeManager::scale_big);
    r.Add<TalkBox>("TalkBox")
        .Field("color_ro", &TalkBox::color_ro)
        .Field("color_va", &TalkBox::color_va)
        .Field("time_TextWait", &TalkBox::time_TextWait)
        .Field("time_SentenceWait", &TalkBox::time_SentenceWait);
    r.Add<BlackTalkPanel>("BlackTalkPanel");
    r.Add<UIManager>("UIManager");
    r.Add<Player>("Player")
        .Field("Pos_start", &Player::Pos_start)
        .Field("IMG_health_now", &Player::IMG_health_now)
        .Field("obj_health", &Player::obj_health)
        .Field("bg_leftUp", &Player::bg_leftUp)
        .Field("pos_bg_leftUp_arcade", &Player::pos_bg_leftUp_arcade)
        .Field("pos_bg_leftUp_personal", &Player::pos_bg_leftUp_personal)
        .Field("health_max", &Player::health_max);
    r.Add<Partner>("Partner");
    r.Add<CharaData>("CharaData").Field("charaID", &CharaData::charaID);
    r.Add<PartnerEnterTrigger>("PartnerEnterTrigger")
        .Field("list_talkCharaID", &PartnerEnterTrigger::list_talkCharaID)
        .Field("talkDataID", &PartnerEnterTrigger::talkDataID)
        .Field("talkDataID_other", &PartnerEnterTrigger::talkDataID_other);
    r.Add<Enemy>("Enemy").Custom("Pos_points", [](tf::Component& c, const nlohmann::json& v, tf::FieldContext& ctx) {
        std::vector<tf::Vector3> points;
        tf::FieldReader<std::vector<tf::Vector3>>::Read(v, points, ctx);
        // One point would make the enemy walk to it and then stand there waiting for ever.
        if (points.size() == 1) ctx.Fail("a patrol route needs at least two points");
        static_cast<Enemy&>(c).Pos_points = std::move(points);
    });
}

void ResetGameClassState() {
    GameManager::ResetClassState();
    SaveManager::ResetClassState();
    Settings::ResetDefaults();
    EventHandler::ClearAll();
    FadeCanvas::isFading = false;
    TalkBox::isTalking = false;
    TalkBox::hash_haveTalkedID.clear();
    TalkBox::randomTalkList.clear();
    SceneControllerManager::lastSceneName.clear();
    TimeManager::time_cost = 0;
    TimeManager::time_rest = 0;
    TimeManager::is_timeOn = false;
    TimeManager::isWarnning = false;
    Player::now_charaID.clear();
    Player::list_charaIDinTeam = {"ro_m"};
    Player::list_charaIDinTeam_ready.clear();
    Player::itemList = {};
    Player::list_playerTrack.clear();
    Player::list_playerTrack_drt.clear();
    Player::drt_player = {0, -1};
    Player::isHurting = false;
    Joystick_Free::move_player = {};
}
