#pragma once
// The gallery page: one slot per ending below "gallery/Slots", in ending-id order; a slot
// whose ending has been reached shows its title and picture and replays it when tapped, the
// others show a placeholder over a black silhouette. Escape or a pad's B goes back to the
// main page. Sits on the UI manager's object.
#include "Platform/Engine.h"

class Gallery : public tf::Component {
public:
    // --- hooks ---
    /// Escape or a pad's B on the open page (no fade running) opens the main page.
    void Update() override;

    // --- sequences ---
    /// Refreshes every slot from saveEndings, waits a frame, plays the menu music.
    tf::Sequence _UpdateUI();

private:
    bool PageOpen() const;
};
