#pragma once
// The ending page: the ending's picture, then its story typed one paragraph at a time (a
// stretch between "@" and "#" grey and bold, the markers never shown), then the title banner
// announcing the unlocked ending, then the page that follows by game state (ending: the main
// page, score: the score page, gallery: the gallery). A touch on the page, Space, Enter or a
// pad's A moves it on. It also holds the ending texts, which the gallery reads for titles.
// Sits on the UI manager's object; widgets are found below it ("endingShow/cg").
//
// Trace: `ending-page <state>` (CG, Text, title, score) as the page moves on.
#include <string>
#include <vector>

#include "Assets/Scripts/Ending.h"
#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class EndingShow : public tf::Component {
public:
    static constexpr const char* kTextsResource = "Datas/list_endingTexts";
    static constexpr float kTypeWait = 0.02f;  ///< game seconds between two typed characters

    /// The ending texts, indexed by ending id; replaced each time the menu scene is set up,
    /// kept when the resource is missing or unreadable (empty at first).

    std::vector<std::string> nowContents;  ///< the paragraphs of the ending shown
    int nowIndex = 0;                      ///< the paragraph being typed
    EndingShow_State state = EndingShow_State::CG;

    // --- widgets, found by GetComponent (null when the scene lacks one) ---
    tf::Image* CG = nullptr;                     ///< "endingShow/cg": the picture
    tf::GameObject* btn_cg = nullptr;            ///< "endingShow/btn_cg": the touch area
    tf::GameObject* btn_cg_hint = nullptr;       ///< "endingShow/btn_cg/btn_cg_hint"
    tf::GameObject* contentsBox = nullptr;       ///< "endingShow/contentsBox": the story box
    tf::Text* contentTextBox = nullptr;          ///< "endingShow/contentsBox/contentTextBox"
    tf::GameObject* arrow_contentsBox = nullptr; ///< shown once a paragraph is whole
    tf::GameObject* title = nullptr;             ///< "endingShow/title": the banner window
    tf::Text* titleTextBox = nullptr;            ///< "endingShow/title/content/titleTextBox"

    // --- hooks ---
    /// Space, Enter or a pad's A on the open page (no fade running) act as a touch.
    void Update() override;

    // --- operations ---
    /// Moves the page on by its state: picture → story → banner → the next page.
    void Btn_TouchNext();

    // --- sequences ---
    /// Finds the widgets and reloads the ending texts, then waits a frame.
    tf::Sequence _Initialize();
    /// Opens the page for nowEndID: music, widgets hidden, the picture loaded,
    /// then the hint shown after time_CGWait real seconds.
    tf::Sequence ShowEnding();

private:
    void GetComponent();
    void SetState(EndingShow_State s);
    bool PageOpen() const;
    /// The ending shown; an id without texts reads as an ending with no title and no paragraphs.
    const Ending& NowEnding() const;
    tf::Sequence LoadCGAsync();
    tf::Sequence _ShowHint();
    void PlayContent();
    tf::Sequence IE_Set_contentsBox();
    void Set_title();
    void CheckAfterSetText();
};

/// The ending page's touch area ("endingShow/btn_cg"): a touch on it moves the page on.
class EndingShowTouch : public tf::Component, public tf::PointerHandler {
public:
    void OnPointerClick(const tf::PointerEvent&) override;
};
