/*
 * Drives the cover's alpha over time and copies it to the canvas group. _FadeTo changes only the
 * fields, and LateUpdate shows them through ShowOnCover, while SetFade jumps to black and shows it
 * at once. A fade to 1 leaves input blocked and isFading set, so a fade to 0 has to follow before
 * play can resume.
 */
#include "Assets/Scripts/FadeCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "Assets/Scripts/RunState.h"

namespace {
// Alpha has reached t when the gap is below a millionth of the larger magnitude, or below
// eight of the smallest positive float (denormals included) near 0.
bool Reached(float alpha, float t) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(alpha), std::fabs(t)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(t - alpha) < tolerance;
}
float StepToward(float alpha, float t, float d) {
    // Landing exactly on t prevents overshoot: from 0.98 towards 1 with a step of 0.04 the result
    // is 1, not 1.02.
    if (std::fabs(t - alpha) <= d) return t;
    return alpha + (t > alpha ? d : -d);
}
std::string FormatAlpha(float a) {
    std::ostringstream s;
    s << a;
    return s.str();
}
}  // namespace

void FadeCanvas::Awake() {
    GetComponent();
}

void FadeCanvas::GetComponent() {
    CG_fade = gameObject().GetComponent<tf::CanvasGroup>();
    if (gameObject().childCount() > 0 && gameObject().GetChild(0)->childCount() > 0)
        text = gameObject().GetChild(0)->GetChild(0);
    if (text) text->SetActive(false);
}

void FadeCanvas::SetFade() {
    blocksInput = true;
    alpha = 1;
    ShowOnCover();
}

void FadeCanvas::ShowOnCover() {
    if (!CG_fade) return;
    CG_fade->alpha = alpha;
    CG_fade->blocksRaycasts = blocksInput;
}

tf::Sequence FadeCanvas::_FadeTo(float finalAlpha) {
    if (finalAlpha == 0) {
        // Cancels a pending one-second wait, which could otherwise bring the loading text up over
        // the clearing screen.
        StopSequence("CheckLoadingText");
        if (text) text->SetActive(false);
    }
    blocksInput = true;
    Run(world()).fade.isFading = true;
    tf::Trace::Event("fade", FormatAlpha(finalAlpha) + " begin");
    // The speed scales with the gap: 0 to 1 in 0.5 s gives 2 per second, 0.25 to 1 gives 1.5, and
    // both take 0.5 s.
    const float speed = fadeDuration > 0 ? std::fabs(alpha - finalAlpha) / fadeDuration
                                         : std::numeric_limits<float>::infinity();
    while (!Reached(alpha, finalAlpha)) {
        // A paused frame moves nothing, even a fade of no duration (whose speed is infinite).
        const float dt = world().time().deltaTime;
        // Infinite speed times a zero dt would be NaN, which never counts as reached, so the loop
        // would not end.
        if (dt > 0) alpha = StepToward(alpha, finalAlpha, speed * dt);
        co_await tf::NextFrame{};
    }
    // Lets LateUpdate put the final alpha on screen before the starter goes on.
    co_await tf::NextFrame{};
    if (finalAlpha == 1) StartSequence("CheckLoadingText", CheckLoadingText());
    if (finalAlpha == 0) {
        blocksInput = false;
        Run(world()).fade.isFading = false;
    }
    tf::Trace::Event("fade", FormatAlpha(finalAlpha) + " end");
}

tf::Sequence FadeCanvas::CheckLoadingText() {
    co_await tf::WaitRealSeconds{1};
    if (text) text->SetActive(true);
}
