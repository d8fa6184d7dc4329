#pragma once
// Game controllers through SDL2's game-controller layer, turned into Input's PadEvents.
// Supported: every controller SDL has a mapping for, opened at start and when plugged in
// while the game runs (Added), closed when pulled out (Removed); the A and B buttons,
// the d-pad and the left stick (each axis scaled to -1..1, y turned to point up; the dead
// zone is Input's). Not read: the right stick, the triggers, the other buttons; no rumble,
// no touchpads or motion sensors. Events arrive only while the window has the focus (SDL's
// default), so a pad cannot steer a game the player is not looking at.
#include <vector>

#include "Platform/Math.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace tf {

class Input;

class Gamepads {
public:
    /// Starts SDL's game-controller part and opens the controllers plugged in now. When SDL
    /// cannot start it, a log line says so and there are no pads. `input` must outlive this.
    explicit Gamepads(Input& input);
    /// Closes the controllers (without pad events: the game is ending) and stops the part.
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Takes a controller event from SDL's stream and pushes what it means to the input;
    /// false when `e` is not a controller event (the caller handles it then).
    bool Handle(const SDL_Event& e);
    /// Controllers open now.
    int openCount() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        int id = 0;  ///< SDL's instance id, also the pad id of the events
        SDL_GameController* controller = nullptr;
        Vector2 stick{};
    };
    void Open(int deviceIndex);
    void Close(int id);
    Pad* Find(int id);

    Input& input_;
    bool started_ = false;
    std::vector<Pad> pads_;
};

}  // namespace tf
