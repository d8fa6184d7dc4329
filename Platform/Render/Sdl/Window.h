#pragma once
// The desktop window (SDL2): windowed and resizable, or desktop fullscreen (never a mode
// switch), high-DPI aware (sizes in points, the renderer's output in pixels), vsync, F11
// toggles fullscreen. It draws with SDL's software renderer into the window's own
// framebuffer, as the offscreen screenshots do, so both show the same picture and no GL
// driver is loaded (a steady frame is not drawn again); `gpu` asks for an accelerated one. Its input step (World frame step 1, before the event system) turns
// SDL events into Input events:
//   every finger is a pointer of its own, and so is the mouse (kMousePointer): SDL's finger
//   (a touch device's finger id) gets the lowest engine id from 1 that no finger down holds,
//   for as long as it is down; the input picks the primary pointer among them.
//   SDL's synthetic mouse events for touches are dropped (or each tap would count twice);
//   with mouseAsTouch the mouse is turned into touches by SDL and read as touches only.
//   keys the game knows (Input.h), typed text and IME composition while a field is edited;
//   game controllers through Gamepads.h (A, B, d-pad, left stick; plugged in at any time).
#include <memory>
#include <string>
#include <vector>

#include "Platform/Input/Input.h"
#include "Platform/World.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace tf {

class Gamepads;
class Input;
class UIScreen;

struct WindowOptions {
    int width = 1280, height = 720;  ///< points (windowed size)
    bool fullscreen = false;         ///< desktop fullscreen at start
    bool vsync = true;
    bool mouseAsTouch = false;       ///< the mouse acts as a finger (testing touch on a desktop)
    bool gpu = false;                ///< an accelerated renderer; otherwise SDL's software renderer
    std::string title = "twofloors";
};

class Window : public FrameSystem {
public:
    /// Opens the window; throws std::runtime_error with SDL's message when it cannot, and
    /// "no display to open a window on: ..." when the session has no display (no DISPLAY, no
    /// WAYLAND_DISPLAY, no SDL_VIDEODRIVER chosen) or SDL finds only a driver that shows nothing.
    /// `input` and `screen` must outlive the window.
    Window(const WindowOptions& options, Input& input, UIScreen& screen);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void BeginFrame(World& world) override;

    SDL_Renderer* renderer() const { return renderer_; }
    /// The window was closed (or the system asked the application to quit).
    bool quitRequested() const { return quit_; }
    /// Presenting waits for the display's refresh (only an accelerated renderer does).
    bool vsync() const { return vsync_; }
    void ToggleFullscreen();

private:
    void UpdateScreenSize();
    void Pointer(int type, float pixelX, float pixelY, int pointer = kMousePointer);
    int FreeFingerId() const;  ///< the lowest finger id no finger down holds; -1 when all are taken

    Input& input_;
    UIScreen& screen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Gamepads> pads_;
    bool mouseAsTouch_ = false;
    bool quit_ = false;
    bool vsync_ = false;
    bool textInput_ = false;
    struct Finger {
        long long touch = 0, finger = 0;  ///< SDL's touch device and finger ids
        int id = 0;                       ///< the engine's pointer id
    };
    std::vector<Finger> fingers_;  ///< the fingers down
};

/// A software renderer drawing into a surface of its own: no display needed.
class OffscreenTarget {
public:
    /// Throws std::runtime_error with SDL's message when it cannot be made.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace tf
