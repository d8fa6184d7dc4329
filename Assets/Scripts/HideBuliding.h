#pragma once
// The cover of a building (its first child): hidden while the player is inside this object's
// trigger area during play, so the player can be seen; the follower does not lift it. A
// lifecycle participant of its floor (Priority 6).
#include "Assets/Scripts/InitializationBaseClass.h"

class HideBuliding : public InitializationBaseClass {
public:
    // --- scene data ---
    bool inStartPos = false;  ///< the run starts inside this area: the cover is off at a restart

    tf::GameObject* building = nullptr;  ///< the first child: the cover

    // --- participant ---
    int Priority() const override { return 6; }
    void GetComponent() override;
    /// The cover is on exactly when the run does not start inside the area.
    void Restart() override;
    void ExitGame() override {}
    void BeforeChangeMap() override {}
    void AfterChangeMap() override {}

    // --- hooks (the player's own body, during play only) ---
    void OnTriggerEnter(const tf::Trigger& other) override;
    void OnTriggerExit(const tf::Trigger& other) override;

private:
    void SetCover(bool on);
};
