#include "Assets/Scripts/Button.h"

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/UIManager.h"

void Button::OnEnable() { ShowSprite(spr_normal); }

void Button::OnPointerDown(const tf::PointerEvent&) {
    if (BGM::Instance) BGM::Instance->PlayYes();
    ShowSprite(spr_click);
}

void Button::OnPointerUp(const tf::PointerEvent& e) {
    ShowSprite(spr_normal);
    if (!e.dragged) Act();
}

void Button::Act() {
    GameManager* game = GameManager::Instance;
    UIManager* pages = UIManager::Instance;
    const auto open = [pages](UIPage page) {
        if (pages) pages->ChangePageWithFade(page);
    };
    switch (btnType) {
        case ButtonType::startNewGame:
            if (game) game->Restart();
            break;
        case ButtonType::gallery:
            GameManager::SetGameState(GameState::gallery);
            open(UIPage::gallery);
            break;
        case ButtonType::mainMenu: open(UIPage::mainMenu); break;
        case ButtonType::exitGame:
            if (game) game->ExitGame();
            break;
        case ButtonType::endingShow: open(UIPage::endingShow); break;
        case ButtonType::rankingList: open(UIPage::rankingList); break;
    }
}

void Button::ShowSprite(const std::string& sprite) {
    if (sprite.empty()) return;
    if (auto* image = GetComponent<tf::Image>()) image->sprite = sprite;
}
