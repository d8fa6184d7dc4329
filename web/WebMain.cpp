// The browser build's entry: the same host as the desktop's main (App/GameHost.h), its frames
// run from the page's animation frames instead of a loop, since a page's code must return to
// the browser between frames. The page (web/page) passes the command line and tells the
// program when to persist the save folder; the program tells the page when the run is over.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "App/GameHost.h"
#include "App/Options.h"
#include "Assets/Scripts/SaveManager.h"
#include "Platform/DataFolder.h"
#include "Platform/SaveTransfer.h"
#include "Platform/World.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/UIScreen.h"

namespace {
// Where the page keeps the game's files: the font beside the packaged assets (/assets, the
// build's default --assets), and the save folder, a mount of the browser's persistent storage.
constexpr const char* kFont = "/assets/font.otf";
constexpr const char* kSaves = "/saves";

// Headless runs as fast as the page allows: frames are run in batches of this much wall
// time per callback, and the page gets its turn between batches.
constexpr auto kHeadlessBatch = std::chrono::milliseconds(12);

std::unique_ptr<GameHost> g_host;

// How long each frame's work took, in milliseconds (the page's benchmark reads them): the
// game's own share of a frame, without the browser's compositing.
std::vector<float> g_frameWork;
constexpr size_t kFramesKept = 1 << 16;

// --- the phone's keyboard ---
// A phone shows its keyboard only for a text field of the page: while the game edits a field,
// the page lays one of its own over it, and what is typed there (an input method's unfinished
// composition too) is handed to the game as typed text and keys.
struct TextField {
    bool shown = false;
    float x = 0, y = 0, w = 0, h = 0;  // canvas pixels, y down
    bool operator==(const TextField&) const = default;
};
TextField g_textField;
// Keys pressed on the phone's keyboard are let go a frame later, as a finger would: a press
// and its release in one frame would be no press at all.
std::vector<tf::Key> g_keysToRelease;

void ShowTextFieldWhereTheGameEdits() {
    const tf::Input& input = g_host->input();
    TextField now;
    if (input.textInputWanted) {
        const tf::UIScreen& screen = g_host->screen();
        const tf::Rect& area = input.textInputArea;  // screen points, y up
        const tf::Vector2 top = screen.ScreenToPixel({area.x, area.y + area.height});
        now = {true, top.x, top.y, area.width * screen.scale(), area.height * screen.scale()};
    }
    if (now == g_textField) return;
    g_textField = now;
    EM_ASM({ if (Module.twofloorsTextField) Module.twofloorsTextField($0, $1, $2, $3, $4); }, now.shown, now.x, now.y, now.w, now.h);
}

bool TimedStep() {
    const auto start = std::chrono::steady_clock::now();
    const bool more = g_host->Step();
    for (const tf::Key key : std::exchange(g_keysToRelease, {}))
        g_host->input().Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, key));
    if (more) ShowTextFieldWhereTheGameEdits();
    if (g_frameWork.size() < kFramesKept)
        g_frameWork.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    return more;
}

void EndRun() {
    emscripten_cancel_main_loop();
    const int code = g_host->Finish();
    g_host.reset();  // the world's last hooks run and their trace lines are out before the page hears
    EM_ASM({ Module.twofloorsEnded($0); }, code);
}

void RunFrame() {
    if (!g_host) return;
    if (!g_host->options().headless) {
        if (!TimedStep()) EndRun();
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kHeadlessBatch;
    while (std::chrono::steady_clock::now() < until) {
        if (!TimedStep()) {
            EndRun();
            return;
        }
    }
}

// --- the page hidden ---
// A hidden page gets no animation frames, so the window's "hidden" would reach the game only
// when the page is shown again, a whole stall later. One frame is run at once instead, in
// which the game sees it and pauses; and the sound stops until the page is back.
void SetSoundRunning(bool on) {
    EM_ASM({
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx) $0 ? c.audioCtx.resume() : c.audioCtx.suspend();
        }
    }, on);
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden && g_host && !g_host->options().headless) RunFrame();
    SetSoundRunning(!e->hidden);
    return EM_FALSE;
}

// --- saves that move ---
// The page does the moving (a download; a file the player picks); every file it would bring
// in is first checked here, with the game's own decoder (twofloors_check_save).
class PageSaveTransfer final : public tf::SaveTransfer {
public:
    void Export() override { EM_ASM({ Module.twofloorsExportSaves(); }); }
    void Import() override { EM_ASM({ Module.twofloorsImportSaves(); }); }
};
PageSaveTransfer g_saveTransfer;

// Saves are written into memory; each change is copied to the browser's storage at once,
// so a closed tab loses nothing.
void PersistSaves(const std::string&) {
    EM_ASM({ Module.twofloorsPersistSaves(); });
}
}  // namespace

extern "C" {
/// Text typed into the page's field, whole (UTF-8).
EMSCRIPTEN_KEEPALIVE void twofloors_type(const char* utf8) {
    if (g_host) g_host->input().Push(tf::InputEvent::Typed(tf::InputEvent::Type::Text, utf8));
}
/// The input method's unfinished composition ("" when it has ended).
EMSCRIPTEN_KEEPALIVE void twofloors_compose(const char* utf8) {
    if (g_host) g_host->input().Push(tf::InputEvent::Typed(tf::InputEvent::Type::Composition, utf8));
}
/// A key the field acts on pressed on the phone's keyboard: 0 Backspace, 1 Return.
EMSCRIPTEN_KEEPALIVE void twofloors_press(int which) {
    if (!g_host) return;
    const tf::Key key = which == 0 ? tf::Key::Backspace : tf::Key::Return;
    g_host->input().Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, key));
    g_keysToRelease.push_back(key);
}
/// Why `bytes` cannot be the save file `name` (a string the caller frees with free()), or
/// null when they are a whole one.
EMSCRIPTEN_KEEPALIVE char* twofloors_check_save(const char* name, const std::uint8_t* bytes, int size) {
    const std::string why = SaveManager::CheckSaveFile(name, {bytes, static_cast<size_t>(std::max(size, 0))});
    return why.empty() ? nullptr : strdup(why.c_str());
}
/// The frames timed so far, and frame `i`'s work in milliseconds.
EMSCRIPTEN_KEEPALIVE int twofloors_frames_timed() { return static_cast<int>(g_frameWork.size()); }
EMSCRIPTEN_KEEPALIVE float twofloors_frame_work(int i) { return g_frameWork.at(static_cast<size_t>(i)); }
}

int main(int argc, char** argv) {
    Options options;
    if (const auto code = ParseOptions(argc, argv, options)) {
        EM_ASM({ Module.twofloorsEnded($0); }, *code);
        return *code;
    }
    if (options.fontFile.empty()) options.fontFile = kFont;
    if (options.dataDir.empty()) options.dataDir = kSaves;
    // WebGL draws at the display's own pixels; SDL's software renderer would not.
    options.gpu = true;
    options.vsync = true;
    tf::DataFolder::SetOnChanged(&PersistSaves);

    g_host = std::make_unique<GameHost>(std::move(options));
    if (const auto code = g_host->Start()) {
        g_host.reset();
        EM_ASM({ Module.twofloorsEnded($0); }, *code);
        return *code;
    }
    g_host->world().ProvideService<tf::SaveTransfer>(&g_saveTransfer);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_main_loop(RunFrame, 0, 0);
    // Headless nothing is drawn: no need to wait for the display between batches.
    if (g_host->options().headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
