// The browser build's entry: the same host as the desktop's main (App/GameHost.h), its frames
// run from the page's animation frames instead of a loop, since a page's code must return to
// the browser between frames. The page (web/page) passes the command line; the program tells
// it when the run is over. The saves (PageSaves) and the phone's keyboard (PageTextField)
// have files of their own.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "App/GameHost.h"
#include "App/Options.h"
#include "Platform/LateFiles.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "web/PageSaves.h"
#include "web/PageTextField.h"

namespace {
// Where the page keeps the game's files: the font beside the packaged assets (/assets, the
// build's default --assets), and the save folder, a mount of the browser's persistent storage.
constexpr const char* kFont = "/assets/font.otf";
constexpr const char* kSaves = "/saves";
// The page downloads the larger files after the menu shows: this list, in the first package,
// names them; the fuller font among them replaces the first one once it is in.
constexpr const char* kLateFiles = "/assets/late-files.txt";
constexpr const char* kFullerFont = "/assets/font-full.otf";

// Headless runs as fast as the page allows: frames are run in batches of this much wall
// time per callback, and the page gets its turn between batches.
constexpr auto kHeadlessBatch = std::chrono::milliseconds(12);

std::unique_ptr<GameHost> g_host;
// Started: the world is made and the frames run. Until then the host is only open (its window
// and sound), waiting for the first package.
bool g_started = false;
// The page's own font (no --font given): the fuller one replaces it once that is in.
bool g_ownFont = false;

// How long each frame's work took, in milliseconds (the page's benchmark reads them): the
// game's own share of a frame, without the browser's compositing.
std::vector<float> g_frameWork;
constexpr size_t kFramesKept = 1 << 16;

bool TimedStep() {
    const auto start = std::chrono::steady_clock::now();
    const bool more = g_host->Step();
    if (more) page_text_field::AfterFrame();
    if (g_frameWork.size() < kFramesKept)
        g_frameWork.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    return more;
}

void EndRun() {
    emscripten_cancel_main_loop();
    const int code = g_host->Finish();
    page_text_field::Attach(nullptr);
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

void ExpectLateFiles() {
    std::ifstream list(kLateFiles);
    std::vector<std::string> files;
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) files.push_back(line);
    tf::late_files::Expect(files);
}

void Ended(int code) {
    g_host.reset();
    EM_ASM({ Module.twofloorsEnded($0); }, code);
}

// The rest of the start, once the first package's files are in (or will never be: then the
// font is missing, and the run ends with an error naming it).
void Begin() {
    g_started = true;
    ExpectLateFiles();
    if (const auto code = g_host->Start()) return Ended(*code);
    if (g_ownFont && g_host->fonts()) g_host->fonts()->TakeWhenIn(kFullerFont);
    page_saves::OfferTransfer(g_host->world());
    page_text_field::Attach(g_host.get());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_main_loop(RunFrame, 0, 0);
    // Headless nothing is drawn: no need to wait for the display between batches.
    if (g_host->options().headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

// The first package (the menu's files, the font, the list of the later files) is in.
bool FirstFilesIn() { return std::ifstream(kLateFiles).good(); }

}  // namespace

extern "C" {
/// The page wrote a package's files into the folder: the first one lets the game start, a
/// later one's are used from now on.
EMSCRIPTEN_KEEPALIVE void twofloors_arrived() {
    if (g_host && !g_started) return Begin();
    tf::late_files::Arrived();
}
/// The page could not fetch the rest: what is not there is missing from now on.
EMSCRIPTEN_KEEPALIVE void twofloors_gave_up() {
    tf::late_files::GiveUp();
    if (g_host && !g_started) Begin();
}
/// The sound starts, inside a touch (browsers keep it off until a gesture).
EMSCRIPTEN_KEEPALIVE void twofloors_resume_sound() { SetSoundRunning(true); }
/// The frames timed so far, and frame `i`'s work in milliseconds.
EMSCRIPTEN_KEEPALIVE int twofloors_frames_timed() { return static_cast<int>(g_frameWork.size()); }
EMSCRIPTEN_KEEPALIVE float twofloors_frame_work(int i) { return g_frameWork.at(static_cast<size_t>(i)); }
}

namespace {
// Every call that may throw goes out to JavaScript and back through the function table
// (emscripten's exceptions), and the size-optimised glue looks each entry up in the table
// anew: some 7 % of a frame's work. Its faster builds keep a mirror of the table instead; the
// table never changes here (nothing is added to it at run time), so the same is safe.
void MirrorFunctionTable() {
    EM_ASM({
        if (typeof getWasmTableEntry !== 'function' || typeof wasmTable === 'undefined') return;
        var mirror = [];
        getWasmTableEntry = function(index) {
            var f = mirror[index];
            if (f === undefined) f = mirror[index] = wasmTable.get(index);
            return f;
        };
    });
}
}  // namespace

int main(int argc, char** argv) {
    MirrorFunctionTable();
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
    page_saves::PersistEveryChange();
    // A font given on the command line is the one used, whatever arrives later.
    g_ownFont = options.fontFile == kFont;

    g_host = std::make_unique<GameHost>(std::move(options));
    // The page starts the game as soon as the wasm is in, while the first package may still
    // be downloading: the window, its WebGL context and the sound need none of its files and
    // are made meanwhile; the rest once the page says the files are in (twofloors_arrived).
    if (!FirstFilesIn()) {
        if (const auto code = g_host->Open()) {
            Ended(*code);
            return *code;
        }
        g_host->OpenSound();
        return 0;
    }
    Begin();
    return 0;
}
