#pragma once
// The screen fade: a full-screen black cover whose alpha goes to opaque before a scene switch
// or a page change and back afterwards. While isFading is set, gameplay holds still.
#include "Platform/Engine.h"

class FadeCanvas : public tf::Component {
public:
    // The run's fields of this class live in the world's RunState: Run(world()).fade.

    float fadeDuration = 0.5f;  ///< seconds a fade takes, whatever alpha it starts from
    float alpha = 0;            ///< the cover's alpha (0 clear, 1 black)
    bool blocksInput = false;   ///< the cover swallows touches
    tf::GameObject* text = nullptr;  ///< the loading text: first child of the first child
    tf::CanvasGroup* CG_fade = nullptr;  ///< the cover on screen: the fade object's own widget group

    void Awake() override;
    void LateUpdate() override { ShowOnCover(); }

    /// Black at once and blocking input; no sequence runs and isFading is not touched.
    void SetFade();
    /// Fades to `finalAlpha` over fadeDuration, plus one frame; the starter waits for it.
    tf::Sequence _FadeTo(float finalAlpha);

private:
    void GetComponent();
    /// The cover shows the fade's alpha and blocking; done each frame before drawing.
    void ShowOnCover();
    tf::Sequence CheckLoadingText();
};
