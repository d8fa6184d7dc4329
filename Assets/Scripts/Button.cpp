/*
 * Maps a menu button's kind to its action: starting and quitting go to the GameManager, page
 * changes fade through the UIManager, and a manager absent from the world is skipped.
 */
#include "Assets/Scripts/Button.h"

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/UIManager.h"

void Button::Act() {
    GameManager* game = world().Single<GameManager>();
    UIManager* pages = world().Single<UIManager>();
    const auto open = [pages](UIPage page) {
        if (pages) pages->ChangePageWithFade(page);
    };
    switch (btnType) {
        case ButtonType::startNewGame:
            if (game) game->Restart();
            break;
        case ButtonType::gallery:
            // An ending replayed from the gallery reads this state when it finishes, and returns
            // to the gallery page.
            GameManager::SetGameState(world(), GameState::gallery);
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
