#include "Assets/Scripts/ProfileManager.h"

#include <iterator>
#include <string>

#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileGUI.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"

namespace {
const auto kEnterTeam = [](ProfileManager* m) { return GameEvent<CharaID>::Bind<&ProfileManager::CharaEnterTeam>(m); };
const auto kItemGet = [](ProfileManager* m) { return GameEvent<>::Bind<&ProfileManager::UpdateItemUI>(m); };

constexpr tf::Key kHeadKeys[] = {tf::Key::Num1, tf::Key::Num2, tf::Key::Num3, tf::Key::Num4,
                                 tf::Key::Num5, tf::Key::Num6, tf::Key::Num7, tf::Key::Num8};

void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// --- participant ---

void ProfileManager::GetComponent() { GetAllProfiles(); }

void ProfileManager::Restart() {
    ExitGame();
    for (ProfileGUI* head : profileGUIs) head->Intitialize();
    UpdateItemUI();
    SetBtnCheat();
}

void ProfileManager::ExitGame() { nowSelected = nullptr; }

void ProfileManager::AfterChangeMap() { UpdateAllUI(); }

// --- hooks ---

void ProfileManager::Awake() {
    Instance = this;
    InitializationBaseClass::Awake();  // GetComponent
    // Here, once, rather than in GetComponent, which Initialize runs again: OnDestroy takes
    // out one entry of each.
    EventHandler::Event_CharaEnterTeam.Subscribe(kEnterTeam(this));
    EventHandler::Event_ItemGet.Subscribe(kItemGet(this));
}

void ProfileManager::OnDestroy() {
    // The hub would otherwise call a bar that no longer exists.
    EventHandler::Event_CharaEnterTeam.Unsubscribe(kEnterTeam(this));
    EventHandler::Event_ItemGet.Unsubscribe(kItemGet(this));
    if (Instance == this) Instance = nullptr;
}

void ProfileManager::Update() {
    if (GameManager::gameState != GameState::play || FadeCanvas::isFading || PauseMenu::IsShown()) return;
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
    for (ProfileGUI* head : profileGUIs) head->OnClick.Subscribe(select);
}

void ProfileManager::UpdateAllUI() {
    for (ProfileGUI* head : profileGUIs) head->EnableSelf(Player::IncludeThis(ToText(head->charaID)));
    UpdateItemUI();
}

void ProfileManager::UpdateItemUI() { SetActive(obj_book, Player::IncludeThisItem(ItemID::book)); }

void ProfileManager::SetBtnCheat() {
    SetActive(btn_cheat, SaveManager::times_end >= Settings::times_end && !GameManager::isArcade);
}

void ProfileManager::SelectThis(ProfileGUI* p) {
    if (nowSelected) nowSelected->isSelected(false);
    nowSelected = p;
    if (p) p->isSelected(true);
}

void ProfileManager::CharaEnterTeam(CharaID charaID) { EnableProfile(charaID); }

void ProfileManager::EnableProfile(CharaID charaID) {
    for (ProfileGUI* head : profileGUIs)
        if (head->charaID == charaID) head->EnableSelf(true);
}
