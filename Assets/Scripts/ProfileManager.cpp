#include "Assets/Scripts/ProfileManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"

namespace {
// Subscribe and Unsubscribe both build their binding here, so the two calls name the same method
// on the same object.
const auto kEnterTeam = [](ProfileManager* m) { return GameEvent<CharaID>::Bind<&ProfileManager::CharaEnterTeam>(m); };
const auto kItemGet = [](ProfileManager* m) { return GameEvent<>::Bind<&ProfileManager::UpdateItemUI>(m); };

constexpr tf::Key kHeadKeys[] = {tf::Key::Num1, tf::Key::Num2, tf::Key::Num3, tf::Key::Num4,
                                 tf::Key::Num5, tf::Key::Num6, tf::Key::Num7, tf::Key::Num8};

void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The flight bows to the left of its way by this share of its length, swells by this share
// at its middle (thrown towards the player), and starts from this height of the character's
// sprite, where its head is drawn.
constexpr float kArcBow = 0.3f;
constexpr float kSwell = 0.2f;
constexpr float kHeadHeight = 0.72f;

float EaseInOut(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }

tf::Vector2 Lerp(tf::Vector2 a, tf::Vector2 b, float t) { return a + (b - a) * t; }
}  // namespace

// --- participant ---

void ProfileManager::GetComponent() { GetAllProfiles(); }

void ProfileManager::Restart() {
    // Must come before the heads are set up: clearing nowSelected afterwards would forget the head
    // selected by that setup.
    ExitGame();
    for (ProfileGUI* head : profileGUIs) head->Intitialize();
    UpdateItemUI();
    SetBtnCheat();
}

void ProfileManager::ExitGame() {
    LandHead();
    nowSelected = nullptr;
}

void ProfileManager::AfterChangeMap() { UpdateAllUI(); }

// --- hooks ---

void ProfileManager::Awake() {
    InitializationBaseClass::Awake();  // GetComponent
    // Here, once, rather than in GetComponent, which Initialize runs again: OnDestroy takes
    // out one entry of each.
    Events(world()).Event_CharaEnterTeam.Subscribe(kEnterTeam(this));
    Events(world()).Event_ItemGet.Subscribe(kItemGet(this));
}

void ProfileManager::OnDestroy() {
    // The hub would otherwise call a bar that no longer exists.
    Events(world()).Event_CharaEnterTeam.Unsubscribe(kEnterTeam(this));
    Events(world()).Event_ItemGet.Unsubscribe(kItemGet(this));
}

void ProfileManager::Update() {
    if (Run(world()).game.gameState != GameState::play || Run(world()).fade.isFading || PauseMenu::IsShown(world())) return;
    const tf::Input* input = world().GetService<tf::Input>();
    if (!input) return;
    for (size_t i = 0; i < std::size(kHeadKeys) && i < profileGUIs.size(); ++i)
        if (input->GetKeyDown(kHeadKeys[i])) profileGUIs[i]->Choose();
}

// --- operations ---

void ProfileManager::GetAllProfiles() {
    // A head hidden in the scene still belongs to the bar and keeps its key.
    // Found again on a second call: the heads already listed let go of this bar first, so
    // that a touch selects once.
    const auto select = GameEvent<ProfileGUI*>::Bind<&ProfileManager::SelectThis>(this);
    for (ProfileGUI* head : profileGUIs) head->OnClick.Unsubscribe(select);
    profileGUIs = gameObject().GetComponentsInChildren<ProfileGUI>(true);
    btn_cheat = gameObject().FindChild("btn_cheat");
    obj_book = gameObject().FindChild("icon_book");
    const tf::GameObject* picture = gameObject().FindChild("flyingHead");
    flyingHead = picture ? picture->GetComponent<tf::Image>() : nullptr;
    for (ProfileGUI* head : profileGUIs) head->OnClick.Subscribe(select);
}

void ProfileManager::UpdateAllUI() {
    for (ProfileGUI* head : profileGUIs) head->EnableSelf(Player::IncludeThis(world(), ToText(head->charaID)));
    UpdateItemUI();
}

void ProfileManager::UpdateItemUI() { SetActive(obj_book, Player::IncludeThisItem(world(), ItemID::book)); }

void ProfileManager::SetBtnCheat() {
    SetActive(btn_cheat, Kept(world()).saves.times_end >= Kept(world()).settings.times_end && !Kept(world()).game.isArcade);
}

void ProfileManager::SelectThis(ProfileGUI* p) {
    // The old head is released first, so choosing the same head again still ends with it framed. A
    // null `p` only clears the selection.
    if (nowSelected) nowSelected->isSelected(false);
    nowSelected = p;
    if (p) p->isSelected(true);
}

void ProfileManager::CharaEnterTeam(CharaID charaID) {
    LandHead();
    const std::string id(ToText(charaID));
    ProfileGUI* head = nullptr;
    for (ProfileGUI* h : profileGUIs)
        if (h->charaID == charaID && !h->beEnabled) head = h;
    // The couple partner is seen to become the follower; anyone else would just vanish.
    const tf::GameObject* chara = world().FindByPath("/MapCheck/Charas/" + id);
    if (!head || !flyingHead || !chara || !chara->activeInHierarchy() || ThemeOf(Run(world()).player.now_charaID) == ThemeOf(id)) {
        EnableProfile(charaID);
        return;
    }
    // Where the sprite is drawn; without its size (no pictures loaded), a character's sprite
    // is one world unit high.
    const tf::Vector2 feet = tf::WorldToScreenPoint(world(), chara->position().xy());
    const float unit = tf::WorldToScreenPoint(world(), chara->position().xy() + tf::Vector2{0, 1}).y - feet.y;
    tf::Rect drawn{feet.x - unit / 2, feet.y, unit, unit};
    if (const auto* sprite = chara->GetComponentInChildren<tf::SpriteRenderer>())
        if (const auto rect = tf::SpriteScreenRect(world(), sprite->gameObject())) drawn = *rect;
    tf::Vector2 from{drawn.center().x, drawn.y + kHeadHeight * drawn.height};
    const float fromSize = drawn.height;
    // A character that joined from out of view is seen to come in from the screen's edge.
    tf::GameObject* canvas = &gameObject();
    while (canvas->parent()) canvas = canvas->parent();
    if (const auto screen = tf::UILayout::BoxOf(*canvas)) {
        const tf::Rect r = screen->ScreenRect();
        from = {std::clamp(from.x, r.x, r.xMax()), std::clamp(from.y, r.y, r.yMax())};
    }
    StartSequence("FlyHead", FlyHead(head, from, fromSize));
}

void ProfileManager::LandHead() {
    StopSequence("FlyHead");
    if (flyingHead) flyingHead->gameObject().SetActive(false);
    if (headInFlight) headInFlight->EnableSelf(true);
    headInFlight = nullptr;
}

// --- sequences ---

tf::Sequence ProfileManager::FlyHead(ProfileGUI* head, tf::Vector2 from, float fromSize) {
    tf::Trace::Event("head-flies", ToText(head->charaID));
    if (auto* bgm = world().Single<BGM>()) bgm->PlayFly();
    // The picture lands where the head's coloured picture is drawn, at its size.
    tf::GameObject& picture = flyingHead->gameObject();
    auto* rt = picture.GetComponent<tf::RectTransform>();
    const auto bar = tf::UILayout::BoxOf(gameObject());
    tf::GameObject* slot = head->black_head ? &head->black_head->gameObject() : &head->gameObject();
    const auto place = tf::UILayout::BoxOf(*slot);
    const tf::Image* colour = head->color_all ? head->color_all->GetComponent<tf::Image>() : nullptr;
    if (!rt || !bar || !place || bar->scale.x <= 0) {  // a bar not laid out: nowhere to fly to
        head->EnableSelf(true);
        co_return;
    }
    headInFlight = head;
    const tf::Rect to = place->ScreenRect();
    flyingHead->sprite = colour ? colour->sprite : std::string();
    rt->sizeDelta = tf::Vector2{to.width, to.height} / bar->scale.x;
    const float fromScale = fromSize > 0 ? std::min(1.0f, fromSize / to.height) : 0.5f;
    const tf::Vector2 way = to.center() - from;
    const tf::Vector2 control = Lerp(from, to.center(), 0.5f) + tf::Vector2{-way.y, way.x} * kArcBow;
    picture.SetActive(true);
    for (float elapsed = 0;; elapsed += world().time().deltaTime) {
        const float t = std::min(1.0f, elapsed / kFlightSeconds);
        const float e = EaseInOut(t);
        const tf::Vector2 at = Lerp(Lerp(from, control, e), Lerp(control, to.center(), e), e);
        const float scale = (fromScale + (1 - fromScale) * e) * (1 + kSwell * std::sin(std::numbers::pi_v<float> * t));
        rt->SetLocalPosition(bar->ToLocal(at));
        picture.SetLocalScale({scale, scale, 1});
        if (t >= 1) break;
        co_await tf::NextFrame{};
    }
    headInFlight = nullptr;
    picture.SetActive(false);
    head->EnableSelf(true);
}

void ProfileManager::EnableProfile(CharaID charaID) {
    // There is no early exit, so each head with this id is enabled; an id without a head changes
    // nothing.
    for (ProfileGUI* head : profileGUIs)
        if (head->charaID == charaID) head->EnableSelf(true);
}
