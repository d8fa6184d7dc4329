#include "Assets/Scripts/UIManager.h"

#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/MainMenu.h"

tf::Sequence UIManager::_Initialize() {
    const GameState s = GameManager::gameState;
    ChangePage(s == GameState::mainMenu || s == GameState::exitGame ? UIPage::mainMenu : UIPage::endingShow);
    co_await tf::NextFrame{};
}

bool UIManager::HasPage(UIPage page) const { return page == UIPage::mainMenu && GetComponent<MainMenu>() != nullptr; }

void UIManager::ChangePage(UIPage page) {
    nowPage = page;
    // Showing the main page ends whatever the run left behind.
    if (page == UIPage::mainMenu && GameManager::gameState != GameState::mainMenu) GameManager::SetGameState(GameState::mainMenu);
    tf::Trace::Event("page", ToText(page));
    // The main page's pictures follow the stored best run (all in colour in the arcade version).
    if (page == UIPage::mainMenu)
        if (auto* menu = GetComponent<MainMenu>())
            menu->StartSequence("_UpdateUI", GameManager::isArcade ? menu->_UpdateUI_arcade() : menu->_UpdateUI_personal());
}

void UIManager::ChangePageWithFade(UIPage page) {
    struct Fade {
        static tf::Sequence Run(UIManager& ui, UIPage page) {
            co_await FadeCanvas::Instance->StartSequence(FadeCanvas::Instance->_FadeTo(1));
            ui.ChangePage(page);
            co_await FadeCanvas::Instance->StartSequence(FadeCanvas::Instance->_FadeTo(0));
        }
    };
    if (FadeCanvas::Instance) StartSequence("ChangePageWithFade", Fade::Run(*this, page));
    else ChangePage(page);
}
