#pragma once
// One slot of the gallery: the ending whose id is the slot's place among its siblings. An
// unlocked slot reads "End" and the ending's title over its picture in colour and replays the
// ending when tapped; a locked one reads Settings::disable_title over a black silhouette (and
// shows its child "lock", when it has one) and ignores taps.
#include "Platform/Engine.h"

class EndingSlot : public tf::Component, public tf::PointerHandler {
public:
    bool isEnable = false;         ///< the ending has been reached; a tap replays it
    int index = 0;                 ///< the ending id: the slot's sibling index, read on creation
    tf::Text* txt_title = nullptr; ///< the first text at or below the slot
    tf::Image* CG = nullptr;       ///< the image of the child "CG"

    // --- hooks ---
    /// Reads index and finds the title and the picture.
    void Awake() override;
    /// A tap on an unlocked slot plays the confirm sound and opens its ending.
    void OnPointerClick(const tf::PointerEvent&) override;

    // --- operations ---
    /// Shows the slot unlocked (true) or locked (false).
    void UpdateUI(bool enable);
};
