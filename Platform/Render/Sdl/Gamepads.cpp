/*
 * Keeps a list of open SDL controllers and translates SDL's controller events into PadEvents
 * pushed to the Input. Pads enter the list through Open, from the constructor's scan or a
 * device-added event, and leave it through Close. Handle looks up the pad by instance id, so
 * buttons and motion from a pad that is not open are dropped. Each pad remembers its stick,
 * because SDL reports one axis at a time while a stick event carries both.
 */
#include "Platform/Render/Sdl/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "Platform/Input/Input.h"
#include "Platform/Log.h"

namespace tf {

namespace {
// Buttons without a PadButton give nothing, and Handle then pushes no event for them.
std::optional<PadButton> ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        default: return std::nullopt;
    }
}

// -32768..32767 to -1..1; the extra step on the negative side is clipped.
float AxisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }
}  // namespace

Gamepads::Gamepads(Input& input) : input_(input) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("no game controllers: ") + SDL_GetError());
        return;
    }
    // Set only after a successful start, so the destructor stops the subsystem only if this object
    // started it.
    started_ = true;
    // SDL also announces these with a device-added event; Open skips the ones already open.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

Gamepads::~Gamepads() {
    // Controllers are closed while the subsystem that owns them is still running.
    for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer goes into the vector, so it must not be kept across an Open or Close, which can move
// the elements.
Gamepads::Pad* Gamepads::Find(int id) {
    const auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void Gamepads::Open(int deviceIndex) {
    // A device index is a position in SDL's current list and can change; the instance id stays
    // with one connection. Duplicates are therefore looked up by instance id, which stops a pad
    // found by the scan from being added again by its event.
    if (!SDL_IsGameController(deviceIndex) || Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    pads_.push_back(Pad{id, c, {}});
    // Added goes out before any stick event, so the input hears of the pad before its state.
    input_.Push(PadEvent::Plug(PadEvent::Type::Added, id));
    // A stick already leaning when the pad is opened sends no motion until it moves.
    Pad& p = pads_.back();
    // A raw y of -32768 scales to just below -1, is clipped to -1, and becomes 1 (fully up) after
    // the sign change.
    p.stick = {AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
               -AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))};
    if (p.stick != Vector2{}) input_.Push(PadEvent::StickAt(id, p.stick));
}

void Gamepads::Close(int id) {
    const auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    // A removal for a pad that was never opened, or is already closed, pushes nothing.
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    input_.Push(PadEvent::Plug(PadEvent::Type::Removed, id));
}

bool Gamepads::Handle(const SDL_Event& e) {
    using T = PadEvent::Type;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;  // a device index
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;  // an instance id
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto b = ButtonOf(e.cbutton.button); b && Find(e.cbutton.which))
                input_.Push(PadEvent::Press(e.type == SDL_CONTROLLERBUTTONDOWN ? T::ButtonDown : T::ButtonUp, e.cbutton.which, *b));
            // True even when nothing was pushed: it is still a controller event, and the caller
            // need not look at it.
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = Find(e.caxis.which);
            if (!p) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p->stick.x = AxisValue(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p->stick.y = -AxisValue(e.caxis.value);  // SDL's y points down
            else return true;
            // Sends the whole stick: with x held at 0.5, a y motion goes out as the new y together
            // with that stored 0.5.
            input_.Push(PadEvent::StickAt(p->id, p->stick));
            return true;
        }
        default: return false;
    }
}

}  // namespace tf
