#pragma once
// The countdown. This first form holds what other classes read; the countdown itself comes
// with the world work.
#include "Platform/Engine.h"

class TimeManager : public tf::Component {
public:
    static inline TimeManager* Instance = nullptr;
    static inline int time_cost = 0;  ///< seconds the current run has used
    bool cheatTimeShown = false;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    /// Shows the endless-time display of cheat mode.
    void SetCheatTime() { cheatTimeShown = true; }
};
