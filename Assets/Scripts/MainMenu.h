#pragma once
// The main menu page: the eight character pictures (in colour for the characters of the
// stored best run, or all in colour in the arcade version) and the ranking button. Sits on
// the UI manager's object; paths are below it ("mainMenu/imgs").
#include "Platform/Engine.h"

class MainMenu : public tf::Component {
public:
    /// The page's update sequence: the menu state, the menu music, then the pictures.
    tf::Sequence _UpdateUI();
    /// Pictures: "_color" when SaveManager::IncludeThis(id), else "_black"; hides the ranking button.
    tf::Sequence _UpdateUI_personal();
    /// Pictures all "_color"; shows the ranking button.
    tf::Sequence _UpdateUI_arcade();

private:
    /// The pictures below "mainMenu/imgs": the group's own image first, then one per character.
    std::vector<tf::Image*> Pictures() const;
    void ShowRankingButton(bool show);
};
