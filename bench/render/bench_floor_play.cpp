// The real game's frames on the real floors, drawn by SDL's software renderer at the size
// given (1280x720, 1920x1080), with PlayRig.h.
//   BM_WalkingFrame    route 5 (everyone and the book: both floors, every room) played
//                      through; a frame counts when the run is in play on a floor, no fade
//                      or switch runs and the camera moved, so the whole view was drawn again.
//                      Per floor: median and p95 of wall time, of the thread's CPU time and
//                      of the process's CPU time, in ms; the most bytes of tile chunk
//                      pictures kept at once (chunk_MiB_max) and their mean over the frames.
//   BM_FloorSwitch     the first elevator of the floor, back and forth, from the request to
//                      the fade-in's end. Its work is the frames from the cover's last fade
//                      step to the fade-in's start (unload, load and the new floor's first
//                      frames under the cover), not the fades: work_p50_ms, work_max_ms and
//                      work_worst_frame_ms (its longest frame); the first switch to each floor
//                      reads that floor's images and maps, so those two are apart (cold_*).
//                      fade_worst_frame_ms: the longest frame of the fades around them.
//   BM_TypingFrame     a line of 200 Chinese characters typed in the talk box on Floor1: the
//                      frames while it types (median, p95), the glyphs rasterised while it
//                      types, and those rasterised by the frames after it is typed (none).
// Pin to one core for the figures: taskset -c 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Portal.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "bench/render/PlayRig.h"

namespace {

using bench::FrameCost;
using bench::PlayRig;
using bench::Quantile;

// --- walking ---

struct Samples {
    std::vector<double> wall, thread, process;
    double chunkMiBMax = 0, chunkMiBSum = 0;
    void Add(const FrameCost& c, long chunkBytes) {
        wall.push_back(c.wall);
        thread.push_back(c.thread);
        process.push_back(c.process);
        const double mib = static_cast<double>(chunkBytes) / (1024.0 * 1024.0);
        chunkMiBMax = std::max(chunkMiBMax, mib);
        chunkMiBSum += mib;
    }
};

bool OnAFloor(const tf::World& world) {
    const std::string now = SceneControllerManager::GetNowSceneName(world);
    return now == "Floor1" || now == "Floor2";
}

void BM_WalkingFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::map<std::string, Samples> floors;
    long routeFrames = 0;
    for (auto _ : state) {
        PlayRig rig(w, h, "5");
        std::optional<tf::Vector2> lastView;
        while (!rig.routeOver() && routeFrames < 60L * 60 * 20) {
            const FrameCost cost = bench::Timed([&] { rig.Frame(); });
            ++routeFrames;
            const auto* view = rig.world().GetService<tf::ViewProvider>();
            if (!view) continue;
            const tf::Vector2 c = view->CurrentView().center;
            const bool moved = lastView && (c.x != lastView->x || c.y != lastView->y);
            lastView = c;
            if (moved && OnAFloor(rig.world()) && Run(rig.world()).game.gameState == GameState::play && !rig.Switching() &&
                !Run(rig.world()).fade.isFading)
                floors[SceneControllerManager::GetNowSceneName(rig.world())].Add(cost, rig.renderer().stats().tileChunkBytes);
        }
        if (rig.runner() && rig.runner()->error()) {
            state.SkipWithError(rig.runner()->error()->c_str());
            return;
        }
    }
    for (const auto& [floor, s] : floors) {
        state.counters[floor + "_frames"] = static_cast<double>(s.wall.size());
        state.counters[floor + "_wall_p50"] = Quantile(s.wall, 0.5);
        state.counters[floor + "_wall_p95"] = Quantile(s.wall, 0.95);
        state.counters[floor + "_thread_p50"] = Quantile(s.thread, 0.5);
        state.counters[floor + "_thread_p95"] = Quantile(s.thread, 0.95);
        state.counters[floor + "_process_p50"] = Quantile(s.process, 0.5);
        state.counters[floor + "_process_p95"] = Quantile(s.process, 0.95);
        state.counters[floor + "_chunk_MiB_max"] = s.chunkMiBMax;
        state.counters[floor + "_chunk_MiB_mean"] = s.chunkMiBSum / static_cast<double>(s.wall.size());
    }
    state.counters["route_frames"] = static_cast<double>(routeFrames);
}
BENCHMARK(BM_WalkingFrame)->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// --- the elevator ---

/// The first elevator of the active floor; null when it has none.
const Portal* FirstPortal(tf::World& world) {
    const tf::Scene* floor = world.activeScene();
    if (!floor) return nullptr;
    for (const auto& root : floor->roots())
        for (const Portal* p : root->GetComponentsInChildren<Portal>(true)) return p;
    return nullptr;
}

void BM_FloorSwitch(benchmark::State& state) {
    PlayRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The switch's frames are told apart by the fade's trace lines.
    long coverUp = 0, fadeInBegun = 0;
    rig.onTrace = [&](std::string_view line) {
        if (line.ends_with("] fade 1 end")) ++coverUp;
        if (line.ends_with("] fade 0 begin")) ++fadeInBegun;
    };
    if (!rig.StartRun() || !OnAFloor(rig.world())) {
        state.SkipWithError("the new run never reached a floor");
        return;
    }
    for (int i = 0; i < 120; ++i) rig.Frame();  // the floor drawn a while, its textures made
    // The first switch to each floor reads its images and maps: those two are kept apart.
    std::vector<double> work, workWorst;
    double coldWork = 0, coldWorst = 0, fadeWorst = 0;
    long switches = 0, workFrames = 0, textures = 0;
    for (auto _ : state) {
        const Portal* portal = FirstPortal(rig.world());
        if (!portal) {
            state.SkipWithError("the floor has no elevator");
            return;
        }
        rig.world().Single<GameManager>()->ChangeMapScene(std::string(ToText(portal->sceneName)), portal->pos, portal->drt);
        const long up = coverUp, begun = fadeInBegun;
        const long texturesBefore = rig.renderer().stats().texturesCreated;
        double spent = 0, worst = 0;
        for (int i = 0; i < 600 && rig.Switching(); ++i) {
            const FrameCost cost = bench::Timed([&] { rig.Frame(); });
            // From the frame whose fade step raised the cover fully to the last one before
            // the fade-in over the new floor: unload, load and the new floor's first frames.
            if (coverUp > up && fadeInBegun == begun) {
                spent += cost.wall;
                worst = std::max(worst, cost.wall);
                ++workFrames;
            } else {
                fadeWorst = std::max(fadeWorst, cost.wall);
            }
        }
        if (switches >= 2) textures += rig.renderer().stats().texturesCreated - texturesBefore;
        if (switches < 2) {
            coldWork = std::max(coldWork, spent);
            coldWorst = std::max(coldWorst, worst);
        } else {
            work.push_back(spent);
            workWorst.push_back(worst);
        }
        ++switches;
        state.SetIterationTime(spent / 1e3);
    }
    state.counters["cold_work_ms"] = coldWork;
    state.counters["cold_worst_frame_ms"] = coldWorst;
    state.counters["work_p50_ms"] = Quantile(work, 0.5);
    state.counters["work_max_ms"] = Quantile(work, 1);
    state.counters["work_worst_frame_ms"] = Quantile(workWorst, 1);
    state.counters["work_frames"] = static_cast<double>(workFrames) / static_cast<double>(switches);
    state.counters["fade_worst_frame_ms"] = fadeWorst;
    // Textures a warm switch still makes (tile chunks, scaled copies): what its frames draw anew.
    state.counters["textures_per_switch"] = switches > 2 ? static_cast<double>(textures) / static_cast<double>(switches - 2) : 0;
}
BENCHMARK(BM_FloorSwitch)->Args({1280, 720})->Iterations(22)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- typing ---

/// The first `count` characters of the game's own talks, Chinese characters and punctuation
/// in the order they are written (so common ones repeat as in any line).
std::string ChineseLine(size_t count) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(TWOFLOORS_ASSETS_DIR "/Resources/Datas/TalkDatas"))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string line;
    size_t taken = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (size_t i = 0; i < text.size() && taken < count;) {
            const auto b = static_cast<unsigned char>(text[i]);
            const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (n == 3 && i + 3 <= text.size()) {
                const char32_t cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                    (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
                if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF)) {
                    line += text.substr(i, 3);
                    ++taken;
                }
            }
            i += n;
        }
    }
    return line;
}

void BM_TypingFrame(benchmark::State& state) {
    constexpr size_t kCharacters = 200;
    const std::string line = ChineseLine(kCharacters);
    std::vector<double> typing;
    long typedGlyphs = 0, steadyGlyphs = 0, steadyFrames = 0;
    for (auto _ : state) {
        PlayRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        if (!rig.StartRun()) {
            state.SkipWithError("the new run never started");
            return;
        }
        // The opening narration told, nothing else talking.
        for (int i = 0; i < 60; ++i) rig.Frame();
        rig.RunUntil([&] { return !Run(rig.world()).talk.isTalking; }, 3600);
        for (int i = 0; i < 60; ++i) rig.Frame();
        TalkBox* box = rig.world().Single<TalkBox>();
        if (!box || !box->txt_content || Run(rig.world()).talk.isTalking) {
            state.SkipWithError("no talk box, or it never fell quiet");
            return;
        }
        box->StopSequence("PlayerAllTalks");
        box->StopSequence("PlayOneTalk");
        box->queue_talkDatas = {TalkData{"ro_m", line, "ro_m"}};
        box->StartSequence("PlayerAllTalks", box->PlayerAllTalks());
        const long before = rig.renderer().stats().glyphsRasterised;
        for (int i = 0; i < 3600 && box->txt_content->visibleCharacters < static_cast<int>(kCharacters); ++i)
            typing.push_back(bench::Timed([&] { rig.Frame(); }).wall);
        const long typed = rig.renderer().stats().glyphsRasterised;
        // The whole line stays up a while: those frames draw it and rasterise nothing.
        for (int i = 0; i < 60 && box->BoxShown(); ++i, ++steadyFrames) rig.Frame();
        typedGlyphs += typed - before;
        steadyGlyphs += rig.renderer().stats().glyphsRasterised - typed;
    }
    state.counters["typing_frames"] = static_cast<double>(typing.size());
    state.counters["typing_p50_ms"] = Quantile(typing, 0.5);
    state.counters["typing_p95_ms"] = Quantile(typing, 0.95);
    state.counters["glyphs_while_typing"] = static_cast<double>(typedGlyphs);
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["glyphs_steady"] = static_cast<double>(steadyGlyphs);
}
BENCHMARK(BM_TypingFrame)->Args({1280, 720})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
