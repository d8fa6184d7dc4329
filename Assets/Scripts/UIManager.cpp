/*
 * Switches the menu between its pages by activating one child object, then running the matching
 * page behaviour's update sequence to its end. The first page after a load and later changes,
 * faded or not, all go through _ChangePage, so a page is built the same way however it is reached.
 * The two public calls only start a named sequence, and the sequences wait on one another.
 */
#include "Assets/Scripts/UIManager.h"

#include "Assets/Scripts/EndingShow.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Gallery.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/MainMenu.h"
#include "Assets/Scripts/RankingList.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/ScoreShow.h"

namespace {
constexpr int kPageCount = static_cast<int>(tf::EnumNames<UIPage>::names.size());

// With five page names the valid values are 0 to 4, so -1 or 5 counts as no page.
bool IsPage(UIPage page) {
    const int i = static_cast<int>(page);
    return i >= 0 && i < kPageCount;
}

/// Starts the page's update sequence on the page behaviour itself, which can then stop its own
/// sequences by name; an empty handle (nothing to wait for) without the page.
template <class Page>
tf::SequenceHandle RunOn(Page* page, const char* name, tf::Sequence (Page::*build)()) {
    if (!page) return {};
    return page->StartSequence(name, (page->*build)());
}
}  // namespace

void UIManager::GetComponent() {
    mainMenu = tf::Component::GetComponent<MainMenu>();
    gallery = tf::Component::GetComponent<Gallery>();
    endingShow = tf::Component::GetComponent<EndingShow>();
    scoreShow = tf::Component::GetComponent<ScoreShow>();
    rankingList = tf::Component::GetComponent<RankingList>();
}

void UIManager::ChangePageWithFade(UIPage page) { StartSequence("_ChangePageWithFade", _ChangePageWithFade(page)); }

void UIManager::ChangePage(UIPage page) { StartSequence("_ChangePage", _ChangePage(page)); }

// --- sequences ---

tf::Sequence UIManager::_Initialize() {
    GetComponent();
    Run(world()).ui.nowPlayerRankIndex = 0;
    if (endingShow) co_await endingShow->StartSequence("_Initialize", endingShow->_Initialize());
    // Read only after the wait above, so a state change made meanwhile still decides the first
    // page.
    const GameState s = Run(world()).game.gameState;
    const UIPage first = s == GameState::mainMenu || s == GameState::exitGame ? UIPage::mainMenu : UIPage::endingShow;
    co_await StartSequence("_ChangePage", _ChangePage(first));
}

tf::Sequence UIManager::_ChangePageWithFade(UIPage page) {
    FadeCanvas* fade = world().Single<FadeCanvas>();
    // Waiting for this fade keeps the swap hidden, and the second fade starts only once the page's
    // update sequence has ended. Without a fade canvas the page changes in plain view.
    if (fade) co_await fade->StartSequence(fade->_FadeTo(1));
    co_await StartSequence("_ChangePage", _ChangePage(page));
    if (fade) co_await fade->StartSequence(fade->_FadeTo(0));
}

tf::Sequence UIManager::_ChangePage(UIPage page) {
    // Children past the page count are left as they are, and missing ones are skipped. A value
    // outside UIPage matches no index, so the pages are all deactivated before the check below
    // returns, and nowPage keeps its earlier value.
    for (int i = kPageCount - 1; i >= 0; --i)
        if (tf::GameObject* child = i < gameObject().childCount() ? gameObject().GetChild(i) : nullptr)
            child->SetActive(i == static_cast<int>(page));
    if (!IsPage(page)) co_return;
    nowPage = page;
    tf::Trace::Event("page", ToText(page));
    // A menu without the main page's behaviour still ends whatever the run left behind when
    // the main page shows; the behaviour does it itself as it builds the page.
    if (page == UIPage::mainMenu && !mainMenu && Run(world()).game.gameState != GameState::mainMenu)
        GameManager::SetGameState(world(), GameState::mainMenu);
    co_await tf::NextFrame{};
    switch (page) {
        case UIPage::mainMenu: co_await RunOn(mainMenu, "_UpdateUI", &MainMenu::_UpdateUI); break;
        case UIPage::gallery: co_await RunOn(gallery, "_UpdateUI", &Gallery::_UpdateUI); break;
        case UIPage::endingShow: co_await RunOn(endingShow, "ShowEnding", &EndingShow::ShowEnding); break;
        case UIPage::scoreShow: co_await RunOn(scoreShow, "_UpdateUI", &ScoreShow::_UpdateUI); break;
        case UIPage::rankingList: co_await RunOn(rankingList, "_UpdateUI", &RankingList::_UpdateUI); break;
    }
}
