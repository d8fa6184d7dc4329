#pragma once
// A door in a doorway: open (its sprite not drawn) while the player or the follower stands in
// its trigger area, closed again half a second of game time after the doorway has emptied.
// Opening and closing sound on the door's own source; the doors of an elevator (a parent
// named "Elevator") open silently, the elevator's own sound covers them.
#include "Platform/Engine.h"

class Door : public tf::Component {
public:
    /// Game seconds between a leave and the look that decides whether the door closes.
    static constexpr float kCloseDelay = 0.5f;

    tf::SpriteRenderer* door = nullptr;  ///< drawn: closed; not drawn: open
    tf::AudioSource* AS = nullptr;       ///< the door's own source (one is added if the scene gave none)
    int personNum = 0;                   ///< "Player" and "Partner" bodies in the doorway
    bool isChecking = false;             ///< a close check is pending

    // --- hooks ---
    void Awake() override;
    /// Opens, with the opening sound on every entry (also when already open).
    void OnTriggerEnter(const tf::Trigger& other) override;
    void OnTriggerExit(const tf::Trigger& other) override;

    // --- sequences ---
    /// "CheckClose": marks the check pending, waits kCloseDelay game seconds, closes the door
    /// if the doorway is empty by then (with the closing sound unless a fade runs), and clears
    /// the mark. Deactivating the door ends a pending check, and its mark with it.
    tf::Sequence CheckClose();

private:
    void SetOpen(bool open);
    void PlaySound(const char* path);
    /// The name the trace gives the door: its own, or its room's (or lift's) when it is just "door".
    std::string TraceName() const;
};
