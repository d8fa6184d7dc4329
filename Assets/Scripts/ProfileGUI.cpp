/*
 * Turns a press on one head into a change of character. Pointer down dips the coloured part with a
 * sound; the release, or Choose in one go, changes the character, lifts the head and raises
 * OnClick, through which the bar moves the frame. EnableSelf keeps beEnabled, which gates the
 * pointer hooks and Choose, in step with the pictures.
 */
#include "Assets/Scripts/ProfileGUI.h"

#include <string>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/Settings.h"

namespace {
tf::Image* ImageAt(const tf::GameObject* root, std::string_view path) {
    const tf::GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<tf::Image>() : nullptr;
}

void MoveTo(tf::GameObject* o, tf::Vector2 p) {
    if (o) o->SetLocalPosition({p.x, p.y, 0});
}
}  // namespace

// --- hooks ---

void ProfileGUI::Awake() {
    black_head = ImageAt(&gameObject(), "black_head");
    color_all = gameObject().Find("color_all");
    // ImageAt accepts a null root, so a head without color_all just gets no frame.
    selected = ImageAt(color_all, "selected");
}

void ProfileGUI::OnPointerDown(const tf::PointerEvent&) {
    if (beEnabled) UpdateUI_down();
}

void ProfileGUI::OnPointerUp(const tf::PointerEvent& e) {
    if (!beEnabled) return;
    if (e.dragged) UpdateUI_normal();  // a thumb that slid off switches nobody
    else Release();
}

// --- operations ---

void ProfileGUI::UpdateUI_down() {
    MoveTo(color_all, Settings::avatar_down);
    if (auto* bgm = world().Single<BGM>()) bgm->PlayYes();
}

void ProfileGUI::UpdateUI_normal() { MoveTo(color_all, Settings::avatar_normal); }

void ProfileGUI::EnableSelf(bool enable) {
    beEnabled = enable;
    if (black_head) black_head->SetEnabled(!enable);
    if (color_all) color_all->SetActive(enable);
}

void ProfileGUI::Intitialize() {
    UpdateUI_normal();
    // Must come before the raise below: the bar's listener puts the frame on ro_m's head at once,
    // and clearing afterwards would remove it.
    isSelected(false);
    if (charaID == CharaID::ro_m) {
        EnableSelf(true);
        OnClick.Raise(this);
    } else {
        EnableSelf(false);
    }
}

void ProfileGUI::isSelected(bool seleced) {
    if (selected) selected->SetEnabled(seleced);
}

void ProfileGUI::Choose() {
    if (!beEnabled) return;
    if (beEnabled) UpdateUI_down();
    Release();
}

void ProfileGUI::Release() {
    // Releasing the head already played switches to the same character again.
    if (auto* player = world().Single<Player>()) player->ChangeChara(std::string(ToText(charaID)));
    UpdateUI_normal();
    OnClick.Raise(this);
}
