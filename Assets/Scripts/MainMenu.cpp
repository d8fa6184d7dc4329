/*
 * Fills the main page one picture per frame. _UpdateUI sets the menu state and the music, then
 * runs the sequence for the version in force; that sequence swaps the sprites by character name
 * and sets the ranking button last.
 */
#include "Assets/Scripts/MainMenu.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"

std::vector<tf::Image*> MainMenu::Pictures() const {
    const tf::GameObject* imgs = gameObject().Find("mainMenu/imgs");
    return imgs ? imgs->GetComponentsInChildren<tf::Image>() : std::vector<tf::Image*>{};
}

void MainMenu::ShowRankingButton(bool show) {
    if (tf::GameObject* b = gameObject().Find("mainMenu/btn_ranking")) b->SetActive(show);
}

tf::Sequence MainMenu::_UpdateUI() {
    GameManager::SetGameState(world(), GameState::mainMenu);
    if (auto* bgm = world().Single<BGM>()) bgm->PlayMusic(BGMid::velun_menu);
    if (Kept(world()).game.isArcade) co_await StartSequence(_UpdateUI_arcade());
    else co_await StartSequence(_UpdateUI_personal());
}

tf::Sequence MainMenu::_UpdateUI_personal() {
    const std::vector<tf::Image*> pictures = Pictures();
    for (size_t i = 0; i < Settings::cg_charaNames.size(); ++i) {
        const std::string& id = Settings::cg_charaNames[i];
        // Picture 0 belongs to the group itself, so name 0 goes to picture 1; names beyond the
        // last picture are skipped.
        if (i + 1 < pictures.size())
            pictures[i + 1]->sprite = "Sprites/CGs/" + id + (SaveManager::IncludeThis(world(), id) ? "_color" : "_black");
        co_await tf::NextFrame{};
    }
    // Reached only after the last name's frame; until then the button keeps the state it had
    // before.
    ShowRankingButton(false);
}

tf::Sequence MainMenu::_UpdateUI_arcade() {
    const std::vector<tf::Image*> pictures = Pictures();
    for (size_t i = 0; i < Settings::cg_charaNames.size(); ++i) {
        if (i + 1 < pictures.size()) pictures[i + 1]->sprite = "Sprites/CGs/" + Settings::cg_charaNames[i] + "_color";
        co_await tf::NextFrame{};
    }
    ShowRankingButton(true);
}
