#pragma once
// The dialogue presenter. This first form keeps what the scene switch asks of it: the black
// narration panel and starting a talk by id; the typing comes with the dialogue work.
#include <string>

#include "Platform/Engine.h"

class TalkBox : public tf::Component {
public:
    static inline TalkBox* Instance = nullptr;
    static inline bool isTalking = false;
    bool blackTalkShown = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Shows or hides the black narration panel.
    void SetBlackTalk(bool on) { blackTalkShown = on; }
    /// Plays the talk `talkDataID` once per run.
    void PlayAllTalk(const std::string& talkDataID, tf::Component* rescued) {
        (void)rescued;
        tf::Trace::Event("talk", talkDataID);
    }
};
