// The three kinds of UI motion on the pop-up fixture: the pulse, the sway and the spin, one phase
// step per fixed step.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Assets/Scripts/UIAnim.h"
#include "PopupTestSupport.h"

namespace game_test {
namespace {

// --- UI motion ---

float Pulse(float phase) { return std::clamp(std::sin(phase) + 0.5f, 0.0f, 1.0f); }

// A step adds 0.1 to the phase, so step 62 stands at 6.2 and step 63 would reach 6.3, past 2π
// (about 6.283). The alpha is sin + 0.5 cut to 0..1: it is full from phase 0.6 to 2.6 and zero
// from 3.7 to 5.7, which is 21 steps each.
TEST_F(PopupTest, APulseRepeatsEvery63StepsAndIsFullyShownAndHiddenForAThirdEach) {
    auto* pulse = world().FindByPath("/UI/Pulse")->GetComponent<UIAnim>();
    auto* group = pulse->CG;
    ASSERT_NE(group, nullptr);
    pulse->set_time(0);
    std::vector<float> cycle;
    int full = 0, hidden = 0;
    for (int k = 1; k <= 63; ++k) {
        Steps(1);
        cycle.push_back(group->alpha);
        // Exact comparison works here because the cut gives exactly 1 or 0 at the ends.
        full += group->alpha == 1;
        hidden += group->alpha == 0;
    }
    // Index k holds the alpha after step k + 1: cycle[14] is phase 1.5, cycle[46] is 4.7, and
    // cycle[62] is the restarted phase 0, hence 0.5.
    EXPECT_NEAR(cycle[0], Pulse(0.1f), 1e-5);
    EXPECT_NEAR(cycle[14], 1, 1e-6) << "sin 1.5 + 0.5 is kept at 1";
    EXPECT_EQ(cycle[46], 0) << "sin 4.7 + 0.5 is kept at 0";
    EXPECT_EQ(pulse->time(), 0) << "step 63 would pass 2π: the phase starts again";
    EXPECT_NEAR(cycle[62], 0.5f, 1e-6);
    EXPECT_NEAR(full, 21, 1) << "a third of the cycle fully shown";
    EXPECT_NEAR(hidden, 21, 1) << "a third fully hidden";
    for (int k = 0; k < 63; ++k) {
        Steps(1);
        EXPECT_NEAR(group->alpha, cycle[static_cast<size_t>(k)], 1e-4) << "step " << k + 1 << " of the second cycle";
    }
}

TEST_F(PopupTest, ASwayMovesAboutItsRestPositionAndASpinMovesNothing) {
    auto* sway = world().FindByPath("/UI/Sway")->GetComponent<UIAnim>();
    auto* spin = world().FindByPath("/UI/Spin")->GetComponent<UIAnim>();
    auto* swayRect = sway->GetComponent<tf::RectTransform>();
    auto* spinRect = spin->GetComponent<tf::RectTransform>();
    EXPECT_EQ(sway->pos_center, (tf::Vector2{600, -400})) << "its laid-out position";
    const tf::Vector2 spinAt = spinRect->localPosition();
    sway->set_time(0);
    for (int k = 1; k <= 20; ++k) {
        Steps(1);
        // One wave drives both axes, 30 units across and 10 up, so the sway runs along a straight
        // line through the rest position.
        const float wave = std::sin(0.1f * static_cast<float>(k));
        const tf::Vector2 at = swayRect->localPosition();
        EXPECT_NEAR(at.x, 600 + 30 * wave, 1e-3) << "step " << k;
        EXPECT_NEAR(at.y, -400 + 10 * wave, 1e-3) << "step " << k;
        EXPECT_EQ(sway->CG->alpha, 0.7f) << "a sway leaves the alpha alone";
    }
    // Twenty steps of 0.1 add about 2.0; the bound of 1.9 leaves room for rounding.
    EXPECT_GT(spin->time(), 1.9f) << "its phase runs";
    EXPECT_EQ(spinRect->localPosition(), spinAt);
    EXPECT_EQ(spin->CG->alpha, 0.7f);

    // A new centre replaces the laid-out one from the next step on: x becomes 100 + 30 · sin 0.1,
    // about 103.
    sway->Set_pos_center({100, 50});
    sway->set_time(0);
    Steps(1);
    EXPECT_NEAR(swayRect->localPosition().x, 100 + 30 * std::sin(0.1f), 1e-3);
}

TEST_F(PopupTest, APhaseAboveAFullTurnBecomesZero) {
    auto* pulse = world().FindByPath("/UI/Pulse")->GetComponent<UIAnim>();
    // The limit itself, 2π as a float, is kept; only a larger value is reset. It goes to 0 and is
    // not wrapped: 100 would wrap to about 5.75.
    for (const auto& [set, kept] : std::vector<std::pair<float, float>>{{6.2831855f, 6.2831855f}, {6.3f, 0}, {3, 3}, {100, 0}}) {
        pulse->set_time(set);
        EXPECT_EQ(pulse->time(), kept) << set;
    }
}

}  // namespace
}  // namespace game_test
