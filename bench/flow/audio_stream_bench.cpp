// What streamed music costs, on an OpenAL loopback output (skipped without one):
//   BM_ReadOneStreamChunk      the worker's read of one 0.25 s chunk of a track (libsndfile, Ogg)
//   BM_InlineStepRefilling     the browser build's share of a refill a frame (StreamWorker::Step
//                              reading on the main thread): the most a frame reads of a track
//   BM_UpdateRefillingOneBuffer a frame's Update that unqueues one played buffer and uploads and
//                              queues the next (the main thread's whole share of a refill)
//   BM_HeldBytes*              sample memory held with all five tracks loaded and one playing:
//                              streamed (this backend) against decoded whole into the clips and
//                              copied into OpenAL (as music was held before it streamed);
//                              counters in bytes, plus the process's resident-set growth.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/MusicStream.h"
#include "Platform/Audio/OpenAlAudio.h"
#include "Platform/Audio/SoundFile.h"
#include "Platform/Resources.h"

namespace {

const std::string kResources = TWOFLOORS_ASSETS_DIR "/Resources";
const char* const kTracks[] = {"BGM/velun_menu", "BGM/velun_play", "BGM/velun_win", "BGM/velun_fail",
                               "BGM/velun_blackstart"};

/// Resident set size of this process, bytes.
double RssBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void BM_ReadOneStreamChunk(benchmark::State& state) {
    tf::ClipLibrary library(kResources, tf::ClipLibrary::Samples::Stream);
    const tf::AudioClipPtr clip = library.Load("BGM/velun_menu");
    const long chunk = std::lround(tf::OpenAlAudio::kStreamSeconds * clip->sampleRate());
    auto stream = std::make_shared<tf::MusicStream>(clip, 0, true, chunk);
    stream->Fill();  // opens the file: not a refill
    for (auto _ : state) {
        stream->Pop();
        stream->Fill();  // one slot free: one chunk read
        benchmark::DoNotOptimize(stream->Front());
    }
}

void BM_InlineStepRefilling(benchmark::State& state) {
    tf::ClipLibrary library(kResources, tf::ClipLibrary::Samples::Stream);
    const tf::AudioClipPtr clip = library.Load("BGM/velun_menu");
    const long chunk = std::lround(tf::OpenAlAudio::kStreamSeconds * clip->sampleRate());
    auto stream = std::make_shared<tf::MusicStream>(clip, 0, true, chunk);
    tf::StreamWorker worker(tf::StreamWorker::Filling::Inline);
    worker.Add(stream);
    worker.WaitUntilFilled();  // opens the file and fills the ring: not a refill
    double now = 0;
    long read = 0;
    for (auto _ : state) {
        const long before = stream->framesRead();
        if (read == 0) stream->Pop();  // the ring full: room for the next chunk
        worker.Step(now += 1.0 / 60);  // reads its share of it
        read = stream->framesRead() - before;
        benchmark::DoNotOptimize(stream->Front());
    }
}
BENCHMARK(BM_InlineStepRefilling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOneStreamChunk)->Unit(benchmark::kMicrosecond);

void BM_UpdateRefillingOneBuffer(benchmark::State& state) {
    auto audio = tf::OpenAlAudio::Open(kResources, tf::OpenAlAudio::Output::Loopback);
    if (!audio) {
        state.SkipWithError("this OpenAL has no loopback output");
        return;
    }
    const auto id = audio->CreateSource();
    const tf::AudioClipPtr clip = audio->LoadClip("BGM/velun_menu");
    audio->SetClip(id, clip);
    audio->SetLoop(id, true);
    audio->Play(id, 0);
    audio->WaitUntilStreamsFilled();
    audio->Update();
    const int chunk = static_cast<int>(std::lround(tf::OpenAlAudio::kStreamSeconds * tf::OpenAlAudio::kLoopbackRate));
    std::vector<std::int16_t> out(static_cast<size_t>(chunk) * 2);
    for (auto _ : state) {
        state.PauseTiming();
        audio->RenderLoopback(out.data(), chunk);  // one buffer played
        audio->WaitUntilStreamsFilled();                   // and its follower read by the worker
        state.ResumeTiming();
        audio->Update();
    }
    if (!audio->IsPlaying(id)) state.SkipWithError("the stream stopped");
}
BENCHMARK(BM_UpdateRefillingOneBuffer)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_HeldBytesStreamed(benchmark::State& state) {
    auto audio = tf::OpenAlAudio::Open(kResources, tf::OpenAlAudio::Output::Loopback);
    if (!audio) {
        state.SkipWithError("this OpenAL has no loopback output");
        return;
    }
    const double rss0 = RssBytes();  // the device itself is not the music's
    for (const char* t : kTracks) audio->LoadClip(t);
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip(kTracks[0]));
    audio->SetLoop(id, true);
    audio->Play(id, 0);
    std::vector<std::int16_t> out(2048 * 2);
    for (auto _ : state) {
        audio->WaitUntilStreamsFilled();
        audio->Update();
        audio->RenderLoopback(out.data(), 2048);
    }
    const tf::OpenAlAudio::Held h = audio->HeldBytes();
    state.counters["clip_samples"] = static_cast<double>(h.clipSamples);
    state.counters["al_whole_clips"] = static_cast<double>(h.sharedBuffers);
    state.counters["stream_ring"] = static_cast<double>(h.streamRings);
    state.counters["stream_al_buffers"] = static_cast<double>(h.streamBuffers);
    state.counters["held_total"] = static_cast<double>(h.total());
    state.counters["rss_growth"] = RssBytes() - rss0;
}
BENCHMARK(BM_HeldBytesStreamed)->Iterations(200);

void BM_HeldBytesDecodedWhole(benchmark::State& state) {
    const double rss0 = RssBytes();
    // Each track decoded whole, as a clip held its samples before music streamed.
    const tf::Resources resources(kResources);
    std::vector<std::vector<std::int16_t>> tracks;
    for (const char* t : kTracks) {
        std::vector<std::int16_t> pcm;
        tf::DecodeSoundFile(resources.FindFile(t), pcm);
        tracks.push_back(std::move(pcm));
    }
    double samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& pcm : tracks) samples += static_cast<double>(pcm.capacity() * sizeof(std::int16_t));
        benchmark::DoNotOptimize(samples);
    }
    state.counters["clip_samples"] = samples;
    state.counters["al_whole_clips"] = samples;  // alBufferData copies every sample
    state.counters["held_total"] = 2 * samples;
    state.counters["rss_growth"] = RssBytes() - rss0;  // the clips' share; OpenAL's copy comes on top
}
BENCHMARK(BM_HeldBytesDecodedWhole)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
