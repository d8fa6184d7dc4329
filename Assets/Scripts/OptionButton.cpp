/*
 * Passes a button's release on to the matching operation of its settings panel; a button with no
 * panel set does nothing.
 */
#include "Assets/Scripts/OptionButton.h"

#include "Assets/Scripts/Option.h"

void OptionButton::OnClick() {
    if (!option) return;
    switch (action) {
        case OptionButtonAction::ShowSelf: option->Btn_ShowSelf(); break;
        case OptionButtonAction::HideSelf: option->Btn_HideSelf(); break;
        case OptionButtonAction::SaveSetting: option->Btn_SaveSetting(); break;
        case OptionButtonAction::ChangeVersion: option->Btn_ChangeVersion(); break;
    }
}
