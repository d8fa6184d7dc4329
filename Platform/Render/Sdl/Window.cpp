#include "Platform/Render/Sdl/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Platform/Input/Input.h"
#include "Platform/Render/Sdl/Gamepads.h"
#include "Platform/UI/UIScreen.h"

namespace tf {

namespace {
std::optional<Key> KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_SPACE: return Key::Space;
        case SDLK_F11: return Key::F11;
        case SDLK_1: case SDLK_KP_1: return Key::Num1;
        case SDLK_2: case SDLK_KP_2: return Key::Num2;
        case SDLK_3: case SDLK_KP_3: return Key::Num3;
        case SDLK_4: case SDLK_KP_4: return Key::Num4;
        case SDLK_5: case SDLK_KP_5: return Key::Num5;
        case SDLK_6: case SDLK_KP_6: return Key::Num6;
        case SDLK_7: case SDLK_KP_7: return Key::Num7;
        case SDLK_8: case SDLK_KP_8: return Key::Num8;
        default: return std::nullopt;
    }
}
}  // namespace

namespace {
constexpr const char* kNoDisplay = "no display to open a window on: run under a desktop session, or use --headless";

#if defined(__linux__) || defined(__FreeBSD__)
// Whether the session has a display SDL could open a window on. Asked before SDL probes
// one: without any, SDL's Wayland probe prints the window system library's own complaint,
// and SDL may settle on a driver that opens no window to see.
bool SessionHasDisplay() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A driver chosen by hand (kmsdrm on a console, offscreen in a test) is taken at its word.
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}
#endif
}  // namespace

Window::Window(const WindowOptions& o, Input& input, UIScreen& screen) : input_(input), screen_(screen), mouseAsTouch_(o.mouseAsTouch) {
#if defined(__linux__) || defined(__FreeBSD__)
    if (!SessionHasDisplay()) throw std::runtime_error(kNoDisplay);
#endif
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, o.mouseAsTouch ? "1" : "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // still sent, and dropped below by their id
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The software renderer draws into the window system's own framebuffer, not a GL texture.
    if (!o.gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string(kNoDisplay) + " (SDL: " + SDL_GetError() + ")");
    // Drivers that draw nowhere: a window there would be a game nobody can see, running for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(kNoDisplay);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    if (o.gpu) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The software renderer reports vsync but never waits: the caller paces its frames then.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    SDL_StopTextInput();  // SDL starts it by default; only an edited field wants it
    UpdateScreenSize();
    pads_ = std::make_unique<Gamepads>(input_);
}

Window::~Window() {
    pads_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    screen_.SetPixelSize(w, h);
    // Safe-area insets come in points; a high-density display has more pixels per point.
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    if (pw > 0) screen_.SetPixelsPerPoint(static_cast<float>(w) / pw);
}

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateScreenSize();
}

void Window::Pointer(int type, float px, float py, int pointer) {
    input_.Push(InputEvent::Pointer(static_cast<InputEvent::Type>(type), screen_.PixelToScreen({px, py}), pointer));
}

int Window::FreeFingerId() const {
    for (int id = 1; id <= kMaxFinger; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) return id;
    return -1;
}

void Window::BeginFrame(World&) {
    // Mouse coordinates are in points; the screen is in pixels.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float kx = static_cast<float>(screen_.pixelWidth()) / std::max(1, ww);
    const float ky = static_cast<float>(screen_.pixelHeight()) / std::max(1, wh);
    using T = InputEvent::Type;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pads_->Handle(e)) continue;
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                // Another app in front, the window minimised or its browser tab hidden.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    input_.Push(InputEvent::LostFocus());
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                    break;
                }
                if (const auto k = KeyOf(e.key.keysym.sym)) input_.Push(InputEvent::KeyPress(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, *k));
                break;
            }
            case SDL_TEXTINPUT: input_.Push(InputEvent::Typed(T::Text, e.text.text)); break;
            case SDL_TEXTEDITING: input_.Push(InputEvent::Typed(T::Composition, e.edit.text)); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || mouseAsTouch_ || e.button.button != SDL_BUTTON_LEFT) break;
                Pointer(static_cast<int>(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp), e.button.x * kx, e.button.y * ky);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || mouseAsTouch_) break;
                Pointer(static_cast<int>(T::PointerMove), e.motion.x * kx, e.motion.y * ky);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID && !mouseAsTouch_) break;
                const float px = e.tfinger.x * screen_.pixelWidth(), py = e.tfinger.y * screen_.pixelHeight();
                const auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
                    return f.touch == e.tfinger.touchId && f.finger == e.tfinger.fingerId;
                });
                if (e.type == SDL_FINGERDOWN) {
                    // A down of a finger already down (a lost lift) presses it again under its id.
                    const int id = known != fingers_.end() ? known->id : FreeFingerId();
                    if (id < 0) break;  // more fingers than anyone has: the rest are not followed
                    if (known == fingers_.end()) fingers_.push_back(Finger{e.tfinger.touchId, e.tfinger.fingerId, id});
                    Pointer(static_cast<int>(T::PointerDown), px, py, id);
                } else if (known != fingers_.end()) {  // a finger that went down before the window saw it is left alone
                    const int id = known->id;
                    if (e.type == SDL_FINGERUP) fingers_.erase(known);
                    Pointer(static_cast<int>(e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove), px, py, id);
                }
                break;
            }
            default: break;
        }
    }
    if (input_.textInputWanted != textInput_) {
        textInput_ = input_.textInputWanted;
        if (textInput_) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    if (textInput_) {  // the IME's candidate window goes under the field; in points
        const Vector2 a = screen_.ScreenToPixel({input_.textInputArea.x, input_.textInputArea.y});
        SDL_Rect r{static_cast<int>(a.x / kx), static_cast<int>(a.y / ky), static_cast<int>(input_.textInputArea.width * screen_.scale() / kx), 0};
        r.y -= static_cast<int>(input_.textInputArea.height * screen_.scale() / ky);
        r.h = static_cast<int>(input_.textInputArea.height * screen_.scale() / ky);
        SDL_SetTextInputRect(&r);
    }
}

OffscreenTarget::OffscreenTarget(int width, int height) {
    // ARGB8888 like the textures, so copies take SDL's fast same-format blitters.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace tf
