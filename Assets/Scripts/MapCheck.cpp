/*
 * Shows and hides a floor's characters and items by comparing object names with the run's team and
 * held items. GetComponent has to find the two groups first, because the other steps skip a group
 * that is null. Restart shows everything, while AfterChangeMap hides what the run already has. The
 * two static checks report a name that disagrees with its id.
 */
#include "Assets/Scripts/MapCheck.h"

#include "Assets/Scripts/PartnerEnterTrigger.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"

namespace {
// True when `object` is a direct child of `group` under an object named "MapCheck".
bool IsListedIn(const tf::GameObject& object, std::string_view group) {
    // Both levels are tested, so a group called "Items" elsewhere in the scene does not count.
    const tf::GameObject* list = object.parent();
    return list && list->name() == group && list->parent() && list->parent()->name() == "MapCheck";
}
}  // namespace

// --- participant ---

void MapCheck::GetComponent() {
    charasInThisScene = gameObject().FindChild("Charas");
    itemsInThisScene = gameObject().FindChild("Items");
}

void MapCheck::Restart() {
    if (charasInThisScene)
        for (int i = charasInThisScene->childCount() - 1; i >= 0; --i) {
            tf::GameObject* chara = charasInThisScene->GetChild(i);
            chara->SetActive(true);
            // Activation alone would leave a character where its last walk ended, with its talks
            // marked as played; the trigger's own Restart clears both.
            if (auto* trigger = chara->GetComponent<PartnerEnterTrigger>()) trigger->Restart();
        }
    if (itemsInThisScene)
        for (int i = itemsInThisScene->childCount() - 1; i >= 0; --i) itemsInThisScene->GetChild(i)->SetActive(true);
}

void MapCheck::AfterChangeMap() {
    LoadCharaList();
    LoadItems();
}

// --- operations ---

void MapCheck::LoadCharaList() {
    if (!charasInThisScene) return;
    for (int i = charasInThisScene->childCount() - 1; i >= 0; --i) {
        tf::GameObject* chara = charasInThisScene->GetChild(i);
        // This also shows a hidden character again when it is not in the team, so repeated calls
        // give the same result.
        chara->SetActive(!Player::IncludeThis(world(), chara->name()));
    }
}

void MapCheck::LoadItems() {
    if (!itemsInThisScene) return;
    for (int i = itemsInThisScene->childCount() - 1; i >= 0; --i) {
        tf::GameObject* item = itemsInThisScene->GetChild(i);
        item->SetActive(!Run(world()).player.itemList.Contains(item->name()));
    }
}

// --- scene checks ---

std::string MapCheck::CharaProblem(const tf::GameObject& chara, CharaID id) {
    // Elsewhere a name is only a name; on a floor's list it is what the floor hides by.
    if (!IsListedIn(chara, "Charas") || chara.name() == ToText(id)) return {};
    // A name that is no id at all gets its own message; past this point the name is a valid id,
    // but another character's.
    if (!tf::EnumFromName<CharaID>(chara.name()))
        return "the object \"" + chara.name() + "\" under MapCheck/Charas is not named by a character id";
    return "charaID " + std::string(ToText(id)) + " disagrees with the object's name \"" + chara.name() + "\"";
}

std::string MapCheck::ItemProblem(const tf::GameObject& item, ItemID id) {
    if (!IsListedIn(item, "Items") || item.name() == ToText(id)) return {};
    return "itemID " + std::string(ToText(id)) + " disagrees with the object's name \"" + item.name() +
           "\" under MapCheck/Items";
}
