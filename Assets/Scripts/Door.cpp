#include "Assets/Scripts/Door.h"

#include <string>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/RunState.h"

#include "Assets/Scripts/FadeCanvas.h"

namespace {
bool IsPerson(const tf::Trigger& other) { return other.CompareTag("Player") || other.CompareTag("Partner"); }

// Clears a pending-check mark when the check ends, also when it is stopped at its wait (a
// restart, the floor being left, the object going inactive): a mark left set would keep every
// later leave from starting a check.
struct ClearOnExit {
    bool& mark;
    ~ClearOnExit() { mark = false; }
};
}  // namespace

// --- hooks ---

void Door::Awake() {
    door = GetComponent<tf::SpriteRenderer>();
    AS = GetComponent<tf::AudioSource>();
    if (!AS) AS = &gameObject().AddComponent<tf::AudioSource>();
    isChecking = false;
}

void Door::OnTriggerEnter(const tf::Trigger& other) {
    if (!IsPerson(other)) return;
    ++personNum;
    SetOpen(true);
    const tf::GameObject* parent = gameObject().parent();
    if (!parent || parent->name() != "Elevator") PlaySound("SE/openDoor");
}

void Door::OnTriggerExit(const tf::Trigger& other) {
    if (!IsPerson(other)) return;
    --personNum;
    // A leave during a fade is the player being carried off the floor: the door stays open.
    if (!isChecking && !Run(world()).fade.isFading) StartSequence("CheckClose", CheckClose());
}

// --- sequences ---

tf::Sequence Door::CheckClose() {
    isChecking = true;
    const ClearOnExit clear{isChecking};
    co_await tf::WaitSeconds{kCloseDelay};
    if (personNum == 0) {
        SetOpen(false);
        if (!Run(world()).fade.isFading) PlaySound("SE/closeDoor");
    }
}

// --- helpers ---

void Door::SetOpen(bool open) {
    if (door) door->SetEnabled(!open);
    tf::Trace::Event("door", TraceName() + (open ? " open" : " close"));
}

std::string Door::TraceName() const {
    // A room's door and a lift's door are both called "door": the trace names whose door it is.
    const tf::GameObject* parent = gameObject().parent();
    if (gameObject().name() == "door" && parent) return parent->name();
    return gameObject().name();
}

void Door::PlaySound(const char* path) {
    if (!AS) return;
    AS->SetClip(tf::LoadAudioClip(world(), path));
    AS->SetVolume(BGM::EffectsGain(world()));
    AS->Play();
    // Traced by clip name as the sound player traces its effects, so a run's sounds read alike.
    tf::Trace::Event("se", AS->clip() ? AS->clip()->name() : std::string(path));
}
