#include "Assets/Scripts/VCamera.h"

#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/SceneControllerManager.h"

namespace {
GameEvent<>::Handler AfterLoadHandler(VCamera* self) { return GameEvent<>::Bind<&VCamera::AfterLoadNewScene>(self); }
}  // namespace

void VCamera::Awake() {
    Instance = this;
    virtualCamera = GetComponent<tf::VirtualCamera>();
    if (virtualCamera) virtualCamera->orthoSize = orthoSize;
}

void VCamera::OnEnable() { EventHandler::Event_AfterLoadNewScene.Subscribe(AfterLoadHandler(this)); }
void VCamera::OnDisable() { EventHandler::Event_AfterLoadNewScene.Unsubscribe(AfterLoadHandler(this)); }

void VCamera::AfterLoadNewScene() {
    if (!virtualCamera) return;
    const std::string scene = SceneControllerManager::GetNowSceneName();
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
    orthoSize = value;
    if (virtualCamera) virtualCamera->orthoSize = value;
}

void VCamera::SetVCamera(bool value) {
    if (virtualCamera) virtualCamera->SetEnabled(value);
}
