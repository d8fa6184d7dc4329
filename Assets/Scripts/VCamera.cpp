#include "Assets/Scripts/VCamera.h"

#include <string>

#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/SceneControllerManager.h"

namespace {
GameEvent<>::Handler AfterLoadHandler(VCamera* self) { return GameEvent<>::Bind<&VCamera::AfterLoadNewScene>(self); }
}  // namespace

void VCamera::Awake() {
    virtualCamera = GetComponent<tf::VirtualCamera>();
    if (virtualCamera) virtualCamera->orthoSize = orthoSize;
}

void VCamera::OnEnable() { Events(world()).Event_AfterLoadNewScene.Subscribe(AfterLoadHandler(this)); }
void VCamera::OnDisable() { Events(world()).Event_AfterLoadNewScene.Unsubscribe(AfterLoadHandler(this)); }

void VCamera::AfterLoadNewScene() {
    if (!virtualCamera) return;
    const std::string scene = SceneControllerManager::GetNowSceneName(world());
    if (scene != "Floor1" && scene != "Floor2") {
        virtualCamera->confiner().Clear();
        return;
    }
    const tf::GameObject* area = world().FindByPath("/CameraArea");
    const auto* shape = area ? area->GetComponent<tf::Collider2D>() : nullptr;
    if (shape) virtualCamera->confiner().SetBoundingShape(*shape);
    else virtualCamera->confiner().Clear();  // a floor without an area is not confined
}

bool VCamera::CameraReady() const {
    const tf::GameObject* player = world().FindByPath("/Player");
    if (!virtualCamera || !player) return true;
    const tf::Vector3 settled = player->position() + virtualCamera->followOffset;
    return (virtualCamera->gameObject().position() - settled).SqrMagnitude() < 10;
}

void VCamera::SetCameraOrthoSize(float value) {
    // A lens of no height (a settings list edited to 0 or below) would show nothing and divide
    // by zero in the view, one of INT_MAX a world too small to see; the lens keeps its size.
    if (!(value >= kMinOrthoSize && value <= kMaxOrthoSize)) {
        tf::Log::Info("camera: a lens size of " + std::to_string(value) + " is outside " + std::to_string(static_cast<int>(kMinOrthoSize)) +
                      " to " + std::to_string(static_cast<int>(kMaxOrthoSize)) + "; the lens keeps its size of " + std::to_string(orthoSize));
        return;
    }
    orthoSize = value;
    if (virtualCamera) virtualCamera->orthoSize = value;
}

void VCamera::SetVCamera(bool value) {
    if (virtualCamera) virtualCamera->SetEnabled(value);
}
