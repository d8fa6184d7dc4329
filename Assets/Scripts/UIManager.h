#pragma once
// The menu pages' switcher. The menu scene's first five children of this object are the
// pages, in UIPage order ("mainMenu", "gallery", "endingShow", "scoreShow", "rankingList");
// the open page is the one of them that is active. Each page's behaviour sits on this same
// object and builds its page in an update sequence, which a page change runs to its end.
//
// Trace: `page <name>` when a page is shown.
#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class MainMenu;
class Gallery;
class EndingShow;
class ScoreShow;
class RankingList;

class UIManager : public tf::Component {
public:
    // The run's fields of this class live in the world's RunState: Run(world()).ui.
    // --- the page behaviours, found on this object (null when the scene lacks one) ---
    MainMenu* mainMenu = nullptr;
    Gallery* gallery = nullptr;
    EndingShow* endingShow = nullptr;
    ScoreShow* scoreShow = nullptr;
    RankingList* rankingList = nullptr;

    /// The page shown last.
    UIPage nowPage = UIPage::mainMenu;

    // --- hooks ---
    void Awake() override {
        GetComponent();
    }

    // --- operations ---
    /// Finds the five page behaviours on this object.
    void GetComponent();
    /// Starts _ChangePageWithFade(page) and returns at once.
    void ChangePageWithFade(UIPage page);
    /// Starts _ChangePage(page) without a fade and returns at once.
    void ChangePage(UIPage page);

    // --- sequences ---
    /// After every load of the menu scene: the page behaviours, the ranking highlight cleared,
    /// the ending texts loaded, then the main page (states mainMenu and exitGame) or the
    /// ending page (every other state), without a fade: the scene switch fades in afterwards.
    tf::Sequence _Initialize();
    /// Covers the screen, changes the page (its whole update sequence included), uncovers it.
    tf::Sequence _ChangePageWithFade(UIPage page);
    /// Activates the page's object and deactivates the other four, waits a frame, then runs
    /// the page's update sequence to its end. A value outside UIPage shows no page.
    tf::Sequence _ChangePage(UIPage page);
};
