// The game's side of the camera rig: readiness at √10 from where the rig settles, the lens
// size, switching the rig off, and the area set after each load.
#include <climits>
#include <cmath>

#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/VCamera.h"
#include "FlowTestSupport.h"

namespace flow_test {
namespace {

// Builds a small world holding a player, a virtual camera rig that follows it and a VCamera on the
// rig's own object, then checks how VCamera drives that rig. The parameterised tests place the rig
// at an offset from its settled position and ask whether the camera is ready; the others change
// the lens size, switch the rig or raise the load event. SetUp builds the world anew for each
// test, and the raw pointers refer to objects owned by it.
class VCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        tf::Scene& s = g.world->CreateScene("Persistent");
        tf::GameObject& target = s.CreateRoot("Player");
        target.SetLocalPosition({2, 1, 0});
        rigObject = &s.CreateRoot("VCamera");
        rig = &rigObject->AddComponent<tf::VirtualCamera>();
        rig->follow = &target;
        rig->damping = 0.5f;
        // Added after the rig is in place, because VCamera is expected to hold that rig with no
        // further call from the test.
        vcam = &rigObject->AddComponent<VCamera>();
    }

    GameWorld g;
    tf::GameObject* rigObject = nullptr;
    tf::VirtualCamera* rig = nullptr;
    VCamera* vcam = nullptr;
};

struct ReadyCase {
    const char* name;
    tf::Vector3 fromSettled;
    bool ready;
};
void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }

class CameraReadyTest : public VCameraTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(CameraReadyTest, IsTrueBelowTheSquareRootOfTenFromWhereTheRigSettles) {
    // "/Player" at (2, 1, 0); the rig settles at (2, 1, -10).
    rigObject->SetPosition(tf::Vector3{2, 1, -10} + GetParam().fromSettled);
    EXPECT_EQ(vcam->CameraReady(), GetParam().ready);
}

// √10 is about 3.162, so an offset of 3 on one axis is ready and 3.2 is not. The diagonal case has
// 2.4² + 2.1166² ≈ 10.24, again a distance of 3.2 although each axis alone is under the limit, so
// it fails if the axes are tested one by one.
INSTANTIATE_TEST_SUITE_P(Distances, CameraReadyTest,
                         ::testing::Values(ReadyCase{"ThreeBehind", {-3, 0, 0}, true}, ReadyCase{"ThreeAbove", {0, 3, 0}, true},
                                           ReadyCase{"ThreeInDepth", {0, 0, 3}, true},
                                           ReadyCase{"ThreePointTwo", {3.2f, 0, 0}, false},
                                           ReadyCase{"ThreePointTwoDiagonal", {0, 2.4f, 2.1166f}, false},
                                           ReadyCase{"Settled", {0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VCameraTest, FindsTheRigAndSetsItsLensAtOnce) {
    EXPECT_EQ(vcam->virtualCamera, rig);
    EXPECT_EQ(g.world->Single<VCamera>(), vcam);
    vcam->SetCameraOrthoSize(8);
    EXPECT_EQ(rig->orthoSize, 8);
    EXPECT_EQ(rig->CurrentView().orthoSize, 8);
}

TEST_F(VCameraTest, ASizeOutsideOneToAHundredLeavesTheLensAsItIs) {
    // The settings list may hold any int; edited by hand it reached the lens unchecked.
    vcam->SetCameraOrthoSize(8);
    // NaN compares false with both limits, so a check written as "below the minimum or above the
    // maximum" would let it through.
    for (const float bad : {0.0f, -6.0f, static_cast<float>(INT_MAX), 0.5f, 100.5f, std::nanf(""), INFINITY}) {
        vcam->SetCameraOrthoSize(bad);
        EXPECT_EQ(rig->orthoSize, 8) << bad;
        EXPECT_EQ(vcam->orthoSize, 8) << bad;
    }
    // Both limits are themselves accepted sizes.
    for (const float edge : {VCamera::kMinOrthoSize, VCamera::kMaxOrthoSize}) {
        vcam->SetCameraOrthoSize(edge);
        EXPECT_EQ(rig->CurrentView().orthoSize, edge);
    }
}

TEST_F(VCameraTest, SwitchingTheRigOffStopsItServingTheView) {
    vcam->SetVCamera(false);
    EXPECT_FALSE(rig->enabled());
    EXPECT_EQ(g.world->GetService<tf::ViewProvider>(), nullptr);
    vcam->SetVCamera(true);
    EXPECT_EQ(g.world->GetService<tf::ViewProvider>(), rig);
}

TEST_F(VCameraTest, ListensForLoadsOnlyWhileActive) {
    // The active scene is this test's own, neither floor: a load unconfines the view.
    rig->confiner().SetBounds({{0, 0}, {1, 1}});
    rigObject->SetActive(false);
    EventHandler::Call_Event_AfterLoadNewScene(*g.world);
    EXPECT_TRUE(rig->confiner().bounds().has_value()) << "an inactive rig does not hear the event";
    rigObject->SetActive(true);
    EventHandler::Call_Event_AfterLoadNewScene(*g.world);
    EXPECT_FALSE(rig->confiner().bounds().has_value());
    // Two activations have happened by now, so a count of 1 also shows that deactivating took the
    // first subscription away.
    EXPECT_EQ(::Events(*g.world).Event_AfterLoadNewScene.Count(), 1u) << "subscribed once per activation";
}

}  // namespace
}  // namespace flow_test
