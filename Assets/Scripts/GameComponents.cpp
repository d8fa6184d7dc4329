#include "Assets/Scripts/GameComponents.h"

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/CharaData.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/MainMenu.h"
#include "Assets/Scripts/Player.h"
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
    r.Add<TimeManager>("TimeManager");
    r.Add<TalkBox>("TalkBox");
    r.Add<UIManager>("UIManager");
    r.Add<Player>("Player");
    r.Add<CharaData>("CharaData").Field("charaID", &CharaData::charaID);
}

void ResetGameClassState() {
    GameManager::ResetClassState();
    SaveManager::ResetClassState();
    Settings::ResetDefaults();
    EventHandler::ClearAll();
    FadeCanvas::isFading = false;
    TalkBox::isTalking = false;
    SceneControllerManager::lastSceneName.clear();
    TimeManager::time_cost = 0;
    Player::list_charaIDinTeam = {"ro_m"};
    Player::itemList = {};
    Joystick_Free::move_player = {};
}
