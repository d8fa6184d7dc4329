#include "Assets/Scripts/RoomEntrance.h"

#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/RunState.h"

namespace {

bool IsPerson(const tf::Trigger& other) { return other.CompareTag("Player") || other.CompareTag("Partner"); }

// The first sprite at or below `path`, also while that object is hidden; null when absent.
tf::SpriteRenderer* SpriteAt(tf::World& world, const std::string& path) {
    tf::GameObject* o = world.FindByPath(path);
    return o ? o->GetComponentInChildren<tf::SpriteRenderer>(true) : nullptr;
}

void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetDrawn(tf::SpriteRenderer* s, bool on) {
    if (s) s->SetEnabled(on);
}

// Clears a pending-check mark when the check ends, also when it is stopped at its wait (a
// restart, the floor being left, the object going inactive): a mark left set would keep every
// later leave from starting a check.
struct ClearOnExit {
    bool& mark;
    ~ClearOnExit() { mark = false; }
};

}  // namespace

// --- participant ---

void RoomEntrance::GetComponent() {
    tf::GameObject* room = gameObject().parent();
    if (room) {
        roof = room->FindChild("Roof");
        if (tf::GameObject* walls = room->FindChild("outside_wall"))
            outside_walls = walls->GetComponentsInChildren<tf::SpriteRenderer>(true);
        inside_wall = room->FindChild("inside_wall");
        if (tf::GameObject* d = room->FindChild("door")) door = d->GetComponent<tf::SpriteRenderer>();
        floor = room->FindChild("Floor");
    }
    if (!charaID.empty()) chara = SpriteAt(world(), "/MapCheck/Charas/" + charaID);
    if (!itemID.empty()) item = SpriteAt(world(), "/MapCheck/Items/" + itemID);
}

void RoomEntrance::Restart() {
    ExitGame();
    if (isStartRoom)
        ShowRoom();
    else
        HideRoom();
}

void RoomEntrance::StopCheckClose() { StopSequence("CheckClose"); }

// --- hooks ---

void RoomEntrance::OnDisable() {
    InitializationBaseClass::OnDisable();
    StopCheckClose();
}

void RoomEntrance::OnTriggerEnter(const tf::Trigger& other) {
    if (!IsPerson(other)) return;
    ++personNum;
    if (personNum >= 1) ShowRoom();
}

void RoomEntrance::OnTriggerExit(const tf::Trigger& other) {
    if (!IsPerson(other)) return;
    --personNum;
    // A leave during a fade is the player being carried off the floor; the room stays as it is.
    if (!isChecking && !Run(world()).fade.isFading) StartSequence("CheckClose", CheckClose());
}

// --- operations ---

void RoomEntrance::ShowRoom() { SetShown(true); }
void RoomEntrance::HideRoom() { SetShown(false); }

void RoomEntrance::SetShown(bool shown) {
    SetActive(roof, !shown);
    const tf::Color tint = shown ? color_hide : color_normal;
    for (tf::SpriteRenderer* wall : outside_walls)
        if (wall) wall->color = tint;
    if (door) door->color = tint;
    SetActive(inside_wall, shown);
    SetActive(floor, shown);
    SetDrawn(chara, shown);
    SetDrawn(item, shown);
    if (isSecretRoom) {
        tf::GameObject* room = gameObject().parent();
        tf::GameObject* above = room ? room->parent() : nullptr;
        tf::GameObject* secretDoor = above ? above->Find("secretRoomCore/door") : nullptr;
        SetDrawn(secretDoor ? secretDoor->GetComponent<tf::SpriteRenderer>() : nullptr, shown);
    }
    tf::Trace::Event("room", RoomName() + (shown ? " show" : " hide"));
}

std::string RoomEntrance::RoomName() const {
    const tf::GameObject* room = gameObject().parent();
    return room ? room->name() : gameObject().name();
}

// --- sequences ---

tf::Sequence RoomEntrance::CheckClose() {
    isChecking = true;
    const ClearOnExit clear{isChecking};
    co_await tf::WaitSeconds{kCloseDelay};
    if (personNum == 0) HideRoom();
}
