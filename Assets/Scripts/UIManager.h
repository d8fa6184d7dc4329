#pragma once
// The menu pages' switcher. This first form prepares the menu and opens the page that suits
// the game state; the pages themselves come with the menus.
#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class UIManager : public tf::Component {
public:
    static inline UIManager* Instance = nullptr;
    UIPage nowPage = UIPage::mainMenu;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Prepares the menu scene and opens the main page (mainMenu, exitGame) or the ending page.
    tf::Sequence _Initialize();
    /// True when the page's behaviour sits on this object, so the page can be opened. Only the
    /// main page has one yet; buttons and the first page leave the others alone.
    bool HasPage(UIPage page) const;
    /// Changes to `page` behind a fade.
    void ChangePageWithFade(UIPage page);
    /// Opens `page` at once.
    void ChangePage(UIPage page);
};
