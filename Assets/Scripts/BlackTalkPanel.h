#pragma once
// The narration panel's own receiver of presses: a click on the black panel drops the rest of
// the talk (TalkBox::Btn_SkipBlackTalk). While the panel fades out its widget group is not
// interactable, so no click arrives then.
#include "Assets/Scripts/TalkBox.h"
#include "Platform/Engine.h"

class BlackTalkPanel : public tf::Component, public tf::PointerHandler {
public:
    void OnPointerClick(const tf::PointerEvent&) override {
        if (auto* talk = world().Single<TalkBox>()) talk->Btn_SkipBlackTalk();
    }
};
